/*
 * Converts the setups list to and from JSON text. Decoding parses with QJsonDocument and then
 * walks each setup with read helpers. These throw CodecFailure with a path such as
 * setup[2].displays[0].frame, and decodeSetups catches it and returns that text with no setups, so
 * one bad value rejects the whole file. Encoding streams through IndentedJsonWriter in a fixed
 * ascending key order and fails the same way on a non-finite number or a date it cannot write.
 * Dates are written as whole-second UTC text and ids as upper-case UUIDs without braces.
 * frameProblem and arrangementProblem also check frames and whole arrangements outside the codec.
 */
#include "engine/setups_codec.h"

#include "engine/indented_json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace plenthorn {

namespace {

// Thrown inside the codec only; the public functions turn it into an error text.
struct CodecFailure {
    // The complete message, already prefixed with the value's path.
    QString description;
};

// Where a value lies in the file, as a chain of the enclosing values on the stack: the text is
// built only when reading fails, so a file that reads well costs no strings.
struct Where {
    // Points at the enclosing Where on the caller's stack, so a Where must not outlive the one it
    // was made from.
    const Where* parent = nullptr;
    QLatin1StringView key; // a member's key; empty for an element of an array
    qsizetype index = -1;  // an element's index; -1 for a member

    // The result keeps this Where's address; it is used within the same full expression or while
    // this Where is still in scope.
    Where member(const char* name) const { return {this, QLatin1StringView(name), -1}; }
    Where element(qsizetype i) const { return {this, {}, i}; }
    // Builds the path from the root down; for the root {"setup", 2}, then member("displays"),
    // element(0) and member("frame"), the text is "setup[2].displays[0].frame".
    QString text() const {
        QString out = parent ? parent->text() : QString();
        // A root key gets no leading dot; each later key gets one.
        if (!key.isEmpty())
            out += (parent ? QStringLiteral(".") : QString()) + key;
        if (index >= 0)
            out += QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
        return out;
    }
};

[[noreturn]] void fail(const Where& where, const QString& what) {
    throw CodecFailure{where.text() + QStringLiteral(": ") + what};
}

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isHexDigit(QChar c) {
    return isDigit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// Expects only digits, as checked by the caller; for example "0930" read from 0 with length 4
// gives 930.
int number(QStringView text, qsizetype from, qsizetype length) {
    int value = 0;
    for (qsizetype i = from; i < from + length; ++i)
        value = value * 10 + (text[i].unicode() - '0');
    return value;
}

// ---- reading

QJsonValue required(const QJsonObject& object, const Where& where, const char* key) {
    // A missing key gives Undefined; a key present with null passes here and is then rejected by
    // the type check of the caller.
    QJsonValue value = object.value(QLatin1StringView(key));
    if (value.isUndefined())
        fail(where.member(key), QStringLiteral("missing"));
    return value;
}

QString readString(const QJsonObject& object, const Where& where, const char* key) {
    const QJsonValue value = required(object, where, key);
    if (!value.isString())
        fail(where.member(key), QStringLiteral("expected a string"));
    return value.toString();
}

bool readBool(const QJsonObject& object, const Where& where, const char* key) {
    const QJsonValue value = required(object, where, key);
    if (!value.isBool())
        fail(where.member(key), QStringLiteral("expected true or false"));
    return value.toBool();
}

double readNumber(const QJsonValue& value, const Where& where) {
    // Qt holds every JSON number as a double; the finiteness check adds a second guard against
    // values that are not finite.
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        fail(where, QStringLiteral("expected a number"));
    return value.toDouble();
}

// The default size of -1 accepts an array of any length.
QJsonArray readArray(const QJsonValue& value, const Where& where, qsizetype size = -1) {
    if (!value.isArray())
        fail(where, QStringLiteral("expected an array"));
    QJsonArray array = value.toArray();
    if (size >= 0 && array.size() != size)
        fail(where, QStringLiteral("expected %1 elements").arg(size));
    return array;
}

QJsonObject readObject(const QJsonValue& value, const Where& where) {
    if (!value.isObject())
        fail(where, QStringLiteral("expected an object"));
    return value.toObject();
}

QDateTime readDate(const QJsonObject& object, const Where& where, const char* key) {
    const auto date = decodeDate(readString(object, where, key));
    if (!date)
        fail(where.member(key), QStringLiteral("expected a date-time like 2025-03-14T09:26:53Z"));
    return *date;
}

Rect readFrame(const QJsonObject& object, const Where& where) {
    const Where path = where.member("frame");
    // The expected shape is [[x, y], [width, height]], with exactly two elements at each level.
    const QJsonArray frame = readArray(required(object, where, "frame"), path, 2);
    const QJsonArray origin = readArray(frame[0], path.element(0), 2);
    const QJsonArray size = readArray(frame[1], path.element(1), 2);
    const Rect read{readNumber(origin[0], path), readNumber(origin[1], path), readNumber(size[0], path),
                    readNumber(size[1], path)};
    // Checked only after all four numbers are read, so a non-numeric value is reported before any
    // problem with the frame's geometry.
    if (const auto problem = frameProblem(read))
        fail(path, *problem);
    return read;
}

DisplaySnapshot readDisplay(const QJsonValue& value, const Where& where) {
    const QJsonObject object = readObject(value, where);
    DisplaySnapshot display;
    display.frame = readFrame(object, where);
    display.hasNotch = readBool(object, where, "hasNotch");
    display.isBuiltin = readBool(object, where, "isBuiltin");
    display.isMain = readBool(object, where, "isMain");
    display.name = readString(object, where, "name");
    display.uuid = readString(object, where, "uuid");
    return display;
}

DockStyle readDock(const QJsonValue& value, const Where& where) {
    const QJsonObject object = readObject(value, where);
    DockStyle dock;
    dock.autohide = readBool(object, where, "autohide");
    // parseDockEdge returns none for any text it does not take, which is reported as a failure of
    // "edge".
    const auto edge = parseDockEdge(readString(object, where, "edge"));
    if (!edge)
        fail(where.member("edge"), QStringLiteral("expected left, bottom or right"));
    dock.edge = *edge;
    dock.tileSize = readNumber(required(object, where, "tileSize"), where.member("tileSize"));
    return dock;
}

std::optional<QString> readCustomName(const QJsonObject& object, const Where& where) {
    const QJsonValue value = object.value(QLatin1StringView("customName"));
    // An absent key and a null both mean no custom name; writeSetup leaves the key out for none.
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        fail(where.member("customName"), QStringLiteral("expected a string or null"));
    return value.toString();
}

QUuid readId(const QJsonObject& object, const Where& where) {
    const auto id = decodeUuid(readString(object, where, "id"));
    if (!id)
        fail(where.member("id"), QStringLiteral("expected a UUID"));
    return *id;
}

DisplaySetup readSetup(const QJsonValue& value, const Where& where) {
    const QJsonObject object = readObject(value, where);
    DisplaySetup setup;
    setup.createdAt = readDate(object, where, "createdAt");
    setup.customName = readCustomName(object, where);
    const Where displaysPath = where.member("displays");
    // Any length is accepted here, including an empty array, which arrangementProblem lets
    // through.
    const QJsonArray displays = readArray(required(object, where, "displays"), displaysPath);
    setup.displays.reserve(std::size_t(displays.size()));
    for (qsizetype i = 0; i < displays.size(); ++i)
        setup.displays.push_back(readDisplay(displays[i], displaysPath.element(i)));
    // Checked after every display has been read, because the extent depends on all of their
    // frames.
    if (const auto problem = arrangementProblem(setup.displays))
        fail(displaysPath, *problem);
    setup.dock = readDock(required(object, where, "dock"), where.member("dock"));
    setup.id = readId(object, where);
    setup.lastUsedAt = readDate(object, where, "lastUsedAt");
    setup.signature = readString(object, where, "signature");
    setup.targetDisplayUUID = readString(object, where, "targetDisplayUUID");
    return setup;
}

// ---- writing

// JSON has no non-finite numbers: writing one would leave a file that no reader takes back.
void writeNumber(IndentedJsonWriter& json, double value, const char* what) {
    // The failure names `what` but has no path, unlike the failures raised while reading.
    if (!std::isfinite(value))
        throw CodecFailure{QStringLiteral("%1 is not a finite number").arg(QLatin1StringView(what))};
    json.value(value);
}

void writeDate(IndentedJsonWriter& json, const QDateTime& time) {
    const QString text = encodeDate(time);
    // encodeDate signals a date it cannot write with empty text.
    if (text.isEmpty())
        throw CodecFailure{QStringLiteral("a date is invalid or outside the years 1 to 9999")};
    json.value(text);
}

void writeFrame(IndentedJsonWriter& json, const Rect& frame) {
    const char* what = "a display frame value";
    json.beginArray();
    json.beginArray();
    writeNumber(json, frame.x, what);
    writeNumber(json, frame.y, what);
    json.endArray();
    json.beginArray();
    writeNumber(json, frame.width, what);
    writeNumber(json, frame.height, what);
    json.endArray();
    json.endArray();
}

// The keys of every object in ascending order, as the format asks.
void writeDisplay(IndentedJsonWriter& json, const DisplaySnapshot& display) {
    json.beginObject();
    json.key("frame");
    writeFrame(json, display.frame);
    json.key("hasNotch");
    json.value(display.hasNotch);
    json.key("isBuiltin");
    json.value(display.isBuiltin);
    json.key("isMain");
    json.value(display.isMain);
    json.key("name");
    json.value(display.name);
    json.key("uuid");
    json.value(display.uuid);
    json.endObject();
}

void writeDock(IndentedJsonWriter& json, const DockStyle& dock) {
    json.beginObject();
    json.key("autohide");
    json.value(dock.autohide);
    json.key("edge");
    json.value(storedString(dock.edge));
    json.key("tileSize");
    writeNumber(json, dock.tileSize, "the tile size");
    json.endObject();
}

void writeSetup(IndentedJsonWriter& json, const DisplaySetup& setup) {
    json.beginObject();
    json.key("createdAt");
    writeDate(json, setup.createdAt);
    // Written only when present, so the keys stay in ascending order and readCustomName reads its
    // absence as none.
    if (setup.customName) {
        json.key("customName");
        json.value(*setup.customName);
    }
    json.key("displays");
    json.beginArray();
    for (const DisplaySnapshot& display : setup.displays)
        writeDisplay(json, display);
    json.endArray();
    json.key("dock");
    writeDock(json, setup.dock);
    json.key("id");
    // Written without braces to match the bare 36-character form that decodeUuid requires.
    json.value(setup.id.toString(QUuid::WithoutBraces).toUpper());
    json.key("lastUsedAt");
    writeDate(json, setup.lastUsedAt);
    json.key("signature");
    json.value(setup.signature);
    json.key("targetDisplayUUID");
    json.value(setup.targetDisplayUUID);
    json.endObject();
}

} // namespace

// A display has an area, and its edges lie at finite coordinates.
std::optional<QString> frameProblem(const Rect& frame) {
    // Written as !(v > 0) so that a NaN width or height is rejected too, which v <= 0 would let
    // through.
    if (!(frame.width > 0) || !(frame.height > 0))
        return QStringLiteral("expected a width and a height above zero");
    // Finite parts can still overflow when added: x = 1e308 with width = 1e308 gives an infinite
    // edge and is rejected.
    if (!std::isfinite(frame.x + frame.width) || !std::isfinite(frame.y + frame.height))
        return QStringLiteral("expected a frame within finite coordinates");
    return std::nullopt;
}

// The views scale the union of a setup's frames to fit: its extent must be a finite number.
std::optional<QString> arrangementProblem(const std::vector<DisplaySnapshot>& displays) {
    if (displays.empty())
        return std::nullopt;
    // Seeded from the first frame; the loop visits it again, which changes nothing.
    double minX = displays.front().frame.minX(), maxX = displays.front().frame.maxX();
    double minY = displays.front().frame.minY(), maxY = displays.front().frame.maxY();
    for (const DisplaySnapshot& d : displays) {
        minX = std::min(minX, d.frame.minX());
        maxX = std::max(maxX, d.frame.maxX());
        minY = std::min(minY, d.frame.minY());
        maxY = std::max(maxY, d.frame.maxY());
    }
    // Each frame may be fine on its own yet the span can overflow: maxX at 1e308 and minX at
    // -1e308 give an infinite width.
    if (!std::isfinite(maxX - minX) || !std::isfinite(maxY - minY))
        return QStringLiteral("the displays' frames lie too far apart to be drawn together");
    return std::nullopt;
}

SetupsDecoding decodeSetups(const QByteArray& bytes) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    // The error text carries Qt's message and the byte offset where parsing stopped.
    if (parseError.error != QJsonParseError::NoError)
        return {{},
                QStringLiteral("not JSON (%1 at offset %2)")
                    .arg(parseError.errorString())
                    .arg(parseError.offset)};
    // Any other top-level JSON value, such as an object, is rejected as a whole.
    if (!document.isArray())
        return {{}, QStringLiteral("expected an array of setups")};
    const QJsonArray array = document.array();
    SetupsDecoding result;
    try {
        result.setups.reserve(std::size_t(array.size()));
        for (qsizetype i = 0; i < array.size(); ++i)
            result.setups.push_back(readSetup(array[i], Where{nullptr, QLatin1StringView("setup"), i}));
    } catch (const CodecFailure& failure) {
        // The setups read before the failure are dropped, so the caller gets either every setup or
        // none.
        return {{}, failure.description};
    }
    return result;
}

