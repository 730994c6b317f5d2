#pragma once
// The Dock page: where the Dock is kept, whether that is working, the switch that keeps it there, and
// the Dock's position, size and auto-hide for the current setup. No state of its own: it shows the
// model and every control calls a model operation.
#include "app/app_model.h"
#include "platform/accessibility.h"
#include "platform/executor.h"
#include "platform/notification_center.h"
#include "platform/reduce_motion.h"
#include "platform/system_info.h"
#include "platform/url_opener.h"
#include "windows/form_parts.h"

#include <QSet>
#include <QWidget>

class QPushButton;
class QSlider;

namespace plenthorn {

class AccessibilityNotice;
class AppStatusIcon;
class DisplayArrangementView;
class DockContents;
class EdgePicker;
class FormSection;
class SeparateSpacesNotice;
class Wallpapers;

// "64 pt".
QString sizeLabelText(double tileSize);
QString arrangementCaption(size_t displayCount);
// The connected displays on which the Dock can sit on no edge.
QSet<QString> unavailableUUIDs(const AppModel& model);

// What the page's controls do.
namespace DockPageActions {
void selectDisplay(AppModel& model, const QString& displayUUID);
void selectEdge(AppModel& model, DockEdge edge);
void moveDockNow(AppModel& model);
void sizeEditingChanged(AppModel& model, bool editing);
} // namespace DockPageActions

class DockPage : public QWidget {
    Q_OBJECT
public:
    // The model it shows and drives, the arrangement's sources, the status icon's motion, and the
    // system's settings panes that its notices open.
    struct Services {
        AppModel& model;
        Executor& main;
        DockContents& dockContents;
        Wallpapers& wallpapers;
        ReduceMotionSetting& reduceMotion;
        NotificationCenter& notifications;
        Accessibility& accessibility;
        SystemInfo& system;
        UrlOpener& urls;
    };
    explicit DockPage(const Services& services, QWidget* parent = nullptr);

    struct Controls {
        FormSection* accessibilityNotice;
        AccessibilityNotice* accessibilityCard;
        FormSection* spacesNotice;
        SeparateSpacesNotice* spacesCard;
        FormSection* setupSection;
        QWidget* setupHeader;
        ElidedLabel* setupName;
        DisplayArrangementView* arrangement;
        QLabel* caption;
        QWidget* statusRow;
        AppStatusIcon* statusIcon;
        ElidedLabel* statusTitle;
        QLabel* statusDetail;
        QPushButton* moveDockNow;
        QCheckBox* keepDock;
        EdgePicker* edgePicker;
        QSlider* size;
        QLabel* sizeLabel;
        QCheckBox* autohide;
        FormSection* appearance;
    };
    const Controls& controls() const { return m_controls; }
    // The slider's steps over 0…1.
    static constexpr int sizeSteps = 1120;
    static constexpr int arrangementHeight = 230;

private:
    QWidget* setupSection();
    QWidget* arrangementBlock();
    QWidget* statusRow();
    void placeStatusIcon();
    QWidget* appearanceSection();
    void connectModel();
    void refresh();
    void refreshArrangement();
    bool eventFilter(QObject* watched, QEvent* event) override;

    Services m_services;
    Controls m_controls{};
    // The status icon draws at 40 points over this 32-point slot.
    QWidget* m_statusIconSlot = nullptr;
};

} // namespace plenthorn
