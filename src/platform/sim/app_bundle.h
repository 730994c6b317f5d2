#pragma once
// The simulated application bundle: an information dictionary that tests set freely, including
// none at all or values of the wrong type.
#include "platform/bundle_info.h"

namespace plenthorn::sim {

class AppBundle final : public BundleInfo {
public:
    AppBundle();
    std::optional<QVariantMap> infoDictionary() const override { return m_info; }

    void setInfoDictionary(std::optional<QVariantMap> info) { m_info = std::move(info); }
    void setInfoValue(const QString& key, const QVariant& value);

private:
    std::optional<QVariantMap> m_info;
};

} // namespace plenthorn::sim
