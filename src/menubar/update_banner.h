#pragma once
// The panel's note about a found or downloaded update, with a button that runs the update check.
#include "app/updater.h"
#include "platform/application.h"
#include "ui/text_style.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace plenthorn {

// Brings the application forward, then starts a check the user asked for; without a controller
// nothing more happens.
void checkForUpdates(Application& application, Updater& updater);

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
