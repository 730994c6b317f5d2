/*
 * Answers the simulated Accessibility reads. Elements carry a process id and an index: -1 for the
 * application element, otherwise a place in m_children. copyAttributeValue checks the permission,
 * that the pid is the attached Dock's, and the response time against the element's timeout, and
 * only then asks answer(). answer() applies the overrides or the built-in answers, and it takes
 * the list's position and size from the attached placement at each read. Values are Rects tagged
 * with a kind.
 */
#include "platform/sim/accessibility.h"

#include "platform/sim/dock_placement.h"
#include "platform/sim/dock_process.h"

#include <chrono>

namespace plenthorn::sim {

namespace {

constexpr int applicationIndex = -1;

class SimElement final : public AXElement {
public:
    // Child elements keep serial 0; only application elements are numbered.
    SimElement(std::int32_t processID, int childIndex, int serialNumber = 0)
        : pid(processID), index(childIndex), serial(serialNumber) {}
    const std::int32_t pid;
    const int index;  // the child's place among the Dock's configured children; -1: the application
    const int serial; // application elements: the how-manieth created
    // Mutable so that setMessagingTimeout can set it through the const element that the references
    // point to.
    mutable std::optional<float> timeout;
};

enum class ValueKind { point = 1, size = 2, rect = 3 };

class SimValue final : public AXWrappedValue {
public:
    SimValue(ValueKind valueKind, Rect value) : kind(valueKind), data(value) {}
    const ValueKind kind;
    const Rect data; // a point in x, y; a size in width, height
};

// Null for a value not made by the wrap functions, so the readers report false for it.
const SimValue* simValue(const AXValueRef& value) {
    return dynamic_cast<const SimValue*>(value.get());
}

} // namespace

void Accessibility::setTrusted(bool trusted) {
    // Notifies only on a real change: granting twice notifies once.
    if (m_trusted.exchange(trusted) != trusted)
        m_changes.notify();
}

AXElementRef Accessibility::createApplicationElement(ProcessId pid) {
    // Cleared so that lastApplicationTimeout describes only the new element until its timeout is
    // set.
    m_lastApplicationTimeout.reset();
    return std::make_shared<const SimElement>(pid, applicationIndex, ++m_created);
}

std::int32_t Accessibility::setMessagingTimeout(const AXElementRef& element, float seconds) {
    const auto* e = dynamic_cast<const SimElement*>(element.get());
    // The negated comparison also rejects NaN, which fails every comparison.
    if (!e || !(seconds >= 0))
        return axError::illegalArgument;
    e->timeout = seconds;
    // Only the newest application element, whose serial equals the creation count, updates the
    // recorded timeout; an older one keeps its timeout to itself.
    if (e->index == applicationIndex && e->serial == m_created)
        m_lastApplicationTimeout = seconds;
    return axError::success;
}

void Accessibility::attachDock(const DockProcess* process, const DockPlacement* placement) {
    m_process = process;
    m_placement = placement;
}

std::int32_t Accessibility::copyAttributeValue(const AXElementRef& element, const QString& attribute,
                                               AXAttributeValue& value) {
    if (!isProcessTrusted())
        return axError::apiDisabled;
    const auto* e = dynamic_cast<const SimElement*>(element.get());
    if (!e)
        return axError::illegalArgument;
    if (!m_process || m_process->processId() != e->pid)
        return axError::cannotComplete;
    const float timeout = e->timeout.value_or(defaultMessagingTimeout);
    // With a 2 s timeout and a 3 s response time the read fails; equal times pass because the
    // check is strictly greater.
    if (m_responseTime > std::chrono::duration<float>(timeout))
        return axError::cannotComplete;
    return answer(element, attribute, value);
}

std::int32_t Accessibility::answer(const AXElementRef& element, const QString& attribute,
                                   AXAttributeValue& value) {
    // The static cast relies on copyAttributeValue having already checked the dynamic type.
    const auto& e = static_cast<const SimElement&>(*element);
    if (e.index != applicationIndex)
        return dockAnswer(e.index, attribute, value);
    // Overrides of the application element take precedence over the built-in children and role
    // answers.
    if (const auto found = m_overrides.find({Target::application, attribute}); found != m_overrides.end()) {
        value = found->second.value;
        return found->second.code;
    }
    if (attribute == axName::children) {
        value = children(e.pid);
        return axError::success;
    }
    if (attribute == axName::role) {
        value = QStringLiteral("AXApplication");
        return axError::success;
    }
    return axError::attributeUnsupported;
}

std::vector<AXElementRef> Accessibility::children(std::int32_t pid) const {
    const bool barReady = m_placement && m_placement->barInTree();
    std::vector<AXElementRef> list;
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        const Child& child = m_children[i];
        // AXList children are left out while the bar is not in the tree; indexes still follow
        // m_children, so each child keeps its index when the list reappears.
        if (child.kind == Child::Role::text && child.role == axName::listRole && !barReady)
            continue;
        list.push_back(std::make_shared<const SimElement>(pid, static_cast<int>(i)));
    }
    return list;
}

std::int32_t Accessibility::dockAnswer(int index, const QString& attribute, AXAttributeValue& value) {
    // An element made before setDockChildren shortened the list answers invalidElement.
    if (index >= static_cast<int>(m_children.size()))
        return axError::invalidElement;
    const Child& child = m_children[static_cast<std::size_t>(index)];
    if (attribute == axName::role) {
        if (child.kind == Child::Role::unreadable)
            return axError::noValue;
        // A number child reports its role as 1.0 rather than as a string.
        value = child.kind == Child::Role::number ? AXAttributeValue(1.0) : AXAttributeValue(child.role);
        return axError::success;
    }
    const bool isList = child.kind == Child::Role::text && child.role == axName::listRole;
    // Only the AXList child has a position and a size, and overrides of the list apply only after
    // this check.
    if (!isList || (attribute != axName::position && attribute != axName::size))
        return axError::attributeUnsupported;
    if (const auto found = m_overrides.find({Target::list, attribute}); found != m_overrides.end()) {
        value = found->second.value;
        return found->second.code;
    }
    const std::optional<Rect> bar =
        m_placement && m_placement->barInTree() ? m_placement->barFrame() : std::nullopt;
    // Without a bar in the tree, or without a frame, the list element reads as invalid.
    if (!bar)
        return axError::invalidElement;
    value = attribute == axName::position ? wrapPoint(bar->origin()) : wrapSize(bar->size());
    return axError::success;
}

bool Accessibility::pointValue(const AXValueRef& value, Point& out) {
    const SimValue* v = simValue(value);
    // The kind check means a size or rect value never reads as a point.
    if (!v || v->kind != ValueKind::point)
        return false;
    out = v->data.origin();
    return true;
}

bool Accessibility::sizeValue(const AXValueRef& value, Size& out) {
    const SimValue* v = simValue(value);
    if (!v || v->kind != ValueKind::size)
        return false;
    out = v->data.size();
    return true;
}

AXValueRef Accessibility::wrapPoint(Point point) {
    // A point is stored as a zero-size rect at that origin; sizes use only the width and height.
    return std::make_shared<const SimValue>(ValueKind::point, Rect{point.x, point.y, 0, 0});
}

AXValueRef Accessibility::wrapSize(Size size) {
    return std::make_shared<const SimValue>(ValueKind::size, Rect{0, 0, size.width, size.height});
}

AXValueRef Accessibility::wrapRect(Rect rect) {
    return std::make_shared<const SimValue>(ValueKind::rect, rect);
}

} // namespace plenthorn::sim
