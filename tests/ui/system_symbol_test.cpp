// Every symbol with a shape of its own draws one of a sensible size; the others draw nothing here.
#include "ui/system_symbol.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace plenthorn;

TEST(SystemSymbol, EverySymbolWithAShapeIsDrawn) {
    for (int i = 0; i <= static_cast<int>(Symbol::line3Horizontal); ++i) {
        const auto symbol = static_cast<Symbol>(i);
        const QRectF bounds = systemSymbolPath(symbol, 20).boundingRect();
        EXPECT_EQ(hasSystemSymbol(symbol), symbol <= Symbol::power) << i;
        if (!hasSystemSymbol(symbol)) {
            EXPECT_TRUE(systemSymbolPath(symbol, 20).isEmpty()) << i;
            continue;
        }
        EXPECT_GT(std::max(bounds.width(), bounds.height()), 8) << i;
        EXPECT_LE(bounds.width(), 21) << i;
        EXPECT_LE(bounds.height(), 21) << i;
    }
}
