#include "menubar/update_banner.h"

#include "menubar/notice_card.h"
#include "menubar/symbol_tile.h"
#include "menubar/system_colours.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace plenthorn {

void checkForUpdates(Application& application, Updater& updater) {
    application.activate();
    if (UpdaterController* controller = updater.controller())
        controller->checkForUpdates();
}

UpdateBanner::UpdateBanner(const Updater::Pending& pending, const QString& appVersion, QWidget* parent)
    : QWidget(parent), m_title(new QLabel(this)),
      m_version(new QLabel(tr("Current version %1").arg(appVersion), this)),
      m_button(makeProminentButton(QString(), true, this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(10);
    row->addWidget(
        new SymbolView(QStringLiteral("arrow.down.circle.fill"), 22, systemColour::accent(*this), this));
    auto* column = new QVBoxLayout;
    column->setSpacing(1);
    QFont callout = font();
    callout.setPixelSize(12);
    callout.setWeight(QFont::Medium);
    m_title->setFont(callout);
    QFont caption = font();
    caption.setPixelSize(10);
    m_version->setFont(caption);
    QPalette secondary = m_version->palette();
    secondary.setColor(QPalette::WindowText, systemColour::secondary(*this));
    m_version->setPalette(secondary);
    column->addWidget(m_title);
    column->addWidget(m_version);
    row->addLayout(column);
    row->addSpacing(4);
    row->addStretch(1);
    row->addWidget(m_button, 0, Qt::AlignVCenter);
    setPending(pending);
}

void UpdateBanner::setPending(const Updater::Pending& pending) {
    m_title->setText(title(pending));
    m_button->setText(buttonText(pending));
}

QString UpdateBanner::title(const Updater::Pending& pending) {
    return pending.kind == Updater::Pending::Kind::available
               ? tr("Plenthorn %1 is available").arg(pending.displayVersion)
               : tr("Plenthorn %1 is ready to install").arg(pending.displayVersion);
}

QString UpdateBanner::buttonText(const Updater::Pending& pending) {
    return pending.kind == Updater::Pending::Kind::available ? tr("Update…") : tr("Restart to Update");
}

void UpdateBanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QColor fill = systemColour::accent(*this);
    fill.setAlphaF(0.12f);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), 10, 10);
}

} // namespace plenthorn
