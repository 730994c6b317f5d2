/*
 * Builds the Dock's status picture for the system tray and for the label window. The picture shows
 * the Dock's edge, whether the Dock is held, and whether an update is pending. QIconEngine
 * subclasses draw the picture at whatever pixel size Qt asks for, rather than scaling one stored
 * bitmap. The tray's colour is chosen by grabbing the screen under the tray and picking the colour
 * that contrasts with it. Changes to the model's status, the updater's pending update and the
 * application palette all lead to refresh(), which resets the tray icon and tooltip and emits
 * changed().
 */
#include "menubar/menu_bar_label.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>

namespace plenthorn {

namespace {

// SourceIn keeps each pixel's alpha but replaces its colour with the tint, so the shape turns one
// flat colour.
QImage tintedImage(const QImage& image, const QColor& tint) {
    QImage copy = image;
    QPainter p(&copy);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(copy.rect(), tint);
    p.end();
    return copy;
}

// The picture shows the bar filled while the Dock is held, or on its way to be.
bool isHeld(TholmStatus status) {
    return status == TholmStatus::tholmed || status == TholmStatus::moving;
}

// The outline's reach around the glyph, in device pixels of the stored picture.
constexpr int outlineReach = 1;

// The status picture drawn for the device pixels each request asks, so that it is sharp at any
// density; a subclass says how the picture fills those pixels.
class StatusIconEngine : public QIconEngine {
public:
    StatusIconEngine(DockEdge edge, bool active, bool update, QColor tint)
        : m_edge(edge), m_active(active), m_update(update), m_tint(tint) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        // Without a paint device the ratio is 1, so the picture is drawn at logical size.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1;
        QImage image = render(QSize(qRound(rect.width() * ratio), qRound(rect.height() * ratio)));
        image.setDevicePixelRatio(ratio);
        painter->drawImage(rect.topLeft(), image);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        return QPixmap::fromImage(render(size));
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State, qreal scale) override {
        QImage image = render((QSizeF(size) * scale).toSize());
        image.setDevicePixelRatio(scale);
        return QPixmap::fromImage(image);
    }
    // Any size asked is accepted, because render() draws fresh for each size.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }

protected:
    virtual QImage render(QSize device) const = 0;

