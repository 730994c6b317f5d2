// The menu-bar picture per edge, Dock state and pending update, its cache, and the two window requests.
#include "app/model_fixture.h"
#include "common/appearance_scope.h"
#include "common/render_output.h"
#include "menubar/menu_bar_label.h"

#include <QApplication>
#include <QPainter>

using namespace plenthorn;
using namespace plenthorn::testing;

namespace {

int alphaAt(const QImage& image, QPointF points) {
    return qAlpha(image.pixel((points * image.devicePixelRatio()).toPoint()));
}

long alphaSum(const QImage& image, QRectF points) {
    const QRect px =
        QRectF(points.topLeft() * image.devicePixelRatio(), points.size() * image.devicePixelRatio())
            .toAlignedRect();
    long sum = 0;
    for (int y = px.top(); y <= px.bottom(); ++y)
        for (int x = px.left(); x <= px.right(); ++x)
            sum += qAlpha(image.pixel(x, y));
    return sum;
}

TEST(MenuBarLabelImage, OneCachedPicturePerEdgeStateAndUpdate) {
    std::vector<QImage> all;
    for (DockEdge edge : allDockEdges)
        for (bool active : {false, true})
            for (bool update : {false, true}) {
                const QImage image = MenuBarLabel::statusImage(edge, active, update);
                EXPECT_EQ(image.cacheKey(), MenuBarLabel::statusImage(edge, active, update).cacheKey());
                EXPECT_EQ(image.deviceIndependentSize(), QSizeF(20, 16));
                for (const QImage& other : all)
                    EXPECT_NE(image.cacheKey(), other.cacheKey());
                all.push_back(image);
            }
    // A sheet of all twelve, black on white, for a look.
    QImage sheet(40 * 12 + 4 * 13, 40, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    for (size_t i = 0; i < all.size(); ++i)
        p.drawImage(QPointF(4 + 44.0 * static_cast<double>(i), 4), all[i]);
    p.end();
    saveRender(sheet, "menu-bar-labels");
}

TEST(MenuBarLabelImage, FilledBarWhileActiveAndAClearRingAroundTheUpdateDot) {
    for (DockEdge edge : allDockEdges) {
        const QRectF bar = edge == DockEdge::bottom ? QRectF(6, 9.75, 8, 2.25)
                           : edge == DockEdge::left ? QRectF(4, 4.5, 2.25, 7)
                                                    : QRectF(13.75, 4.5, 2.25, 7);
        const QImage solid = MenuBarLabel::statusImage(edge, true, false);
        const QImage outline = MenuBarLabel::statusImage(edge, false, false);
        EXPECT_GT(alphaSum(solid, bar), alphaSum(outline, bar)) << storedString(edge).toStdString();
        EXPECT_GT(alphaAt(solid, bar.center()), 200);
        // The other edges' places stay empty.
        const QRectF elsewhere =
            edge == DockEdge::left ? QRectF(13.75, 4.5, 2.25, 7) : QRectF(4, 4.5, 2.25, 7);
        EXPECT_EQ(alphaSum(solid, elsewhere.adjusted(0.5, 0.5, -0.5, -0.5)), 0);
    }
    const QImage plain = MenuBarLabel::statusImage(DockEdge::bottom, true, false);
    const QImage dotted = MenuBarLabel::statusImage(DockEdge::bottom, true, true);
    const QPointF onOutlineInRing(14, 1.75);
    EXPECT_GT(alphaAt(plain, onOutlineInRing), 200);
    EXPECT_EQ(alphaAt(dotted, onOutlineInRing), 0);
    EXPECT_GT(alphaAt(dotted, QPointF(17, 3)), 200);
}

class MenuBarLabelTest : public ModelTest {
protected:
    MemoryUserDefaults updaterDefaults;
    sim::UpdateFramework& framework = w.desktop.updateFramework();
    Updater updater{updaterDefaults, framework, w.desktop.application(), w.executor, QStringLiteral("41")};
};

TEST_F(MenuBarLabelTest, FollowsTheModelAndThePendingUpdate) {
    AppModel& model = w.started();
    updater.start();
    MenuBarLabel label(model, updater, w.desktop.notifications(), w.desktop.application());
    ASSERT_EQ(model.status(), TholmStatus::tholmed);
    EXPECT_EQ(label.image().cacheKey(), MenuBarLabel::statusImage(DockEdge::bottom, true, false).cacheKey());
    EXPECT_EQ(label.accessibilityLabel(), "Plenthorn");
    int changes = 0;
    QObject::connect(&label, &MenuBarLabel::changed, [&] { ++changes; });
    model.setTholmEnabled(false);
    EXPECT_EQ(label.image().cacheKey(), MenuBarLabel::statusImage(DockEdge::bottom, false, false).cacheKey());
    framework.findUpdate(UpdateItem{QStringLiteral("1.4"), QStringLiteral("42")});
    EXPECT_EQ(label.image().cacheKey(), MenuBarLabel::statusImage(DockEdge::bottom, false, true).cacheKey());
    EXPECT_EQ(label.accessibilityLabel(), "Plenthorn, update available");
    EXPECT_GE(changes, 2);
}

TEST_F(MenuBarLabelTest, TheTintFollowsAThemeChangeBothWays) {
    AppModel& model = w.started();
    MenuBarLabel label(model, updater, w.desktop.notifications(), w.desktop.application());
    const auto tint = [&label] {
        const QImage image = label.icon().pixmap(QSize(20, 16)).toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) == 255)
                    return QColor(image.pixel(x, y));
        return QColor();
    };
    int changes = 0;
    QObject::connect(&label, &MenuBarLabel::changed, [&] { ++changes; });
    AppearanceScope appearance(AppearanceName::darkAqua);
    EXPECT_EQ(tint(), QApplication::palette().color(QPalette::WindowText));
    appearance.set(AppearanceName::aqua);
    EXPECT_EQ(tint(), QApplication::palette().color(QPalette::WindowText));
    EXPECT_GE(changes, 2);
}

TEST_F(MenuBarLabelTest, WindowRequestsOpenTheWindowAndActivate) {
    AppModel& model = w.started();
    MenuBarLabel label(model, updater, w.desktop.notifications(), w.desktop.application());
    QStringList opened;
    QObject::connect(&label, &MenuBarLabel::openWindowRequested, [&](const QString& id) { opened << id; });
    const int activations = w.desktop.application().activations();
    w.desktop.notifications().post(QStringLiteral("app.plenthorn.openSettingsRequested"));
    w.desktop.notifications().post(QStringLiteral("app.plenthorn.openOnboardingRequested"));
    w.executor.runUntilIdle();
    EXPECT_EQ(opened, (QStringList{"settings", "welcome"}));
    EXPECT_EQ(w.desktop.application().activations(), activations + 2);
}

} // namespace
