/*
 * Turns injected pointer, key, scroll and text events into per-frame input state. The inject calls
 * only append to a queue, and the Input phase hook drains it once a frame through BeginFrame and
 * Apply. Apply can refuse an event, which then stays at the front and holds back everything queued
 * behind it, so order is kept. Held bits and the position carry over between frames, while down
 * and up bits, scroll and text start empty in each.
 */
#include "engine/platform/Input.h"

#include <string>

#include "engine/core/Log.h"

namespace vornith::engine {

Input::Input(World& world) : m_kWorld(world) {
    // The hook captures this, so the destructor must remove it, and the world has to outlive this
    // object.
    m_iHookId = world.AddPhaseHook(FramePhase::Input, [this] { BeginFrame(); });
}

Input::~Input() { m_kWorld.RemovePhaseHook(m_iHookId); }

Vector2 Input::dragDelta() const {
    // The up bit counts too, so the frame of the release still reads the full drag.
    if (!m_kButtonHeld[0] && !m_kButtonUp[0]) return {};
    return m_kPosition - m_kPressPosition;
}

KeyCode Input::NamedKey(std::string_view name) const {
    const KeyCode key = KeyCodeFromName(name);
    // Logged on every call, so polling an unknown name each frame logs each frame.
    if (key == KeyCode::None) LogError("Input: no key is named \"" + std::string(name) + "\"");
    return key;
}

void Input::InjectPointerMove(Vector2 position) { Push(Event{EventKind::Move, position}); }

void Input::InjectPointerDown(Vector2 position, int iButton) {
    // Apply indexes the bitsets with this number unchecked, so a bad button must be dropped here.
    if (Valid(iButton)) Push(Event{EventKind::ButtonDown, position, iButton});
}

void Input::InjectPointerUp(Vector2 position, int iButton) {
    if (Valid(iButton)) Push(Event{EventKind::ButtonUp, position, iButton});
}

void Input::InjectTap(Vector2 position, int iButton) {
    InjectPointerDown(position, iButton);
    InjectPointerUp(position, iButton);
}

void Input::InjectScroll(Vector2 delta) { Push(Event{EventKind::Scroll, delta}); }

void Input::InjectKeyDown(KeyCode eKey) {
    if (IsKey(eKey)) Push(Event{EventKind::KeyDown, {}, static_cast<int>(eKey)});
}

void Input::InjectKeyUp(KeyCode eKey) {
    if (IsKey(eKey)) Push(Event{EventKind::KeyUp, {}, static_cast<int>(eKey)});
}

void Input::InjectKeyPress(KeyCode eKey) {
    InjectKeyDown(eKey);
    InjectKeyUp(eKey);
}

void Input::InjectText(std::string_view utf8) {
    if (!utf8.empty()) Push(Event{EventKind::Text, {}, 0, std::string(utf8)});
}

void Input::InjectReleaseAll() { Push(Event{EventKind::ReleaseAll}); }

void Input::Push(Event event) { m_kQueue.push_back(std::move(event)); }

void Input::BeginFrame() {
    m_kButtonDown.reset();
    m_kButtonUp.reset();
    m_kKeyDown.reset();
    m_kKeyUp.reset();
    m_kScroll = {};
    m_strText.clear();
    const Vector2 before = m_kPosition;
    // Two quick taps queue down, up, down, up and take four frames, one event each.
    size_t applied = 0;
    while (applied < m_kQueue.size() && Apply(m_kQueue[applied])) ++applied;
    m_kQueue.erase(m_kQueue.begin(), m_kQueue.begin() + static_cast<std::ptrdiff_t>(applied));
    // Net movement: moves from x 10 to 30 and back to 20 give 10.
    m_kDelta = m_kPosition - before;
}

bool Input::Apply(const Event& event) {
    switch (event.kind) {
        case EventKind::Move: m_kPosition = event.vector; return true;
        case EventKind::ButtonDown:
        case EventKind::ButtonUp: {
            const size_t button = static_cast<size_t>(event.code);
            // Checked before the position changes, so a waiting event does not move the pointer
            // early.
            if (m_kButtonDown[button] || m_kButtonUp[button]) return false;
            m_kPosition = event.vector;
            const bool down = event.kind == EventKind::ButtonDown;
            if (m_kButtonHeld[button] == down) return true;  // no change: a repeated down or a stray up
            m_kButtonHeld[button] = down;
            (down ? m_kButtonDown : m_kButtonUp)[button] = true;
            if (down && button == 0) m_kPressPosition = event.vector;
            return true;
        }
        case EventKind::KeyDown:
        case EventKind::KeyUp: {
            const size_t key = static_cast<size_t>(event.code);
            if (m_kKeyDown[key] || m_kKeyUp[key]) return false;
            const bool down = event.kind == EventKind::KeyDown;
            if (m_kKeyHeld[key] == down) return true;
            m_kKeyHeld[key] = down;
            (down ? m_kKeyDown : m_kKeyUp)[key] = true;
            return true;
        }
        case EventKind::Scroll: m_kScroll += event.vector; return true;
        case EventKind::Text: m_strText += event.text; return true;
        case EventKind::ReleaseAll:
            // A press from this frame must be seen as held before it is released, so the whole
            // release waits.
            if ((m_kButtonHeld & m_kButtonDown).any() || (m_kKeyHeld & m_kKeyDown).any()) return false;
            // Merged with |= to keep releases already applied this frame.
            m_kButtonUp |= m_kButtonHeld;
            m_kButtonHeld.reset();
            m_kKeyUp |= m_kKeyHeld;
            m_kKeyHeld.reset();
            return true;
    }
    return true;
}

}  // namespace vornith::engine
