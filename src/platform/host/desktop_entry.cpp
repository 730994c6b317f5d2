/*
 * Builds desktop entry text: the executable is quoted as one Exec argument, then both it and the
 * name are escaped as entry values.
 */
#include "platform/host/desktop_entry.h"

namespace plenthorn::host {

QString quotedExecArgument(const QString& argument) {
    QString quoted = QStringLiteral("\"");
    // A backslash goes before each character that is special inside the quotes, and each '%' is
    // doubled so it is not read as a field code: a%b becomes "a%%b".
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
        if (c == u'%')
            quoted += u'%';
    }
    return quoted + u'"';
}

QString escapedEntryValue(const QString& value) {
    QString escaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\')
            escaped += QStringLiteral("\\\\");
        else if (c == u'\n')
            escaped += QStringLiteral("\\n");
        else if (c == u'\r')
            escaped += QStringLiteral("\\r");
        else if (c == u'\t')
            escaped += QStringLiteral("\\t");
        else if (c == u' ' && i == 0)
            escaped += QStringLiteral("\\s");
        else
            escaped += c;
    }
    return escaped;
}

QString applicationEntry(const QString& name, const QString& executable) {
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\n")
        .arg(escapedEntryValue(name), escapedEntryValue(quotedExecArgument(executable)));
}

} // namespace plenthorn::host
