// The Dock's item lists as any process may have written them, read by DockContents: no value and no
// URL text may crash, trap or reach undefined behaviour, and the fixed tiles are always there.
#include "views/dock_contents.h"
#include "platform/sim/file_tree.h"
#include "platform/sim/preference_store.h"
#include "platform/sim/running_apps.h"

#include <cstdlib>
#include <cstring>

using namespace plenthorn;

namespace {

// Reads the input one byte at a time and yields 0 once it is exhausted, so every read is defined
// and a short input just ends in zeros.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::uint8_t byte() {
        if (m_size == 0)
            return 0;
        --m_size;
        return *m_data++;
    }
    QString text() {
        QByteArray bytes;
        // A length byte taken modulo 48 gives 0 to 47 more bytes, decoded as UTF-8 whatever they
        // hold.
        for (int n = byte() % 48; n > 0; --n)
            bytes.append(char(byte()));
        return QString::fromUtf8(bytes);
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
};

// Mostly the shape of a Dock entry, with any part missing, mistyped or holding any text.
PrefValue value(Bytes& in, int depth = 0) {
    switch (in.byte() % 8) {
    case 0:
        return PrefValue(in.byte() % 2 == 1);
    case 1:
        return PrefValue(std::int64_t{in.byte()});
    case 2:
        return PrefValue(QStringLiteral("file:///Applications/") + in.text());
    case 3:
        return PrefValue(in.text());
    case 4: {
        PrefValue::Array array;
        // Arrays get up to three items and are empty from depth 3 on; dictionaries get up to two
        // and are empty from depth 4, which bounds the recursion.
        for (int n = depth < 3 ? in.byte() % 4 : 0; n > 0; --n)
            array.push_back(value(in, depth + 1));
        return array;
    }
    case 5: {
        static const char* keys[] = {"tile-data", "file-data", "_CFURLString", "other"};
        PrefValue::Dictionary dictionary;
        for (int n = depth < 4 ? in.byte() % 3 : 0; n > 0; --n)
            dictionary.insert_or_assign(QString::fromLatin1(keys[in.byte() % 4]), value(in, depth + 1));
        return dictionary;
    }
    case 6:
        return PrefValue(0.5);
    default:
        return PrefValue(PrefValue::Other{QStringLiteral("data")});
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes in(data, size);
    sim::PreferenceStore store;
    sim::PreferenceClient preferences(store);
    sim::FileTree files;
    sim::RunningApps apps;
    for (const char* key :
         {"persistent-apps", "persistent-others", "recent-apps", "show-recents", "trash-full"})
        if (in.byte() % 4 != 0)
            store.write(DockContents::domain, QString::fromLatin1(key), value(in));
    for (int n = in.byte() % 4; n > 0; --n)
        files.addFolder(QStringLiteral("/Applications/") + in.text());
    for (int n = in.byte() % 3; n > 0; --n)
        apps.launch(QStringLiteral("id"), in.text());
    const std::vector<DockTile> tiles = DockContents::loadTiles({preferences, files, apps});
    // Aborting reports a failure: there must be at least three tiles, with finder first and trash
    // last, whatever was written.
    if (tiles.size() < 3 || tiles.front().id != QLatin1String("finder") ||
        tiles.back().id != QLatin1String("trash"))
        std::abort();
    return 0;
}
