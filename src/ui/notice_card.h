#pragma once
// A card with a coloured symbol tile, a title, a wrapping explanation and a row of buttons, and the
// cards built on it: the missing pointer permission, separate Spaces being off, and changes that
// could not be saved.
#include "app/app_model.h"
#include "platform/platform.h"
#include "ui/system_symbol.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QWidget>

namespace plenthorn {

class NoticeCard : public QWidget {
    Q_OBJECT
public:
    // The card takes ownership of the action widgets.
    NoticeCard(Symbol symbol, const QColor& tint, const QString& title, const QString& message,
               const QList<QWidget*>& actions, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    QLabel* messageLabel() const { return m_message; }
    void setMessage(const QString& message);
    // Appends a button to the actions row; the card takes ownership.
    void addAction(QWidget* action);

private:
    QLabel* m_title;
    QLabel* m_message;
    QHBoxLayout* m_actions;
};

// Asks for the pointer permission; the message names the privacy pane of this system.
class AccessibilityNotice : public NoticeCard {
    Q_OBJECT
public:
    AccessibilityNotice(AppModel& model, Accessibility& accessibility, UrlOpener& urls, SystemInfo& system,
                        QWidget* parent = nullptr);
    static QString message(const QString& paneName);

    QPushButton* grantButton() const { return m_grant; }
    QPushButton* openPaneButton() const { return m_openPane; }

private:
    QPushButton* m_grant;
    QPushButton* m_openPane;
};

class SeparateSpacesNotice : public NoticeCard {
    Q_OBJECT
public:
    explicit SeparateSpacesNotice(UrlOpener& urls, QWidget* parent = nullptr);
    QPushButton* openPaneButton() const { return m_openPane; }

private:
    QPushButton* m_openPane;
};

// Says what could not be saved and why, and that it is tried again, or that the settings last this
// run only and why; shown only while anything the user changes may be lost.
class UnsavedNotice : public NoticeCard {
    Q_OBJECT
public:
    // Made inside its parent: it shows and hides itself.
    UnsavedNotice(AppModel& model, QWidget* parent);
    static QString title(const UnsavedChanges& unsaved);
    static QString message(const UnsavedChanges& unsaved);

private:
    void follow();
    AppModel& m_model;
};

// The prominent bordered button: filled with the accent colour; `small` is the small control size.
QPushButton* makeProminentButton(const QString& text, bool small, QWidget* parent = nullptr);
// Gives a button the prominent look (its own painting: a rounded fill of the accent with its text,
// following the palette), or back the standard look.
void setProminent(QPushButton* button, bool prominent);
bool isProminent(const QPushButton* button);
// Marks a button whose action cannot be undone: its text in the system red, in the shade that reads
// on the button in the current theme, and "destructive" in its accessible description.
void setDestructive(QPushButton* button);
bool isDestructive(const QPushButton* button);

} // namespace plenthorn
