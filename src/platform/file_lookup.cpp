/*
 * Turns a file URL into its decoded path, trimming trailing slashes but keeping a lone "/".
 */
#include "platform/file_lookup.h"

namespace plenthorn {

QString filePath(const QUrl& url) {
    QString path = url.path(QUrl::FullyDecoded);
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

} // namespace plenthorn
