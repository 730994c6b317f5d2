/*
 * Cuts outside text for log lines to a limit and notes its full length.
 */
#include "platform/log.h"

#include <algorithm>

namespace plenthorn {

QString logText(const QString& text, qsizetype limit) {
    if (text.size() <= limit)
        return text;
    // A negative limit keeps none of the text.
    qsizetype kept = std::max<qsizetype>(limit, 0);
    if (kept > 0 && text.at(kept - 1).isHighSurrogate())
        --kept;
    return text.first(kept) + QStringLiteral("…(cut, %1 characters)").arg(text.size());
}

} // namespace plenthorn
