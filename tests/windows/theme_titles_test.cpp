// The theme menu's titles, in the order of the appearances it sets.
#include "windows/general_page.h"

#include <gtest/gtest.h>

using namespace plenthorn;

TEST(ThemeTitles, EachAppearanceHasItsTitle) {
    QStringList titles;
    for (AppAppearance appearance : allAppAppearances)
        titles << themeTitle(appearance);
    EXPECT_EQ(titles,
              (QStringList{QStringLiteral("Match System"), QStringLiteral("Light"), QStringLiteral("Dark")}));
}
