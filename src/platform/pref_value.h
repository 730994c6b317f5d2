#pragma once
// A value of another application's preference domain: Boolean, integer, real, string, array,
// dictionary, or some other type that the readers here do not interpret. A plain value; copies
// share nothing mutable, so it can cross threads.
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <variant>
#include <vector>

namespace plenthorn {

class PrefValue {
public:
    using Array = std::vector<PrefValue>;
    using Dictionary = std::map<QString, PrefValue>;
    // A value of a type we never read (data, date…), kept by its type's name.
    struct Other {
        QString typeName;
        friend bool operator==(const Other&, const Other&) = default;
    };
    enum class Type { boolean, integer, real, string, array, dictionary, other };

    PrefValue(bool value) : m_value(value) {}
    PrefValue(int value) : m_value(std::int64_t{value}) {}
    PrefValue(std::int64_t value) : m_value(value) {}
    PrefValue(double value) : m_value(value) {}
    PrefValue(QString value) : m_value(std::move(value)) {}
    // Without this a string literal would convert to bool.
    PrefValue(const char* value) : m_value(QString::fromUtf8(value)) {}
    PrefValue(Array value) : m_value(std::move(value)) {}
    PrefValue(Dictionary value) : m_value(std::move(value)) {}
    PrefValue(Other value) : m_value(std::move(value)) {}

    Type type() const { return static_cast<Type>(m_value.index()); }
    // A Boolean only.
    std::optional<bool> boolean() const;
    // A number, where a Boolean counts as 0 or 1 (the Dock keeps some flags as Booleans).
    std::optional<double> number() const;
    const QString* string() const { return std::get_if<QString>(&m_value); }
    const Array* array() const { return std::get_if<Array>(&m_value); }
    const Dictionary* dictionary() const { return std::get_if<Dictionary>(&m_value); }

    friend bool operator==(const PrefValue& a, const PrefValue& b);

private:
    // The order of the alternatives is the order of Type.
    std::variant<bool, std::int64_t, double, QString, Array, Dictionary, Other> m_value;
};

} // namespace plenthorn
