#pragma once
// The information dictionary of this process, from the application's name and version as set on
// QCoreApplication. Values that were never set are absent rather than empty.
#include "platform/bundle_info.h"

namespace plenthorn::host {

class AppBundleInfo final : public BundleInfo {
public:
    std::optional<QVariantMap> infoDictionary() const override;
};

} // namespace plenthorn::host
