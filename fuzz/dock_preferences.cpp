// The Dock's preference values as any process may have written them, read by DockSystem without the
// private functions: no value may crash, trap or reach an undefined conversion.
#include "engine/dock_system.h"
#include "platform/sim/core_dock_library.h"
#include "platform/sim/desktop.h"
#include "support/capturing_log_sink.h"
#include "support/virtual_executor.h"

#include <cstring>
#include <iterator>
#include <limits>

using namespace plenthorn;

namespace {

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool empty() const { return m_size == 0; }
    std::uint8_t byte() { return take<std::uint8_t>(); }
    // Copies as many bytes as remain, up to sizeof(T), into a zeroed value: a short tail fills
    // only its low-addressed bytes, and an exhausted input gives 0.
    template <class T> T take() {
        T value{};
        const std::size_t n = std::min(sizeof(T), m_size);
        std::memcpy(&value, m_data, n);
        m_data += n;
        m_size -= n;
        return value;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
};

// Raw bits, or one of the values that break conversions.
double number(Bytes& in) {
    constexpr double special[] = {std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  1e300,
                                  -1e300,
                                  -0.0,
                                  0.5,
                                  70.5};
    const std::uint8_t pick = in.byte();
    // A pick below 8 chooses a special value, e.g. 2 gives −infinity; any other pick takes the
    // next sizeof(double) bytes as raw double bits.
    return pick < std::size(special) ? special[pick] : in.take<double>();
}

std::optional<PrefValue> value(Bytes& in, int depth = 0) {
    switch (in.byte() % 8) {
    case 0:
        // Case 0 gives no value, which the write below receives as it is.
        return std::nullopt;
    case 1:
        return PrefValue(in.byte() % 2 == 1);
    case 2:
        return PrefValue(in.take<std::int64_t>());
    case 3:
        return PrefValue(number(in));
    case 4: {
        const std::uint8_t n = in.byte() % 8;
        QByteArray text;
        for (int i = 0; i < n; ++i)
            text.append(char(in.byte()));
        return PrefValue(QString::fromLatin1(text));
    }
    case 5:
        // Nests one level per call up to depth 3; when the inner draw gives no value, the array is
        // empty.
        if (depth < 3)
            if (auto inner = value(in, depth + 1))
                return PrefValue(PrefValue::Array{*inner});
        return PrefValue(PrefValue::Array{});
    case 6:
        return PrefValue(PrefValue::Dictionary{});
    default:
        return PrefValue(PrefValue::Other{QStringLiteral("data")});
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes in(data, size);
    VirtualExecutor clock;
    CapturingLogSink log;
    sim::Desktop desktop(clock);
    desktop.libraries().remove(sim::coreDockLibraryPath);
    const char* keys[] = {"orientation",     "tilesize",        "autohide",       "wvous-tl-corner",
                          "wvous-tr-corner", "wvous-bl-corner", "wvous-br-corner"};
    // Every key gets a value drawn in turn, so the input's bytes map to the keys in this fixed
    // order.
    for (const char* key : keys)
        desktop.preferenceStore().write(sim::dockDomain, QString::fromLatin1(key), value(in));
    desktop.preferenceStore().write(sim::spacesDomain, QStringLiteral("spans-displays"), value(in));

    DockSystem system(desktop.preferences(), desktop.libraries(), desktop.runningApplications(), log);
    // Every reader runs on the values as written, before the style read back is applied unchanged.
    system.hotCorners();
    system.displaysHaveSeparateSpaces();
    DockStyle style = system.currentStyle();
    system.apply(style);
    // A tile size drawn from the special values or raw bits, NaN and infinities included, goes
    // through both apply and setTileSize.
    style.tileSize = number(in);
    system.apply(style);
    system.setTileSize(style.tileSize);
    // Advancing the virtual executor two seconds lets delayed work these calls queued run too.
    clock.advance(seconds(2));
    return 0;
}
