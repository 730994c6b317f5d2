/*
 * Checks small system helpers against the simulated desktop: version strings read from the
 * bundle's info dictionary, the privacy pane name chosen by system version, opening URL strings,
 * and registering the login item. Each test sets state on world.desktop, calls a helper and reads
 * back what the simulation recorded. The loops reuse one world, so each case overwrites the state
 * the previous one set.
 */
#include "app/system_helpers.h"
#include "common/sim_fixture.h"

#include <gtest/gtest.h>

using namespace plenthorn;
using plenthorn::testing::SimTest;

namespace {

// info is the dictionary installed in the bundle, with std::nullopt meaning no dictionary at all;
// the two strings are the versions expected back.
struct BundleCase {
    const char* name;
    std::optional<QVariantMap> info;
    QString appVersion;
    QString buildNumber;
};

const QString shortKey = QStringLiteral("CFBundleShortVersionString");
const QString buildKey = QStringLiteral("CFBundleVersion");

// A value counts only when it is a QString: a missing dictionary, a missing key, a number, a bool,
// a list or a byte array all give the fallbacks 1.0 and 1, while empty strings, a null one
// included, come back empty instead of falling back.
const BundleCase bundleCases[] = {
    {"no dictionary", std::nullopt, "1.0", "1"},
    {"no keys", QVariantMap{}, "1.0", "1"},
    {"strings", QVariantMap{{shortKey, QStringLiteral("2.3.1")}, {buildKey, QStringLiteral("417")}}, "2.3.1",
     "417"},
    {"numbers", QVariantMap{{shortKey, 2.3}, {buildKey, 417}}, "1.0", "1"},
    {"other types", QVariantMap{{shortKey, true}, {buildKey, QStringList{QStringLiteral("417")}}}, "1.0",
     "1"},
    {"byte array", QVariantMap{{shortKey, QByteArray("2.0")}}, "1.0", "1"},
    {"empty strings", QVariantMap{{shortKey, QString()}, {buildKey, QStringLiteral("")}}, "", ""},
};

} // namespace

TEST_F(SimTest, BundleVersionsTakeOnlyStringValues) {
    for (const BundleCase& c : bundleCases) {
        world.desktop.bundle().setInfoDictionary(c.info);
        EXPECT_EQ(Bundle::appVersion(world.desktop.bundle()), c.appVersion) << c.name;
        EXPECT_EQ(Bundle::buildNumber(world.desktop.bundle()), c.buildNumber) << c.name;
    }
}

TEST_F(SimTest, PrivacyPaneNameChangesFromVersion27On) {
    // The name changes at major version 27; 26.9.9 still gives Accessibility, so minor and patch
    // do not move the boundary in these cases.
    const std::pair<OperatingSystemVersion, const char*> cases[] = {
        {{15, 7, 1}, "Accessibility"},
        {{26, 0, 0}, "Accessibility"},
        {{26, 9, 9}, "Accessibility"},
        {{27, 0, 0}, "Device Control and Data Access"},
        {{28, 1, 0}, "Device Control and Data Access"},
    };
    for (const auto& [version, name] : cases) {
        world.desktop.operatingSystem().setVersion(version);
        EXPECT_EQ(privacyPaneName(world.desktop.operatingSystem()), QString::fromUtf8(name)) << version.major;
    }
}

TEST_F(SimTest, OpenURLStringOpensOnlyTextThatFormsAURL) {
    const QString pane =
        QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility");
    // None of these strings parses as a URL, so none of them reaches the opener.
    for (const char* invalid : {"", "not a url", "https://exa mple.com", "http://[::1", "%zz"})
        openURLString(world.desktop.urls(), QString::fromUtf8(invalid));
    EXPECT_TRUE(world.desktop.urls().opened().isEmpty());

    // opened() records each attempt even when opening reports failure, so the two well-formed
    // strings give two entries, in call order.
    world.desktop.urls().setSucceeds(false);
    openURLString(world.desktop.urls(), pane);
    openURLString(world.desktop.urls(),
                  QStringLiteral("x-apple.systempreferences:com.apple.Desktop-Settings.extension"));
    ASSERT_EQ(world.desktop.urls().opened().size(), 2);
    EXPECT_EQ(world.desktop.urls().opened()[0].toString(), pane);
}

TEST_F(SimTest, LoginItemRegistrationPassesTheServiceResultOn) {
    sim::LoginItem& item = world.desktop.loginItem();
    EXPECT_EQ(setLoginItemRegistered(item, true), std::nullopt);
    EXPECT_EQ(item.status(), LoginItemStatus::enabled);
    EXPECT_EQ(setLoginItemRegistered(item, false), std::nullopt);
    EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);
    EXPECT_EQ(item.registerCalls(), 1);
    EXPECT_EQ(item.unregisterCalls(), 1);

    // With approval required and a registration error, the error text is passed on unchanged and
    // the status reads requiresApproval.
    item.setApprovalRequired(true);
    item.setRegisterError(QStringLiteral("Operation not permitted"));
    EXPECT_EQ(setLoginItemRegistered(item, true), LoginItemError{QStringLiteral("Operation not permitted")});
    EXPECT_EQ(item.status(), LoginItemStatus::requiresApproval);

    item.setUnregisterError(QStringLiteral("Invalid argument"));
    EXPECT_EQ(setLoginItemRegistered(item, false), LoginItemError{QStringLiteral("Invalid argument")});
    EXPECT_EQ(item.status(), LoginItemStatus::requiresApproval);
}
