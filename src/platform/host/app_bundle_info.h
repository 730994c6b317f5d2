#pragma once
// The information dictionary of this process, from the application's name and version as set on
// QCoreApplication and the build number it was built with. Values that were never set are absent
// rather than empty.
#include "platform/bundle_info.h"

#include <utility>

namespace plenthorn::host {

class AppBundleInfo final : public BundleInfo {
public:
    explicit AppBundleInfo(QString buildNumber = {}) : m_buildNumber(std::move(buildNumber)) {}
    std::optional<QVariantMap> infoDictionary() const override;

private:
    QString m_buildNumber;
};

} // namespace plenthorn::host
