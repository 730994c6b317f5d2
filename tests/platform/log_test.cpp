/*
 * Checks logText, which keeps a text up to a limit counted in UTF-16 units and otherwise cuts it
 * there. It adds a mark giving the original length and never splits a surrogate pair.
 */
#include "platform/log.h"

#include <gtest/gtest.h>

using namespace plenthorn;

namespace {

// One parameterised case; name also becomes the generated test's name.
struct LogTextCase {
    const char* name;
    QString text;
    qsizetype limit;
    QString expected;
};

// "𝄞" (U+1D11E) is two UTF-16 units.
const QString clef = QStringLiteral("\U0001D11E");

class LogTextTest : public ::testing::TestWithParam<LogTextCase> {};

} // namespace

TEST_P(LogTextTest, KeepsShortTextsAndCutsLongOnesWithAMark) {
    const LogTextCase& c = GetParam();
    EXPECT_EQ(logText(c.text, c.limit), c.expected);
}

// Lengths count UTF-16 units, so four clefs are 8. With limit 5, "abcd" plus a clef would end
// mid-pair, so the pair is dropped and 4 units stay, while "abc" plus a clef is exactly 5 and
// stays. With limit 3, only one clef (2 units) fits whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, LogTextTest,
    ::testing::Values(
        LogTextCase{"empty", QString(), 5, QString()},
        LogTextCase{"short", QStringLiteral("Desk"), 5, QStringLiteral("Desk")},
        LogTextCase{"exactlyAtTheBound", QStringLiteral("Desks"), 5, QStringLiteral("Desks")},
        LogTextCase{"oneOver", QStringLiteral("Desks!"), 5, QStringLiteral("Desks…(cut, 6 characters)")},
        LogTextCase{"pairAcrossTheBound", QStringLiteral("abcd") + clef, 5,
                    QStringLiteral("abcd…(cut, 6 characters)")},
        LogTextCase{"pairJustInside", QStringLiteral("abc") + clef + QStringLiteral("e"), 5,
                    QStringLiteral("abc") + clef + QStringLiteral("…(cut, 6 characters)")},
        LogTextCase{"pairsOnly", clef.repeated(4), 3, clef + QStringLiteral("…(cut, 8 characters)")}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(LogText, AHugeNameKeepsTheDefaultBoundAndItsLength) {
    const QString huge(1'000'000, QLatin1Char('x'));
    // Without a limit logText uses logTextLimit, and the mark still reports the full million.
    const QString cut = logText(huge);
    EXPECT_EQ(cut, QString(logTextLimit, QLatin1Char('x')) + QStringLiteral("…(cut, 1000000 characters)"));
}
