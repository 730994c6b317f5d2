#include "platform/host/settings_user_defaults.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace plenthorn;

TEST(UserDefaults, RegisteredDefaultsAnswerUntilAValueIsStoredAndSurviveNothingOnDisk) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("defaults.ini"));
    {
        host::SettingsUserDefaults defaults(path);
        defaults.registerDefaults({{QStringLiteral("TholmEnabled"), true}});
        EXPECT_TRUE(defaults.boolValue(QStringLiteral("TholmEnabled")));
        EXPECT_FALSE(defaults.boolValue(QStringLiteral("HasLaunchedBefore")));
        defaults.setValue(QStringLiteral("TholmEnabled"), false);
        defaults.setValue(QStringLiteral("Appearance"), QStringLiteral("dark"));
        defaults.setValue(QStringLiteral("OnboardingPending"), true);
        defaults.remove(QStringLiteral("OnboardingPending"));
    }
    host::SettingsUserDefaults reopened(path);
    reopened.registerDefaults({{QStringLiteral("TholmEnabled"), true}});
    EXPECT_FALSE(reopened.boolValue(QStringLiteral("TholmEnabled")));
    EXPECT_EQ(reopened.stringValue(QStringLiteral("Appearance")), QStringLiteral("dark"));
    EXPECT_EQ(reopened.value(QStringLiteral("OnboardingPending")), std::nullopt);
}
