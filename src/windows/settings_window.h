#pragma once
// The settings window: a sidebar of pages on the left (bound to the navigation) and the chosen page
// on the right, 780 × 680 where the screen it opens on has the room, else as large as it allows (down
// to a minimum; the page scrolls). Ctrl+W and Escape close it. While it is shown it keeps the model's
// view of the system fresh: when shown, when the displays change, and whenever any window of the
// application becomes key (a popup does not).
#include "views/refresh_on_show.h"
#include "views/view_services.h"
#include "windows/settings_navigation.h"

#include <QWidget>

#include <vector>

class QLabel;
class QListWidget;
class QStackedWidget;

namespace plenthorn {

class SettingsWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize preferredSize{780, 680};
    static constexpr QSize minimumSize{620, 420};

    // `services` and `navigation` must outlive the window.
    SettingsWindow(ViewServices& services, SettingsNavigation& navigation, QWidget* parent = nullptr);

    QListWidget* sidebar() const { return m_sidebar; }
    QLabel* pageTitle() const { return m_title; }
    // Above every page while changes are not saved.
    QWidget* unsavedNotice() const { return m_unsaved; }
    // The page shown now, and the page widget of each page.
    QWidget* currentPage() const;
    QWidget* page(SettingsPage page) const;

    // What showing the window does; showEvent runs it.
    void refreshOnShow();

Q_SIGNALS:
    // The About page's "Show Welcome Guide": the entry opens the window `id` ("welcome").
    void openWindowRequested(const QString& id);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* makeSidebar();
    void showPage(SettingsPage page);

    ViewServices& m_services;
    SettingsNavigation& m_navigation;
    QListWidget* m_sidebar;
    QLabel* m_title;
    QStackedWidget* m_pages;
    QWidget* m_unsaved;
    std::vector<QMetaObject::Connection> m_refreshes;
    KeyWindowWatch m_keyWindow;
};

} // namespace plenthorn
