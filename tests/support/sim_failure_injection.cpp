// The simulated desktop's failure injection and removal of its parts: declared in its classes and
// defined only here, so the program, which links the simulated desktop without this library,
// cannot call them.
#include "platform/sim/accessibility.h"
#include "platform/sim/cursor.h"
#include "platform/sim/display_world.h"
#include "platform/sim/dock_process.h"
#include "platform/sim/dynamic_libraries.h"
#include "platform/sim/login_item.h"
#include "platform/sim/memory_files.h"
#include "platform/sim/pointer_events.h"
#include "platform/sim/url_recorder.h"
#include "platform/sim/window_server.h"

namespace plenthorn::sim {

// Replaces the whole list of dock children at once rather than adding to it.
void Accessibility::setDockChildren(std::vector<Child> children) {
    m_children = std::move(children);
}

// Drops every attribute override, so later queries get the ordinary answers again.
void Accessibility::clearOverrides() {
    m_overrides.clear();
}

void Accessibility::setResponseTime(Duration time) {
    m_responseTime = time;
}

// Keyed by target and attribute together, so a second override of the same pair replaces the first
// answer while other attributes of that target keep theirs.
void Accessibility::overrideAttribute(Target target, const QString& attribute, Answer answer) {
    m_overrides[{target, attribute}] = std::move(answer);
}

// The code is kept as given; the same applies to the window server's property error below.
void Cursor::setHideError(std::int32_t code) {
    m_hideError = code;
}

void DisplayWorld::onNextCountQuery(std::function<void()> action) {
    m_afterCount = std::move(action);
}

// One setter serves both list calls: ListCall::count sets the count error, and any other call sets
// the fill error.
void DisplayWorld::setListError(ListCall call, std::int32_t code) {
    (call == ListCall::count ? m_countError : m_fillError) = code;
}

// Plain refusal and forced termination refusal are separate flags, so a test can let only the
// forced attempt succeed.
void DockProcess::setRefusesTerminate(bool refuses) {
    m_refusesTerminate = refuses;
}

void DockProcess::setRefusesForceTerminate(bool refuses) {
    m_refusesForceTerminate = refuses;
}

void DockProcess::setStaysDown(bool staysDown) {
    m_staysDown = staysDown;
}

// Works under the library mutex like the other library calls; an unknown path is ignored. The
// library is erased through the path entry before that entry is erased, since the entry is what
// locates it.
void DynamicLibraries::remove(const QString& path) {
    std::lock_guard lock(m_mutex);
    auto found = m_byPath.find(path);
    if (found == m_byPath.end())
        return;
    m_libraries.erase(found->second);
    m_byPath.erase(found);
}

// Does nothing for an unknown path; only the named symbol goes, and the library itself stays.
void DynamicLibraries::removeSymbol(const QString& path, const QString& name) {
    std::lock_guard lock(m_mutex);
    auto found = m_byPath.find(path);
    if (found != m_byPath.end())
        m_libraries.at(found->second).symbols.erase(name);
}

// An empty optional stops the error; registering and unregistering fail independently.
void LoginItem::setRegisterError(std::optional<QString> text) {
    m_registerError = std::move(text);
}

void LoginItem::setUnregisterError(std::optional<QString> text) {
    m_unregisterError = std::move(text);
}

void MemoryFiles::clearFailures() {
    m_failures.clear();
}

// A second failure for the same operation replaces the earlier description; clearFailures removes
// them all at once.
void MemoryFiles::failOperation(Operation op, const QString& description) {
    m_failures[op] = description;
}

// Event source creation, pointer location and mouse event creation fail independently, each by its
// own flag.
void PointerEvents::setSourceCreationFails(bool fails) {
    m_sourceFails = fails;
}

void PointerEvents::setLocationUnavailable(bool unavailable) {
    m_locationFails = unavailable;
}

void PointerEvents::setMouseEventCreationFails(bool fails) {
    m_mouseEventFails = fails;
}

void UrlRecorder::setSucceeds(bool succeeds) {
    m_succeeds = succeeds;
}

void WindowServer::setPropertyError(std::int32_t code) {
    m_propertyError = code;
}

} // namespace plenthorn::sim
