// Image files read by the host's file icons: a readable picture gives its image, anything else none.
#include "platform/host/theme_file_icons.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace plenthorn;

// The second file has a picture's name but holds text, so reading must go by the content. A
// missing file and this text file both give no image.
TEST(ThemeFileIcons, ImageFromFileReadsPicturesOnly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage picture(4, 3, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    const QString png = dir.filePath("trashfull.png");
    ASSERT_TRUE(picture.save(png));
    QFile text(dir.filePath("notes.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();

    host::ThemeFileIcons icons;
    const std::optional<QImage> read = icons.imageFromFile(png);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), QSize(4, 3));
    // The red pixel shows that the image was read from the saved file, not merely made at the
    // right size.
    EXPECT_EQ(read->pixelColor(0, 0), QColor(Qt::red));
    EXPECT_FALSE(icons.imageFromFile(dir.filePath("missing.png")));
    EXPECT_FALSE(icons.imageFromFile(text.fileName()));
}
