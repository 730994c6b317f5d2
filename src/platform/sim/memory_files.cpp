/*
 * Stores each file and folder as a node in an ordered map keyed by the cleaned path, with "/" made
 * at construction; a folder exists only as its own node. The Files operations check an injected
 * failure for their operation first, then validate parents and kinds before changing the map. Each
 * write or move stamps nodes with a fresh number from one shared counter, which stamp reports as
 * the version.
 */
#include "platform/sim/memory_files.h"

#include <QDir>

namespace plenthorn::sim {

namespace {

QString clean(const QString& path) {
    return QDir::cleanPath(path);
}

// "/a/b" gives "/a", "/a" gives "/", and a path with no slash also gives "/".
QString parentOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

FileError failure(const QString& path, const char* reason) {
    return {FileError::Kind::other, path + QStringLiteral(": ") + QString::fromLatin1(reason)};
}

} // namespace

MemoryFiles::MemoryFiles() : m_userDataFolder(QStringLiteral("/home/user/.local/share")) {
    m_nodes[QStringLiteral("/")] = Node{true, {}};
}

std::optional<FileError> MemoryFiles::injected(Operation op) const {
    const auto it = m_failures.find(op);
    if (it == m_failures.end())
        return std::nullopt;
    return FileError{FileError::Kind::other, it->second};
}

const MemoryFiles::Node* MemoryFiles::find(const QString& path) const {
    const auto it = m_nodes.find(clean(path));
    return it == m_nodes.end() ? nullptr : &it->second;
}

std::variant<QByteArray, FileError> MemoryFiles::readWholeFile(const QString& path, qint64 maxBytes) const {
    const Node* node = find(path);
    if (!node)
        return FileError{FileError::Kind::notFound, path + QStringLiteral(": no such file")};
    // A missing file reports not found before any injected read failure.
    if (auto error = injected(Operation::read))
        return *error;
    if (node->isFolder)
        return failure(path, "is a folder");
    // A file of exactly maxBytes is still read.
    if (node->bytes.size() > maxBytes)
        return failure(path, "is over the size limit");
    return node->bytes;
}

FileStatus MemoryFiles::createFolders(const QString& path) {
    if (auto error = injected(Operation::createFolders))
        return error;
    const QString target = clean(path);
    QStringList missing;
    QString at = target;
    // Walks up to the nearest existing node, collecting missing ancestors outermost first: with
    // "/a" present, "/a/b/c" collects "/a/b" then "/a/b/c". The walk ends at "/" at the latest.
    for (; !find(at); at = parentOf(at))
        missing.prepend(at);
    // When that ancestor is a file, nothing is created.
    if (!find(at)->isFolder)
        return failure(at, "is not a folder");
    for (const QString& folder : missing)
        m_nodes[folder] = Node{true, {}};
    return std::nullopt;
}

FileStatus MemoryFiles::replaceAtomically(const QString& path, const QByteArray& bytes) {
    if (auto error = injected(Operation::replace))
        return error;
    const QString target = clean(path);
    const Node* parent = find(parentOf(target));
    if (!parent || !parent->isFolder)
        return failure(path, "the containing folder does not exist");
    if (const Node* node = find(target); node && node->isFolder)
        return failure(path, "is a folder");
    // Overwrites a file whole and gives it a new version.
    m_nodes[target] = Node{false, bytes, ++m_versions};
    ++m_replaceCount;
    return std::nullopt;
}

FileStatus MemoryFiles::rename(const QString& from, const QString& to) {
    if (auto error = injected(Operation::rename))
        return error;
    const QString source = clean(from);
    const QString target = clean(to);
    if (!find(source))
        return failure(from, "no such file");
    if (find(target))
        return failure(to, "already exists");
    if (const Node* parent = find(parentOf(target)); !parent || !parent->isFolder)
        return failure(to, "the containing folder does not exist");
    // The slash keeps "/ab" from moving with "/a".
    const QString prefix = source + QLatin1Char('/');
    std::map<QString, Node> moved;
    for (auto it = m_nodes.begin(); it != m_nodes.end();) {
        if (it->first == source || it->first.startsWith(prefix)) {
            Node node = std::move(it->second);
            node.version = ++m_versions;
            // Re-keys the node and everything under it: moving "/a" to "/b" turns "/a/x" into
            // "/b/x", each with a new version.
            moved[target + it->first.mid(source.size())] = std::move(node);
            it = m_nodes.erase(it);
        } else {
            ++it;
        }
    }
    // Collected aside and merged after the loop so inserted keys are not met again while
    // iterating.
    m_nodes.merge(moved);
    return std::nullopt;
}

bool MemoryFiles::exists(const QString& path) const {
    return find(path) != nullptr;
}

std::optional<FileStamp> MemoryFiles::stamp(const QString& path) const {
    const Node* node = find(path);
    if (!node)
        return std::nullopt;
    // Only version and size are filled; the other fields are zero.
    return FileStamp{0, node->version, node->bytes.size(), 0, 0};
}

bool MemoryFiles::remove(const QString& path) {
    const auto it = m_nodes.find(clean(path));
    // Folders are never removed here.
    if (it == m_nodes.end() || it->second.isFolder)
        return false;
    m_nodes.erase(it);
    return true;
}

void MemoryFiles::put(const QString& path, const QByteArray& bytes) {
    const QString target = clean(path);
    // Creates missing parents directly, with no injected failure and no check that a parent is a
    // folder.
    for (QString at = parentOf(target); !find(at); at = parentOf(at))
        m_nodes[at] = Node{true, {}};
    m_nodes[target] = Node{false, bytes, ++m_versions};
}

std::optional<QByteArray> MemoryFiles::contents(const QString& path) const {
    const Node* node = find(path);
    if (!node || node->isFolder)
        return std::nullopt;
    return node->bytes;
}

bool MemoryFiles::isFolder(const QString& path) const {
    const Node* node = find(path);
    return node && node->isFolder;
}

QStringList MemoryFiles::entries(const QString& folder) const {
    const QString base = clean(folder);
    // For "/" the prefix is "/" itself; the map's order makes the names come out sorted.
    const QString prefix = base == QStringLiteral("/") ? base : base + QLatin1Char('/');
    QStringList names;
    for (const auto& [path, node] : m_nodes)
        if (path != base && path.startsWith(prefix) && !path.mid(prefix.size()).contains(QLatin1Char('/')))
            names << path.mid(prefix.size());
    return names;
}

} // namespace plenthorn::sim
