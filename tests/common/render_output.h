#pragma once
// Saves a rendered view as a PNG under the test binary's folder ("renders/<name>.png") for a person
// to look at, and prints where it went.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include <iostream>

namespace plenthorn::testing {

inline QString saveRender(const QImage& image, const QString& name) {
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/renders");
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    EXPECT_TRUE(image.save(path)) << path.toStdString();
    std::cout << "render: " << path.toStdString() << '\n';
    return path;
}

} // namespace plenthorn::testing
