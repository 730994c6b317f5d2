#pragma once
// Reading a file that anyone may have put at a path, without ever waiting on it: it is examined and
// opened non-blocking, and only a regular file within `maxBytes` is read (checked before reading and
// again while reading, so a file that grows meanwhile stops at the limit). A FIFO, a device, a
// folder, a link loop or a link to nothing, a file over the limit or one that cannot be opened is
// refused with the reason, the path first; Kind::notFound only when nothing at all is at the path.
// Safe on any thread.
#include "platform/files.h"

#include <variant>

namespace plenthorn::host {

std::variant<QByteArray, FileError> readRegularFile(const QString& path, qint64 maxBytes);
// What readRegularFile would refuse, judged from the file's status alone (nothing is opened); none
// for a regular file within the limit.
std::optional<FileError> regularFileProblem(const QString& path, qint64 maxBytes);

// "16 KiB", "256 MiB" or a count of bytes, for the reasons above and the user.
QString sizeText(qint64 bytes);

} // namespace plenthorn::host
