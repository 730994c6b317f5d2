/*
 * Tests DisplayInfo's listing of active displays over a simulated display world. It covers which
 * displays are listed, their fields, fallback names and their translation, the sort order, and the
 * text identity from uuidString. It also covers screen lookup by number, and how list-call
 * failures or changes between the count and fill calls are handled. The fixture attaches
 * SimDisplay records with a uuid built from the id and an optional screen name, then reads the
 * list through the desktop's displays and screens.
 */
#include "engine/display_info.h"

#include "common/sim_fixture.h"

#include <QCoreApplication>
#include <QTranslator>

#include <algorithm>
#include <ostream>

namespace plenthorn {
// Declared in namespace plenthorn so googletest finds it by argument-dependent lookup when
// printing DisplayInfo values in failure messages.
void PrintTo(const DisplayInfo& d, std::ostream* os) {
    *os << "{" << d.id << ", " << d.uuid.toStdString() << ", \"" << d.name.toStdString() << "\", ("
        << d.frame.x << ", " << d.frame.y << ", " << d.frame.width << ", " << d.frame.height << "), main "
        << d.isMain << ", builtin " << d.isBuiltin << ", notch " << d.hasNotch << "}";
}
} // namespace plenthorn

using namespace plenthorn;
using plenthorn::sim::DisplayWorld;
using plenthorn::sim::SimDisplay;

namespace {

class DisplayInfoTest : public plenthorn::testing::SimTest {
protected:
    DisplayWorld& model() { return world.desktop.displayWorld(); }
    std::vector<DisplayInfo> active() {
        return DisplayInfo::activeDisplays(world.desktop.displays(), world.desktop.screens());
    }
    std::vector<DisplayId> activeIds() {
        std::vector<DisplayId> ids;
        for (const DisplayInfo& d : active())
            ids.push_back(d.id);
        return ids;
    }
    std::vector<QString> activeNames() {
        std::vector<QString> names;
        for (const DisplayInfo& d : active())
            names.push_back(d.name);
        return names;
    }
    void attach(DisplayId id, Rect bounds, QString name = {}) {
        // An empty name by default, so such displays get a fallback name.
        SimDisplay d{.id = id, .bounds = bounds, .uuid = QStringLiteral("UUID-%1").arg(id)};
        d.screen.name = std::move(name);
        model().attach(d);
    }
};

// The expected values are id, uuid, name, frame, then main, built-in and notch flags. The first
// attached display is main, and its positive top safe area gives the notch. The second keeps its
// negative y exactly as reported.
TEST_F(DisplayInfoTest, DescribesEachDisplayAsTheSystemReportsIt) {
    model().attach({.id = 7,
                    .bounds = {0, 0, 1512, 982},
                    .builtin = true,
                    .uuid = QStringLiteral("37D8832A-2D66-02CA-B9F7-8F30A301B230"),
                    .screen = {.name = QStringLiteral("Built-in Liquid Display"), .safeAreaTop = 32}});
    model().attach({.id = 9,
                    .bounds = {1512, -200, 2560, 1440},
                    .uuid = QStringLiteral("a1b2c3d4-0000-0000-0000-000000000000"),
                    .screen = {.name = QStringLiteral("Studio")}});

    const std::vector<DisplayInfo> expected{
        {7, QStringLiteral("37D8832A-2D66-02CA-B9F7-8F30A301B230"), QStringLiteral("Built-in Liquid Display"),
         Rect{0, 0, 1512, 982}, true, true, true},
        {9, QStringLiteral("a1b2c3d4-0000-0000-0000-000000000000"), QStringLiteral("Studio"),
         Rect{1512, -200, 2560, 1440}, false, false, false}};
    EXPECT_EQ(active(), expected);
}

TEST_F(DisplayInfoTest, ListsOnlyDisplaysThatMirrorNoOther) {
    attach(1, {0, 0, 100, 100});
    attach(2, {0, 0, 100, 100});
    attach(3, {100, 0, 100, 100});
    // Display 2 mirrors 1, so 2 is dropped although both share one frame.
    model().setMirror(2, 1);
    EXPECT_EQ(activeIds(), (std::vector<DisplayId>{1, 3}));
    // The mirror relation, not the list position, decides which one stays.
    model().setMirror(2, 0);
    model().setMirror(1, 2);
    EXPECT_EQ(activeIds(), (std::vector<DisplayId>{2, 3}));
}

TEST_F(DisplayInfoTest, NumbersUnnamedExternalDisplaysInListOrderBeforeSorting) {
    attach(10, {0, 0, 100, 100});
    // A display without a screen is still listed; it just has no screen name.
    model().display(10)->screen.present = false;
    // In list order the displays are 10, 11, 13, 12. The unnamed externals 10 and 12 are numbered
    // 1 and 2 in that order. The list is then sorted by left edge to 12, 13, 11, 10.
    model().attach({.id = 11, .bounds = {-200, 0, 100, 100}, .builtin = true, .screen = {.safeAreaTop = 32}});
    attach(13, {-300, 0, 100, 100}, QStringLiteral("Studio"));
    attach(12, {-400, 0, 100, 100}, QString());

    EXPECT_EQ(activeIds(), (std::vector<DisplayId>{12, 13, 11, 10}));
    EXPECT_EQ(activeNames(),
              (std::vector<QString>{QStringLiteral("Display 2"), QStringLiteral("Studio"),
                                    QStringLiteral("Built-in Display"), QStringLiteral("Display 1")}));
    // An empty screen name still leaves the screen's own properties.
    EXPECT_TRUE(active()[2].hasNotch);
}

// Answers only the two fallback keys in the DisplayInfo context. Returning an empty string
// elsewhere leaves the source text untranslated.
class GermanDisplayNames : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (QByteArray(context) != "DisplayInfo")
            return {};
        // The translated text keeps the "%lld" placeholder, so the number is filled in after
        // translation: "Bildschirm 1".
        if (QByteArray(source) == "Display %lld")
            return QStringLiteral("Bildschirm %lld");
        if (QByteArray(source) == "Built-in Display")
            return QStringLiteral("Integrierter Bildschirm");
        return {};
    }
    // Reporting itself as non-empty keeps Qt from passing over this translator.
    bool isEmpty() const override { return false; }
};

