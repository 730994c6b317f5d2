#pragma once
// The status in words: a one-line title and a one-sentence explanation, localized, computed from the
// model's status, its target display and the privacy pane's name on every read.
#include "app/app_model.h"
#include "platform/system_info.h"

namespace plenthorn {

QString statusTitle(TholmStatus status, const std::optional<DisplayInfo>& targetDisplay);
QString statusDetail(TholmStatus status, const QString& privacyPane);

QString statusTitle(const AppModel& model);
QString statusDetail(const AppModel& model, const SystemInfo& system);

} // namespace plenthorn
