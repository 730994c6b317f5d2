/*
 * Routes the two C-style window-server functions through an atomic process-wide pointer to the
 * current WindowServer. Connection properties are stored keyed by connection and name.
 */
#include "platform/sim/window_server.h"

#include <atomic>

namespace plenthorn::sim {

namespace {

std::atomic<WindowServer*> g_current{nullptr};

windowServer::ConnectionId mainConnectionId() {
    WindowServer* server = g_current.load();
    // Without a current server, the main connection reads as 0 and setting a property fails with
    // failureCode.
    return server ? server->mainConnectionId() : 0;
}

std::int32_t setConnectionProperty(windowServer::ConnectionId connection, windowServer::ConnectionId target,
                                   const QString& property, const QVariant& value) {
    WindowServer* server = g_current.load();
    return server ? server->setConnectionProperty(connection, target, property, value)
                  : WindowServer::failureCode;
}

} // namespace

std::int32_t WindowServer::setConnectionProperty(windowServer::ConnectionId connection,
                                                 windowServer::ConnectionId target, const QString& property,
                                                 const QVariant& value) {
    ++m_propertyCalls;
    // An injected error wins over every other check, after the call is counted.
    if (m_propertyError != 0)
        return m_propertyError;
    // Both ids must be the main one, and the value is stored under target.
    if (connection != m_main || target != m_main)
        return illegalArgumentCode;
    m_properties[{target, property}] = value;
    return 0;
}

std::optional<QVariant> WindowServer::property(windowServer::ConnectionId connection,
                                               const QString& property) const {
    const auto found = m_properties.find({connection, property});
    return found == m_properties.end() ? std::nullopt : std::optional<QVariant>(found->second);
}

bool WindowServer::setsCursorInBackground() const {
    const auto value = property(m_main, windowServer::setsCursorInBackground);
    // Only a stored Bool true counts, so a string such as "true" or an int 1 reads as false.
    return value && value->typeId() == QMetaType::Bool && value->toBool();
}

windowServer::MainConnectionId windowServerMainConnectionFunction() {
    return &mainConnectionId;
}

windowServer::SetConnectionProperty windowServerSetPropertyFunction() {
    return &setConnectionProperty;
}

void setCurrentWindowServer(WindowServer* server) {
    g_current.store(server);
}

void clearCurrentWindowServer(WindowServer* server) {
    // compare_exchange_strong leaves the pointer alone when another server has been set since, so
    // an old desktop's teardown cannot clear a newer one.
    g_current.compare_exchange_strong(server, nullptr);
}

} // namespace plenthorn::sim
