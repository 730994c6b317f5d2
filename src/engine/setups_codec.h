#pragma once
// The format of the setups file: a pretty-printed UTF-8 JSON array of setup objects, the keys of
// every object in ascending order, dates as UTC date-times with whole seconds ("…T09:26:53Z").
// Reading is strict: one value that breaks the format rejects the whole file.
#include "engine/display_setup.h"

#include <QByteArray>

namespace plenthorn {

struct SetupsDecoding {
    std::vector<DisplaySetup> setups;
    std::optional<QString> error; // what broke the format, and where
};

struct SetupsEncoding {
    QByteArray bytes;
    std::optional<QString> error; // a value that the format cannot hold (a non-finite number, a bad date)
};

SetupsDecoding decodeSetups(const QByteArray& bytes);
SetupsEncoding encodeSetups(const std::vector<DisplaySetup>& setups);

// What the views could not draw, which the reader rejects: a frame without an area or with an
// edge beyond finite coordinates, and a setup whose frames' union has no finite extent.
std::optional<QString> frameProblem(const Rect& frame);
std::optional<QString> arrangementProblem(const std::vector<DisplaySnapshot>& displays);

// The date-time forms of the file, exposed for tests of the strict reading.
QString encodeDate(const QDateTime& time); // empty when the time cannot be written
std::optional<QDateTime> decodeDate(QStringView text);
std::optional<QUuid> decodeUuid(QStringView text);

} // namespace plenthorn
