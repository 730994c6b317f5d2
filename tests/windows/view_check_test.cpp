// Every view as a user meets it: the panel, each settings page and each welcome step, built in light
// and in dark with outside texts that are long or look like markup, checked, switched to the other
// theme while open and checked again (see view_check.h for what is checked).
#include "common/appearance_scope.h"
#include "menubar/menu_panel.h"
#include "windows/onboarding_window.h"
#include "windows/screen_fit.h"
#include "windows/settings_window.h"
#include "windows/setups_page.h"
#include "windows/view_check.h"
#include "windows/window_fixture.h"

#include <QApplication>
#include <QGuiApplication>
#include <QListView>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTranslator>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <optional>

using namespace plenthorn;
using namespace plenthorn::testing;

namespace {

enum class View {
    panel,
    dock,
    setups,
    general,
    about,
    welcome,
    permission,
    permissionGranted,
    ready,
    readyDone
};
enum class Outside { long100, markup, entity };

// The window at the size it takes on the tests' screen, or at its smallest (a screen smaller still).
enum class WindowSize { fitted, smallest };

struct ViewCase {
    View view;
    AppearanceName theme;
    Outside outside;
    WindowSize size = WindowSize::fitted;
};

QString outsideText(Outside outside) {
    switch (outside) {
    case Outside::long100:
        return QStringLiteral("Studio") + QString(94, u'W');
    case Outside::markup:
        return QStringLiteral("<b>Desk</b>");
    case Outside::entity:
        return QStringLiteral("Desk &lt;3");
    }
    return {};
}

AppearanceName otherTheme(AppearanceName theme) {
    return theme == AppearanceName::darkAqua ? AppearanceName::aqua : AppearanceName::darkAqua;
}

// The outside text everywhere the views show outside text: the displays' names (in the status title),
// the setup's name, the found update's version and the login item's error.
void nameDisplays(WindowWorld& w, const QString& text) {
    for (DisplayId id : {DisplayId(1), DisplayId(2)})
        w.desktop.displayWorld().detach(id);
    for (DisplayId id : {DisplayId(1), DisplayId(2)}) {
        sim::SimDisplay display;
        display.id = id;
        display.bounds = id == 1 ? Rect{0, 0, 1920, 1080} : Rect{1920, 0, 1920, 1080};
        display.uuid = QStringLiteral("UUID-%1").arg(id);
        display.screen.name = text;
        w.desktop.displayWorld().attach(display);
    }
    w.executor.runUntilIdle();
}

// The system's name of the privacy pane is outside text too, as the welcome steps show it.
class PaneNameTranslator : public QTranslator {
public:
    explicit PaneNameTranslator(QString name) : m_name(std::move(name)) {
        QCoreApplication::installTranslator(this);
    }
    ~PaneNameTranslator() override { QCoreApplication::removeTranslator(this); }
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        const QByteArray s(source);
        const bool paneName = s == "Accessibility" || s == "Device Control and Data Access";
        return qstrcmp(context, "SystemHelpers") == 0 && paneName ? m_name : QString();
    }

private:
    QString m_name;
};

// The welcome steps show the most while nothing is in place yet; the granted and done states have
// their own rows.
bool everythingInPlace(View view) {
    return view == View::permissionGranted || view == View::readyDone;
}

void feedOutsideText(WindowWorld& w, const QString& text) {
    const auto setup = w.model->activeSetup();
    ASSERT_TRUE(setup.has_value());
    w.model->renameSetup(setup->id, text);
    w.desktop.loginItem().setRegisterError(text);
    w.model->setLaunchAtLogin(true);
    w.updater.start();
    w.desktop.updateFramework().findUpdate(UpdateItem{text, QStringLiteral("42")});
    w.executor.runUntilIdle();
}

SettingsPage pageOf(View view) {
    switch (view) {
    case View::dock:
        return SettingsPage::dock;
    case View::setups:
        return SettingsPage::setups;
    case View::general:
        return SettingsPage::general;
    default:
        return SettingsPage::about;
    }
}

int stepOf(View view) {
    switch (view) {
    case View::welcome:
        return 0;
    case View::permission:
    case View::permissionGranted:
        return 1;
    default:
        return 2;
    }
}

