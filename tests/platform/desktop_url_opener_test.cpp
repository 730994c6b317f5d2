/*
 * Tests that the desktop URL opener passes only https and mailto addresses to the desktop and logs
 * each refusal, and that the app bundle info builds its info dictionary from the application's
 * version. Every scheme tried is routed through QDesktopServices to a spy object, so accepted
 * addresses are recorded instead of launched. The spy's list then shows exactly which addresses
 * got through, and in what order. The tests change process-wide state (URL handlers, the
 * application version) and put it back before asserting.
 */
#include "platform/host/app_bundle_info.h"
#include "platform/host/desktop_url_opener.h"
#include "support/capturing_log_sink.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <gtest/gtest.h>

using namespace plenthorn;

namespace {

// Stands in for the desktop's handlers, so that nothing is really launched.
class HandlerSpy : public QObject {
    Q_OBJECT
public:
    // Filled in call order, so the second entry is the second address that got through.
    QList<QUrl> urls;
public Q_SLOTS:
    // QDesktopServices calls this by the name "open" with the QUrl, so it has to stay a slot with
    // this signature.
    void open(const QUrl& url) { urls << url; }
};

} // namespace

TEST(DesktopUrlOpener, HandsOnlyWebAndMailAddressesToTheDesktop) {
    HandlerSpy spy;
    const QStringList schemes = {QStringLiteral("https"), QStringLiteral("mailto"),
                                 QStringLiteral("x-apple.systempreferences"), QStringLiteral("file"),
                                 QStringLiteral("ssh")};
    // Even the refused schemes get the spy, so a refused address that still reached the desktop
    // would show up in the count below.
    for (const QString& scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, &spy, "open");
    CapturingLogSink log;
    host::DesktopUrlOpener opener(log);

    EXPECT_TRUE(opener.openURL(QUrl(QStringLiteral("https://example.org/help"))));
    EXPECT_TRUE(opener.openURL(QUrl(QStringLiteral("mailto:help@example.org"))));
    EXPECT_FALSE(opener.openURL(QUrl(
        QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility"))));
    EXPECT_FALSE(opener.openURL(QUrl(QStringLiteral("file:///usr/bin/xterm"))));
    EXPECT_FALSE(opener.openURL(QUrl(QStringLiteral("ssh://host"))));

    // Handlers are removed before the ASSERT, since a failing ASSERT returns early and would
    // otherwise leave them registered for later tests.
    for (const QString& scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
    ASSERT_EQ(spy.urls.size(), 2);
    EXPECT_EQ(spy.urls[1].scheme(), QStringLiteral("mailto"));
    // Each of the three refused addresses logs exactly once, at notice level, under the URLOpener
    // category.
    EXPECT_EQ(log.count(QStringLiteral("URLOpener"), LogLevel::notice), 3);
}

TEST(AppBundleInfo, VersionComesFromTheApplicationAsText) {
    // The application version is process-wide, so both dictionaries are built first and the old
    // version is restored before any assertion can stop the test.
    const QString before = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("2.4"));
    const std::optional<QVariantMap> info = host::AppBundleInfo().infoDictionary();
    QCoreApplication::setApplicationVersion(QString());
    const std::optional<QVariantMap> unset = host::AppBundleInfo().infoDictionary();
    QCoreApplication::setApplicationVersion(before);

    ASSERT_TRUE(info.has_value());
    const QVariant version = info->value(QStringLiteral("CFBundleShortVersionString"));
    // The version has to be stored as text, not as a number that merely reads back as "2.4".
    EXPECT_EQ(version.typeId(), QMetaType::QString);
    EXPECT_EQ(version.toString(), QStringLiteral("2.4"));
    // CFBundleVersion appears only when it is passed to the constructor, as with "7" just below.
    EXPECT_FALSE(info->contains(QStringLiteral("CFBundleVersion")));
    EXPECT_EQ(
        host::AppBundleInfo(QStringLiteral("7")).infoDictionary()->value(QStringLiteral("CFBundleVersion")),
        QVariant(QStringLiteral("7")));
    ASSERT_TRUE(unset.has_value());
    // An empty application version leaves the key out instead of storing an empty string.
    EXPECT_FALSE(unset->contains(QStringLiteral("CFBundleShortVersionString")));
}

#include "desktop_url_opener_test.moc"
