/*
 * Builds the Setups page: a headline, a rounded group holding a list view over SetupsListModel
 * painted by SetupRowDelegate, and a footer. A row's menu opens in three ways: the delegate's
 * menuRequested when the painted "…" is clicked, the list's custom context menu, or the keyboard
 * through RowMoreButton and the event filter. placeMoreButton keeps that button over the current
 * row's "…" whenever rows reset, reorder, scroll, resize or the current row changes. makeMenu
 * builds both menus around the setup's ID, and each action looks the setup up again before opening
 * the rename dialog or the forget confirmation.
 */
#include "windows/setups_page.h"

#include "ui/control_style.h"
#include "ui/literal_title.h"
#include "ui/notice_card.h"
#include "ui/return_key.h"
#include "ui/text_style.h"
#include "windows/form_parts.h"
#include "windows/relative_date.h"
#include "windows/setup_row_delegate.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

namespace plenthorn {

namespace {

// How much of a name the forget button and the rename placeholder show.
constexpr qsizetype buttonNameLimit = 60;
constexpr qsizetype placeholderLimit = 200;
// Space above and below the list inside the group; the group's height counts it twice.
constexpr int groupPadding = 4;

} // namespace

// The rounded group the rows sit in, as tall as its rows up to the room there is; the list inside
// scrolls beyond that.
class SetupsGroup final : public QWidget {
public:
    explicit SetupsGroup(QWidget* parent) : QWidget(parent) {}

