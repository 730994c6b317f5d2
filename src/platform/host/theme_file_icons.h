#pragma once
// File icons from the desktop's icon theme, chosen by the file's type.
#include "platform/file_icons.h"

namespace plenthorn::host {

class ThemeFileIcons final : public FileIcons {
public:
    QImage iconForFile(const QString& path) override;
    std::optional<QImage> imageFromFile(const QString& path) override;
};

} // namespace plenthorn::host
