// Every symbol the windows show as an image draws something: a shared shape or a stand-in.
#include "windows/symbol_image.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace plenthorn;

TEST(SymbolImage, EverySymbolDrawsSomething) {
    for (int i = 0; i <= static_cast<int>(Symbol::line3Horizontal); ++i) {
        const QImage image = symbolImage(static_cast<Symbol>(i), Qt::black, 20, 1).toImage();
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inked += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        EXPECT_GT(inked, 10) << i;
    }
}