    void setRowCount(int rows) {
        // Worked in 64 bits and clamped to QWIDGETSIZE_MAX so a huge row count cannot overflow
        // int; 3 rows give 3 × 82 + 8 = 254.
        const qint64 height = qint64(rows) * setupRowHeight + qint64(2) * groupPadding;
        m_height = static_cast<int>(std::min<qint64>(height, QWIDGETSIZE_MAX));
        setMaximumHeight(m_height);
        // No rows hides the whole group.
        setVisible(rows > 0);
        updateGeometry();
    }
    QSize sizeHint() const override { return {0, m_height}; }
    QSize minimumSizeHint() const override {
        // The group may shrink to one row plus padding (90), or to its own height when that is
        // less; the list scrolls beyond that.
        return {0, std::min(m_height, setupRowHeight + 2 * groupPadding)};
    }

protected:
    void paintEvent(QPaintEvent*) override { paintFormGroup(*this); }

private:
    int m_height = 0;
};

// The current row's "…" button for the keyboard. The row paints the symbol; this only takes the
// focus (by Tab, never by a click) and shows it with a ring round the symbol.
class RowMoreButton final : public QAbstractButton {
public:
    explicit RowMoreButton(QWidget* parent) : QAbstractButton(parent) {
        setFocusPolicy(Qt::TabFocus);
        // The row under it takes the clicks, as on every other row.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAccessibleName(SetupsPage::tr("More"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // Unfocused, it draws nothing; the delegate's symbol shows through.
        if (!hasFocus())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half the height as radius rounds the ring's ends fully.
        paintFocusRing(p, QRectF(rect()), height() / 2.0, palette());
    }
    void keyPressEvent(QKeyEvent* event) override {
        // Plain Return clicks too; other keys, Space among them, go to the base class.
        if (isPlainReturn(*event)) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override {
        QAbstractButton::focusInEvent(event);
        // Repaints so the ring appears with focus; the same on focus out.
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QAbstractButton::focusOutEvent(event);
        update();
    }
};

SetupsPage::SetupsPage(const Services& services, QWidget* parent)
    : QWidget(parent), m_model(services.model),
      m_rows(new SetupsListModel(services.model, services.wallClock, this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(6);
    m_header = styledLabel(tr("Remembered Setups"), TextRole::headline, TextColour::primary, this);
    column->addWidget(m_header);

    m_group = new SetupsGroup(this);
    auto* inGroup = new QVBoxLayout(m_group);
    inGroup->setContentsMargins(0, groupPadding, 0, groupPadding);
    m_list = new QListView(m_group);
    m_list->setAccessibleName(tr("Remembered Setups"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // Per-pixel scrolling leaves rows part-visible, which is why scrolling moves the "…" button.
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setMouseTracking(true);
    m_list->setFocusPolicy(Qt::TabFocus); // a click opens no focus mark; Tab does, for the keyboard's menu
    // The group paints the background the rows sit on.
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setModel(m_rows);
    m_delegate = new SetupRowDelegate(services.main, &services.dockContents, &services.wallpapers, m_list);
    m_list->setItemDelegate(m_delegate);
    inGroup->addWidget(m_list);
    column->addWidget(m_group);

    m_footer = styledLabel(tr("Plenthorn remembers each combination of displays you connect. When the same "
                              "displays come back — in any arrangement — the Dock returns to the display, "
                              "position, and size you chose."),
                           TextRole::callout, TextColour::secondary, this, true);
    column->addWidget(m_footer);
    column->addStretch(1);

    // A child of the viewport, so its geometry shares coordinates with visualRect and the
    // delegate's layout.
    m_more = new RowMoreButton(m_list->viewport());
    setTabOrder(m_list, m_more);
    // The list is watched for keyboard menus, the viewport for resizes, and the button for focus
    // and arrow keys.
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    m_more->installEventFilter(this);

    m_group->setRowCount(m_rows->rowCount());
    new RelativeDatesRefresh(*this, services.main, [this] { m_rows->writeDates(); });
    // A reset can change the row count, so the group is resized as well as the button placed;
    // layout, current-row and scroll changes only move the button.
    connect(m_rows, &QAbstractItemModel::modelReset, this, [this] {
        m_group->setRowCount(m_rows->rowCount());
        placeMoreButton();
    });
    connect(m_rows, &QAbstractItemModel::layoutChanged, this, &SetupsPage::placeMoreButton);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &SetupsPage::placeMoreButton);
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, &SetupsPage::placeMoreButton);
    connect(m_more, &QAbstractButton::clicked, this, [this] { openRowMenu(m_list->currentIndex()); });
    connect(m_delegate, &SetupRowDelegate::menuRequested, this,
            [this](const QModelIndex& index, const QRect& anchor) {
                showMenu(makeRowMenu(index.row(), this),
                         m_list->viewport()->mapToGlobal(anchor.bottomLeft()));
            });
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QModelIndex index = m_list->indexAt(pos);
        // A right-click below the last row falls back to the current row; with neither, no menu
        // opens.
        if (!index.isValid())
            index = m_list->currentIndex();
        if (index.isValid())
            showMenu(makeContextMenu(index.row(), this), m_list->viewport()->mapToGlobal(pos));
    });
    placeMoreButton();
}

QRect SetupsPage::menuButtonRect(const QModelIndex& index) const {
    QRect row = m_list->visualRect(index);
    // The row reaches the viewport's right edge, so the button lands where the delegate paints it.
    row.setRight(m_list->viewport()->width() - 1);
    // The button's rect comes from a layout with an empty name and no badge.
    return setupRowLayout(row, SetupRowFonts::from(m_list->font()), {}, false).menuButton;
}

void SetupsPage::placeMoreButton() {
    const QModelIndex current = m_list->currentIndex();
    if (!current.isValid()) {
        // Tab lands on the first row's button when no row was chosen yet.
        m_more->setVisible(m_rows->rowCount() > 0);
        if (m_rows->rowCount() > 0)
            m_more->setGeometry(menuButtonRect(m_rows->index(0)));
        return;
    }
    m_more->setGeometry(menuButtonRect(current));
    m_more->show();
}

void SetupsPage::openRowMenu(const QModelIndex& index) {
    if (!index.isValid())
        return;
    const QRect anchor = menuButtonRect(index);
    showMenu(makeRowMenu(index.row(), this), m_list->viewport()->mapToGlobal(anchor.bottomLeft()));
}

void SetupsPage::openContextMenuFromKeyboard() {
    const QModelIndex index = m_list->currentIndex();
    if (!index.isValid())
        return;
    const QRect row = m_list->visualRect(index);
    // No pointer position exists, so the menu opens at a fixed spot in the row, 24 points from its
    // left and 8 above its bottom.
    const QPoint at(row.left() + 24, row.bottom() - 8);
    showMenu(makeContextMenu(index.row(), this), m_list->viewport()->mapToGlobal(at));
}

// Shift+F10 and the Menu key open the focused row's menu; on the "…" button, Up and Down move it to
// the row above or below.
bool SetupsPage::eventFilter(QObject* watched, QEvent* event) {
    // The viewport's width sets the button's right edge, so every resize places it again.
    if (watched == m_list->viewport() && event->type() == QEvent::Resize)
        placeMoreButton();
    const bool keyboardMenu =
        (event->type() == QEvent::ContextMenu &&
         static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) ||
        (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F10 &&
         static_cast<QKeyEvent*>(event)->modifiers() == Qt::ShiftModifier);
    if (keyboardMenu && watched == m_list) {
        // With no current row the first becomes current, so the menu has a row to act on.
        if (!m_list->currentIndex().isValid() && m_rows->rowCount() > 0)
            m_list->setCurrentIndex(m_rows->index(0));
        openContextMenuFromKeyboard();
        return true;
    }
    // The keyboard menu on the button opens the row menu, as a click would.
    if (keyboardMenu && watched == m_more) {
        m_more->click();
        return true;
    }
    // Focus arriving with no current row picks the first; this must come before the scroll below,
    // which needs a current row.
    if (watched == m_more && event->type() == QEvent::FocusIn && !m_list->currentIndex().isValid() &&
        m_rows->rowCount() > 0)
        m_list->setCurrentIndex(m_rows->index(0));
    if (watched == m_more && event->type() == QEvent::FocusIn)
        m_list->scrollTo(m_list->currentIndex());
    if (watched == m_more && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // Moving the current row carries the button along through currentChanged; at either
            // end the key is still consumed.
            const int row = m_list->currentIndex().row() + (key == Qt::Key_Up ? -1 : 1);
            if (row >= 0 && row < m_rows->rowCount()) {
                m_list->setCurrentIndex(m_rows->index(row));
                m_list->scrollTo(m_rows->index(row));
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QWidget* SetupsPage::rowsGroup() const {
    return m_group;
}

void SetupsPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Thumbnails are drawn in palette colours, so a palette change drops them all.
    if (event->type() == QEvent::PaletteChange)
        m_delegate->clearThumbnails();
}

std::optional<DisplaySetup> SetupsPage::setupWithID(const QUuid& id) const {
    // A linear search for a copy by ID at action time: if the setup was forgotten since the menu
    // opened, the action does nothing.
    for (const DisplaySetup& setup : m_model.setups())
        if (setup.id == id)
            return setup;
    return std::nullopt;
}

QMenu* SetupsPage::makeMenu(int row, QWidget* parent, bool divided) {
    auto* menu = new QMenu(parent);
    // Captured by ID, not row, because rows can reorder while the menu is open.
    const QUuid id = m_rows->setupAt(row).id;
    menu->addAction(tr("Rename…"), this, [this, id] {
        if (const auto setup = setupWithID(id))
            beginRename(*setup);
    });
    // The "…" menu has a separator between its two items; the context menu does not.
    if (divided)
        menu->addSeparator();
    menu->addAction(tr("Forget Setup"), this,
                    [this, id] {
                        if (const auto setup = setupWithID(id))
                            beginForget(*setup);
                    })
        ->setEnabled(!m_rows->isCurrent(row));
    return menu;
}

QMenu* SetupsPage::makeRowMenu(int row, QWidget* parent) {
    return makeMenu(row, parent, true);
}

QMenu* SetupsPage::makeContextMenu(int row, QWidget* parent) {
    return makeMenu(row, parent, false);
}

void SetupsPage::showMenu(QMenu* menu, const QPoint& globalPos) {
    // popup returns at once; the menu deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

void SetupsPage::beginRename(const DisplaySetup& setup) {
    // A setup without a custom name starts empty, with its generated name, bounded, as the
    // placeholder.
    m_draftName = setup.customName.value_or(QString());
    auto* alert = new QDialog(this);
    alert->setWindowTitle(tr("Rename Setup"));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(alert);
    column->addWidget(styledLabel(tr("Rename Setup"), TextRole::headline, TextColour::primary, alert));
    column->addWidget(styledLabel(tr("Leave the name empty to use the display names."), TextRole::body,
                                  TextColour::primary, alert, true));
    m_renameField = new QLineEdit(m_draftName, alert);
    m_renameField->setPlaceholderText(boundedText(setup.generatedName(), placeholderLimit));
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
    // Applied by ID on accept only; Cancel or Escape leave the model alone.
    connect(alert, &QDialog::accepted, this, [this, id] { m_model.renameSetup(id, m_draftName); });
    // finished fires on every outcome, so neither pointer outlives the dialog it names.
    connect(alert, &QDialog::finished, this, [this] {
        m_renameAlert = nullptr;
        m_renameField = nullptr;
    });
    m_renameAlert = alert;
    // open shows the dialog window-modal and returns without waiting.
    alert->open();
}

void SetupsPage::beginForget(const DisplaySetup& setup) {
    auto* dialog = new QMessageBox(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setTextFormat(Qt::PlainText);
    dialog->setText(tr("Forget this setup?"));
    dialog->setInformativeText(
        tr("Next time you connect these displays, Plenthorn starts from the main display again."));
    // The name is bounded to 60 characters so the button label stays short.
    const QString name = literalTitle(boundedText(setup.displayName(), buttonNameLimit));
    QPushButton* forget = dialog->addButton(tr("Forget “%1”").arg(name), QMessageBox::DestructiveRole);
    setDestructive(forget);
    // Return, Enter or Space on open must not forget: the destructive choice is reached on purpose.
    dialog->setDefaultButton(dialog->addButton(QMessageBox::Cancel));
    dialog->setEscapeButton(QMessageBox::Cancel);
    const QUuid id = setup.id;
    // Only this button forgets; closing the dialog any other way keeps the setup.
    connect(forget, &QPushButton::clicked, this, [this, id] { m_model.forgetSetup(id); });
    connect(dialog, &QDialog::finished, this, [this] { m_forgetDialog = nullptr; });
    m_forgetDialog = dialog;
    dialog->open();
    dialog->setAttribute(Qt::WA_KeyboardFocusChange); // once shown: Cancel shows its focus before any key
}

} // namespace plenthorn
