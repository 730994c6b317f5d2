/*
 * Builds the settings window: a fixed-width sidebar list and a detail column holding a title, an
 * unsaved-changes notice and a stack with one widget per page. The sidebar rows and the stack are
 * both indexed by a page's position in allSettingsPages, which equals its enum value. The
 * navigation object is the single source of the shown page: a change of sidebar row writes to it,
 * and its pageChanged signal drives showPage, which sets the row, the stack and the title. The
 * refresh connections are made on the first show after a hide and dropped on a non-spontaneous
 * hide.
 */
#include "windows/settings_window.h"

#include "ui/system_colours.h"

#include "ui/notice_card.h"
#include "ui/symbol_tile.h"
#include "views/notices.h"
#include "views/refresh_on_show.h"
#include "windows/about_page.h"
#include "windows/form_parts.h"
#include "windows/page_services.h"
#include "windows/screen_fit.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QWindow>

namespace plenthorn {

namespace {

// Every page comes in a fresh widget that the stack takes over. page() and showPage rely on the
// pages being added in allSettingsPages order.
QWidget* makePage(SettingsPage page, ViewServices& s, SettingsWindow* window) {
    switch (page) {
    case SettingsPage::dock:
        return new DockPage(dockPageServices(s));
    case SettingsPage::setups:
        return new SetupsPage(setupsPageServices(s));
    case SettingsPage::general:
        return new GeneralPage(generalPageServices(s));
    case SettingsPage::about: {
        auto* about = new AboutPage(s.updater, s.application, s.bundle, s.appIcon, 10,
                                    SettingsWindow::tr("Plenthorn collects no data and never connects to "
                                                       "the internet except to check for updates."));
        // The About page's request is passed on unchanged as the window's own signal.
        QObject::connect(about, &AboutPage::openWindowRequested, window,
                         &SettingsWindow::openWindowRequested);
        // Only this page is wrapped in a scroller, and page() unwraps it, so callers get the
        // AboutPage itself.
        return formScroller(about); // on a small screen
    }
    }
    return nullptr;
}

} // namespace

SettingsWindow::SettingsWindow(ViewServices& services, SettingsNavigation& navigation, QWidget* parent)
    : QWidget(parent), m_services(services), m_navigation(navigation) {
    // Sized and placed from the constants alone, before any content exists, on the screen under
    // the pointer.
    fitToScreen(*this, preferredSize, minimumSize);
    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    columns->addWidget(makeSidebar());
    auto* detail = new QVBoxLayout;
    detail->setContentsMargins(0, 12, 0, 0);
    m_title = new ElidedLabel({}, TextRole::title3, TextColour::primary, this);
    m_title->setFont(textFont(TextRole::title3, m_title->font(), QFont::Bold));
    m_title->setContentsMargins(20, 0, 20, 4);
    detail->addWidget(m_title);
    m_unsaved = new UnsavedNotice(services.model, this);
    m_unsaved->setContentsMargins(20, 0, 20, 8);
    detail->addWidget(m_unsaved);
    m_pages = new QStackedWidget(this);
    for (SettingsPage page : allSettingsPages)
        m_pages->addWidget(makePage(page, services, this));
    detail->addWidget(m_pages, 1);
    columns->addLayout(detail, 1);

    // Connected before the first showPage. The first page is shown by hand, because no pageChanged
    // comes for the page the navigation already holds.
    connect(&navigation, &SettingsNavigation::pageChanged, this, &SettingsWindow::showPage);
    showPage(navigation.page());
    // Also where no window manager offers a close button (Escape: see keyPressEvent).
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this), &QShortcut::activated, this,
            &QWidget::close);
}

