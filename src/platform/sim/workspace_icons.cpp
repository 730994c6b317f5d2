/*
 * Draws placeholder icons and answers image lookups from a path-keyed table, recording the path of
 * every lookup.
 */
#include "platform/sim/workspace_icons.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

namespace plenthorn::sim {

QImage WorkspaceIcons::placeholder(const QString& path) {
    constexpr int side = 128;
    // The name without its last suffix: "notes.tar.gz" gives "notes.tar".
    const QString name = QFileInfo(path).completeBaseName();
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A string hash with wrapping unsigned arithmetic. For the name "a" it is 97, giving a hue of
    // 97/360.
    unsigned hash = 0; // the same tint on every run
    for (const QChar c : name)
        hash = hash * 31 + c.unicode();
    const auto hue = static_cast<float>(hash % 360) / 360.0f;
    QPainterPath square;
    square.addRoundedRect(QRectF(10, 10, side - 20, side - 20), 24, 24);
    p.fillPath(square, QColor::fromHsvF(hue, 0.55f, 0.85f));
    QFont font;
    font.setPixelSize(64);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    // An empty name draws no letter, only the square.
    p.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, name.left(1).toUpper());
    return image;
}

// Always the placeholder, even for a path placed with addImageFile.
QImage WorkspaceIcons::iconForFile(const QString& path) {
    m_requests << path;
    return placeholder(path);
}

std::optional<QImage> WorkspaceIcons::imageFromFile(const QString& path) {
    m_requests << path;
    const auto found = m_files.constFind(path);
    // An unplaced path is still recorded and answers nullopt.
    return found == m_files.constEnd() ? std::nullopt : std::optional(*found);
}

void WorkspaceIcons::addImageFile(const QString& path, const QImage& image) {
    m_files.insert(path, image);
}

} // namespace plenthorn::sim
