/*
 * Checks filePath, which turns a file URL into its decoded local path without host or trailing
 * slashes. Also checks host::LocalFiles, which reports whether a path exists and is a folder after
 * following symbolic links, and whose home directory defaults to the user's own.
 */
#include "platform/host/local_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace plenthorn;

TEST(FilePath, TakesTheDecodedPathWithoutTrailingSlashesOrHost) {
    // Percent escapes decode, so %20 becomes a space and %25 becomes %; trailing slashes are
    // trimmed only down to the root, which keeps its single slash.
    const std::pair<const char*, const char*> cases[] = {
        {"file:///Users/ann/Pictures/a.jpg", "/Users/ann/Pictures/a.jpg"},
        {"file://localhost/Users/ann/a.jpg", "/Users/ann/a.jpg"},
        {"file:///Users/ann/Pictures//", "/Users/ann/Pictures"},
        {"file:///Library/Desktop%20Pictures/100%25.png", "/Library/Desktop Pictures/100%.png"},
        {"file:///", "/"},
    };
    for (const auto& [url, path] : cases)
        EXPECT_EQ(filePath(QUrl(QString::fromUtf8(url))), QString::fromUtf8(path)) << url;
}

TEST(LocalFiles, TellsFilesFromFoldersAndFollowsLinks) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("a.png"));
    QFile(file).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(file, dir.filePath(QStringLiteral("link.png"))));
    // A link to a name that never exists, so following it finds nothing.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("gone")), dir.filePath(QStringLiteral("dangling"))));

    // The doubled trailing slash is dropped from the reported home directory.
    const host::LocalFiles files(dir.path() + QStringLiteral("//"));
    EXPECT_EQ(files.homeDirectory(), dir.path());
    // FileExistence holds exists, then is-a-folder, as the folder case below shows.
    EXPECT_EQ(files.fileExists(file), (FileExistence{true, false}));
    EXPECT_EQ(files.fileExists(dir.path()), (FileExistence{true, true}));
    EXPECT_EQ(files.fileExists(dir.filePath(QStringLiteral("link.png"))), (FileExistence{true, false}));
    EXPECT_EQ(files.fileExists(dir.filePath(QStringLiteral("dangling"))), (FileExistence{false, false}));
    EXPECT_EQ(files.fileExists(dir.filePath(QStringLiteral("missing"))), (FileExistence{false, false}));
    EXPECT_EQ(host::LocalFiles().homeDirectory(), QDir::homePath());
}