// Escape as a dialog takes it: only once nothing inside used it. A shortcut would also fire while an
// open list (the theme's) waits for Escape to close itself, and take the whole window with it.
void SettingsWindow::keyPressEvent(QKeyEvent* event) {
    // Only a plain Escape closes the window. Escape with a modifier, and every other key, goes to
    // the base handler.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

QWidget* SettingsWindow::makeSidebar() {
    auto* column = new QWidget(this);
    // Fixed at 190, so on a narrow screen only the detail column gives up width.
    column->setFixedWidth(190);
    column->setAutoFillBackground(true);
    // A faint shade of the window's own colour, derived again whenever the theme changes.
    followPalette(column, [](QPalette& own, const QPalette& inherited) {
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            const QColor window = inherited.color(group, QPalette::Window);
            // Dark windows get a lighter shade and light ones a darker one, so the sidebar stands
            // apart in either theme: lighter(115) brightens by 15 %, darker(104) darkens by 4 %.
            const QColor shade = window.lightnessF() < 0.5 ? window.lighter(115) : window.darker(104);
            own.setColor(group, QPalette::Base, shade);
            own.setColor(group, QPalette::Window, shade);
            // The selected page's row: the accent, as deep as its white title needs to read.
            own.setColor(group, QPalette::Highlight, systemColour::prominentFill(inherited));
        }
    });
    auto* margins = new QVBoxLayout(column);
    margins->setContentsMargins(8, 10, 8, 10);
    m_sidebar = new QListWidget(column);
    m_sidebar->setIconSize(QSize(18, 18));
    m_sidebar->setFrameShape(QFrame::NoFrame);
    m_sidebar->setSpacing(2);
    m_sidebar->setFont(textFont(TextRole::body, m_sidebar->font()));
    margins->addWidget(m_sidebar);
    for (SettingsPage page : allSettingsPages) {
        const SidebarSymbol symbol = icon(page);
        m_sidebar->addItem(new QListWidgetItem(SidebarIcon::icon(symbol.symbol, symbol.tint), title(page)));
    }
    // row is -1 while the list has no current item, and that is ignored. setPage leads through
    // pageChanged back to showPage, whose setCurrentRow to the same row emits nothing, so the
    // round trip stops there.
    connect(m_sidebar, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            m_navigation.setPage(allSettingsPages.at(static_cast<size_t>(row)));
    });
    // One page is always selected: a click that would clear the selection selects the shown page again.
    connect(m_sidebar, &QListWidget::itemSelectionChanged, this, [this] {
        // The navigation's page cast to int is its row, because the items were added in
        // allSettingsPages order.
        if (m_sidebar->selectedItems().isEmpty())
            m_sidebar->item(static_cast<int>(m_navigation.page()))->setSelected(true);
    });
    return column;
}

QWidget* SettingsWindow::currentPage() const {
    return page(m_navigation.page());
}

QWidget* SettingsWindow::page(SettingsPage page) const {
    // The stack index is the enum value, matching the order makePage filled it in.
    QWidget* shown = m_pages->widget(static_cast<int>(page));
    if (auto* scroller = qobject_cast<QScrollArea*>(shown))
        return scroller->widget();
    return shown;
}

void SettingsWindow::showPage(SettingsPage page) {
    // setCurrentRow can emit currentRowChanged, which calls setPage with this same page, and
    // setPage ignores it because nothing changed.
    const int index = static_cast<int>(page);
    m_sidebar->setCurrentRow(index);
    m_pages->setCurrentIndex(index);
    m_title->setText(title(page));
}

void SettingsWindow::refreshOnShow() {
    // Runs on every show, including each reshow after Ctrl+W or Escape has hidden the window.
    m_services.application.activate();
    m_services.wallpapers.setShownBy(this, true);
    plenthorn::refreshOnShow(m_services.model, m_services.wallpapers, &m_services.dockContents);
}

// Closing only hides the window: its refreshes follow it being shown, not its lifetime.
void SettingsWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Empty means there have been no connections since the last full hide. A show after a minimise
    // finds them still in place and does not connect twice.
    if (m_refreshes.empty()) {
        m_refreshes.push_back(connect(&m_services.model, &AppModel::displaysChanged, this, [this] {
            m_services.wallpapers.refresh(m_services.model.displays());
        }));
        m_refreshes.push_back(
            connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
                // m_keyWindow decides which focus changes count as one of this application's
                // windows becoming key. Only those ask the model to refresh its status.
                if (m_keyWindow.becameKey(window))
                    m_services.model.refreshStatus();
            }));
        // The watch is started afresh for this showing, once its connection exists.
        m_keyWindow.reset();
    }
    refreshOnShow();
}

void SettingsWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A minimised window is still open.
    if (event->spontaneous())
        return;
    m_services.wallpapers.setShownBy(this, false);
    // Clearing the list after disconnecting is what lets the next showEvent connect again.
    for (const QMetaObject::Connection& c : m_refreshes)
        disconnect(c);
    m_refreshes.clear();
}

} // namespace plenthorn
