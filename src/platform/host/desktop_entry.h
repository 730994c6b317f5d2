#pragma once
// Writing freedesktop desktop entries (the files of application launchers and autostart).
#include <QString>
#include <QStringList>

namespace plenthorn::host {

// One argument of an Exec line, always quoted, so that a launcher reads it back as exactly
// `argument`: no splitting at spaces, no field code from a '%', no shell meaning of any character.
// The result is still to be escaped as a value (see escapedEntryValue).
QString quotedExecArgument(const QString& argument);

// A string value escaped for a "Key=value" line: backslashes, line breaks, tabs and a leading space.
QString escapedEntryValue(const QString& value);

// "[Desktop Entry]" text of an application that runs `executable` with no arguments.
QString applicationEntry(const QString& name, const QString& executable);

} // namespace plenthorn::host
