#include "windows/setups_page.h"

#include "menubar/display_arrangement_view.h"
#include "windows/form_parts.h"
#include "windows/relative_date.h"
#include "windows/symbol_image.h"

#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include <algorithm>

namespace plenthorn {

QString setupSummary(const DisplaySetup& setup) {
    const auto count = static_cast<qlonglong>(setup.displays.size());
    const QString countText =
        count == 1 ? SetupsPage::tr("1 display")
                   : SetupsPage::tr("%lld displays").replace(QStringLiteral("%lld"), QString::number(count));
    const auto target = setup.targetDisplay();
    const QString targetName = target ? target->name : QStringLiteral("—");
    return countText + QStringLiteral(" · ") + targetName + QStringLiteral(" · ") +
           displayName(setup.dock.edge);
}

QString setupUseLine(const DisplaySetup& setup, bool isCurrent, const QDateTime& now) {
    if (isCurrent)
        return SetupsPage::tr("In use now");
    return SetupsPage::tr("Last used %1").arg(relativeDateText(setup.lastUsedAt, now));
}

std::vector<DisplaySetup> sortedSetups(const AppModel& model) {
    std::vector<DisplaySetup> setups = model.setups();
    std::stable_sort(setups.begin(), setups.end(), [&model](const DisplaySetup& a, const DisplaySetup& b) {
        return model.setupSortsBefore(a, b);
    });
    return setups;
}

namespace {

// The setup's arrangement as a picture (no clicks), 92 × 54 inside 5 points of padding on a faint
// rounded plate.
QWidget* thumbnail(const DisplaySetup& setup, const ThumbnailSources& sources, QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("thumbnail"));
    frame->setFixedSize(92 + 10, 54 + 10);
    frame->setStyleSheet(
        QStringLiteral("#thumbnail { background: rgba(128,128,128,12); border-radius: 8px; }"));
    auto* view =
        new DisplayArrangementView(sources.executor, sources.dockContents, sources.wallpapers, frame);
    view->setObjectName(QStringLiteral("arrangement"));
    view->setDensity(DisplayArrangementView::Density::thumbnail);
    view->setDisplays(setup.displays);
    view->setTargetUUID(setup.targetDisplayUUID);
    view->setStyle(setup.dock);
    view->setGeometry(5, 5, 92, 54);
    return frame;
}

QLabel* currentBadge(QWidget* parent) {
    auto* badge = makeLabel(SetupsPage::tr("Current"), parent);
    setFontSize(badge, 9, QFont::DemiBold);
    badge->setStyleSheet(QStringLiteral("color: palette(highlight); background: rgba(0,122,255,36); "
                                        "border-radius: 7px; padding: 1px 6px;"));
    return badge;
}

} // namespace

SetupRow::SetupRow(const DisplaySetup& setup, bool isCurrent, const QDateTime& now,
                   const ThumbnailSources& sources, QWidget* parent)
    : QWidget(parent), m_setup(setup), m_isCurrent(isCurrent) {
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 3 + 6, 0, 3 + 6);
    line->setSpacing(14);
    line->addWidget(thumbnail(setup, sources, this));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(6);
    auto* name = makeLabel(setup.displayName(), this);
    name->setObjectName(QStringLiteral("name"));
    setFontSize(name, 0, QFont::DemiBold);
    titleLine->addWidget(name);
    if (isCurrent)
        titleLine->addWidget(currentBadge(this));
    titleLine->addStretch(1);
    texts->addLayout(titleLine);
    auto* summary = makeLabel(setupSummary(setup), this);
    summary->setObjectName(QStringLiteral("summary"));
    setSecondary(summary, 11);
    texts->addWidget(summary);
    auto* use = makeLabel(setupUseLine(setup, isCurrent, now), this);
    use->setObjectName(QStringLiteral("use"));
    setTertiary(use, 10);
    texts->addWidget(use);
    line->addLayout(texts, 1);
    line->addSpacing(8);

    auto* more = new QToolButton(this);
    more->setIcon(QIcon(
        symbolImage(QStringLiteral("ellipsis.circle"), palette().color(QPalette::PlaceholderText), 17)));
    more->setAutoRaise(true);
    more->setPopupMode(QToolButton::InstantPopup);
    more->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    more->setToolTip(tr("More"));
    m_menu = new QMenu(more);
    m_menu->addAction(tr("Rename…"), this, &SetupRow::renameRequested);
    m_menu->addSeparator();
    m_menu->addAction(tr("Forget Setup"), this, &SetupRow::forgetRequested)->setEnabled(!isCurrent);
    more->setMenu(m_menu);
    line->addWidget(more);
}

