#pragma once
// The application's own user defaults: typed values under string keys, with registered defaults
// that answer for keys never written. Main thread only.
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace plenthorn {

class UserDefaults {
public:
    virtual ~UserDefaults() = default;

    // The stored value, else the registered default, else none.
    virtual std::optional<QVariant> value(const QString& key) const = 0;
    virtual void setValue(const QString& key, const QVariant& value) = 0;
    virtual void remove(const QString& key) = 0;
    // Defaults used while a key is absent; never written to storage.
    virtual void registerDefaults(const QVariantMap& defaults) = 0;
    // Why what was written has not all reached storage (it is still read back); none once it has.
    virtual std::optional<QString> saveFailure() const = 0;
    // Writes to storage again what has not reached it; saveFailure() then tells whether it did.
    virtual void saveAgain() = 0;
    // Why nothing written reaches storage in this run (it cannot be read, so it is never written);
    // none while storage keeps what is written.
    virtual std::optional<QString> keptForThisRunOnly() const { return std::nullopt; }

    // A Boolean read as the platform's defaults read one: true for a Boolean true, a number other
    // than 0, and a text "true" or "yes" in any case or of such a number ("1", "2", "-1", "0.5"),
    // blanks around it ignored; false for anything else and an absent key.
    bool boolValue(const QString& key) const;
    // A string read: absent or not a string reads as none.
    std::optional<QString> stringValue(const QString& key) const;

    // `observer` runs after each write and removal, whoever makes it (the model, the updater, the
    // update framework), so that a failure to save is seen; a later observer replaces it.
    void observeWrites(std::function<void()> observer) { m_writeObserver = std::move(observer); }

protected:
    void notifyWrite() const {
        if (m_writeObserver)
            m_writeObserver();
    }

private:
    std::function<void()> m_writeObserver;
};

} // namespace plenthorn