// Where the label's own window stands without a tray: the top-right corner, on top of every window.
QRect labelCorner() {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize framed(52, 72);
    return QRect(QPoint(area.x() + area.width() - framed.width(), area.y()), framed);
}

std::unique_ptr<QWidget> openWelcome(View view, WindowWorld& w) {
    const bool inPlace = everythingInPlace(view);
    w.desktop.accessibility().setTrusted(inPlace);
    w.desktop.dock().setDisplaysHaveSeparateSpaces(inPlace);
    w.model->refreshStatus();
    w.executor.runUntilIdle();
    auto window = std::make_unique<OnboardingWindow>(*w.services, [] {});
    window->setWindowFlag(Qt::FramelessWindowHint); // as its scene opens it
    centreOnScreen(*window, labelCorner());
    window->show();
    window->go(stepOf(view));
    w.executor.advance(seconds(2)); // past the pages' slide
    return window;
}

// The window the user sees: the settings window on the page, the welcome window on the step, or the
// panel in its popup.
std::unique_ptr<QWidget> openView(View view, WindowSize size, WindowWorld& w,
                                  SettingsNavigation& navigation) {
    if (view >= View::welcome)
        return openWelcome(view, w);
    if (view != View::panel) {
        navigation.setPage(pageOf(view));
        auto window = std::make_unique<SettingsWindow>(*w.services, navigation);
        // As its scene opens it: clear of the label where the screen has room.
        fitToScreen(*window, SettingsWindow::preferredSize, SettingsWindow::minimumSize, labelCorner());
        if (size == WindowSize::smallest) {
            window->setFixedSize(SettingsWindow::minimumSize);
            centreOnScreen(*window, labelCorner());
        }
        window->show();
        return window;
    }
    auto window = std::make_unique<QWidget>(nullptr, Qt::Popup);
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new MenuPanel(viewServices(w.platform(), *w.model, w.updater, w.desktop.application(),
                                                 w.wallpapers, w.dockContents)));
    window->adjustSize();
    window->show();
    return window;
}

class ViewCheck : public ::testing::TestWithParam<ViewCase> {
protected:
    void apply(AppearanceName theme) { m_appearance.set(theme); }
    AppearanceScope m_appearance{AppearanceName::none};
};

// The faults of the open window, as lines.
// With every page that scrolls at its top, then at its bottom.
QStringList faultsOf(QWidget* window, const QString& outside, const char* moment) {
    QStringList faults;
    for (const bool bottom : {false, true}) {
        for (QScrollArea* scroller : window->findChildren<QScrollArea*>()) {
            QScrollBar* bar = scroller->verticalScrollBar();
            bar->setValue(bottom ? bar->maximum() : bar->minimum());
        }
        QCoreApplication::sendPostedEvents();
        QList<TextFault> found =
            textFaults(window, {{outside}}) + screenFaults(window) + controlFaults(window);
        if (window->windowType() != Qt::Popup)
            found += coverFaults(window, labelCorner());
        for (const TextFault& fault : found) {
            const QString line = QString::fromLatin1(moment) + QStringLiteral(": ") + fault.message;
            if (!faults.contains(line))
                faults << line;
        }
    }
    return faults;
}

} // namespace

