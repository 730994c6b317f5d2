/*
 * Checks a thumbnailer that decodes a picture from a file URL into an optional QImage whose longer
 * side fits a given limit. Pictures are scaled down with their aspect ratio kept and are never
 * scaled up. The orientation tag is applied before sizing. Anything that cannot be decoded, or is
 * not a local file, yields nullopt, and one instance serves several threads at once. Pictures come
 * from a temporary directory or from a fixed rotated JPEG fixture.
 */
#include "platform/host/image_reader_thumbnailer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <thread>

using namespace plenthorn;

namespace {

const QString rotatedFixture = QStringLiteral(PLENTHORN_TEST_DATA "/orientation-6.jpg");

// Writes a solid picture of the given size, in the format the name's extension selects, and
// returns its file URL. A failed save is only a non-fatal expectation, so the caller still gets a
// URL.
QUrl writePicture(const QTemporaryDir& dir, const QString& name, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path));
    return QUrl::fromLocalFile(path);
}

// Loose thresholds, because JPEG compression shifts the fixture's colours.
bool isReddish(QColor c) {
    return c.red() > 200 && c.blue() < 60;
}
bool isBluish(QColor c) {
    return c.blue() > 200 && c.red() < 60;
}

} // namespace

TEST(ImageReaderThumbnailer, ScalesDownOnlyToTheLongerSideLimit) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Each case is name, stored size and expected size under a 640 limit. For example, 1600 x 400
    // has longer side 1600, so the factor is 640/1600 = 0.4, giving 640 x 160. The 2000 x 1 case
    // shows that a side never drops below 1 pixel.
    const std::tuple<const char*, QSize, QSize> cases[] = {
        {"wide.png", {1600, 400}, {640, 160}}, {"tall.png", {300, 1200}, {160, 640}},
        {"small.png", {100, 50}, {100, 50}},   {"exact.png", {640, 480}, {640, 480}},
        {"thin.png", {2000, 1}, {640, 1}},     {"big@2x.jpg", {1920, 1080}, {640, 360}},
    };
    const host::ImageReaderThumbnailer thumbnailer;
    for (const auto& [name, stored, expected] : cases) {
        const std::optional<QImage> image =
            thumbnailer.thumbnail(writePicture(dir, QString::fromLatin1(name), stored), 640);
        ASSERT_TRUE(image.has_value()) << name;
        EXPECT_EQ(image->size(), expected) << name;
    }
}

TEST(ImageReaderThumbnailer, AppliesTheOrientationTag) {
    // Stored 64 x 32, red left half and blue right half, tagged "turn 90 degrees clockwise".
    const std::optional<QImage> image =
        host::ImageReaderThumbnailer().thumbnail(QUrl::fromLocalFile(rotatedFixture), 640);
    ASSERT_TRUE(image.has_value());
    // A quarter turn of the stored 64 x 32 picture swaps its sides, and under a 640 limit it is
    // not scaled.
    EXPECT_EQ(image->size(), QSize(32, 64));
    // After the clockwise turn the left half lands on top, so the top middle is red and the bottom
    // middle is blue.
    EXPECT_TRUE(isReddish(image->pixelColor(16, 8)));
    EXPECT_TRUE(isBluish(image->pixelColor(16, 56)));

    const std::optional<QImage> small =
        host::ImageReaderThumbnailer().thumbnail(QUrl::fromLocalFile(rotatedFixture), 16);
    ASSERT_TRUE(small.has_value());
    // The limit applies to the turned picture: its longer side of 64 becomes 16, so the 32 side
    // becomes 8.
    EXPECT_EQ(small->size(), QSize(8, 16));
}

TEST(ImageReaderThumbnailer, GivesNoneForWhatItCannotDecode) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile junk(dir.filePath(QStringLiteral("junk.jpg")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture at all");
    junk.close();
    const host::ImageReaderThumbnailer thumbnailer;
    // Covers text posing as a JPEG, a missing file, a directory and a non-file URL.
    for (const QUrl& url :
         {QUrl::fromLocalFile(junk.fileName()), QUrl::fromLocalFile(dir.filePath("missing.png")),
          QUrl::fromLocalFile(dir.path()), QUrl(QStringLiteral("https://example.org/a.png"))})
        EXPECT_EQ(thumbnailer.thumbnail(url, 640), std::nullopt) << url.toString().toStdString();
}

TEST(ImageReaderThumbnailer, DecodesOnSeveralThreadsAtOnce) {
    const host::ImageReaderThumbnailer thumbnailer;
    QSize sizes[4];
    {
        // The jthreads join when this block ends, so every size is final before it is checked; a
        // failed decode leaves an empty QSize and fails the check.
        std::vector<std::jthread> threads;
        for (QSize& size : sizes)
            threads.emplace_back([&] {
                if (auto image = thumbnailer.thumbnail(QUrl::fromLocalFile(rotatedFixture), 640))
                    size = image->size();
            });
    }
    for (const QSize& size : sizes)
        EXPECT_EQ(size, QSize(32, 64));
}
