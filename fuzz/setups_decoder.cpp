// Fuzzes the reader of the setups file. Whatever it accepts must write back without failure and
// read again to the same setups.
#include "engine/setups_codec.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const plenthorn::SetupsDecoding decoded = plenthorn::decodeSetups(bytes);
    if (decoded.error)
        return 0;
    const plenthorn::SetupsEncoding encoded = plenthorn::encodeSetups(decoded.setups);
    if (encoded.error)
        std::abort();
    const plenthorn::SetupsDecoding again = plenthorn::decodeSetups(encoded.bytes);
    if (again.error || again.setups != decoded.setups)
        std::abort();
    return 0;
}
