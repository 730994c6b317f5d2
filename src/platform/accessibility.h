#pragma once
// The Accessibility service: whether the user trusts this process to observe and control input
// and other applications, and reading the interface elements of other applications. The trust
// check is thread-safe; element reads belong to the main thread and block it while the other
// application answers.
#include "platform/geometry.h"
#include "platform/running_applications.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

namespace plenthorn {

// Opaque: an element of another application's interface, and a value that wraps a point, size or
// other geometry. Released by dropping the last reference.
class AXElement {
public:
    virtual ~AXElement() = default;
};
using AXElementRef = std::shared_ptr<const AXElement>;

class AXWrappedValue {
public:
    virtual ~AXWrappedValue() = default;
};
using AXValueRef = std::shared_ptr<const AXWrappedValue>;

// An attribute's value: nothing, a list of elements, a string, a wrapped value or a number.
using AXAttributeValue = std::variant<std::monostate, std::vector<AXElementRef>, QString, AXValueRef, double>;

// Result codes of element calls, by their platform numbers.
namespace axError {
inline constexpr std::int32_t success = 0;
inline constexpr std::int32_t failure = -25200;
inline constexpr std::int32_t illegalArgument = -25201;
inline constexpr std::int32_t invalidElement = -25202;
inline constexpr std::int32_t cannotComplete = -25204; // no answer in time, or the application is gone
inline constexpr std::int32_t attributeUnsupported = -25205;
inline constexpr std::int32_t apiDisabled = -25211; // the process is not trusted
inline constexpr std::int32_t noValue = -25212;
} // namespace axError

// Names of the attributes and roles that are read, by their platform strings.
namespace axName {
inline const QString children = QStringLiteral("AXChildren");
inline const QString role = QStringLiteral("AXRole");
inline const QString position = QStringLiteral("AXPosition");
inline const QString size = QStringLiteral("AXSize");
inline const QString listRole = QStringLiteral("AXList");
} // namespace axName

class Accessibility {
public:
    virtual ~Accessibility() = default;

    virtual bool isProcessTrusted() = 0;
    // Asks the system to show its prompt for granting the permission; returns at once. A grant shows
    // up later in isProcessTrusted().
    virtual void requestTrust() = 0;

    // The top element of the application with process id `pid`; always an element, even for a
    // process that does not exist (reads of it then fail).
    virtual AXElementRef createApplicationElement(ProcessId pid) = 0;
    // Bounds how long calls on `element` wait for the application's answer, in seconds.
    virtual std::int32_t setMessagingTimeout(const AXElementRef& element, float seconds) = 0;
    // Reads the named attribute into `value`; a result code, success (0) or an axError.
    virtual std::int32_t copyAttributeValue(const AXElementRef& element, const QString& attribute,
                                            AXAttributeValue& value) = 0;
    // Unwrap a value that holds a point, or a size; false (and `out` unchanged) for any other value.
    virtual bool pointValue(const AXValueRef& value, Point& out) = 0;
    virtual bool sizeValue(const AXValueRef& value, Size& out) = 0;
};

} // namespace plenthorn
