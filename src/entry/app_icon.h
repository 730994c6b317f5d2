#pragma once
// The application's icon: the logo at rest, the Dock at the bottom and kept in place.
#include <QIcon>

namespace plenthorn {

QIcon applicationIcon();

} // namespace plenthorn
