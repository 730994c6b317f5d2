/*
 * Checks readDecimalInteger against a table that pairs each input string with the signed 64-bit
 * value it must give, or with no value when it must be refused. The table covers leading signs and
 * zeros and both ends of the int64 range. It also covers values just past those ends, and text
 * with spaces, separators, other bases or non-ASCII digits, all of which must be refused.
 */
#include "app/decimal_integer.h"

#include <QString>
#include <gtest/gtest.h>

#include <limits>

using namespace plenthorn;

TEST(DecimalInteger, ReadsOnlyASignAndAsciiDigitsWithinSigned64Bits) {
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    // Expected values are optionals so accepted and refused inputs share one table; EXPECT_EQ
    // compares the result with an empty optional for the refused ones.
    const struct {
        const char16_t* text;
        std::optional<std::int64_t> value;
    } cases[] = {
        {u"0", 0},
        {u"42", 42},
        {u"+42", 42},
        {u"-42", -42},
        {u"-0", 0},
        {u"007", 7},
        {u"000000000000000000000000042", 42},
        {u"9223372036854775807", max},
        {u"-9223372036854775808", min},
        {u"9223372036854775808", std::nullopt},
        {u"-9223372036854775809", std::nullopt},
        {u"18446744073709551626", std::nullopt}, // wraps to 10 in 64 unsigned bits
        {u"99999999999999999999999", std::nullopt},
        {u"", std::nullopt},
        {u"+", std::nullopt},
        {u"-", std::nullopt},
        {u"+-1", std::nullopt},
        {u"--1", std::nullopt},
        {u" 1", std::nullopt},
        {u"1 ", std::nullopt},
        {u"1\n", std::nullopt},
        {u"1.0", std::nullopt},
        {u"1e3", std::nullopt},
        {u"0x1A", std::nullopt},
        {u"1_000", std::nullopt},
        {u"4a2", std::nullopt},
        {u"\u0664\u0662", std::nullopt}, // Arabic-Indic digits
        {u"\uFF14\uFF12", std::nullopt}, // full-width digits
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        // Every case runs inside one test, so the trace tags any failure with the input that
        // caused it.
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(readDecimalInteger(text), c.value);
    }
}
