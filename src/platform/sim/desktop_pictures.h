#pragma once
// The desktop pictures that the simulated system ships, painted here so that every machine shows
// the same ones: landscapes in a few colour schemes, each with its number in a corner, so that a
// person can tell them apart even in a small tile. A run writes them to a folder of its own.
#include "platform/files.h"

#include <QImage>
#include <QUrl>

#include <optional>
#include <variant>
#include <vector>

namespace plenthorn::sim {

inline constexpr int desktopPictureCount = 6;

// Picture `index` (0 to desktopPictureCount − 1) at `size` pixels.
QImage paintDesktopPicture(int index, QSize size);

// Writes every picture that `folder` lacks (the folder is made when missing) as JPEG, each in one
// checked step; pictures already there are kept. The file URLs in order, or the first failure
// (pictures written before it stay).
std::variant<std::vector<QUrl>, FileError> writeDesktopPictures(Files& files, const QString& folder,
                                                                QSize size = {1920, 1080});

// The picture after `current` in `pictures`, round; the first when `current` is none or not among
// them; none when there are no pictures.
std::optional<QUrl> nextDesktopPicture(const std::vector<QUrl>& pictures, const std::optional<QUrl>& current);

} // namespace plenthorn::sim
