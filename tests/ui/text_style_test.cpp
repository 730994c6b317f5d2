// The text styles: outside text bounded before it is measured, one-line labels that elide with the
// whole text as a plain tooltip, and text colours that follow the palette when the theme changes.
#include "common/appearance_scope.h"
#include "ui/system_colours.h"
#include "ui/text_style.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace plenthorn;

namespace {

using plenthorn::testing::AppearanceScope;

QString plainOfToolTip(const QString& toolTip) {
    QTextDocument document;
    document.setHtml(toolTip);
    return document.toPlainText();
}

} // namespace

TEST(BoundedText, CutsHugeTextBeforeAnyMeasuringAndKeepsOneLine) {
    const QString huge(50'000'000, u'x');
    const QString line = boundedLine(huge);
    EXPECT_EQ(line.size(), 300);
    EXPECT_TRUE(line.endsWith(u'…'));
    EXPECT_EQ(boundedLine(QStringLiteral("Desk\nHome\u2028Office")), QStringLiteral("Desk Home Office"));
    EXPECT_EQ(boundedText(QStringLiteral("Desk\nHome"), 20), QStringLiteral("Desk\nHome")) << "keeps breaks";
    // A cut never leaves half of a character made of two code units.
    const QString faces = QString(4, u'a') + QString::fromUtf8("😀😀");
    EXPECT_EQ(boundedLine(faces, 6), QString(4, u'a') + u'…');
}

// Break opportunities (shown as "|") fall between the names of a path, never inside a name that fits a line.
TEST(BreakAtSeparators, BreaksPathsBetweenNames) {
    const struct {
        const char* text;
        const char* broken;
    } cases[] = {
        {"/home/user/.local/share/Plenthorn/Setups.json: No space left on device",
         "/home/|user/|.local/|share/|Plenthorn/|Setups.json: No space left on device"},
        {"/data/Plenthorn/Setups.unreadable-20261217T083411Z.json is a folder",
         "/data/|Plenthorn/|Setups.|unreadable-|20261217T083411Z.|json is a folder"},
        {"/a//b/ c/", "/a/|/b/ c/"},
        {"No space left on device", "No space left on device"},
        {"/xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx/y",
         "/xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx|xxxxxxxxxxxxxxxxxxx/|y"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(breakAtSeparators(QString::fromUtf8(c.text), 32).replace(QChar(0x200B), u'|'),
                  QString::fromUtf8(c.broken))
            << c.text;
}

TEST(ElidedLabel, ElidesWhatDoesNotFitAndShowsTheWholeTextAsPlainTooltip) {
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    const QString name = QStringLiteral("<b>Desk</b> &lt;3 ") + QString(80, u'w');
    auto* label = new ElidedLabel(name, TextRole::callout);
    row->addWidget(label);
    window.setFixedWidth(160);
    window.show();
    EXPECT_EQ(label->text(), name) << "text() is the whole text";
    EXPECT_LE(label->width(), 160);
    EXPECT_TRUE(label->isElided());
    EXPECT_TRUE(label->shownText().endsWith(u'…'));
    EXPECT_TRUE(label->shownText().startsWith(QStringLiteral("<b>Desk"))) << "never markup";
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->shownText()), label->contentsRect().width());
    EXPECT_EQ(plainOfToolTip(label->toolTip()), name);

    label->setText(QStringLiteral("Desk"));
    EXPECT_FALSE(label->isElided());
    EXPECT_TRUE(label->toolTip().isEmpty()) << "no tooltip for a text that is shown whole";
}

TEST(TextColour, FollowsTheThemeBothWays) {
    AppearanceScope appearance(AppearanceName::aqua);
    QWidget window;
    auto* secondary =
        styledLabel(QStringLiteral("Paused"), TextRole::caption, TextColour::secondary, &window);
    auto* green = styledLabel(QStringLiteral("On"), TextRole::body, TextColour::green, &window);
    const auto colourOf = [](const QLabel* label) { return label->palette().color(QPalette::WindowText); };
    for (const AppearanceName name :
         {AppearanceName::darkAqua, AppearanceName::aqua, AppearanceName::darkAqua, AppearanceName::none}) {
        appearance.set(name);
        const QPalette palette = QApplication::palette();
        EXPECT_EQ(colourOf(secondary), textColour(palette, TextColour::secondary)) << int(name);
        EXPECT_EQ(colourOf(green), textColour(palette, TextColour::green)) << int(name);
        EXPECT_EQ(secondary->palette().color(QPalette::Window), palette.color(QPalette::Window));
    }
}

TEST(TextColour, AWidgetBuiltInEitherThemeKeepsOnlyItsTextColourAsItsOwn) {
    for (const AppearanceName first : {AppearanceName::aqua, AppearanceName::darkAqua}) {
        AppearanceScope appearance(first);
        QWidget window;
        auto* label =
            styledLabel(QStringLiteral("Paused"), TextRole::caption, TextColour::secondary, &window);
        setTextColour(&window, TextColour::secondary); // a window with a colour of its own, as the panel's
        window.show();
        const AppearanceName other =
            first == AppearanceName::aqua ? AppearanceName::darkAqua : AppearanceName::aqua;
        appearance.set(other);
        const QPalette palette = QApplication::palette();
        for (const QWidget* widget : {static_cast<QWidget*>(label), &window}) {
            EXPECT_EQ(widget->palette().color(QPalette::Window), palette.color(QPalette::Window))
                << int(first);
            EXPECT_EQ(widget->palette().color(QPalette::Base), palette.color(QPalette::Base)) << int(first);
        }
    }
}

// Every text colour reads at 4.5:1 on the window and on the plates drawn on it, in both themes, as
// close to the system's colour as that allows; white reads on a prominent button's fill, whose rim
// still stands out from the window.
TEST(TextColour, EveryColourReadsOnTheWindowAndItsPlates) {
    using namespace systemColour;
    for (AppearanceName theme : {AppearanceName::aqua, AppearanceName::darkAqua}) {
        SCOPED_TRACE(int(theme));
        const QPalette palette = appearancePalette(theme, QApplication::palette());
        const QColor window = palette.color(QPalette::Window);
        const QColor plate = plateUnder(palette);
        for (TextColour colour : {TextColour::primary, TextColour::secondary, TextColour::tertiary,
                                  TextColour::accent, TextColour::green, TextColour::red}) {
            SCOPED_TRACE(int(colour));
            const QColor text = textColour(palette, colour);
            EXPECT_GE(contrastRatio(composite(text, window), window), 4.5);
            EXPECT_GE(contrastRatio(composite(text, plate), plate), 4.5);
        }
        // Moved no further than reading asks: a step less fails.
        const QColor green = textColour(palette, TextColour::green);
        const QColor system = theme == AppearanceName::darkAqua ? QColor(48, 209, 88) : QColor(36, 138, 61);
        if (green != system) {
            const QColor lessMoved = mixed(system, green, 0.8);
            EXPECT_LT(contrastRatio(lessMoved, plate), 4.5);
        }
        EXPECT_GE(contrastRatio(palette.color(QPalette::HighlightedText), prominentFill(palette)), 4.5);
        EXPECT_GE(contrastRatio(accentFill(palette), window), 3);
    }
}