TEST_F(DisplayInfoTest, FallbackNamesAreTranslatedByTheirKeys) {
    attach(1, {0, 0, 100, 100});
    attach(2, {100, 0, 100, 100});
    model().display(2)->builtin = true;
    GermanDisplayNames german;
    // The translator is installed only around the listing call, so no other test sees German
    // names.
    QCoreApplication::installTranslator(&german);
    const std::vector<QString> names = activeNames();
    QCoreApplication::removeTranslator(&german);
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("Bildschirm 1"),
                                           QStringLiteral("Integrierter Bildschirm")}));
}

TEST_F(DisplayInfoTest, SortsStablyByLeftThenTopEdge) {
    attach(1, {0, 0, 100, 100}, QStringLiteral("a"));
    attach(2, {-100, 0, 100, 100}, QStringLiteral("b"));
    attach(3, {-100, -50, 100, 100}, QStringLiteral("c"));
    attach(4, {0, 0, 50, 50}, QStringLiteral("d"));
    attach(5, {-100, -50, 30, 30}, QStringLiteral("e"));
    // The sort uses the left edge, then the top, and keeps list order on ties. Display 3 before 5
    // both sit at (-100, -50), then 2 at (-100, 0), then 1 before 4 at the origin.
    EXPECT_EQ(activeIds(), (std::vector<DisplayId>{3, 5, 2, 1, 4}));
    model().setListOrder({4, 5, 1, 2, 3});
    // With the new list order, the same ties resolve the other way: 5 before 3 and 4 before 1.
    EXPECT_EQ(activeIds(), (std::vector<DisplayId>{5, 3, 2, 4, 1}));
}

TEST_F(DisplayInfoTest, ManyDisplaysAtOneOriginKeepTheirListOrder) {
    std::vector<DisplayId> order;
    for (DisplayId id = 40; id > 0; --id) {
        // Odd ids sit at x -100 and even ids at 0. Widths vary with the id but play no part in the
        // order.
        attach(id, {id % 2 == 0 ? 0.0 : -100.0, 0, 50.0 + id, 50}, QStringLiteral("Screen"));
        order.push_back(id);
    }
    // The expected order is the odd ids then the even ids, each in attach order from 40 down. This
    // is what a stable sort on the left edge gives.
    std::stable_partition(order.begin(), order.end(), [](DisplayId id) { return id % 2 != 0; });
    EXPECT_EQ(activeIds(), order);
}

TEST_F(DisplayInfoTest, NotchOnlyForAPositiveTopSafeArea) {
    // Only 0.5 gives a notch; zero and a negative top do not.
    for (double top : {0.0, 0.5, -1.0}) {
        attach(1, {0, 0, 100, 100}, QStringLiteral("Screen"));
        model().display(1)->screen.safeAreaTop = top;
        EXPECT_EQ(active().at(0).hasNotch, top > 0) << top;
        model().detach(1);
    }
    attach(1, {0, 0, 100, 100});
    // With no screen, a built-in display has no notch but still gets the built-in fallback name.
    model().display(1)->screen.present = false;
    model().display(1)->builtin = true;
    EXPECT_FALSE(active().at(0).hasNotch);
    EXPECT_EQ(active().at(0).name, QStringLiteral("Built-in Display"));
}

struct UuidCase {
    const char* name;
    std::optional<QString> uuid;
    std::uint32_t vendor, model, serial;
    QString expected;
    friend void PrintTo(const UuidCase& c, std::ostream* os) { *os << c.name; }
};

class UuidStringTest : public plenthorn::testing::SimTest, public ::testing::WithParamInterface<UuidCase> {};

