/*
 * Reads user defaults leniently. boolValue sorts the value by its variant type (Boolean, number or
 * text) and applies one truth rule per kind; stringValue accepts only a stored string.
 */
#include "platform/user_defaults.h"

#include <cmath>

namespace plenthorn {

namespace {

// Every integer and floating type counts here, chars included, because boolValue converts each one
// to double before testing it.
bool isNumber(int typeId) {
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

bool numberReadsAsTrue(double number) {
    // NaN compares unequal to 0, so it has to be excluded separately to read as false.
    return number != 0 && !std::isnan(number);
}

bool textReadsAsTrue(const QString& text) {
    const QString word = text.trimmed();
    if (word.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
        word.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
        return true;
    bool isNumeric = false;
    const double number = word.toDouble(&isNumeric);
    return isNumeric && numberReadsAsTrue(number);
}

} // namespace

bool UserDefaults::boolValue(const QString& key) const {
    const auto v = value(key);
    if (!v)
        return false;
    if (v->typeId() == QMetaType::Bool)
        return v->toBool();
    if (isNumber(v->typeId()))
        return numberReadsAsTrue(v->toDouble());
    // Settings files hold text: "1", "yes", "TRUE" as people write them.
    if (v->typeId() == QMetaType::QString)
        return textReadsAsTrue(v->toString());
    return false;
}

std::optional<QString> UserDefaults::stringValue(const QString& key) const {
    const auto v = value(key);
    // There is no conversion: a stored number 5 gives none, not "5".
    if (!v || v->typeId() != QMetaType::QString)
        return std::nullopt;
    return v->toString();
}

} // namespace plenthorn
