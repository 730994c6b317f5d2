#pragma once
// A file system in memory for the simulated desktop: files and folders under "/", a user data
// folder that can be absent, and injectable failures per operation. Not thread-safe: one thread at
// a time.
#include "platform/files.h"

#include <QStringList>

#include <map>

namespace plenthorn::sim {

class MemoryFiles final : public Files {
public:
    enum class Operation { read, createFolders, replace, rename };

    MemoryFiles();

    std::optional<QString> userDataFolder() const override { return m_userDataFolder; }
    std::variant<QByteArray, FileError> readWholeFile(const QString& path, qint64 maxBytes) const override;
    FileStatus createFolders(const QString& path) override;
    FileStatus replaceAtomically(const QString& path, const QByteArray& bytes) override;
    FileStatus rename(const QString& from, const QString& to) override;
    bool exists(const QString& path) const override;
    std::optional<FileStamp> stamp(const QString& path) const override;

    // Control for tests.
    void setUserDataFolder(std::optional<QString> folder) { m_userDataFolder = std::move(folder); }
    // Test only: defined in the test-support library (tests/support/), which the program does not link.
    // Every later call of `op` fails with `description` until cleared.
    void failOperation(Operation op, const QString& description);
    void clearFailures();
    // Writes a file directly, creating its folders.
    void put(const QString& path, const QByteArray& bytes);
    std::optional<QByteArray> contents(const QString& path) const;
    // Removes a file (as someone else would); false when there is none.
    bool remove(const QString& path);
    bool isFolder(const QString& path) const;
    // Names of the entries directly inside a folder, sorted.
    QStringList entries(const QString& folder) const;
    int replaceCount() const { return m_replaceCount; }

private:
    struct Node {
        bool isFolder = false;
        QByteArray bytes;
        std::uint64_t version = 0; // new at every write, replacement or move
    };
    std::optional<FileError> injected(Operation op) const;
    const Node* find(const QString& path) const;

    std::map<QString, Node> m_nodes;
    std::map<Operation, QString> m_failures;
    std::optional<QString> m_userDataFolder;
    int m_replaceCount = 0;
    std::uint64_t m_versions = 0;
};

} // namespace plenthorn::sim
