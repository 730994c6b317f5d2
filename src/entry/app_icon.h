#pragma once
// The application's icon: the logo at rest, the Dock at the bottom and kept in place, drawn at each
// size when that size is first asked for. Main thread only.
#include <QIcon>

namespace plenthorn {

QIcon applicationIcon();

} // namespace plenthorn
