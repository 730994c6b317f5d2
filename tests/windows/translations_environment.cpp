// The windows' tests read texts through the built-in translations, as the application does.
#include "windows/translations.h"

#include <QObject>
#include <gtest/gtest.h>

namespace {

class TranslationsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(plenthorn::installTranslations(&m_owner)); }

private:
    QObject m_owner;
};

[[maybe_unused]] const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new TranslationsEnvironment);

} // namespace
