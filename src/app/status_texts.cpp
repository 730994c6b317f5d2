/*
 * Maps each status to a localized title and a one-sentence detail. The model overloads read the
 * current status, target display and the pane name for the running system, then defer to the
 * status overloads, so nothing is cached between reads.
 */
#include "app/status_texts.h"

#include "app/system_helpers.h"

#include <QCoreApplication>

namespace plenthorn {

namespace {
// Every string here is looked up under the "AppModel" translation context, so translators find
// them there and not under this file's own name.
QString tr(const char* text) {
    return QCoreApplication::translate("AppModel", text);
}
} // namespace

QString statusTitle(TholmStatus status, const std::optional<DisplayInfo>& targetDisplay) {
    switch (status) {
    case TholmStatus::needsPermission:
        return tr("Needs Permission");
    case TholmStatus::paused:
        return tr("Paused");
    case TholmStatus::spansDisplays:
        return tr("Separate Spaces Is Off");
    case TholmStatus::singleDisplay:
        return tr("Only One Display");
    case TholmStatus::unreachable:
        return tr("Edge Unavailable");
    case TholmStatus::moving:
        return tr("Moving the Dock…");
    case TholmStatus::tholmed:
        // %1 takes the target display's name, e.g. "Tholmed to Display 2"; without a target the
        // bare title is used.
        return targetDisplay ? tr("Tholmed to %1").arg(targetDisplay->name) : tr("Tholmed");
    case TholmStatus::failed:
        // failed breaks out to the shared return below, which also serves any value outside the
        // listed cases.
        break;
    }
    return tr("Couldn’t Move the Dock");
}

QString statusDetail(TholmStatus status, const QString& privacyPane) {
    switch (status) {
    case TholmStatus::needsPermission:
        // %1 is the pane name the caller passes; the model overload supplies privacyPaneName's
        // answer.
        return tr("Allow Plenthorn in Privacy & Security › %1.").arg(privacyPane);
    case TholmStatus::paused:
        return tr("The Dock follows your pointer, as macOS does by default.");
    case TholmStatus::spansDisplays:
        return tr("Turn on “Displays have separate Spaces” so the Dock can live on any display.");
    case TholmStatus::singleDisplay:
        return tr("Connect another display and Plenthorn takes over.");
    case TholmStatus::unreachable:
        return tr("This edge touches another display. Choose another position or display.");
    case TholmStatus::moving:
        return tr("Hold still for a moment.");
    case TholmStatus::tholmed:
        return tr("Other displays won’t take the Dock away.");
    case TholmStatus::failed:
        break;
    }
    return tr("Try again, or move the pointer to the Dock edge of that display once.");
}

QString statusTitle(const AppModel& model) {
    return statusTitle(model.status(), model.targetDisplay());
}

// The pane name comes from the running system's version and is not stored in the model.
QString statusDetail(const AppModel& model, const SystemInfo& system) {
    return statusDetail(model.status(), privacyPaneName(system));
}

} // namespace plenthorn
