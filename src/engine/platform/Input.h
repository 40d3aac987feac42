#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/platform/KeyCode.h"

namespace vornith::engine {

// One pointer (a touch, or the mouse: button 0 is the primary button and the touch, 1 the secondary,
// 2 the middle one), the keyboard and the text typed this frame. Positions are screen pixels with the
// origin at the top left and y going down, as the UI and the camera have them.
//
// Backends, bots and tests feed it through the Inject calls; events are queued and applied, in order, in
// the next Input phase. A second change of the same button or key waits for the following frame, so every
// press has its own down frame and up frame even when both arrive between two frames.
class Input : public Service {
public:
    static constexpr int MOUSE_BUTTONS = 3;

    explicit Input(World& world);
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    bool GetMouseButtonDown(int iButton) const { return Valid(iButton) && m_kButtonDown[iButton]; }
    bool GetMouseButton(int iButton) const { return Valid(iButton) && m_kButtonHeld[iButton]; }
    bool GetMouseButtonUp(int iButton) const { return Valid(iButton) && m_kButtonUp[iButton]; }
    // The primary pointer: the touch or mouse button 0.
    bool GetPointerDown() const { return GetMouseButtonDown(0); }
    bool GetPointer() const { return GetMouseButton(0); }
    bool GetPointerUp() const { return GetMouseButtonUp(0); }

    Vector2 mousePosition() const { return m_kPosition; }
    // Movement of the pointer during this frame.
    Vector2 pointerDelta() const { return m_kDelta; }
    // Where the primary pointer went down, and how far it has moved since, while it is held and on the
    // frame it comes up; zero otherwise.
    Vector2 pressPosition() const { return m_kPressPosition; }
    Vector2 dragDelta() const;
    Vector2 mouseScrollDelta() const { return m_kScroll; }

    bool GetKeyDown(KeyCode eKey) const { return m_kKeyDown[Index(eKey)]; }
    bool GetKey(KeyCode eKey) const { return m_kKeyHeld[Index(eKey)]; }
    bool GetKeyUp(KeyCode eKey) const { return m_kKeyUp[Index(eKey)]; }
    // By name, as KeyName spells it ("escape", "a", "left shift"); an unknown name logs and reads false.
    bool GetKeyDown(std::string_view name) const { return GetKeyDown(NamedKey(name)); }
    bool GetKey(std::string_view name) const { return GetKey(NamedKey(name)); }
    bool GetKeyUp(std::string_view name) const { return GetKeyUp(NamedKey(name)); }
    bool anyKeyDown() const { return m_kKeyDown.any() || m_kButtonDown.any(); }
    // UTF-8 text typed this frame.
    const std::string& inputString() const { return m_strText; }

    void InjectPointerMove(Vector2 position);
    void InjectPointerDown(Vector2 position, int iButton = 0);
    void InjectPointerUp(Vector2 position, int iButton = 0);
    // Press and release: a down frame, then an up frame.
    void InjectTap(Vector2 position, int iButton = 0);
    void InjectScroll(Vector2 delta);
    void InjectKeyDown(KeyCode eKey);
    void InjectKeyUp(KeyCode eKey);
    void InjectKeyPress(KeyCode eKey);
    void InjectText(std::string_view utf8);
    // Focus lost: every held button and key comes up.
    void InjectReleaseAll();
    // Injected events still waiting for a frame of their own.
    bool HasQueued() const { return !m_kQueue.empty(); }

private:
    enum class EventKind { Move, ButtonDown, ButtonUp, Scroll, KeyDown, KeyUp, Text, ReleaseAll };
    struct Event {
        explicit Event(EventKind eKind, Vector2 kVector = {}, int iCode = 0, std::string strText = {})
            : kind(eKind), vector(kVector), code(iCode), text(std::move(strText)) {}
        EventKind kind;
        Vector2 vector;
        int code;  // button or key
        std::string text;
    };
    static constexpr size_t KEY_COUNT = static_cast<size_t>(KeyCode::Count);

    static bool Valid(int iButton) { return iButton >= 0 && iButton < MOUSE_BUTTONS; }
    static bool IsKey(KeyCode eKey) { return eKey != KeyCode::None && static_cast<size_t>(eKey) < KEY_COUNT; }
    static size_t Index(KeyCode eKey) { return static_cast<size_t>(eKey) < KEY_COUNT ? static_cast<size_t>(eKey) : 0; }
    KeyCode NamedKey(std::string_view name) const;
    void Push(Event event);
    // Applies queued events for this frame; false when the event must wait for the next one.
    bool Apply(const Event& event);
    void BeginFrame();

    World& m_kWorld;
    int m_iHookId = 0;
    std::vector<Event> m_kQueue;

    std::bitset<MOUSE_BUTTONS> m_kButtonHeld, m_kButtonDown, m_kButtonUp;
    std::bitset<KEY_COUNT> m_kKeyHeld, m_kKeyDown, m_kKeyUp;
    Vector2 m_kPosition, m_kDelta, m_kPressPosition, m_kScroll;
    std::string m_strText;
};

}  // namespace vornith::engine
