#include "menubar/menu_bar_label.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QSystemTrayIcon>

namespace plenthorn {

namespace {

constexpr qreal cachedRatio = 2; // the picture is stored at twice its point size

QRectF dockBar(DockEdge edge) {
    switch (edge) {
    case DockEdge::left:
        return {4, 4.5, 2.25, 7};
    case DockEdge::bottom:
        return {6, 9.75, 8, 2.25};
    case DockEdge::right:
        break;
    }
    return {13.75, 4.5, 2.25, 7};
}

QString cacheKey(DockEdge edge, bool active, bool updateAvailable) {
    const auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    return storedString(edge) + "-" + flag(active) + "-" + flag(updateAvailable);
}

QImage tintedImage(const QImage& image, const QColor& tint) {
    QImage copy = image;
    QPainter p(&copy);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(copy.rect(), tint);
    p.end();
    return copy;
}

QIcon tinted(const QImage& image, const QColor& tint) {
    return QIcon(QPixmap::fromImage(tintedImage(image, tint)));
}

// The outline's reach around the glyph, in device pixels of the stored picture.
constexpr int outlineReach = 1;

} // namespace

void MenuBarLabel::drawStatusIcon(QPainter& p, DockEdge edge, bool active, bool updateAvailable) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 1.5));
    p.drawRoundedRect(QRectF(1.75, 1.75, 16.5, 12.5), 3, 3);
    const QRectF bar = dockBar(edge);
    if (active) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(bar, 1.1, 1.1);
    } else {
        p.setPen(QPen(Qt::black, 1));
        p.drawRoundedRect(bar.adjusted(0.5, 0.5, -0.5, -0.5), 0.8, 0.8);
    }
    if (updateAvailable) {
        // A clear ring parts the dot from the screen's corner.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.drawEllipse(QRectF(13, -1, 8, 8));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.drawEllipse(QRectF(14.5, 0.5, 5, 5));
    }
    p.restore();
}

QImage MenuBarLabel::statusImage(DockEdge edge, bool active, bool updateAvailable) {
    static QHash<QString, QImage> cache; // at most 12 pictures, never emptied
    const QString key = cacheKey(edge, active, updateAvailable);
    if (const auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    QImage image(static_cast<int>(imageWidth * cachedRatio), static_cast<int>(imageHeight * cachedRatio),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(cachedRatio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    drawStatusIcon(p, edge, active, updateAvailable);
    p.end();
    cache.insert(key, image);
    return image;
}

QImage MenuBarLabel::trayImage(const QImage& statusImage, const QColor& tint) {
    const bool darkGlyph = tint.lightnessF() < 0.5;
    // In device pixels throughout: the copies of the outline land on whole pixels and stay crisp.
    QImage glyph = tintedImage(statusImage, tint);
    QImage halo = tintedImage(statusImage, darkGlyph ? QColor(255, 255, 255) : QColor(0, 0, 0));
    glyph.setDevicePixelRatio(1);
    halo.setDevicePixelRatio(1);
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

QImage MenuBarLabel::trayPicture() const {
    return trayImage(image(), m_trayTint);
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
    qApp->installEventFilter(this);
    refresh();
    if (m_tray)
        m_tray->show();
}

MenuBarLabel::~MenuBarLabel() = default;

QImage MenuBarLabel::image() const {
    const TholmStatus status = m_model.status();
    const bool active = status == TholmStatus::tholmed || status == TholmStatus::moving;
    return statusImage(m_model.dockStyle().edge, active, m_updater.pending().has_value());
}

QIcon MenuBarLabel::icon() const {
    return tinted(image(), QApplication::palette().color(QPalette::WindowText));
}

QString MenuBarLabel::accessibilityLabel() const {
    return m_updater.pending() ? tr("Plenthorn, update available") : QStringLiteral("Plenthorn");
}

void MenuBarLabel::openWindowAndActivate(const QString& identifier) {
    Q_EMIT openWindowRequested(identifier);
    m_application.activate();
}

bool MenuBarLabel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
        refresh();
    return false;
}

void MenuBarLabel::refresh() {
    if (m_tray) {
        m_tray->setIcon(QIcon(QPixmap::fromImage(trayPicture())));
        m_tray->setToolTip(accessibilityLabel());
    }
    Q_EMIT changed();
}

} // namespace plenthorn
