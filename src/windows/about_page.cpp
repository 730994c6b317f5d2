/*
 * Builds the About page as one centred column and keeps its update button in step with the
 * Updater. updateButtonLook turns the pending update into a label and an emphasis, and
 * refreshUpdateButton applies them. It runs at construction and again whenever the updater's
 * pending update or its ability to check changes. The button starts a check through
 * checkForUpdates; the guide button only emits a request to open the welcome window.
 */
#include "windows/about_page.h"

#include "app/system_helpers.h"
#include "app/window_requests.h"
#include "ui/literal_title.h"
#include "ui/notice_card.h"
#include "views/check_for_updates.h"
#include "windows/form_parts.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace plenthorn {

// With no pending update, a plain check button. An available update names its display version and
// is prominent; any other pending kind asks for a restart, also prominent.
UpdateButtonLook updateButtonLook(const std::optional<Updater::Pending>& pending) {
    if (!pending)
        return {AboutPage::tr("Check for Updates…"), false};
    if (pending->kind == Updater::Pending::Kind::available)
        return {AboutPage::tr("Update to %1…").arg(pending->displayVersion), true};
    return {AboutPage::tr("Restart to Update"), true};
}

QString aboutVersionText(const BundleInfo& bundle) {
    return AboutPage::tr("Version %1 (%2)").arg(Bundle::appVersion(bundle), Bundle::buildNumber(bundle));
}

AboutPage::AboutPage(Updater& updater, Application& application, BundleInfo& bundle, const QIcon& appIcon,
                     int aboutGuideSpacing, const QString& privacyNote, QWidget* parent)
    : QWidget(parent), m_updater(updater), m_application(application) {
    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    // This stretch pairs with the one before the privacy note, so the block floats in the vertical
    // middle and the note stays near the bottom.
    column->addStretch(1);
    column->addWidget(appIconLabel(appIcon, 112), 0, Qt::AlignHCenter);
    column->addSpacing(14);
    auto* name = styledLabel(QStringLiteral("Plenthorn"), TextRole::largeTitle, TextColour::primary, this);
    name->setFont(textFont(TextRole::largeTitle, name->font(), QFont::Bold));
    column->addWidget(name, 0, Qt::AlignHCenter);
    column->addSpacing(2);
    m_version = new ElidedLabel(aboutVersionText(bundle), TextRole::callout, TextColour::secondary, this);
    m_version->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_version);
    column->addSpacing(14);
    auto* tagline = styledLabel(
        tr("Keeps your Dock on the display you choose, and remembers it for every desk you work at."),
        TextRole::body, TextColour::secondary, this, true);
    tagline->setAlignment(Qt::AlignHCenter);
    tagline->setFixedWidth(360);
    // Centred by stretches, not by an alignment: an aligned item gets its one-line height, not the
    // height its lines need at this width.
    auto* taglineRow = new QHBoxLayout;
    taglineRow->addStretch(1);
    taglineRow->addWidget(tagline);
    taglineRow->addStretch(1);
    column->addLayout(taglineRow);
    column->addSpacing(18);
    m_update = new QPushButton(this);
    column->addWidget(m_update, 0, Qt::AlignHCenter);
    // The gap above the guide link is supplied by the caller.
    column->addSpacing(aboutGuideSpacing);
    m_guide = new QPushButton(tr("Show Welcome Guide"), this);
    setLinkLook(m_guide);
    column->addWidget(m_guide, 0, Qt::AlignHCenter);
    column->addStretch(1);
    auto* note = styledLabel(privacyNote, TextRole::caption, TextColour::tertiary, this, true);
    note->setAlignment(Qt::AlignHCenter);
    column->addWidget(note);
    column->addSpacing(22);

    // The lambdas capture `this` and are tied to this page as context, so they are dropped along
    // with it.
    connect(m_update, &QPushButton::clicked, this, [this] { checkForUpdates(m_application, m_updater); });
    connect(m_guide, &QPushButton::clicked, this, [this] { Q_EMIT openWindowRequested(windowID::welcome); });
    connect(&updater, &Updater::pendingChanged, this, &AboutPage::refreshUpdateButton);
    connect(&updater, &Updater::canCheckForUpdatesChanged, this, &AboutPage::refreshUpdateButton);
    // Called once here because the connections above fire only on later changes.
    refreshUpdateButton();
}

void AboutPage::refreshUpdateButton() {
    const UpdateButtonLook look = updateButtonLook(m_updater.pending());
    // The label holds the feed's version: at most the tagline's width, the whole label as tooltip.
    const QString shown = m_update->fontMetrics().elidedText(boundedLine(look.label), Qt::ElideMiddle, 300);
    m_update->setText(literalTitle(shown));
    // The full label goes into a tooltip only when elision shortened it; otherwise the tooltip is
    // cleared.
    m_update->setToolTip(shown == look.label ? QString() : plainToolTip(look.label));
    setProminent(m_update, look.prominent);
    // The enabled state follows the updater alone, whatever the label says.
    m_update->setEnabled(m_updater.canCheckForUpdates());
}

} // namespace plenthorn
