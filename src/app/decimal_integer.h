#pragma once
// Strict reading of a decimal integer: an optional leading "+" or "-", then one or more ASCII digits
// and nothing else, within the signed 64-bit range. No white space, no other digit sets.
#include <QStringView>

#include <cstdint>
#include <optional>

namespace plenthorn {

std::optional<std::int64_t> readDecimalInteger(QStringView text);

} // namespace plenthorn
