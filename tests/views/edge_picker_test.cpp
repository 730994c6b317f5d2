// The edge picker's states and clicks, and its glyph.
#include "support/virtual_executor.h"
#include "views/edge_picker.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

using namespace plenthorn;

namespace {

// A real press and release at the widget's centre, as the pointer would give.
void clickAt(QWidget* widget) {
    // The centre is taken in widget coordinates and also mapped to global, so each event carries
    // both positions.
    const QPointF centre = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // sendEvent delivers synchronously, so any choice callback has run by the time clickAt
    // returns.
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

// The exact tooltip shown on a disabled edge; the apostrophe is a typographic one, hence fromUtf8.
const QString unavailableTip =
    QString::fromUtf8("This edge touches another display, so the Dock can’t sit here.");

TEST(EdgePicker, DimsAndDisablesUnavailableEdgesAndKeepsTheSelectionDrawn) {
    const struct {
        DockEdge selection;
        std::set<DockEdge> available;
    } cases[] = {
        {DockEdge::bottom, {DockEdge::left, DockEdge::bottom, DockEdge::right}},
        {DockEdge::bottom, {}},
        {DockEdge::right, {DockEdge::left, DockEdge::bottom}},
    };
    // The cases cover all edges available, none available, and a selection on an edge that is not
    // available; each runs in compact and regular form.
    for (const auto& c : cases) {
        for (const bool compact : {true, false}) {
            std::vector<DockEdge> chosen;
            VirtualExecutor executor;
            EdgePicker picker(executor, c.selection, c.available, compact,
                              [&](DockEdge e) { chosen.push_back(e); });
            std::vector<DockEdge> expected;
            for (DockEdge edge : allDockEdges) {
                EdgePickerButton* button = picker.button(edge);
                const bool available = c.available.contains(edge);
                SCOPED_TRACE(displayName(edge).toStdString());
                EXPECT_EQ(button->isEnabled(), available);
                // Unavailable edges are drawn at 0.35 opacity, and the selection stays drawn even
                // on such an edge.
                EXPECT_EQ(button->contentOpacity(), available ? 1.0 : 0.35);
                EXPECT_EQ(button->isSelected(), edge == c.selection);
                EXPECT_EQ(button->toolTip(), available ? displayName(edge) : unavailableTip);
                EXPECT_EQ(button->accessibleName(), displayName(edge));
                // Every button is clicked, but disabled ones must not reach the callback, so the
                // chosen list holds only the available edges in allDockEdges order.
                clickAt(button);
                if (available)
                    expected.push_back(edge);
            }
            EXPECT_EQ(chosen, expected);
            // Clicking never moves the selection by itself.
            for (DockEdge edge : allDockEdges)
                EXPECT_EQ(picker.button(edge)->isSelected(), edge == c.selection);
        }
    }
}

TEST(EdgePicker, CompactFormHasNoNamesAndFollowsNewValues) {
    VirtualExecutor executor;
    EdgePicker compact(executor, DockEdge::left, {DockEdge::left}, true, {});
    EdgePicker regular(executor, DockEdge::left, {DockEdge::left}, false, {});
    // The glyph, with room around it for the focus ring and, in the regular form, the name below.
    compact.button(DockEdge::bottom)->resize(compact.button(DockEdge::bottom)->sizeHint());
    // The compact glyph is 32 × 22 and the button adds 3 on each side for the focus ring, giving
    // 38 × 28.
    EXPECT_EQ(compact.button(DockEdge::bottom)->glyphFrame().size(), QSizeF(32, 22));
    EXPECT_EQ(compact.button(DockEdge::bottom)->sizeHint(), QSize(32 + 6, 22 + 6));
    // The regular button must be taller than its 38-point glyph with ring room plus a further 6,
    // since the name sits below.
    EXPECT_GT(regular.button(DockEdge::bottom)->sizeHint().height(), 38 + 6 + 6);
    compact.setSelection(DockEdge::right);
    compact.setAvailable({DockEdge::right});
    EXPECT_TRUE(compact.button(DockEdge::right)->isSelected());
    EXPECT_TRUE(compact.button(DockEdge::right)->isEnabled());
    EXPECT_FALSE(compact.button(DockEdge::left)->isEnabled());
}

// Shown, a new selection and new available edges ease in and out over 0.18 s; hidden, they jump.
TEST(EdgePicker, ChangesEaseInAndOutWhileShown) {
    VirtualExecutor executor;
    EdgePicker picker(executor, DockEdge::bottom, {DockEdge::left, DockEdge::bottom}, true, {});
    EdgePickerButton* left = picker.button(DockEdge::left);
    EdgePickerButton* bottom = picker.button(DockEdge::bottom);
    picker.setSelection(DockEdge::left);
    EXPECT_EQ(left->selectedAt(executor.now()), 1.0) << "hidden: no motion";
    // Back to bottom before showing, so the shown change animates bottom to left.
    picker.setSelection(DockEdge::bottom);

    picker.show();
    const Instant start = executor.now();
    picker.setSelection(DockEdge::left);
    picker.setAvailable({DockEdge::left});
    EXPECT_TRUE(left->isSelected()) << "the state itself changes at once";
    EXPECT_FALSE(bottom->isEnabled());
    // The opacity of the edge made unavailable moves from 1 to 0.35 on the same eased progress as
    // the selection: 1 - 0.65 × 0.1291 = 0.9161 at 0.045 s and 1 - 0.65 × 0.5 = 0.675 halfway.
    const struct {
        double at;
        double selected; // of the new selection; the old one is its complement
        double opacity;  // of the edge that became unavailable
    } frames[] = {{0, 0, 1}, {0.045, 0.1291, 0.9161}, {0.09, 0.5, 0.675}, {0.18, 1, 0.35}, {1, 1, 0.35}};
    for (const auto& f : frames) {
        const Instant t = start + seconds(f.at);
        EXPECT_NEAR(left->selectedAt(t), f.selected, 0.002) << f.at;
        EXPECT_NEAR(bottom->selectedAt(t), 1 - f.selected, 0.002) << f.at;
        EXPECT_NEAR(bottom->contentOpacityAt(t), f.opacity, 0.002) << f.at;
        // The edge that stays available keeps full opacity throughout.
        EXPECT_EQ(left->contentOpacityAt(t), 1.0) << f.at;
    }
    executor.advance(seconds(0.1));
    // 0.1 s in, just past halfway through the 0.18 s ease, the selection moves again.
    picker.setSelection(DockEdge::right);
    const Instant turn = executor.now();
    EXPECT_NEAR(left->selectedAt(turn), left->selectedAt(turn - seconds(0.001)), 0.02)
        << "a change mid-way starts from where the look is";
}

TEST(EdgeGlyph, BarSitsAgainstItsEdgeWithTheInset) {
    const QRectF frame(0, 0, 58, 38);
    // In the 58 × 38 frame the bar is centred along its edge and 4 in from it: 38 - 4 - 4.5 = 29.5
    // and (58 - 30) / 2 = 14. The compact 32 × 22 frame uses a 3 × 11 bar set 3 in, so x = 32 - 3
    // - 3 = 26.
    EXPECT_EQ(edgeGlyphBar(frame, DockEdge::bottom, false), QRectF(14, 29.5, 30, 4.5));
    EXPECT_EQ(edgeGlyphBar(frame, DockEdge::left, false), QRectF(4, 9, 4.5, 20));
    EXPECT_EQ(edgeGlyphBar(QRectF(0, 0, 32, 22), DockEdge::right, true), QRectF(26, 5.5, 3, 11));
}

} // namespace