QMenu* SetupRow::makeContextMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->addAction(tr("Rename…"), this, &SetupRow::renameRequested);
    menu->addAction(tr("Forget Setup"), this, &SetupRow::forgetRequested)->setEnabled(!m_isCurrent);
    return menu;
}

void SetupRow::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = makeContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

SetupsPage::SetupsPage(WindowContext& context, QWidget* parent) : QWidget(parent), m_context(context) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    auto* section = new FormSection(content);
    section->setHeader(tr("Remembered Setups"));
    section->setFooter(
        tr("Plenthorn remembers each combination of displays you connect. When the same displays "
           "come back — in any arrangement — the Dock returns to the display, position, and size "
           "you chose."));
    auto* rowsBox = new QWidget;
    m_rows = new QVBoxLayout(rowsBox);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    section->addRow(rowsBox);
    column->addWidget(section);
    column->addStretch(1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(formScroller(content));
    connect(&context.model, &AppModel::setupsChanged, this, &SetupsPage::rebuildRows);
    connect(&context.model, &AppModel::activeSetupIDChanged, this, &SetupsPage::rebuildRows);
    rebuildRows();
}

QList<SetupRow*> SetupsPage::rows() const {
    QList<SetupRow*> rows;
    for (int i = 0; i < m_rows->count(); ++i)
        if (auto* row = qobject_cast<SetupRow*>(m_rows->itemAt(i)->widget()))
            rows.append(row);
    return rows;
}

void SetupsPage::rebuildRows() {
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QDateTime now = m_context.platform.wallClock.now();
    const auto& activeID = m_context.model.activeSetupID();
    const ThumbnailSources sources{m_context.platform.main, m_context.dockContents, &m_context.wallpapers};
    for (const DisplaySetup& setup : sortedSetups(m_context.model)) {
        auto* row = new SetupRow(setup, activeID && *activeID == setup.id, now, sources);
        connect(row, &SetupRow::renameRequested, this, [this, setup] { beginRename(setup); });
        connect(row, &SetupRow::forgetRequested, this, [this, setup] { beginForget(setup); });
        m_rows->addWidget(row);
    }
}

void SetupsPage::beginRename(const DisplaySetup& setup) {
    m_draftName = setup.customName.value_or(QString());
    auto* alert = new QDialog(this);
    alert->setWindowTitle(tr("Rename Setup"));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(alert);
    auto* title = makeLabel(tr("Rename Setup"), alert);
    setFontSize(title, 0, QFont::Bold);
    column->addWidget(title);
    column->addWidget(makeLabel(tr("Leave the name empty to use the display names."), alert, true));
    m_renameField = new QLineEdit(m_draftName, alert);
    m_renameField->setPlaceholderText(setup.generatedName());
    column->addWidget(m_renameField);
    auto* buttons = new QDialogButtonBox(alert);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    buttons->addButton(tr("Rename"), QDialogButtonBox::AcceptRole)->setDefault(true);
    column->addWidget(buttons);
    connect(m_renameField, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_draftName = text; });
    connect(buttons, &QDialogButtonBox::accepted, alert, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, alert, &QDialog::reject);
    const QUuid id = setup.id;
    connect(alert, &QDialog::accepted, this, [this, id] { m_context.model.renameSetup(id, m_draftName); });
    connect(alert, &QDialog::finished, this, [this] {
        m_renameAlert = nullptr;
        m_renameField = nullptr;
    });
    m_renameAlert = alert;
    alert->open();
}

void SetupsPage::beginForget(const DisplaySetup& setup) {
    auto* dialog = new QMessageBox(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setTextFormat(Qt::PlainText);
    dialog->setText(tr("Forget this setup?"));
    dialog->setInformativeText(
        tr("Next time you connect these displays, Plenthorn starts from the main display again."));
    QPushButton* forget =
        dialog->addButton(tr("Forget “%1”").arg(setup.displayName()), QMessageBox::DestructiveRole);
    dialog->addButton(QMessageBox::Cancel);
    const QUuid id = setup.id;
    connect(forget, &QPushButton::clicked, this, [this, id] { m_context.model.forgetSetup(id); });
    connect(dialog, &QDialog::finished, this, [this] { m_forgetDialog = nullptr; });
    m_forgetDialog = dialog;
    dialog->open();
}

} // namespace plenthorn
