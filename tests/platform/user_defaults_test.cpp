/*
 * Tests host::SettingsUserDefaults, which keeps settings in memory and saves them to a settings
 * file, against real files in a fresh temporary folder. The SettingsFile fixture gives each test
 * that folder, a file path inside it and a capturing log; errors() picks out only its error-level
 * "UserDefaults" messages. The tests check that registered defaults answer until a value is
 * stored, and that every write saves the whole set. They also cover the failure texts that
 * saveFailure() and keptForThisRunOnly() return, saveAgain() once a blocked path works, links,
 * leftovers of an interrupted write, and how boolean text and stored numbers read.
 */
#include "platform/full_disk.h"
#include "platform/host/settings_user_defaults.h"
#include "platform/log.h"
#include "support/capturing_log_sink.h"
#include "support/memory_user_defaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace plenthorn;

namespace {

// Most tests register this key's default as the opposite of what they store, so the expected
// result shows which of the two answered.
const QString tholmEnabled = QStringLiteral("TholmEnabled");

// The settings file named by path() does not exist until a test or the code under test creates it.
class SettingsFile : public ::testing::Test {
protected:
    // A fatal assertion in SetUp stops the test before its body runs when the temporary folder
    // could not be made.
    void SetUp() override { ASSERT_TRUE(m_temp.isValid()); }
    QString path() const { return m_temp.filePath(QStringLiteral("Plenthorn.conf")); }
    // A failed ASSERT here leaves only this helper, not the test. The file is closed when the
    // QFile goes out of scope, so its text is on disk before the test opens the settings.
    void writeFile(const QByteArray& text) const {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // A missing or unreadable file reads as an empty array, the same as an empty file.
    QByteArray fileContent() const {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Only error-level messages count, so a test that expects none still passes when other levels
    // are logged.
    QStringList errors() const { return m_log.messages(QStringLiteral("UserDefaults"), LogLevel::error); }

    // Protected so that tests can hand it to the settings object and clear it between the rounds
    // of a loop.
    CapturingLogSink m_log;

private:
    // The folder and everything in it are removed when the fixture is destroyed.
    QTemporaryDir m_temp;
};

} // namespace

// The inner scope destroys the first object before the second one opens the same path, so the
// second one reads only what was saved.
TEST_F(SettingsFile, RegisteredDefaultsAnswerUntilAValueIsStoredAndSurviveNothingOnDisk) {
    {
        host::SettingsUserDefaults defaults(m_log, path());
        defaults.registerDefaults({{tholmEnabled, true}});
        EXPECT_TRUE(defaults.boolValue(tholmEnabled));
        // A key that is neither registered nor stored reads false.
        EXPECT_FALSE(defaults.boolValue(QStringLiteral("HasLaunchedBefore")));
        defaults.setValue(tholmEnabled, false);
        defaults.setValue(QStringLiteral("Appearance"), QStringLiteral("dark"));
        defaults.setValue(QStringLiteral("OnboardingPending"), true);
        // Removing a key is saved as well: after reopening, the key has no value at all.
        defaults.remove(QStringLiteral("OnboardingPending"));
    }
    host::SettingsUserDefaults reopened(m_log, path());
    // Registered defaults are not stored in the file, so they are registered again here, and the
    // stored false still wins over them.
    reopened.registerDefaults({{tholmEnabled, true}});
    EXPECT_FALSE(reopened.boolValue(tholmEnabled));
    EXPECT_EQ(reopened.stringValue(QStringLiteral("Appearance")), QStringLiteral("dark"));
    EXPECT_EQ(reopened.value(QStringLiteral("OnboardingPending")), std::nullopt);
    EXPECT_TRUE(errors().isEmpty());
}

TEST_F(SettingsFile, AFailedSaveIsLoggedAndTheNextWriteSavesItToo) {
    host::SettingsUserDefaults defaults(m_log, path());
    defaults.setValue(QStringLiteral("Appearance"), QStringLiteral("dark"));
    const QByteArray saved = fileContent();
    {
        // While this limit is held, the file cannot grow much past its current size, so the
        // 4000-character value cannot be saved. The expected "File too large" reason below bears
        // this out.
        const test::FileSizeLimit limit(saved.size() + 16);
        defaults.setValue(QStringLiteral("Name"), QString(4000, u'n'));
        defaults.remove(QStringLiteral("Absent")); // nothing to rewrite, nothing to report
    }
    // The message names the key and the path, and exactly one message is logged, since the removal
    // of an absent key writes and reports nothing.
    EXPECT_EQ(errors(), QStringList{QStringLiteral("Could not save the setting Name in %1").arg(path())});
    EXPECT_EQ(defaults.saveFailure(), path() + QStringLiteral(": File too large")) << "the kernel's reason";
    // A failed save does not touch the old file; the new value stays only in memory.
    EXPECT_EQ(fileContent(), saved) << "the file is left as it was";
    EXPECT_EQ(defaults.stringValue(QStringLiteral("Name")), QString(4000, u'n')) << "kept for this run";

    // Every save writes all values held in memory, so this unrelated write also saves Name, as the
    // reopened object shows. A working save clears saveFailure().
    defaults.setValue(tholmEnabled, false);
    EXPECT_EQ(errors().size(), 1) << "a save that works is not reported";
    EXPECT_EQ(defaults.saveFailure(), std::nullopt);
    host::SettingsUserDefaults reopened(m_log, path());
    EXPECT_EQ(reopened.stringValue(QStringLiteral("Name")), QString(4000, u'n'));
    EXPECT_FALSE(reopened.boolValue(tholmEnabled));
}

// A regular file where the settings folder should be fails every write even for root; the values are
// kept, the failure says why, and once the file is gone saveAgain() writes them all.
TEST_F(SettingsFile, AWriteThatFailedIsSavedAgainOnceThePathWorks) {
    // A regular file named where the settings file's parent folder should be, so that folder can
    // never be created.
    const QString blocker = QFileInfo(path()).path() + QStringLiteral("/Plenthorn");
    const QString settings = blocker + QStringLiteral("/Plenthorn.conf");
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    host::SettingsUserDefaults defaults(m_log, settings);
    // Construction alone writes nothing, so no failure is recorded yet.
    EXPECT_EQ(defaults.saveFailure(), std::nullopt);
    defaults.setValue(QStringLiteral("Appearance"), QStringLiteral("dark"));
    defaults.setValue(tholmEnabled, false);
    // The reason names the blocking file rather than the settings file.
    EXPECT_EQ(defaults.saveFailure(), blocker + QStringLiteral(" is not a folder"));
    EXPECT_EQ(defaults.stringValue(QStringLiteral("Appearance")), QStringLiteral("dark"));
    // Trying again while the path is still blocked keeps the failure.
    defaults.saveAgain();
    EXPECT_TRUE(defaults.saveFailure().has_value());

    ASSERT_TRUE(QFile::remove(blocker));
    // Once the blocker is gone, a single saveAgain() writes both values held in memory.
    defaults.saveAgain();
    EXPECT_EQ(defaults.saveFailure(), std::nullopt);
    host::SettingsUserDefaults reopened(m_log, settings);
    EXPECT_EQ(reopened.stringValue(QStringLiteral("Appearance")), QStringLiteral("dark"));
    EXPECT_FALSE(reopened.boolValue(tholmEnabled));
}

// A path that is no readable file is reported once and never written; the settings last the run.
TEST_F(SettingsFile, APathThatIsNoReadableFileIsLoggedOnceAndLeftAlone) {
    // Two rounds use the same path: first a folder, then a FIFO. The remove and rmdir calls clear
    // whatever the previous round left there; each one fails on an entry of the other kind.
    for (const bool isFifo : {false, true}) {
        m_log.clear();
        QFile::remove(path());
        QDir().rmdir(path());
        if (isFifo)
            ASSERT_EQ(mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
        else
            ASSERT_TRUE(QDir().mkdir(path()));
        // The log was cleared above, so errors() holds only this round's messages.
        host::SettingsUserDefaults defaults(m_log, path());
        defaults.registerDefaults({{tholmEnabled, true}});
        defaults.setValue(QStringLiteral("Appearance"), QStringLiteral("dark"));
        defaults.setValue(tholmEnabled, false);
        // The value is removed in memory only, so the registered true answers again.
        defaults.remove(tholmEnabled);
        EXPECT_EQ(defaults.stringValue(QStringLiteral("Appearance")), QStringLiteral("dark"));
        EXPECT_TRUE(defaults.boolValue(tholmEnabled));
        const QString reason = path() + (isFifo ? QStringLiteral(": a FIFO, not a regular file")
                                                : QStringLiteral(": a folder, not a file"));
        EXPECT_EQ(errors(),
                  QStringList{QStringLiteral("Could not read the settings file (%1); it is left as it "
                                             "is and settings are kept for this run only")
                                  .arg(reason)})
            << (isFifo ? "FIFO" : "folder");
        // The folder is still a folder, and the FIFO was not turned into a folder: nothing was
        // written over either one.
        EXPECT_EQ(QFileInfo(path()).isDir(), !isFifo);
        // The same reason text that went into the log.
        EXPECT_EQ(defaults.keptForThisRunOnly(), reason);
        EXPECT_EQ(defaults.saveFailure(), std::nullopt) << "nothing is tried, so nothing fails";
    }
    // After the loop, the FIFO is at the path. Once it is removed, a fresh object finds no file,
    // which is not a reason to keep settings for this run only.
    ASSERT_TRUE(QFile::remove(path()));
    EXPECT_EQ(host::SettingsUserDefaults(m_log, path()).keptForThisRunOnly(), std::nullopt) << "no file yet";
}

// A full disk is named as such, for a file that grows and for one the folder of which is missing.
TEST_F(SettingsFile, AFullDiskIsTheReasonGiven) {
    const QString folder = QFileInfo(path()).path();
    // The lambda runs with the folder on a 64k tmpfs. It returns an empty string when all checks
    // hold, or else a text naming the first check that failed; that text is reported in
    // run.failure. When run.available is false, no tmpfs could be mounted and the test is skipped.
    const test::ChildRun run = test::runOnTinyTmpfs(folder, "64k", [&]() -> QString {
        CapturingLogSink log;
        host::SettingsUserDefaults defaults(log, path());
        defaults.setValue(QStringLiteral("Appearance"), QStringLiteral("dark"));
        // The folder of this path does not exist yet, so its save must create a folder on the full
        // disk.
        host::SettingsUserDefaults unborn(log, folder + QStringLiteral("/Plenthorn/Plenthorn.conf"));
        // Once the disk is full, the 6000-character value can no longer fit in the grown file.
        test::fillDisk(folder + QStringLiteral("/filler"));
        defaults.setValue(QStringLiteral("Name"), QString(6000, u'n'));
        unborn.setValue(QStringLiteral("Appearance"), QStringLiteral("dark"));
        const QString full = QStringLiteral(": No space left on device");
        if (defaults.saveFailure() != path() + full)
            return QStringLiteral("grown file: ") + defaults.saveFailure().value_or(QStringLiteral("saved"));
        if (!unborn.saveFailure() || !unborn.saveFailure()->endsWith(full))
            return QStringLiteral("new folder: ") + unborn.saveFailure().value_or(QStringLiteral("saved"));
        // Only the filler and the earlier settings file may remain: neither failed save leaves a
        // temporary file. The case-insensitive name sort gives the order listed below.
        const QStringList files =
            QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
        if (files != QStringList{QStringLiteral("filler"), QStringLiteral("Plenthorn.conf")})
            return QStringLiteral("left behind: ") + files.join(u' ');
        return {};
    });
    if (!run.available)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    EXPECT_TRUE(run.failure.isEmpty()) << run.failure.toStdString();
}

TEST_F(SettingsFile, AReadOnlyFileSystemIsTheReasonGiven) {
    const QString folder = QFileInfo(path()).path();
    const test::ChildRun run = test::runOnTinyTmpfs(folder, "64k", [&]() -> QString {
        CapturingLogSink log;
        host::SettingsUserDefaults defaults(log, path());
        defaults.setValue(QStringLiteral("Appearance"), QStringLiteral("dark"));
        // Remounting read-only after the first save means the second save is the one that meets
        // the read-only file system.
        if (mount(nullptr, QFile::encodeName(folder).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) !=
            0)
            return QStringLiteral("could not make the folder read-only");
        defaults.setValue(QStringLiteral("Appearance"), QStringLiteral("light"));
        // The reason is the path followed by the system's text for a read-only file system.
        if (defaults.saveFailure() != path() + QStringLiteral(": Read-only file system"))
            return defaults.saveFailure().value_or(QStringLiteral("saved"));
        return {};
    });
    if (!run.available)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    EXPECT_TRUE(run.failure.isEmpty()) << run.failure.toStdString();
}

// Run by root with a user's folders, a link there to a file of someone else (root's own) is neither
// read nor written; a link of the user's to the user's own file is written through and stays a link.
TEST_F(SettingsFile, ALinkIsFollowedOnlyToARegularFileOfItsOwner) {
    // Only root can give a link or a file to another owner.
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a link to another user needs root";
    const QString folder = QFileInfo(path()).path();
    // In the first round the target stays root's; in the second it is given to the same owner as
    // the link.
    for (const bool targetIsTheirs : {true, false}) {
        SCOPED_TRACE(targetIsTheirs ? "root's file" : "the user's file");
        m_log.clear();
        QFile::remove(path());
        const QString target =
            folder + (targetIsTheirs ? QStringLiteral("/root-only") : QStringLiteral("/own"));
        {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("[General]\nSecret=1\n");
        }
        // The settings path is a link to the target. lchown changes the owner of the link itself
        // to 65534 and leaves the target as it is.
        ASSERT_TRUE(QFile::link(target, path()));
        ASSERT_EQ(::lchown(QFile::encodeName(path()).constData(), 65534, 65534), 0);
        if (!targetIsTheirs) {
            ASSERT_EQ(::chown(QFile::encodeName(target).constData(), 65534, 65534), 0);
        }

        // Opening either reads the linked file or refuses it; setValue then writes, or does not.
        host::SettingsUserDefaults defaults(m_log, path());
        defaults.setValue(QStringLiteral("Appearance"), QStringLiteral("dark"));

        // In neither round is the link replaced by a plain file; in the second round the write
        // goes through it to the target.
        EXPECT_TRUE(QFileInfo(path()).isSymLink());
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        if (targetIsTheirs) {
            EXPECT_EQ(content, QByteArray("[General]\nSecret=1\n"));
            // The target's Secret key is not read either, so the refused file gives nothing in
            // either direction.
            EXPECT_EQ(defaults.value(QStringLiteral("Secret")), std::nullopt) << "not read either";
            ASSERT_TRUE(defaults.keptForThisRunOnly().has_value());
            // The reason names the link's path.
            EXPECT_TRUE(defaults.keptForThisRunOnly()->contains(path()));
        } else {
            EXPECT_TRUE(content.contains("Appearance=dark")) << content.toStdString();
            EXPECT_EQ(defaults.keptForThisRunOnly(), std::nullopt);
        }
    }
}

// A write cut short (the program killed) leaves Qt's temporary copy and the lock file; the next run
// removes both, and nothing else.
TEST_F(SettingsFile, WhatAWriteCutShortLeftIsRemovedAtTheNextOpen) {
    // A complete settings file that must still be read after the cleanup.
    writeFile("[General]\nAppearance=dark\n");
    const QDir folder(QFileInfo(path()).path());
    auto make = [&](const QString& name, const QByteArray& content) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    // The settings file's name with a suffix, holding half-written text, stands for the temporary
    // copy of an interrupted write.
    make(QStringLiteral("Plenthorn.conf.aB3xYz"), "[General]\nAppea");
    // A lock file of a process that is gone (a free process id past the highest one the system gives).
    make(QStringLiteral("Plenthorn.conf.lock"), "4194305\nplenthorn\n\n");
    // The lock's own lock file, holding the same dead process id.
    make(QStringLiteral("Plenthorn.conf.lock.rmlock"), "4194305\nplenthorn\n\n");
    // Names close to the removed ones that differ in the suffix, in its length or in the base
    // name; the cleanup must leave all of them.
    const QStringList kept = {QStringLiteral("Plenthorn.conf.bak"), QStringLiteral("Plenthorn.conf.aB3xYz1"),
                              QStringLiteral("Other.conf.aB3xYz")};
    for (const QString& name : kept)
        make(name, "mine");

    host::SettingsUserDefaults defaults(m_log, path());
    // The real file is read, not the half-written copy.
    EXPECT_EQ(defaults.stringValue(QStringLiteral("Appearance")), QStringLiteral("dark"));
    // Hidden files are listed too. Both lists are sorted so that the order of entries does not
    // matter.
    QStringList left = folder.entryList(QDir::Files | QDir::Hidden);
    left.sort();
    QStringList expected = kept + QStringList{QStringLiteral("Plenthorn.conf")};
    expected.sort();
    EXPECT_EQ(left, expected);
}

// Both use the native format in user scope, with "Plenthorn" as organisation and application.
TEST(SettingsUserDefaults, DefaultPathIsWhereQtKeepsTheNativeSettings) {
    const QSettings native(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Plenthorn"),
                           QStringLiteral("Plenthorn"));
    EXPECT_EQ(host::SettingsUserDefaults::defaultPath(), native.fileName());
}

namespace {

// The text as written in the file, and whether it must read as true.
struct Spelling {
    const char* text;
    bool reads;
};

// GoogleTest uses this to print a parameter, so a failure shows the quoted text.
void PrintTo(const Spelling& s, std::ostream* os) {
    *os << '"' << s.text << '"';
}

// Each spelling gets its own fixture and therefore its own temporary file.
class BooleanSpelling : public SettingsFile, public ::testing::WithParamInterface<Spelling> {};

} // namespace

// Written by hand into the file, as people do; a stored value hides the registered default.
TEST_P(BooleanSpelling, ReadsAsThePlatformDefaultsDo) {
    // The file is written before the object is constructed, so the object reads it when it opens.
    writeFile(QByteArray("[General]\nTholmEnabled=") + GetParam().text + "\n");
    host::SettingsUserDefaults defaults(m_log, path());
    // The default is the opposite of the expected result, so a pass shows that the stored text was
    // read.
    defaults.registerDefaults({{tholmEnabled, !GetParam().reads}});
    EXPECT_EQ(defaults.boolValue(tholmEnabled), GetParam().reads);
}

// True, yes and any nonzero number read as true, in any case and with surrounding spaces. Zero in
// any form, no, false, empty text, short words such as y or on, nan, and text with extra
// characters after it all read as false.
INSTANTIATE_TEST_SUITE_P(
    Table, BooleanSpelling,
    ::testing::Values(Spelling{"1", true}, Spelling{"yes", true}, Spelling{"YES", true},
                      Spelling{"Yes", true}, Spelling{"true", true}, Spelling{"TRUE", true},
                      Spelling{" tRuE ", true}, Spelling{"2", true}, Spelling{"-1", true},
                      Spelling{"0.5", true}, Spelling{"0", false}, Spelling{"00", false},
                      Spelling{"0.0", false}, Spelling{"no", false}, Spelling{"NO", false},
                      Spelling{"false", false}, Spelling{"False", false}, Spelling{"", false},
                      Spelling{"y", false}, Spelling{"on", false}, Spelling{"nan", false},
                      Spelling{"yes, please", false}, Spelling{"1abc", false}));

// In memory, stored numbers read by their value: nonzero is true, and zero and NaN are false. A
// bool reads as itself, and a byte array holding "1" reads as false.
TEST(UserDefaults, StoredNumbersReadByTheirValue) {
    MemoryUserDefaults defaults;
    const std::pair<QVariant, bool> cases[] = {
        {QVariant(0), false},   {QVariant(3), true},
        {QVariant(-1LL), true}, {QVariant(0.0), false},
        {QVariant(0.25), true}, {QVariant(qQNaN()), false},
        {QVariant(true), true}, {QVariant(QByteArray("1")), false},
    };
    for (const auto& [value, reads] : cases) {
        defaults.setValue(tholmEnabled, value);
        EXPECT_EQ(defaults.boolValue(tholmEnabled), reads) << value.toString().toStdString();
    }
}
