#pragma once
// Asked when the user quits while a change still cannot be saved: says what would be lost and why,
// with "Try Again" (the default) and "Quit Anyway". Closing it (Escape) keeps Plenthorn running.
#include "app/app_model.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace plenthorn {

class UnsavedQuitDialog final : public QDialog {
    Q_OBJECT
public:
    explicit UnsavedQuitDialog(QWidget* parent = nullptr);

    // Shows (or updates) the dialog for what is still not saved.
    void present(const UnsavedChanges& unsaved);
    static QString message(const UnsavedChanges& unsaved);

    QLabel* titleLabel() const { return m_title; }
    QLabel* messageLabel() const { return m_message; }
    QPushButton* tryAgainButton() const { return m_tryAgain; }
    QPushButton* quitAnywayButton() const { return m_quitAnyway; }

Q_SIGNALS:
    void tryAgainRequested();
    void quitAnywayRequested();

private:
    QLabel* m_title;
    QLabel* m_message;
    QPushButton* m_tryAgain;
    QPushButton* m_quitAnyway;
};

} // namespace plenthorn