TEST_P(UuidStringTest, GivesTheSystemsTextOrTheNumbers) {
    const UuidCase& c = GetParam();
    world.desktop.displayWorld().attach(
        {.id = 5, .uuid = c.uuid, .vendor = c.vendor, .model = c.model, .serial = c.serial});
    EXPECT_EQ(DisplayInfo::uuidString(world.desktop.displays(), 5), c.expected);
    const auto listed = DisplayInfo::activeDisplays(world.desktop.displays(), world.desktop.screens());
    ASSERT_EQ(listed.size(), 1u);
    // The listed display carries the same text as uuidString.
    EXPECT_EQ(listed[0].uuid, c.expected);
}

// Without a uuid the text is "display-" plus vendor, model and serial in decimal. 0x80000001
// prints as 2147483649, not negative, and 0xFFFFFFFF as 4294967295. The last lambda names each
// instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, UuidStringTest,
    ::testing::Values(UuidCase{"PassesThroughAsGiven", QStringLiteral("37D8832A-2D66-02CA-B9F7-8F30A301B230"),
                               1, 2, 3, QStringLiteral("37D8832A-2D66-02CA-B9F7-8F30A301B230")},
                      UuidCase{"NumbersWithoutUuid", std::nullopt, 16, 1, 0,
                               QStringLiteral("display-16-1-0")},
                      UuidCase{"HighBitSerialIsUnsigned", std::nullopt, 0x610, 0xA050, 0x80000001u,
                               QStringLiteral("display-1552-41040-2147483649")},
                      UuidCase{"LargestNumbers", std::nullopt, 0xFFFFFFFFu, 0, 0xFFFFFFFFu,
                               QStringLiteral("display-4294967295-0-4294967295")}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(DisplayInfoTest, ScreenMapKeepsTheLastScreenOfANumberWhileScreenTakesTheFirst) {
    attach(1, {0, 0, 100, 100}, QStringLiteral("First"));
    attach(2, {100, 0, 100, 100}, QStringLiteral("Second"));
    attach(3, {200, 0, 100, 100}, QStringLiteral("Third"));
    // Screens 1 and 2 now both carry number 1, and screen 3 has no number.
    model().display(2)->screen.number = 1;
    model().display(3)->screen.hasNumber = false;

    // The list lookup keeps the last screen for a number, so display 1 gets "Second". Display 2
    // finds no screen numbered 2 and display 3 none at all, so they become "Display 1" and
    // "Display 2".
    EXPECT_EQ(activeNames(), (std::vector<QString>{QStringLiteral("Second"), QStringLiteral("Display 1"),
                                                   QStringLiteral("Display 2")}));
    Screens& screens = world.desktop.screens();
    ASSERT_TRUE(DisplayInfo::screen(screens, 1));
    // DisplayInfo::screen instead returns the first screen with the number, here "First".
    EXPECT_EQ(screens.localizedName(*DisplayInfo::screen(screens, 1)), QStringLiteral("First"));
    EXPECT_EQ(DisplayInfo::screen(screens, 2), std::nullopt);
    EXPECT_EQ(DisplayInfo::screen(screens, 3), std::nullopt);
}

TEST_F(DisplayInfoTest, ScreenFindsTheScreenByItsNumber) {
    attach(1, {0, 0, 100, 100}, QStringLiteral("Main"));
    attach(2, {100, 0, 100, 100}, QStringLiteral("Side"));
    model().display(1)->screen.number = 77;
    Screens& screens = world.desktop.screens();
    const auto side = DisplayInfo::screen(screens, 2);
    ASSERT_TRUE(side);
    EXPECT_EQ(screens.localizedName(*side), QStringLiteral("Side"));
    ASSERT_TRUE(DisplayInfo::screen(screens, 77));
    EXPECT_EQ(screens.localizedName(*DisplayInfo::screen(screens, 77)), QStringLiteral("Main"));
    // The lookup goes by screen number, not display id, so after renumbering to 77 nothing answers
    // to 1.
    EXPECT_EQ(DisplayInfo::screen(screens, 1), std::nullopt);
}

TEST_F(DisplayInfoTest, EveryListFailureGivesTheEmptyList) {
    EXPECT_TRUE(active().empty()); // no display at all
    attach(1, {0, 0, 100, 100});
    // A failure in either the count call or the fill call yields an empty list, and error code 0
    // restores normal listing.
    for (auto call : {DisplayWorld::ListCall::count, DisplayWorld::ListCall::fill}) {
        model().setListError(call, DisplayWorld::failureCode);
        EXPECT_TRUE(active().empty());
        model().setListError(call, 0);
    }
    EXPECT_EQ(activeIds(), (std::vector<DisplayId>{1}));
}

TEST_F(DisplayInfoTest, ReadsOnlyTheIdsTheSecondCallReports) {
    attach(1, {0, 0, 100, 100});
    attach(2, {100, 0, 100, 100});
    attach(3, {200, 0, 100, 100});
    // A display that arrives between the calls is left for the next refresh.
    model().onNextCountQuery([&] { attach(4, {-100, 0, 100, 100}); });
    EXPECT_EQ(activeIds(), (std::vector<DisplayId>{1, 2, 3}));

    // One that leaves between the calls leaves no empty slot behind.
    model().onNextCountQuery([&] { model().detach(2); });
    EXPECT_EQ(activeIds(), (std::vector<DisplayId>{4, 1, 3}));
}

} // namespace
