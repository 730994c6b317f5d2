#include "entry/app_icon.h"

#include "views/dock_logo_painter.h"

#include <QPixmap>

namespace plenthorn {

QIcon applicationIcon() {
    const DockLogo::Pose pose = DockLogo::restingPose(DockEdge::bottom, true);
    QIcon icon;
    for (const double size : {16.0, 32.0, 64.0, 128.0, 256.0})
        icon.addPixmap(QPixmap::fromImage(renderDockLogo(pose, size, 1)));
    return icon;
}

} // namespace plenthorn
