/*
 * Shows a pending update as a rounded card tinted with the accent colour, with a symbol, a title,
 * the current version and a button. The title and button texts depend on whether the update is
 * only available or ready to install. The card is created once with the installed version, and
 * setPending then rewrites only the parts that depend on the update.
 */
#include "menubar/update_banner.h"

#include "ui/notice_card.h"
#include "ui/symbol_tile.h"
#include "ui/system_colours.h"
#include "ui/text_style.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace plenthorn {

// The version label is set only here; setPending never changes it.
UpdateBanner::UpdateBanner(const Updater::Pending& pending, const QString& appVersion, QWidget* parent)
    : QWidget(parent), m_title(new ElidedLabel({}, TextRole::callout, TextColour::primary, this)),
      m_version(new ElidedLabel(tr("Current version %1").arg(appVersion), TextRole::caption,
                                TextColour::secondary, this)),
      m_button(makeProminentButton(QString(), true, this)) {
    m_title->setFont(textFont(TextRole::callout, m_title->font(), QFont::Medium));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(10);
    row->addWidget(
        new SymbolView(Symbol::arrowDownCircleFill, pointSize(TextRole::title2), TextColour::accent, this));
    auto* column = new QVBoxLayout;
    column->setSpacing(1);
    column->addWidget(m_title);
    column->addWidget(m_version);
    row->addLayout(column, 1);
    row->addSpacing(4);
    row->addWidget(m_button, 0, Qt::AlignVCenter);
    // Called here so that both texts are filled in before the card is first shown.
    setPending(pending);
}

void UpdateBanner::setPending(const Updater::Pending& pending) {
    m_title->setText(title(pending));
    m_button->setText(buttonText(pending));
}

QString UpdateBanner::title(const Updater::Pending& pending) {
    // Any kind other than available reads as ready to install.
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
    // setAlphaF replaces the accent's alpha with 0.12 rather than multiplying it.
    fill.setAlphaF(0.12f);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), 10, 10);
}

} // namespace plenthorn
