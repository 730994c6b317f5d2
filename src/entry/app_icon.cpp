#include "entry/app_icon.h"

#include "views/dock_logo_painter.h"

#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <memory>

namespace plenthorn {

namespace {

// Each size drawn when it is first asked for, then kept: drawing the logo with its shadows costs
// a good part of a start, and most sizes are never shown.
class DockLogoIconEngine final : public QIconEngine {
public:
    DockLogoIconEngine() : m_drawn(std::make_shared<QHash<int, QPixmap>>()) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1;
        QPixmap drawn = pixmapOfSide(qRound(std::min(rect.width(), rect.height()) * ratio));
        drawn.setDevicePixelRatio(ratio);
        const QSizeF side = QSizeF(drawn.size()) / ratio;
        painter->drawPixmap(QPointF(rect.x() + (rect.width() - side.width()) / 2,
                                    rect.y() + (rect.height() - side.height()) / 2),
                            drawn);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        return pixmapOfSide(std::min(size.width(), size.height()));
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State, qreal scale) override {
        QPixmap drawn = pixmapOfSide(qRound(std::min(size.width(), size.height()) * scale));
        drawn.setDevicePixelRatio(scale);
        return drawn;
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }
    // None listed: whoever wants every size (a window's icon property) takes its own defaults.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {}; }
    bool isNull() override { return false; }
    QIconEngine* clone() const override { return new DockLogoIconEngine(*this); }
    QString key() const override { return QStringLiteral("plenthorn-logo"); }

private:
    QPixmap pixmapOfSide(int side) {
        side = std::max(side, 1);
        auto found = m_drawn->constFind(side);
        if (found == m_drawn->constEnd()) {
            const DockLogo::Pose pose = DockLogo::restingPose(DockEdge::bottom, true);
            found = m_drawn->insert(side, QPixmap::fromImage(renderDockLogo(pose, side, 1)));
        }
        return *found;
    }

    // Shared by the copies QIcon makes of its engine, so that each size is drawn once.
    std::shared_ptr<QHash<int, QPixmap>> m_drawn;
};

} // namespace

QIcon applicationIcon() {
    return QIcon(new DockLogoIconEngine);
}

} // namespace plenthorn
