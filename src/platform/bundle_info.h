#pragma once
// The application's own information dictionary (version strings and the like). Values keep the type
// they have in the dictionary, so a number stays a number and is never read as text. Main thread.
#include <QVariantMap>

#include <optional>

namespace plenthorn {

class BundleInfo {
public:
    virtual ~BundleInfo() = default;
    // None when the application has no information dictionary at all.
    virtual std::optional<QVariantMap> infoDictionary() const = 0;
};

} // namespace plenthorn
