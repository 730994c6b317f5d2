#pragma once
// The simulated Accessibility service. The permission is the user's to grant or revoke, so tests
// switch it; it starts granted. The Dock's process shows a tree: its application element's
// children, one of which has the role "AXList" and reports the bar's position and size, answered
// from the Dock's live state at every read. Reads fail without the permission, for a process that
// is not the running Dock, and when the Dock answers slower than the element's messaging timeout.
// Children, roles and attribute answers can be replaced to inject failures. Element calls belong
// to the main thread; the trust check is thread-safe.
#include "platform/accessibility.h"
#include "platform/clock.h"
#include "platform/sim/desktop_changes.h"

#include <atomic>
#include <map>
#include <optional>
#include <vector>

namespace plenthorn::sim {

class DockPlacement;
class DockProcess;

class Accessibility final : public plenthorn::Accessibility {
public:
    // How the system waits for an application when no timeout was set on the element.
    static constexpr float defaultMessagingTimeout = 6.0f;

    // One child of the Dock's application element, by what its role read gives.
    struct Child {
        enum class Role { text, unreadable, number };
        Role kind = Role::text;
        QString role;
    };
    enum class Target { application, list };
    struct Answer {
        std::int32_t code = axError::success;
        AXAttributeValue value;
    };

    explicit Accessibility(DesktopChanges& changes) : m_changes(changes) {}

    bool isProcessTrusted() override { return m_trusted.load(); }
    void requestTrust() override { ++m_trustPrompts; }
    AXElementRef createApplicationElement(ProcessId pid) override;
    std::int32_t setMessagingTimeout(const AXElementRef& element, float seconds) override;
    std::int32_t copyAttributeValue(const AXElementRef& element, const QString& attribute,
                                    AXAttributeValue& value) override;
    bool pointValue(const AXValueRef& value, Point& out) override;
    bool sizeValue(const AXValueRef& value, Size& out) override;

    // Control: the user grants or revokes the permission.
    void setTrusted(bool trusted);
    // The Dock whose tree is shown; the desktop attaches its own.
    void attachDock(const DockProcess* process, const DockPlacement* placement);

    // Test only: defined in the test-support library (tests/support/), which the program does not link.
    // Failure injection. The Dock's children in order (by default one "AXList"); while its bar is
    // not ready, children with the role "AXList" are left out.
    void setDockChildren(std::vector<Child> children);
    // A fixed answer for an attribute of the application element or of the list element.
    void overrideAttribute(Target target, const QString& attribute, Answer answer);
    void clearOverrides();
    // How long the Dock takes to answer each read.
    void setResponseTime(Duration time);

    // Values of the kinds the system wraps.
    static AXValueRef wrapPoint(Point point);
    static AXValueRef wrapSize(Size size);
    static AXValueRef wrapRect(Rect rect);

    // How often the system's permission prompt was asked for.
    int trustPromptsShown() const { return m_trustPrompts.load(); }
    int applicationElementsCreated() const { return m_created; }
    // The messaging timeout of the most recently created application element.
    std::optional<float> lastApplicationTimeout() const { return m_lastApplicationTimeout; }

private:
    std::int32_t answer(const AXElementRef& element, const QString& attribute, AXAttributeValue& value);
    std::int32_t dockAnswer(int child, const QString& attribute, AXAttributeValue& value);
    std::vector<AXElementRef> children(std::int32_t pid) const;

    DesktopChanges& m_changes;
    std::atomic<bool> m_trusted{true};
    const DockProcess* m_process = nullptr;
    const DockPlacement* m_placement = nullptr;
    std::vector<Child> m_children{Child{Child::Role::text, QStringLiteral("AXList")}};
    std::map<std::pair<Target, QString>, Answer> m_overrides;
    Duration m_responseTime{};
    int m_created = 0;
    std::atomic<int> m_trustPrompts{0};
    std::optional<float> m_lastApplicationTimeout;
};

} // namespace plenthorn::sim
