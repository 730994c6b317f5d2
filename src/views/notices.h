#pragma once
// The notice cards the views show: the missing pointer permission, separate Spaces being off, and
// changes that could not be saved.
#include "app/app_model.h"
#include "platform/platform.h"
#include "ui/notice_card.h"

#include <QPushButton>

namespace plenthorn {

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

} // namespace plenthorn
