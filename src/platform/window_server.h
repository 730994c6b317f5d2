#pragma once
// The private window-server library and the two of its functions that the application looks up
// by name through the dynamic loader, with their signatures.
#include <QString>
#include <QVariant>

#include <cstdint>

namespace plenthorn::windowServer {

inline const QString libraryPath =
    QStringLiteral("/System/Library/PrivateFrameworks/SkyLight.framework/SkyLight");
inline constexpr const char* mainConnectionIdName = "SLSMainConnectionID";
inline constexpr const char* setConnectionPropertyName = "SLSSetConnectionProperty";
// The connection property that lets a background application hide the cursor.
inline const QString setsCursorInBackground = QStringLiteral("SetsCursorInBackground");

using ConnectionId = std::int32_t;
// The application's own connection to the window server.
using MainConnectionId = ConnectionId (*)();
// Sets `property` to `value` on `connection` for `target`; 0 on success.
using SetConnectionProperty = std::int32_t (*)(ConnectionId connection, ConnectionId target,
                                               const QString& property, const QVariant& value);

} // namespace plenthorn::windowServer
