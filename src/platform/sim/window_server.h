#pragma once
// The simulated window server's connections and their properties, and its private library's two
// functions. The functions are plain C functions, so they reach the window server through one
// process-wide pointer, which each Desktop sets to its own when it is built and clears when it is
// destroyed. Without a current window server they fail. Main thread only.
#include "platform/window_server.h"

#include <map>
#include <optional>
#include <utility>

namespace plenthorn::sim {

class WindowServer {
public:
    static constexpr std::int32_t failureCode = 1000;
    static constexpr std::int32_t illegalArgumentCode = 1001;

    explicit WindowServer(windowServer::ConnectionId mainConnection = 0x6B03) : m_main(mainConnection) {}

    windowServer::ConnectionId mainConnectionId() const { return m_main; }
    // Only the application's own connection can be changed, for itself.
    std::int32_t setConnectionProperty(windowServer::ConnectionId connection,
                                       windowServer::ConnectionId target, const QString& property,
                                       const QVariant& value);
    std::optional<QVariant> property(windowServer::ConnectionId connection, const QString& property) const;
    // The main connection may hide the cursor while the application is in the background.
    bool setsCursorInBackground() const;

    // Test only: defined in the test-support library (tests/support/), which the program does not link.
    // Failure injection: a non-zero code makes every property call fail with it.
    void setPropertyError(std::int32_t code);
    int propertyCalls() const { return m_propertyCalls; }

private:
    windowServer::ConnectionId m_main;
    std::map<std::pair<windowServer::ConnectionId, QString>, QVariant> m_properties;
    std::int32_t m_propertyError = 0;
    int m_propertyCalls = 0;
};

// The library's functions under their names, as the dynamic loader registers them.
windowServer::MainConnectionId windowServerMainConnectionFunction();
windowServer::SetConnectionProperty windowServerSetPropertyFunction();

void setCurrentWindowServer(WindowServer* server);
// Clears the pointer only while it still points to `server`.
void clearCurrentWindowServer(WindowServer* server);

} // namespace plenthorn::sim
