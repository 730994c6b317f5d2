/*
 * Checks that IndentedJsonWriter, driven by hand, produces exactly the bytes QJsonDocument writes
 * in indented form for the same tree. Each Case supplies one string and one double. These go into
 * an object that sits in an array next to an empty array, an empty object and a boolean. Every run
 * therefore also covers nesting, empty containers and the commas between elements.
 */
#include "engine/indented_json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <cmath>

using namespace plenthorn;

namespace {

// The writer must give Qt's bytes for the values the golden file lacks: odd text and numbers.
struct Case {
    const char* name;
    QString text;
    double number;
};

// Lets gtest print only the case name in failure messages instead of dumping the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Builds the string from raw UTF-16 code units one by one. This lets a case hold lone or swapped
// surrogates that a UTF-8 conversion would not keep.
QString withUnits(std::initializer_list<char16_t> units) {
    QString out;
    for (char16_t u : units)
        out += QChar(u);
    return out;
}

class IndentedJsonWriterTest : public ::testing::TestWithParam<Case> {};

TEST_P(IndentedJsonWriterTest, WritesTheBytesQtWrites) {
    const Case& c = GetParam();
    QJsonObject inner{{QStringLiteral("n"), c.number}, {QStringLiteral("t"), c.text}};
    QJsonObject outer{{QStringLiteral("a"), QJsonArray{inner, QJsonArray{}, QJsonObject{}, true}}};

    // The calls must follow `outer` element by element. QJsonObject keeps its keys sorted, so the
    // keys are given in sorted order ("n" before "t") to match Qt's output.
    IndentedJsonWriter writer;
    writer.beginObject();
    writer.key("a");
    writer.beginArray();
    writer.beginObject();
    writer.key("n");
    writer.value(c.number);
    writer.key("t");
    writer.value(QStringView(c.text));
    writer.endObject();
    writer.beginArray();
    writer.endArray();
    writer.beginObject();
    writer.endObject();
    writer.value(true);
    writer.endArray();
    writer.endObject();

    EXPECT_EQ(writer.finish().toStdString(),
              QJsonDocument(outer).toJson(QJsonDocument::Indented).toStdString());
}

// The numbers include 0.0 and -0.0, 1e300, 2^53 and 2^53+2 (neighbouring doubles at that size),
// the smallest positive double 5e-324, and 0.1, which has no exact binary form. The name generator
// uses Case::name as the test suffix, so names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    OddValues, IndentedJsonWriterTest,
    ::testing::Values(Case{"plain", QStringLiteral("Desk"), 0.0},
                      Case{"controls", withUnits({0x01, 0x08, 0x09, 0x0a, 0x0c, 0x0d, 0x1f, 0x7f}), -0.0},
                      Case{"quotesAndSlashes", QStringLiteral("a\"b\\c/d"), 1.5},
                      Case{"markup", QStringLiteral("<b>Desk</b> &amp; \u00e9\u4e2d"), 1e300},
                      Case{"pairedSurrogates", QString::fromUtf8("\xf0\x9f\x96\xa5 Display"),
                           9007199254740992.0},
                      Case{"loneHighSurrogate", withUnits({u'x', 0xd83d, u'y'}), 9007199254740994.0},
                      Case{"loneLowSurrogateAtEnd", withUnits({u'x', 0xdd25}), 5e-324},
                      Case{"swappedPair", withUnits({0xdc00, 0xd800}), -123456.789},
                      Case{"empty", QString(), 0.1}),
    [](const ::testing::TestParamInfo<Case>& test) { return std::string(test.param.name); });

} // namespace