    DockEdge m_edge;
    bool m_active;
    bool m_update;
    QColor m_tint;
};

// The tray's picture: on whole pixels, at the largest whole scale that fits, centred; a tray
// smaller than the picture gets it scaled down.
class TrayIconEngine final : public StatusIconEngine {
public:
    using StatusIconEngine::StatusIconEngine;
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {QSize(20, 16), QSize(40, 32)}; }
    QIconEngine* clone() const override { return new TrayIconEngine(*this); }
    QString key() const override { return QStringLiteral("plenthorn-tray"); }

private:
    QImage render(QSize device) const override {
        // The canvas is at least 1×1, so a zero request still gives a usable image.
        QImage canvas(device.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        const int width = static_cast<int>(statusImageWidth);
        const int height = static_cast<int>(statusImageHeight);
        // This is integer division. A canvas 2.5 picture-widths wide and 3 tall gives scale 2, so
        // every stroke lands on whole device pixels.
        const int scale = std::min(canvas.width() / width, canvas.height() / height);
        QImage picture =
            MenuBarLabel::trayImage(statusImageAt(m_edge, m_active, m_update, std::max(scale, 1)), m_tint);
        picture.setDevicePixelRatio(1);
        if (scale < 1)
            picture = picture.scaled(canvas.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPainter p(&canvas);
        // The left and top gaps are halved by integer division, so any odd pixel goes to the right
        // or bottom side.
        p.drawImage(QPoint((canvas.width() - picture.width()) / 2, (canvas.height() - picture.height()) / 2),
                    picture);
        return canvas;
    }
};

// The label window's picture in one colour, scaled smoothly to fill the pixels asked.
class TintedIconEngine final : public StatusIconEngine {
public:
    using StatusIconEngine::StatusIconEngine;
    QIconEngine* clone() const override { return new TintedIconEngine(*this); }
    QString key() const override { return QStringLiteral("plenthorn-label"); }

private:
    QImage render(QSize device) const override {
        QImage canvas(device.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        // Unlike the tray engine, this scale is fractional and fills the canvas while keeping the
        // picture's aspect ratio.
        const qreal scale = std::min(canvas.width() / statusImageWidth, canvas.height() / statusImageHeight);
        QPainter p(&canvas);
        p.translate((canvas.width() - statusImageWidth * scale) / 2,
                    (canvas.height() - statusImageHeight * scale) / 2);
        p.scale(scale, scale);
        drawStatusIcon(p, m_edge, m_active, m_update);
        p.end();
        return tintedImage(canvas, m_tint);
    }
};

} // namespace

// Copies the picture in the colour that contrasts with the tint at each of the nine offsets within
// outlineReach, then draws the tinted glyph on top. The result is a glyph with a one-pixel outline
// that stays readable on any ground. The image keeps the source's size, so the outline is cut off
// at the border.
QImage MenuBarLabel::trayImage(const QImage& statusImage, const QColor& tint) {
    const bool darkGlyph = tint.lightnessF() < 0.5;
    // In device pixels throughout: the copies of the outline land on whole pixels and stay crisp.
    QImage glyph = tintedImage(statusImage, tint);
    QImage halo = tintedImage(statusImage, darkGlyph ? QColor(255, 255, 255) : QColor(0, 0, 0));
    glyph.setDevicePixelRatio(1);
    halo.setDevicePixelRatio(1);
    // The ratios were reset to 1 above so that the offsets count in device pixels. The source's
    // ratio is put back afterwards.
    QImage image(statusImage.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    for (int dy = -outlineReach; dy <= outlineReach; ++dy)
        for (int dx = -outlineReach; dx <= outlineReach; ++dx)
            p.drawImage(QPoint(dx, dy), halo);
    p.drawImage(QPoint(0, 0), glyph);
    p.end();
    image.setDevicePixelRatio(statusImage.devicePixelRatio());
    return image;
}

QColor MenuBarLabel::trayTintOn(const QColor& ground) {
    return ground.lightnessF() < 0.5 ? QColor(Qt::white) : QColor(Qt::black);
}

// Counts the colours along the four border rows and columns of the grab, forcing each to opaque,
// and returns the most frequent one. Corner pixels are counted twice. On a tie the winner is
// whichever colour the hash visits first. A null grab gives an invalid colour.
QColor MenuBarLabel::trayGround(const QImage& grab) {
    if (grab.isNull())
        return {};
    QHash<QRgb, int> counts;
    const QRect r = grab.rect();
    for (int x = r.left(); x <= r.right(); ++x) {
        ++counts[grab.pixel(x, r.top()) | 0xff000000];
        ++counts[grab.pixel(x, r.bottom()) | 0xff000000];
    }
    for (int y = r.top(); y <= r.bottom(); ++y) {
        ++counts[grab.pixel(r.left(), y) | 0xff000000];
        ++counts[grab.pixel(r.right(), y) | 0xff000000];
    }
    auto best = counts.cbegin();
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > best.value())
            best = it;
    return QColor::fromRgb(best.key());
}

QIcon MenuBarLabel::trayIcon(DockEdge edge, bool active, bool updateAvailable, const QColor& tint) {
    return QIcon(new TrayIconEngine(edge, active, updateAvailable, tint));
}

QIcon MenuBarLabel::trayIconPicture() const {
    return trayIcon(m_model.dockStyle().edge, isHeld(m_model.status()), m_updater.pending().has_value(),
                    m_trayTint);
}

// No tray says what colour it is: once the icon is in it, the screen around it does.
void MenuBarLabel::sampleTrayGround() {
    if (!m_tray)
        return;
    // The tray may not yet have a place on any screen. In that case the check is tried again every
    // 500 ms until the counter reaches 10.
    const QRect place = m_tray->geometry();
    QScreen* screen = place.isValid() ? QGuiApplication::screenAt(place.center()) : nullptr;
    if (!screen) {
        if (++m_trayLooks < 10)
            QTimer::singleShot(500, this, &MenuBarLabel::sampleTrayGround);
        return;
    }
    const QPoint origin = screen->geometry().topLeft();
    const QColor ground = trayGround(
        screen->grabWindow(0, place.x() - origin.x(), place.y() - origin.y(), place.width(), place.height())
            .toImage());
    // The icon is redrawn only when the chosen tint actually changes.
    if (ground.isValid() && trayTintOn(ground) != m_trayTint) {
        m_trayTint = trayTintOn(ground);
        refresh();
    }
}

MenuBarLabel::MenuBarLabel(AppModel& model, Updater& updater, NotificationCenter& notifications,
                           Application& application, QObject* parent)
    : QObject(parent), m_model(model), m_updater(updater), m_application(application),
      m_trayTint(QApplication::palette().color(QPalette::WindowText)) {
    m_openSettings = notifications.observe(notifications::openSettingsRequested,
                                           [this] { openWindowAndActivate(windowID::settings); });
    m_openOnboarding = notifications.observe(notifications::openOnboardingRequested,
                                             [this] { openWindowAndActivate(windowID::welcome); });
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        m_tray = new QSystemTrayIcon(this);
        connect(m_tray, &QSystemTrayIcon::activated, this, [this] { Q_EMIT panelRequested(); });
    }
    connect(&model, &AppModel::statusInputsChanged, this, &MenuBarLabel::refresh);
    connect(&updater, &Updater::pendingChanged, this, &MenuBarLabel::refresh);
    // A filter on the application itself catches palette changes, for example a switch between
    // light and dark, so both pictures are redrawn.
    qApp->installEventFilter(this);
    refresh();
    if (m_tray) {
        m_tray->show();
        // Sampling waits a second after show(), so the tray has time to place the icon and the
        // screen to draw it.
        QTimer::singleShot(1000, this, &MenuBarLabel::sampleTrayGround);
    }
}

MenuBarLabel::~MenuBarLabel() = default;

QImage MenuBarLabel::image() const {
    // This is the untinted picture, unlike icon() and the tray picture.
    return statusImage(m_model.dockStyle().edge, isHeld(m_model.status()), m_updater.pending().has_value());
}

QIcon MenuBarLabel::icon() const {
    // The label's tint is read from the palette on each call, so a later palette change needs a
    // new icon.
    return QIcon(new TintedIconEngine(m_model.dockStyle().edge, isHeld(m_model.status()),
                                      m_updater.pending().has_value(),
                                      QApplication::palette().color(QPalette::WindowText)));
}

QString MenuBarLabel::accessibilityLabel() const {
    return m_updater.pending() ? tr("Plenthorn, update available") : QStringLiteral("Plenthorn");
}

void MenuBarLabel::openWindowAndActivate(const QString& identifier) {
    // The request is emitted before activation so that the window exists when the application
    // comes forward.
    Q_EMIT openWindowRequested(identifier);
    m_application.activate();
}

bool MenuBarLabel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
        refresh();
    // Returning false lets every event carry on to its target.
    return false;
}

void MenuBarLabel::refresh() {
    if (m_tray) {
        m_tray->setIcon(trayIconPicture());
        m_tray->setToolTip(accessibilityLabel());
    }
    // changed() lets other views showing the picture fetch image() or icon() again. It is emitted
    // whether or not there is a tray.
    Q_EMIT changed();
}

} // namespace plenthorn