TEST_P(ViewCheck, EveryTextFitsIsPlainAndReadsInBothThemes) {
    const ViewCase c = GetParam();
    const QString outside = outsideText(c.outside);
    const PaneNameTranslator paneName(outside);
    apply(c.theme);
    WindowWorld w([&](WindowWorld& world) { nameDisplays(world, outside); });
    feedOutsideText(w, outside);
    SettingsNavigation navigation;
    const std::unique_ptr<QWidget> window = openView(c.view, c.size, w, navigation);
    QStringList faults = faultsOf(window.get(), outside, "built");
    apply(otherTheme(c.theme));
    faults << faultsOf(window.get(), outside, "switched");
    apply(c.theme);
    faults << faultsOf(window.get(), outside, "switched back");
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// Tab from the start of the window all the way round: each stop shows its focus, in both themes.
TEST_P(ViewCheck, EveryTabStopShowsItsFocus) {
    const ViewCase c = GetParam();
    if (c.outside != Outside::long100 || c.size != WindowSize::fitted)
        return; // the names change no Tab stop
    apply(c.theme);
    WindowWorld w;
    SettingsNavigation navigation;
    const std::unique_ptr<QWidget> window = openView(c.view, c.size, w, navigation);
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    QStringList faults;
    for (const TextFault& fault : focusFaults(window.get()))
        faults << fault.message;
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// The keyboard reaches every menu: each view opens with its focus shown, the panel on its first
// control, and each row of the Setups page opens its menu from its "…" button (Space) and from the row
// (Shift+F10).
TEST_P(ViewCheck, TheKeyboardStartsOnTheFirstControlAndOpensEveryMenu) {
    const ViewCase c = GetParam();
    if (c.outside != Outside::long100 || c.size != WindowSize::fitted)
        return;
    apply(c.theme);
    WindowWorld w;
    w.rememberSecondSetup();
    SettingsNavigation navigation;
    const std::unique_ptr<QWidget> window = openView(c.view, c.size, w, navigation);
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    QCoreApplication::sendPostedEvents();
    QStringList faults;
    for (const TextFault& fault : openingFocusFaults(window.get()))
        faults << fault.message;
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    if (c.view == View::panel) {
        QWidget* first = window->nextInFocusChain();
        while (first != window.get() && (!first->isVisibleTo(window.get()) || !first->isEnabled() ||
                                         !(first->focusPolicy() & Qt::TabFocus)))
            first = first->nextInFocusChain();
        EXPECT_EQ(QApplication::focusWidget(), first) << "the panel opens on its first control";
    }
    auto* page = window->findChild<SetupsPage*>();
    if (c.view != View::setups)
        return;
    ASSERT_NE(page, nullptr);
    const auto menuShown = [&] {
        for (QMenu* menu : window->findChildren<QMenu*>())
            if (menu->isVisible()) {
                menu->close();
                return true;
            }
        return false;
    };
    for (int row = 0; row < page->rows()->rowCount(); ++row) {
        SCOPED_TRACE(row);
        page->list()->setFocus(Qt::TabFocusReason);
        page->list()->setCurrentIndex(page->rows()->index(row));
        QTest::keyClick(page->list(), Qt::Key_F10, Qt::ShiftModifier);
        EXPECT_TRUE(menuShown()) << "Shift+F10 on the row";
        QTest::keyClick(page->list(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), page->moreButton());
        QTest::keyClick(page->moreButton(), Qt::Key_Space);
        EXPECT_TRUE(menuShown()) << "Space on its \"…\" button";
    }
}

std::vector<ViewCase> allCases() {
    std::vector<ViewCase> cases;
    for (View view : {View::panel, View::dock, View::setups, View::general, View::about, View::welcome,
                      View::permission, View::permissionGranted, View::ready, View::readyDone})
        for (AppearanceName theme : {AppearanceName::aqua, AppearanceName::darkAqua})
            for (Outside outside : {Outside::long100, Outside::markup, Outside::entity})
                cases.push_back({view, theme, outside});
    // The pages at the smallest the window gets: everything still fits across, the page scrolls.
    for (View view : {View::dock, View::setups, View::general, View::about})
        for (AppearanceName theme : {AppearanceName::aqua, AppearanceName::darkAqua})
            cases.push_back({view, theme, Outside::long100, WindowSize::smallest});
    return cases;
}

std::string caseName(const ::testing::TestParamInfo<ViewCase>& info) {
    static const char* views[] = {"Panel",     "DockPage",    "SetupsPage",     "GeneralPage",
                                  "AboutPage", "WelcomeStep", "PermissionStep", "PermissionGranted",
                                  "ReadyStep", "ReadyDone"};
    static const char* outsides[] = {"Long", "Markup", "Entity"};
    const ViewCase& c = info.param;
    return std::string(views[int(c.view)]) + (c.theme == AppearanceName::darkAqua ? "Dark" : "Light") +
           outsides[int(c.outside)] + (c.size == WindowSize::smallest ? "Smallest" : "");
}

INSTANTIATE_TEST_SUITE_P(PanelPagesAndSteps, ViewCheck, ::testing::ValuesIn(allCases()), caseName);
