#pragma once
// A card with a coloured symbol tile, a title, a wrapping explanation and a row of buttons, and the
// prominent and destructive looks of a button.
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
