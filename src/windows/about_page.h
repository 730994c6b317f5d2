#pragma once
// The About page: icon, name, version, tagline, the update button (its label follows the pending
// update), the way back to the welcome guide and a privacy caption.
#include "app/updater.h"
#include "platform/application.h"
#include "platform/bundle_info.h"

#include <QIcon>
#include <QWidget>

class QLabel;
class QPushButton;

namespace plenthorn {

struct UpdateButtonLook {
    QString label;
    bool prominent = false;
};
UpdateButtonLook updateButtonLook(const std::optional<Updater::Pending>& pending);
// "Version 1.2 (34)".
QString aboutVersionText(const BundleInfo& bundle);

class AboutPage : public QWidget {
    Q_OBJECT
public:
    AboutPage(Updater& updater, Application& application, BundleInfo& bundle, const QIcon& appIcon,
              int aboutGuideSpacing, const QString& privacyNote, QWidget* parent = nullptr);

    QLabel* versionLabel() const { return m_version; }
    QPushButton* updateButton() const { return m_update; }
    QPushButton* guideButton() const { return m_guide; }

Q_SIGNALS:
    // "welcome" when the user asks for the welcome guide.
    void openWindowRequested(const QString& id);

private:
    void refreshUpdateButton();

    Updater& m_updater;
    Application& m_application;
    QLabel* m_version;
    QPushButton* m_update;
    QPushButton* m_guide;
};

} // namespace plenthorn
