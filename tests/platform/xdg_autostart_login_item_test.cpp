/*
 * Tests the XDG autostart login item and the desktop-entry text it writes. applicationEntry builds
 * an entry from a name and an executable, using quotedExecArgument and escapedEntryValue. The
 * local launcherArguments helper reads the Exec line back in three passes — value escapes, quoted
 * arguments, then "%%" — and must give back exactly the executable as one argument.
 * XdgAutostartLoginItem resolves its folder from the config home and writes or removes the entry.
 * status() follows what exists at the entry path, and failures come back as LoginItemError texts;
 * a write that fails part way leaves the old entry.
 */
#include "platform/full_disk.h"
#include "platform/host/desktop_entry.h"
#include "platform/host/xdg_autostart_login_item.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace plenthorn;
using namespace plenthorn::host;

namespace {

// Reads an Exec value back the way a launcher does, written from the desktop entry rules: value
// escapes first, then quoted arguments, then "%%". A field code left in the line is an error.
std::optional<QStringList> launcherArguments(const QString& raw) {
    QString value;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != u'\\' || i + 1 == raw.size()) {
            value += raw[i];
            continue;
        }
        const QChar next = raw[++i];
        // For example, a raw \\$ becomes \$ here, which the next pass reads inside quotes as $.
        value += next == u's'   ? QChar(u' ')
                 : next == u'n' ? QChar(u'\n')
                 : next == u't' ? QChar(u'\t')
                 : next == u'r' ? QChar(u'\r')
                                : next;
    }
    // Second pass: the value is split on spaces outside quotes. started records whether an
    // argument has begun, so "" gives one empty argument while a run of spaces gives none.
    QStringList args;
    QString current;
    bool inQuotes = false, started = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // Inside quotes, a backslash escapes only a double quote, a backtick, a dollar sign or a
        // backslash; before any other character it falls through and is kept as it is.
        if (inQuotes && c == u'\\' && i + 1 < value.size() &&
            QStringLiteral("\"`$\\").contains(value[i + 1])) {
            current += value[++i];
        } else if (c == u'"') {
            inQuotes = !inQuotes;
            started = true;
        } else if (c == u' ' && !inQuotes) {
            if (started)
                args << current;
            current.clear();
            started = false;
        } else if (!inQuotes && QStringLiteral("\t\n'\\><~|&;$*?#()`").contains(c)) {
            return std::nullopt; // a reserved character outside quotes
        } else {
            current += c;
            started = true;
        }
    }
    // An unclosed quote makes the line invalid.
    if (inQuotes)
        return std::nullopt;
    if (started)
        args << current;
    // Third pass: %% becomes %, and any other percent sign, including one at the end, is a field
    // code. The next search starts past the kept %, so "100%%" gives "100%".
    for (QString& arg : args) {
        for (qsizetype i = arg.indexOf(u'%'); i >= 0; i = arg.indexOf(u'%', i + 1)) {
            if (i + 1 == arg.size() || arg[i + 1] != u'%')
                return std::nullopt; // a field code
            arg.remove(i, 1);
        }
    }
    return args;
}

// Returns what follows the first line beginning with "Exec=". Without such a line it returns an
// empty string, which parses to an empty list and fails the comparison.
QString execLine(const QString& entry) {
    for (const QString& line : entry.split(u'\n'))
        if (line.startsWith(QStringLiteral("Exec=")))
            return line.mid(5);
    return {};
}

} // namespace

// The paths carry spaces, percent signs and field codes, quote-special and reserved characters,
// control characters, a leading space, and trailing and doubled backslashes.
TEST(DesktopEntry, ExecLineReadsBackAsExactlyOneArgument) {
    const char* paths[] = {
        "/opt/plenthorn/bin/plenthorn",
        "/opt/My Apps/Plenthorn",
        "/tmp/100%/p %f %U",
        "/tmp/a\"b`c$d\\e'f",
        "/tmp/x;y&z|w>v<u~t*s?r#q(p)o",
        "/tmp/line\nbreak\ttab\rreturn",
        " /leading space",
        "/tmp/\\\\two\\",
        "/tmp/$(touch pwned)",
    };
    for (const char* path : paths) {
        const QString executable = QString::fromUtf8(path);
        const QString entry = applicationEntry(QStringLiteral("Plenthorn"), executable);
        // A newline, tab or return in the path must be escaped, so the entry still has exactly
        // four newlines.
        EXPECT_EQ(entry.count(u'\n'), 4) << path;
        EXPECT_EQ(launcherArguments(execLine(entry)), QStringList{executable}) << path;
    }
}

TEST(DesktopEntry, QuotesByTheDesktopEntryRules) {
    // A space is kept by wrapping the whole argument in double quotes.
    EXPECT_EQ(quotedExecArgument(QStringLiteral("/opt/My Apps/p")), QStringLiteral("\"/opt/My Apps/p\""));
    // Inside the quotes, % is doubled so that it is not read as a field code.
    EXPECT_EQ(quotedExecArgument(QStringLiteral("/a%b")), QStringLiteral("\"/a%%b\""));
    // A literal backslash becomes four characters and a dollar sign "\\$" in the file.
    EXPECT_EQ(escapedEntryValue(quotedExecArgument(QStringLiteral("/a\\b$c"))),
              QStringLiteral("\"/a\\\\\\\\b\\\\$c\""));
    // The value escape turns a leading space into \s and a newline into \n.
    EXPECT_EQ(escapedEntryValue(QStringLiteral(" Plenthorn\n")), QStringLiteral("\\sPlenthorn\\n"));
}

