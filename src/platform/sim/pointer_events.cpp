/*
 * Implements the pointer-event services over the shared Pointer. Sources are counted objects whose
 * destructors decrement a shared live counter, and events are InputEvents that carry a location
 * and a delta. post records each event with the clock's time, reports it to the observer, then
 * delivers a copy through the pointer. Each create call can be made to fail and then returns null.
 */
#include "platform/sim/pointer_events.h"

namespace plenthorn::sim {

namespace {

class SimEventSource final : public EventSource {
public:
    SimEventSource(std::shared_ptr<int> live, std::uint64_t serial)
        : number(serial), m_live(std::move(live)) {
        // The counter is shared, so a source that outlives this service still decrements valid
        // memory.
        ++*m_live;
    }
    ~SimEventSource() override { --*m_live; }
    SimEventSource(const SimEventSource&) = delete;
    SimEventSource& operator=(const SimEventSource&) = delete;

    const std::uint64_t number;
    double suppressionInterval = PointerEvents::defaultSuppressionInterval;

private:
    std::shared_ptr<int> m_live;
};

std::size_t buttonIndex(MouseButton button) {
    const auto index = static_cast<std::size_t>(button);
    // Indexes 0 and 1 map to themselves; any other button, such as index 5, shares slot 2.
    return index < 3 ? index : 2;
}

} // namespace

bool PointerEvents::buttonState(EventSourceState, MouseButton button) {
    // Every query is counted for buttonChecks, whatever button is asked about.
    ++m_buttonChecks;
    return m_buttons[buttonIndex(button)];
}

void PointerEvents::setButtonDown(MouseButton button, bool down) {
    m_buttons[buttonIndex(button)] = down;
}

EventSourceRef PointerEvents::createEventSource(EventSourceState) {
    if (m_sourceFails)
        return nullptr;
    ++m_sourcesCreated;
    auto source = std::make_shared<SimEventSource>(m_liveSources, std::uint64_t(m_sourcesCreated));
    // It is kept weakly, so lastSourceSuppressionInterval reports nothing once every holder has
    // released the source.
    m_lastSource = source;
    return source;
}

void PointerEvents::setLocalEventsSuppressionInterval(const EventSourceRef& source, double seconds) {
    if (auto* s = dynamic_cast<SimEventSource*>(source.get()))
        s->suppressionInterval = seconds;
}

std::optional<double> PointerEvents::lastSourceSuppressionInterval() const {
    auto source = m_lastSource.lock();
    if (!source)
        return std::nullopt;
    // The static cast holds because m_lastSource only ever stores SimEventSource objects.
    return static_cast<SimEventSource&>(*source).suppressionInterval;
}

EventRef PointerEvents::createEvent(const EventSourceRef&) {
    if (m_locationFails)
        return nullptr;
    return std::make_shared<InputEvent>(EventType::null, m_pointer.location());
}

Point PointerEvents::eventLocation(const Event& event) {
    return static_cast<const InputEvent&>(event).location;
}

EventRef PointerEvents::createMouseEvent(const EventSourceRef& source, EventType type, Point location,
                                         MouseButton) {
    if (m_mouseEventFails)
        return nullptr;
    auto event = std::make_shared<InputEvent>(type, location);
    // A source not made here still sets hasSource, but the event's source number stays as
    // InputEvent constructed it.
    event->hasSource = source != nullptr;
    if (const auto* s = dynamic_cast<const SimEventSource*>(source.get()))
        event->source = s->number;
    return event;
}

void PointerEvents::setIntegerValueField(Event& event, EventField field, std::int64_t value) {
    auto& input = static_cast<InputEvent&>(event);
    if (field == EventField::mouseDeltaX)
        input.delta.x = static_cast<double>(value);
    else if (field == EventField::mouseDeltaY)
        input.delta.y = static_cast<double>(value);
}

void PointerEvents::post(TapLocation location, const Event& event) {
    // The event is copied because deliver takes a mutable event and taps may change it; the record
    // keeps the location as posted.
    InputEvent copy = static_cast<const InputEvent&>(event);
    m_posted.add({copy.type, copy.location, copy.delta, location, copy.hasSource, m_clock.now()});
    if (m_postObserver)
        m_postObserver(m_posted.all().back(), copy.source);
    m_pointer.deliver(copy);
}

} // namespace plenthorn::sim
