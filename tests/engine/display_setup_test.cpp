/*
 * Tests DisplaySetup values: the generated and displayed names, the target display lookup, and
 * equality. It also tests the identity signature with its scalar-value order, and renewRepeatedIds
 * with a scripted id source. The helpers build 1920 × 1080 snapshots at a given left edge.
 */
#include "engine/display_setup.h"
#include "setup_printing.h"

#include <gtest/gtest.h>

using namespace plenthorn;

namespace {

DisplaySnapshot external(const QString& name, double x, const QString& uuid = {}) {
    DisplaySnapshot d;
    // Without a given uuid, the name and x make the identity, for example "A1920", so snapshots
    // with one name still differ.
    d.uuid = uuid.isEmpty() ? name + QString::number(x) : uuid;
    d.name = name;
    d.frame = Rect{x, 0, 1920, 1080};
    return d;
}

DisplaySnapshot builtin(double x) {
    DisplaySnapshot d = external(QStringLiteral("Built-in Retina Display"), x);
    d.isBuiltin = true;
    return d;
}

DisplaySetup withDisplays(std::vector<DisplaySnapshot> displays) {
    DisplaySetup setup;
    setup.displays = std::move(displays);
    return setup;
}

} // namespace

TEST(DisplaySetup, GeneratedNameNamesExternalDisplaysLeftToRight) {
    const QString a = QStringLiteral("A"), b = QStringLiteral("B"), x = QStringLiteral("X");
    // "e\u0301" and "\u00E9" are canonically equivalent spellings of one name.
    const QString composed = QStringLiteral("Caf\u00E9"), decomposed = QStringLiteral("Cafe\u0301");
    const struct {
        const char* label;
        std::vector<DisplaySnapshot> displays;
        QString expected;
    } cases[] = {
        {"built-in alone", {builtin(0)}, QStringLiteral("Built-in Display Only")},
        {"built-in left out, sorted by x",
         {builtin(0), external(a, 1920), external(b, -1920)},
         QStringLiteral("B + A")},
        {"repeat dropped, no count",
         {external(a, 0), external(b, 1920), external(a, 3840)},
         QStringLiteral("A + B")},
        {"all one name counted", {external(x, 0), external(x, 1920)}, QStringLiteral("X \u00D7 2")},
        {"all one name counted, three",
         {external(x, 0), external(x, 1920), external(x, 3840)},
         QStringLiteral("X \u00D7 3")},
        {"one external with built-in", {external(x, 0), builtin(1920)}, x},
        {"equal x keeps stored order", {external(b, 0), external(a, 0)}, QStringLiteral("B + A")},
        {"negative width counts from its left edge",
         {external(a, 100),
          [&] {
              DisplaySnapshot d = external(b, 2000);
              // Its left edge of 50 lies left of A's 100, so B comes first.
              d.frame.width = -1950; // spans 50…2000
              return d;
          }()},
         QStringLiteral("B + A")},
        {"canonically equal names are one name",
         {external(composed, 0), external(decomposed, 1920)},
         composed + QStringLiteral(" \u00D7 2")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withDisplays(c.displays).generatedName(), c.expected) << c.label;
}

TEST(DisplaySetup, DisplayNameKeepsCustomNameUnlessBlank) {
    const DisplaySetup base =
        withDisplays({external(QStringLiteral("A"), 0), external(QStringLiteral("B"), 1920)});
    const QString generated = QStringLiteral("A + B");
    const struct {
        std::optional<QString> customName;
        QString expected;
    } cases[] = {
        {std::nullopt, generated},
        {QString(), generated},
        {QStringLiteral("  \t\u00A0\u3000 "), generated}, // spaces, tab, no-break and ideographic space
        {QStringLiteral("  Desk  "), QStringLiteral("  Desk  ")},
        {QStringLiteral("\n"), QStringLiteral("\n")},
        {QStringLiteral(" \r\n "), QStringLiteral(" \r\n ")},
    };
    for (const auto& c : cases) {
        DisplaySetup setup = base;
        setup.customName = c.customName;
        EXPECT_EQ(setup.displayName(), c.expected)
            << c.customName.value_or(QStringLiteral("<none>")).toStdString();
    }
}

TEST(DisplaySetup, TargetDisplayIsTheStoredDisplayWithTheTargetIdentity) {
    DisplaySetup setup = withDisplays({external(QStringLiteral("A"), 0, QStringLiteral("U1")),
                                       external(QStringLiteral("B"), 1920, QStringLiteral("U2"))});
    setup.targetDisplayUUID = QStringLiteral("U2");
    ASSERT_TRUE(setup.targetDisplay());
    EXPECT_EQ(setup.targetDisplay()->name, QStringLiteral("B"));

    // A target uuid that no stored display has gives no target, and the displayed name is
    // unaffected.
    setup.targetDisplayUUID = QStringLiteral("gone");
    EXPECT_EQ(setup.targetDisplay(), std::nullopt);
    EXPECT_EQ(setup.displayName(), QStringLiteral("A + B"));
}

TEST(DisplaySetup, EqualityComparesEveryField) {
    DisplaySetup a = withDisplays({external(QStringLiteral("A"), 0)});
    a.id = QUuid::createUuid();
    a.createdAt = a.lastUsedAt = QDateTime(QDate(2025, 3, 14), QTime(9, 26, 53, 250), Qt::UTC);
    DisplaySetup b = a;
    EXPECT_EQ(a, b);
    // A one-millisecond difference in lastUsedAt is enough to make two setups unequal.
    b.lastUsedAt = b.lastUsedAt.addMSecs(1);
    EXPECT_NE(a, b);
    b = a;
    b.customName = QString();
    EXPECT_NE(a, b); // an empty custom name is not an absent one
    b = a;
    b.id = QUuid::createUuid();
    EXPECT_NE(a, b);
}

TEST(DisplaySetup, SignatureSortsIdentitiesByScalarValue) {
    const auto signature = [](std::initializer_list<const char16_t*> ids) {
        std::vector<DisplaySnapshot> displays;
        for (const char16_t* id : ids)
            displays.push_back(external(QStringLiteral("D"), 0, QString::fromUtf16(id)));
        return DisplaySetup::signatureOf(displays);
    };
    // Identities are joined with "|" in sorted order. Duplicates are kept, and a single identity
    // has no separator.
    EXPECT_EQ(signature({u"B2", u"A1", u"display-1-2-3"}), QStringLiteral("A1|B2|display-1-2-3"));
    EXPECT_EQ(signature({u"A1", u"A1"}), QStringLiteral("A1|A1"));
    EXPECT_EQ(signature({u"only"}), QStringLiteral("only"));
    // U+FF21 sorts before U+1F600, although its UTF-16 unit is above the surrogate pair's.
    EXPECT_EQ(signature({u"\U0001F600", u"\uFF21"}), QString::fromUtf16(u"\uFF21|\U0001F600"));
    // A proper prefix sorts first, and equal strings are not less.
    EXPECT_TRUE(lessByScalarValues(u"ab", u"abc"));
    EXPECT_FALSE(lessByScalarValues(u"abc", u"abc"));
}

namespace {
// Hands out the given ids in turn.
class ListedUuids final : public UuidSource {
public:
    explicit ListedUuids(std::vector<QUuid> ids) : m_ids(std::move(ids)) {}
    // vector::at throws once more ids are asked for than were listed, so a test fails if
    // renewRepeatedIds draws too many.
    QUuid newUuid() override { return m_ids.at(m_next++); }

private:
    std::vector<QUuid> m_ids;
    std::size_t m_next = 0;
};

QUuid uuid(int n) {
    // Puts n zero-padded into the last 12 digits; uuid(7) ends in "000000000007".
    return QUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
}
} // namespace

TEST(DisplaySetup, RepeatedIdsAfterTheFirstGetIdsThatNoSetupHas) {
    struct Case {
        const char* name;
        std::vector<int> ids;
        std::vector<int> offered;
        std::vector<int> expected;
        std::vector<std::size_t> renewed;
    };
    // In the third case, setup 1 repeats id 1. The first offer, 2, already belongs to setup 2, so
    // it is passed over and 9 is used; only index 1 is renewed.
    const Case cases[] = {
        {"unique", {1, 2, 3}, {}, {1, 2, 3}, {}},
        {"three alike", {1, 1, 1}, {7, 8}, {1, 7, 8}, {1, 2}},
        {"an offer taken by a later setup", {1, 1, 2}, {2, 9}, {1, 9, 2}, {1}},
        {"two pairs", {1, 2, 1, 2}, {5, 6}, {1, 2, 5, 6}, {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<DisplaySetup> setups;
        for (int id : c.ids)
            setups.push_back(DisplaySetup{.id = uuid(id)});
        std::vector<QUuid> offered;
        for (int id : c.offered)
            offered.push_back(uuid(id));
        ListedUuids source(offered);
        const auto renewed = renewRepeatedIds(setups, source);
        std::vector<QUuid> ids, expected;
        for (const DisplaySetup& s : setups)
            ids.push_back(s.id);
        for (int id : c.expected)
            expected.push_back(uuid(id));
        EXPECT_EQ(ids, expected);
        std::vector<std::size_t> at;
        for (const RenewedId& r : renewed) {
            at.push_back(r.index);
            // Each renewal reports its index and the id that setup had before.
            EXPECT_EQ(r.previous, uuid(c.ids[r.index]));
        }
        EXPECT_EQ(at, c.renewed);
    }
}