SetupsEncoding encodeSetups(const std::vector<DisplaySetup>& setups) {
    IndentedJsonWriter json;
    try {
        json.beginArray();
        for (const DisplaySetup& setup : setups)
            writeSetup(json, setup);
        json.endArray();
    } catch (const CodecFailure& failure) {
        return {{}, failure.description};
    }
    // finish() is reached only when no CodecFailure was thrown, so half-written text is never
    // returned.
    return {json.finish(), std::nullopt};
}

QString encodeDate(const QDateTime& time) {
    if (!time.isValid())
        return {};
    // Converted to UTC; only whole seconds are written, and any milliseconds are lost.
    const QDateTime utc = time.timeSpec() == Qt::UTC ? time : time.toUTC();
    const QDate d = utc.date();
    const QTime t = utc.time();
    // Years outside 1 to 9999 cannot fit the four-digit field and give empty text.
    if (d.year() < 1 || d.year() > 9999)
        return {};
    // A fixed template whose digit fields put fills from right to left; put(0, 987, 4) writes
    // "0987".
    char16_t text[] = u"0000-00-00T00:00:00Z";
    const auto put = [&text](qsizetype at, int value, int width) {
        for (qsizetype i = at + width - 1; i >= at; --i, value /= 10)
            text[i] = char16_t(u'0' + value % 10);
    };
    put(0, d.year(), 4);
    put(5, d.month(), 2);
    put(8, d.day(), 2);
    put(11, t.hour(), 2);
    put(14, t.minute(), 2);
    put(17, t.second(), 2);
    return QString::fromUtf16(text, 20);
}

std::optional<QDateTime> decodeDate(QStringView text) {
    static constexpr char pattern[] = "dddd-dd-ddTdd:dd:ddZ";
    // Only text of exactly 20 characters, the length of the pattern, can match.
    if (text.size() != qsizetype(sizeof(pattern) - 1))
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (pattern[i] == 'd' ? !isDigit(text[i]) : text[i] != QLatin1Char(pattern[i]))
            return std::nullopt;
    const QDate date(number(text, 0, 4), number(text, 5, 2), number(text, 8, 2));
    const QTime time(number(text, 11, 2), number(text, 14, 2), number(text, 17, 2));
    // Text of the right shape can still name an impossible value, such as month 13 or hour 25, and
    // is then rejected.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

std::optional<QUuid> decodeUuid(QStringView text) {
    // The shape is checked first, so only the bare 36-character hex form reaches
    // QUuid::fromString, whatever other forms that function itself takes.
    static constexpr char pattern[] = "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx";
    if (text.size() != qsizetype(sizeof(pattern) - 1))
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (pattern[i] == 'x' ? !isHexDigit(text[i]) : text[i] != QLatin1Char('-'))
            return std::nullopt;
    return QUuid::fromString(text);
}

} // namespace plenthorn
