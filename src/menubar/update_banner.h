#pragma once
// The panel's note about a found or downloaded update, with a button that runs the update check.
#include "app/updater.h"
#include "ui/text_style.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace plenthorn {

class UpdateBanner : public QWidget {
    Q_OBJECT
public:
    UpdateBanner(const Updater::Pending& pending, const QString& appVersion, QWidget* parent = nullptr);

    void setPending(const Updater::Pending& pending);
    static QString title(const Updater::Pending& pending);
    static QString buttonText(const Updater::Pending& pending);

    ElidedLabel* titleLabel() const { return m_title; }
    ElidedLabel* versionLabel() const { return m_version; }
    QPushButton* button() const { return m_button; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ElidedLabel* m_title;
    ElidedLabel* m_version;
    QPushButton* m_button;
};

} // namespace plenthorn
