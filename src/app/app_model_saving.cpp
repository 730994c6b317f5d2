// Saving what the user changed: the setups to their file, the settings to the user defaults. What
// could not be saved is kept, shown, and tried again: after a pause that doubles from 5 s up to
// 5 min, at the next change, and once more at quit.
#include "app/app_model.h"

#include <algorithm>

namespace plenthorn {

namespace {
constexpr Duration firstRetry = seconds(5);
constexpr Duration longestRetry = seconds(300);
} // namespace

// Written off the main thread; the outcome comes back to setupsSaved.
void AppModel::saveSetups() {
    if (m_setupsLoaded) // never a partial list over the file
        m_setupSaver.save(m_setups);
}

// Read off the main thread; the first refresh waits for it.
void AppModel::setupsLoaded(std::vector<DisplaySetup> setups, std::optional<UnusableSetupsFile> unusable) {
    m_setupsLoaded = true;
    if (unusable) {
        UnsavedChanges unsaved = m_unsaved;
        unsaved.setupsFileUnusable = std::move(unusable);
        setUnsaved(std::move(unsaved));
    }
    renewRepeatedSetupIds(setups);
    setSetups(std::move(setups));
    refreshDisplays();
}

// Each row acts on its own setup only while ids are unique; the first refresh saves the new ids.
void AppModel::renewRepeatedSetupIds(std::vector<DisplaySetup>& setups) {
    constexpr std::size_t namedInLog = 10;
    const auto text = [](const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); };
    const std::vector<RenewedId> renewed = renewRepeatedIds(setups, m_services.platform.uuids);
    for (std::size_t n = 0; n < std::min(renewed.size(), namedInLog); ++n) {
        const DisplaySetup& setup = setups[renewed[n].index];
        m_log.notice(
            QStringLiteral("Setup %1 (%2) repeated the id %3 of an earlier one: it now has the id %4")
                .arg(renewed[n].index + 1)
                .arg(logText(setup.displayName()), text(renewed[n].previous), text(setup.id)));
    }
    if (renewed.size() > namedInLog)
        m_log.notice(QStringLiteral("%1 more setups repeated an earlier id and now have new ids")
                         .arg(renewed.size() - namedInLog));
}

void AppModel::setupsSaved(const std::optional<QString>& failure) {
    UnsavedChanges unsaved = m_unsaved;
    unsaved.setups = failure;
    setUnsaved(std::move(unsaved));
}

void AppModel::writeSetting(const QString& key, const QVariant& value) {
    m_services.defaults.setValue(key, value);
    readSettingsSaveState();
}

void AppModel::removeSetting(const QString& key) {
    m_services.defaults.remove(key);
    readSettingsSaveState();
}

// Also after writes of others (the updater's) to the same defaults.
void AppModel::readSettingsSaveState() {
    UnsavedChanges unsaved = m_unsaved;
    unsaved.settings = m_services.defaults.saveFailure();
    unsaved.settingsThisRunOnly = m_services.defaults.keptForThisRunOnly();
    setUnsaved(std::move(unsaved));
}

void AppModel::setUnsaved(UnsavedChanges unsaved) {
    if (!unsaved.any()) {
        m_saveRetryTask.cancel();
        m_saveRetryTask = TaskHandle();
        m_saveRetryDelay = firstRetry;
    } else if (m_started) {
        scheduleSaveRetry();
    }
    if (unsaved == m_unsaved)
        return;
    m_unsaved = std::move(unsaved);
    Q_EMIT unsavedChanged();
}

// One retry waits at a time; each one armed waits twice as long as the one before.
void AppModel::scheduleSaveRetry() {
    if (m_saveRetryTask)
        return;
    const Duration delay = m_saveRetryDelay;
    m_saveRetryDelay = std::min(m_saveRetryDelay * 2, longestRetry);
    m_saveRetryTask =
        spawn(m_services.platform.main, [this, weak = m_lifetime.weak(), delay]() -> Async<void> {
            if (const bool due = co_await sleepUnlessCancelled(delay, weak); !due)
                co_return;
            m_saveRetryTask = TaskHandle(); // a failure now arms the next retry
            retrySaves();
        });
}

void AppModel::retrySaves() {
    if (m_unsaved.setups)
        saveSetups();
    if (m_unsaved.settings) {
        m_services.defaults.saveAgain();
        readSettingsSaveState();
    }
}

void AppModel::saveBeforeQuit() {
    if (m_unsaved.any())
        retrySaves();
    m_setupSaver.flush(); // the newest setups on disk (or their failure kept) before the program ends
    m_saveRetryTask.cancel();
    logLostAtQuit();
}

// The retries go on: the user may stay.
bool AppModel::saveBeforeQuitting() {
    if (m_unsaved.any())
        retrySaves();
    m_setupSaver.flush(); // a save still under way or waiting is known before the answer
    return !unsavedUserChanges().any();
}

// Each refresh stamps the active setup with the time: a failure to save only that is no change of
// the user's to ask about.
UnsavedChanges AppModel::unsavedUserChanges() const {
    UnsavedChanges changes = m_unsaved;
    if (changes.setups && m_setupSaver.fileHoldsChoicesOf(m_setups))
        changes.setups.reset();
    return changes;
}

void AppModel::logLostAtQuit() const {
    if (m_unsaved.setups)
        m_log.error(QStringLiteral("Quitting without saving the changes to the setups: %1")
                        .arg(logText(*m_unsaved.setups)));
    if (m_unsaved.settings)
        m_log.error(QStringLiteral("Quitting without saving the changes to the settings: %1")
                        .arg(logText(*m_unsaved.settings)));
}

} // namespace plenthorn
