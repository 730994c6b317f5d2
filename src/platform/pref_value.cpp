/*
 * Reads the variant by alternative; number() widens Booleans and integers to double.
 */
#include "platform/pref_value.h"

namespace plenthorn {

std::optional<bool> PrefValue::boolean() const {
    if (const bool* b = std::get_if<bool>(&m_value))
        return *b;
    return std::nullopt;
}

std::optional<double> PrefValue::number() const {
    // true gives 1.0; a string, array, dictionary or Other gives none.
    if (const bool* b = std::get_if<bool>(&m_value))
        return *b ? 1.0 : 0.0;
    if (const std::int64_t* i = std::get_if<std::int64_t>(&m_value))
        return static_cast<double>(*i);
    if (const double* d = std::get_if<double>(&m_value))
        return *d;
    return std::nullopt;
}

bool operator==(const PrefValue& a, const PrefValue& b) {
    // Equal only for the same alternative with equal contents, so integer 1 and real 1.0 differ.
    return a.m_value == b.m_value;
}

} // namespace plenthorn
