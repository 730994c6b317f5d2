// Every view as a user meets it: the panel, each settings page and each welcome step, built in light
// and in dark with outside texts that are long or look like markup, checked, switched to the other
// theme while open and checked again (see view_check.h for what is checked).
#include "common/appearance_scope.h"
#include "menubar/menu_panel.h"
#include "windows/onboarding_window.h"
#include "windows/settings_window.h"
#include "windows/setups_page.h"
#include "windows/view_check.h"
#include "windows/window_fixture.h"

#include <QApplication>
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

struct ViewCase {
    View view;
    AppearanceName theme;
    Outside outside;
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

std::unique_ptr<QWidget> openWelcome(View view, WindowWorld& w) {
    const bool inPlace = everythingInPlace(view);
    w.desktop.accessibility().setTrusted(inPlace);
    w.desktop.dock().setDisplaysHaveSeparateSpaces(inPlace);
    w.model->refreshStatus();
    w.executor.runUntilIdle();
    auto window = std::make_unique<OnboardingWindow>(*w.context, [] {});
    window->show();
    window->go(stepOf(view));
    w.executor.advance(seconds(2)); // past the pages' slide
    return window;
}

// The window the user sees: the settings window on the page, the welcome window on the step, or the
// panel in its popup.
std::unique_ptr<QWidget> openView(View view, WindowWorld& w, SettingsNavigation& navigation) {
    if (view >= View::welcome)
        return openWelcome(view, w);
    if (view != View::panel) {
        navigation.setPage(pageOf(view));
        auto window = std::make_unique<SettingsWindow>(*w.context, navigation);
        window->show();
        return window;
    }
    auto window = std::make_unique<QWidget>(nullptr, Qt::Popup);
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new MenuPanel(MenuPanelServices{
        *w.model, w.updater, w.wallpapers, w.desktop.application(), w.platform(), &w.dockContents}));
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
QStringList faultsOf(QWidget* window, const QString& outside, const char* moment) {
    QCoreApplication::sendPostedEvents();
    QStringList faults;
    for (const TextFault& fault : textFaults(window, {{outside}}))
        faults << QString::fromLatin1(moment) + QStringLiteral(": ") + fault.message;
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
    const std::unique_ptr<QWidget> window = openView(c.view, w, navigation);
    QStringList faults = faultsOf(window.get(), outside, "built");
    apply(otherTheme(c.theme));
    faults << faultsOf(window.get(), outside, "switched");
    apply(c.theme);
    faults << faultsOf(window.get(), outside, "switched back");
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

std::vector<ViewCase> allCases() {
    std::vector<ViewCase> cases;
    for (View view : {View::panel, View::dock, View::setups, View::general, View::about, View::welcome,
                      View::permission, View::permissionGranted, View::ready, View::readyDone})
        for (AppearanceName theme : {AppearanceName::aqua, AppearanceName::darkAqua})
            for (Outside outside : {Outside::long100, Outside::markup, Outside::entity})
                cases.push_back({view, theme, outside});
    return cases;
}

std::string caseName(const ::testing::TestParamInfo<ViewCase>& info) {
    static const char* views[] = {"Panel",     "DockPage",    "SetupsPage",     "GeneralPage",
                                  "AboutPage", "WelcomeStep", "PermissionStep", "PermissionGranted",
                                  "ReadyStep", "ReadyDone"};
    static const char* outsides[] = {"Long", "Markup", "Entity"};
    const ViewCase& c = info.param;
    return std::string(views[int(c.view)]) + (c.theme == AppearanceName::darkAqua ? "Dark" : "Light") +
           outsides[int(c.outside)];
}

INSTANTIATE_TEST_SUITE_P(PanelPagesAndSteps, ViewCheck, ::testing::ValuesIn(allCases()), caseName);
