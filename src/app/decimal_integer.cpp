/*
 * Reads text as a signed 64-bit integer, or returns nullopt for empty text, a lone sign, any
 * non-digit character or a value outside the range. The sign is stripped first and the digits are
 * then gathered as an unsigned magnitude that is checked against the range before each digit is
 * added.
 */
#include "app/decimal_integer.h"

#include <limits>

namespace plenthorn {

std::optional<std::int64_t> readDecimalInteger(QStringView text) {
    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+'))
        text = text.mid(1);
    // This also catches a lone "+" or "-", which is empty once its sign is stripped.
    if (text.isEmpty())
        return std::nullopt;
    // The magnitude is gathered unsigned, so that the minimum, whose magnitude has no signed form, reads.
    const std::uint64_t limit = std::uint64_t(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
    std::uint64_t magnitude = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const auto digit = std::uint64_t(c.unicode() - u'0');
        // The check runs before the multiply, so the magnitude never wraps. With magnitude
        // 922337203685477580 and digit 8, positive text fails because (limit − 8) / 10 is
        // 922337203685477579; negative text passes and reaches the limit, which gives the minimum.
        if (magnitude > (limit - digit) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    if (negative)
        return magnitude == limit ? std::numeric_limits<std::int64_t>::min() : -std::int64_t(magnitude);
    return std::int64_t(magnitude);
}

} // namespace plenthorn
