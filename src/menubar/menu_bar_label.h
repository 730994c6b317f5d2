#pragma once
// What the application shows in the menu bar: the status picture, the Dock's bar solid while the
// Dock is held (or moving there). With a system tray it is the tray icon; without one the entry shows
// the panel as a window.
// It also receives the two cross-window requests (open settings, open welcome) for the whole run.
// Main thread only.
#include "app/app_model.h"
#include "app/updater.h"
#include "app/window_requests.h"
#include "platform/application.h"
#include "platform/notification_center.h"
#include "views/status_image.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QObject>

class QSystemTrayIcon;

namespace plenthorn {

class MenuBarLabel : public QObject {
    Q_OBJECT
public:
    MenuBarLabel(AppModel& model, Updater& updater, NotificationCenter& notifications,
                 Application& application, QObject* parent = nullptr);
    ~MenuBarLabel() override;

    // The picture and accessibility label for the model's current state.
    QImage image() const;
    QString accessibilityLabel() const;
    // The picture tinted with the application's text colour, for its own window.
    QIcon icon() const;
    // The glyph's tint for a tray painted `ground`: black on a light tray, white on a dark one, so the
    // glyph itself reads, not only its outline.
    static QColor trayTintOn(const QColor& ground);
    // The colour a tray shows around an icon, from a grab of the icon's place: the most common colour
    // of the grab's outermost ring of pixels (where no glyph is drawn). Invalid for an empty grab.
    static QColor trayGround(const QImage& grab);
    // A tray's icon: the tray picture drawn for the size the tray asks, at the largest whole scale that
    // fits (`statusImageAt`), centred on whole pixels.
    static QIcon trayIcon(DockEdge edge, bool active, bool updateAvailable, const QColor& tint);
    // The tray's icon for the model's current state.
    QIcon trayIconPicture() const;
    // The picture for a tray whose colour nobody tells: the glyph in `tint` inside a thin outline of
    // the other tone (light around a dark glyph, dark around a light one), so it reads on dark and
    // light trays alike. Same size and ratio as statusImage.
    static QImage trayImage(const QImage& statusImage, const QColor& tint);
    // None without a system tray.
    QSystemTrayIcon* trayIcon() const { return m_tray; }

    // Opens (or brings forward) the window, then activates the application.
    void openWindowAndActivate(const QString& identifier);

Q_SIGNALS:
    // The owner opens the window with this identifier ("settings", "welcome") or brings it forward.
    void openWindowRequested(const QString& identifier);
    // The tray icon was clicked: show the panel.
    void panelRequested();
    // The picture or its label changed.
    void changed();

protected:
    // The tint follows the application's palette: a theme change redraws the picture.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    // Looks at the tray around the icon once it is shown, and tints the glyph to read on it.
    void sampleTrayGround();

    AppModel& m_model;
    Updater& m_updater;
    Application& m_application;
    QSystemTrayIcon* m_tray = nullptr;
    // The tray is the desktop's, not one of the application's windows: its picture keeps the text
    // colour the desktop gave the application, whatever theme the user picks for the windows.
    QColor m_trayTint;
    int m_trayLooks = 0;
    NotificationCenter::Subscription m_openSettings;
    NotificationCenter::Subscription m_openOnboarding;
};

} // namespace plenthorn