TEST(XdgAutostartLoginItem, FolderFollowsXdgConfigHome) {
    const QString home = QStringLiteral("/home/ann");
    // The trailing slash does not give a doubled slash before autostart.
    EXPECT_EQ(XdgAutostartLoginItem::autostartFolder(QStringLiteral("/cfg/"), home),
              QStringLiteral("/cfg/autostart"));
    // An empty config home falls back to .config under the home folder.
    EXPECT_EQ(XdgAutostartLoginItem::autostartFolder({}, home),
              QStringLiteral("/home/ann/.config/autostart"));
    // A relative value is invalid and ignored.
    EXPECT_EQ(XdgAutostartLoginItem::autostartFolder(QStringLiteral("cfg"), home),
              QStringLiteral("/home/ann/.config/autostart"));
}

TEST(XdgAutostartLoginItem, RegisterWritesTheEntryAndUnregisterRemovesIt) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // This folder does not exist yet, so registering must create it.
    const QString folder = temp.filePath(QStringLiteral("config/autostart"));
    // A space and a percent sign, so the Exec line needs both quoting and %% to read back.
    const QString executable = QStringLiteral("/opt/My Apps/100% Plenthorn");
    XdgAutostartLoginItem item(folder, QStringLiteral("app.plenthorn"), QStringLiteral("Plenthorn"),
                               executable);
    // With no entry file yet, the item is not registered.
    EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);

    EXPECT_EQ(item.registerItem(), std::nullopt);
    EXPECT_EQ(item.status(), LoginItemStatus::enabled);
    QFile file(folder + QStringLiteral("/app.plenthorn.desktop"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString entry = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(entry.startsWith(QStringLiteral("[Desktop Entry]\nType=Application\nName=Plenthorn\n")));
    // The entry's Exec line reads back as the executable alone.
    EXPECT_EQ(launcherArguments(execLine(entry)), QStringList{executable});

    EXPECT_EQ(item.unregisterItem(), std::nullopt);
    EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);
    EXPECT_FALSE(file.exists());
    // Unregistering an entry that is already gone returns no error.
    EXPECT_EQ(item.unregisterItem(), std::nullopt);
}

TEST(XdgAutostartLoginItem, FailuresComeBackAsErrorTexts) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // A regular file where the folder should be (tests may run as root, so permissions would not do).
    const QString blocked = temp.filePath(QStringLiteral("autostart"));
    QFile blocker(blocked);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Registering under a file fails with a text that names the blocked path, and the status is
    // left unchanged.
    XdgAutostartLoginItem item(blocked, QStringLiteral("p"), QStringLiteral("P"), QStringLiteral("/bin/p"));
    const std::optional<LoginItemError> error = item.registerItem();
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->localizedDescription.contains(blocked));
    EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);

    // An entry that cannot be removed: a non-empty folder under the entry's name.
    const QString folder = temp.filePath(QStringLiteral("real"));
    // A non-empty folder with the entry's name: status() reports enabled because something exists
    // there, but the entry cannot be removed.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/p.desktop/inside")));
    XdgAutostartLoginItem stuck(folder, QStringLiteral("p"), QStringLiteral("P"), QStringLiteral("/bin/p"));
    EXPECT_EQ(stuck.status(), LoginItemStatus::enabled);
    EXPECT_TRUE(stuck.unregisterItem().has_value());
}

TEST(XdgAutostartLoginItem, AnEntryThatCannotBeWrittenInFullLeavesTheOldOne) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString folder = temp.filePath(QStringLiteral("autostart"));
    // The first registration writes a complete entry pointing at /bin/p.
    XdgAutostartLoginItem before(folder, QStringLiteral("p"), QStringLiteral("P"), QStringLiteral("/bin/p"));
    ASSERT_EQ(before.registerItem(), std::nullopt);
    QFile entry(before.entryPath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QByteArray old = entry.readAll();
    entry.close();

    XdgAutostartLoginItem moved(folder, QStringLiteral("p"), QStringLiteral("P"),
                                QStringLiteral("/opt/a much longer path to the program/p"));
    std::optional<LoginItemError> error;
    {
        // The limit is held only around this registration, so the reads before and after are not
        // affected.
        const test::FileSizeLimit limit(16);
        error = moved.registerItem();
    }
    ASSERT_TRUE(error.has_value());
    // The error text starts with "Could not write " followed by the entry path.
    EXPECT_TRUE(
        error->localizedDescription.startsWith(QStringLiteral("Could not write ") + before.entryPath()))
        << error->localizedDescription.toStdString();
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    // The old entry is unchanged, and no temporary file is left beside it in the folder.
    EXPECT_EQ(entry.readAll(), old);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("p.desktop")});
}
