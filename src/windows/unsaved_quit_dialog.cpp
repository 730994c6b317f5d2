#include "windows/unsaved_quit_dialog.h"

#include "ui/notice_card.h"
#include "ui/text_style.h"

#include <algorithm>

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

namespace plenthorn {

namespace {
// Wide enough for a path to wrap in a few lines, narrow enough for the smallest screen.
constexpr int dialogWidth = 440;
} // namespace

// A title and a close button only: there is nothing to minimise or maximise.
UnsavedQuitDialog::UnsavedQuitDialog(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(tr("Quit Plenthorn"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(8);
    m_title = styledLabel(tr("Quit without saving your changes?"), TextRole::headline, TextColour::primary,
                          this, true);
    m_message = styledLabel({}, TextRole::body, TextColour::primary, this, true);
    column->addWidget(m_title);
    column->addWidget(m_message);
    // The default last, where the eye ends: the same place on every desktop.
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_quitAnyway = new QPushButton(tr("Quit Anyway"), this);
    m_quitAnyway->setAutoDefault(false);
    setDestructive(m_quitAnyway);
    m_tryAgain = makeProminentButton(tr("Try Again"), false);
    m_tryAgain->setParent(this);
    buttons->addWidget(m_quitAnyway);
    buttons->addWidget(m_tryAgain);
    column->addSpacing(8);
    column->addLayout(buttons);
    connect(m_tryAgain, &QPushButton::clicked, this, [this] {
        accept();
        Q_EMIT tryAgainRequested();
    });
    connect(m_quitAnyway, &QPushButton::clicked, this, [this] {
        accept();
        Q_EMIT quitAnywayRequested();
    });
}

void UnsavedQuitDialog::present(const UnsavedChanges& unsaved) {
    m_message->setText(message(unsaved));
    // Narrower on a screen that has less room, with a margin for the window's frame.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().width() - 40 : dialogWidth;
    const int width = std::min(dialogWidth, std::max(room, minimumSizeHint().width()));
    setFixedSize(width, heightForWidth(width));
    m_tryAgain->setFocus();
    if (!isVisible())
        open();
    setAttribute(Qt::WA_KeyboardFocusChange); // set once shown: Return visibly lands there
    raise();
    activateWindow();
}

// The errors come from the system: bounded, on one line each, breaking between the names of a path.
QString UnsavedQuitDialog::message(const UnsavedChanges& unsaved) {
    const auto reason = [](const QString& error) { return breakAtSeparators(boundedLine(error, 200)); };
    QStringList sentences;
    if (unsaved.setups)
        sentences << tr("Changes to your setups (their names, the display that keeps the Dock and the Dock’s "
                        "appearance) could not be saved: %1.")
                         .arg(reason(*unsaved.setups));
    if (unsaved.settings)
        sentences << tr("Changes to your settings could not be saved: %1.").arg(reason(*unsaved.settings));
    sentences << tr("If you quit now, they are lost.");
    return sentences.join(QLatin1Char(' '));
}

} // namespace plenthorn
