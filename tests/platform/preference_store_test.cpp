// Preference values and the simulated preference domains with their per-process caches.
#include "platform/sim/preference_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using namespace plenthorn;

namespace {

const QString domain = QStringLiteral("com.apple.dock");
const QString key = QStringLiteral("tilesize");

// number() reads booleans as 1 or 0 and integers and reals as doubles, with NaN staying NaN. It
// gives nullopt for strings (even numeric ones), arrays and other data. boolean() accepts only
// true booleans, not 1.
TEST(PrefValue, NumbersCountBooleansAndNothingElse) {
    EXPECT_EQ(PrefValue(true).number(), 1.0);
    EXPECT_EQ(PrefValue(false).number(), 0.0);
    EXPECT_EQ(PrefValue(48).number(), 48.0);
    EXPECT_EQ(PrefValue(std::int64_t{1} << 40).number(), double(std::int64_t{1} << 40));
    EXPECT_EQ(PrefValue(50.25).number(), 50.25);
    EXPECT_TRUE(std::isnan(*PrefValue(std::nan("")).number()));
    EXPECT_EQ(PrefValue("48").number(), std::nullopt);
    EXPECT_EQ(PrefValue(PrefValue::Array{PrefValue(1)}).number(), std::nullopt);
    EXPECT_EQ(PrefValue(PrefValue::Other{QStringLiteral("data")}).number(), std::nullopt);

    EXPECT_EQ(PrefValue(true).boolean(), true);
    EXPECT_EQ(PrefValue(1).boolean(), std::nullopt);
    EXPECT_EQ(PrefValue("left").type(), PrefValue::Type::string);
    EXPECT_EQ(PrefValue(1).type(), PrefValue::Type::integer);
    // Equality keeps the type: integer 1 differs from real 1.0 and from true, though all three
    // give the same number().
    EXPECT_NE(PrefValue(1), PrefValue(1.0));
    EXPECT_NE(PrefValue(1), PrefValue(true));
}

TEST(PrefValue, NestedValuesCompareAndRead) {
    PrefValue::Dictionary fileData{
        {QStringLiteral("_CFURLString"), PrefValue("file:///Applications/Mail.app/")}};
    PrefValue::Dictionary tile{{QStringLiteral("file-data"), PrefValue(fileData)}};
    // An array holding a dictionary holding a dictionary, read back down to a string.
    const PrefValue apps(
        PrefValue::Array{PrefValue(PrefValue::Dictionary{{QStringLiteral("tile-data"), tile}})});
    const PrefValue copy = apps;
    EXPECT_EQ(copy, apps);
    const PrefValue& entry = apps.array()->front();
    const PrefValue& data = entry.dictionary()->at(QStringLiteral("tile-data"));
    const PrefValue& file = data.dictionary()->at(QStringLiteral("file-data"));
    EXPECT_EQ(*file.dictionary()->at(QStringLiteral("_CFURLString")).string(),
              QStringLiteral("file:///Applications/Mail.app/"));
    // array() on a dictionary value yields a null pointer rather than throwing.
    EXPECT_EQ(entry.array(), nullptr);
}

// Two processes see each other's changes only through synchronize on both sides.
TEST(PreferenceStore, ChangesTravelOnlyBySynchronize) {
    // The store stands for the shared domains, and each client keeps its own cache of them.
    sim::PreferenceStore store;
    store.write(domain, key, PrefValue(48));
    sim::PreferenceClient app(store);
    sim::PreferenceClient other(store);

    EXPECT_EQ(app.copyValue(key, domain), PrefValue(48)); // first access loads the cache
    store.write(domain, key, PrefValue(64));
    // The cache still holds 48 after the store changed, until synchronize reloads it.
    EXPECT_EQ(app.copyValue(key, domain), PrefValue(48));
    app.synchronize(domain);
    EXPECT_EQ(app.copyValue(key, domain), PrefValue(64));

    app.setValue(key, PrefValue(100), domain);
    EXPECT_EQ(app.copyValue(key, domain), PrefValue(100)); // its own write is seen at once
    // The client's write stays in its cache and reaches the store only on its next synchronize.
    // The other client, already loaded, then needs its own synchronize to see it.
    EXPECT_EQ(store.value(domain, key), PrefValue(64));
    EXPECT_EQ(other.copyValue(key, domain), PrefValue(64));
    app.synchronize(domain);
    EXPECT_EQ(store.value(domain, key), PrefValue(100));
    EXPECT_EQ(other.copyValue(key, domain), PrefValue(64));
    other.synchronize(domain);
    EXPECT_EQ(other.copyValue(key, domain), PrefValue(100));

    app.setValue(key, std::nullopt, domain); // removal travels the same way
    app.synchronize(domain);
    EXPECT_FALSE(store.value(domain, key).has_value());
    // An unknown key in an untouched domain reads as nullopt.
    EXPECT_FALSE(app.copyValue(QStringLiteral("other"), QStringLiteral("com.apple.spaces")).has_value());
}

// Reads, writes and synchronization from several threads at once (run under the thread sanitizer).
TEST(PreferenceStore, ThreadSafe) {
    // Four threads each do 200 rounds of writing through the one client, synchronizing, writing
    // the store directly and reading back.
    sim::PreferenceStore store;
    sim::PreferenceClient client(store);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                client.setValue(key, PrefValue(t * 1000 + i), domain);
                client.synchronize(domain);
                store.write(domain, QStringLiteral("autohide"), PrefValue(i % 2 == 0));
                // This thread set the key just before, so the read must find some value even while
                // other threads synchronize.
                EXPECT_TRUE(client.copyValue(key, domain).has_value());
            }
        });
    for (auto& thread : threads)
        thread.join();
    // After all threads join, one last synchronize must leave the cache and the store agreeing on
    // the last write.
    client.synchronize(domain);
    EXPECT_EQ(client.copyValue(key, domain), store.value(domain, key));
}

} // namespace
