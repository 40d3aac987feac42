#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/Animation.h"
#include "engine/ui/EventTrigger.h"

namespace vornith {

// Press feedback by clips: "Pressed@" plays while the pointer holds the object, "Released@" when it lets go, with the
// click sound. A pointer that slides farther than half the object's diagonal from where it went down lets go
// without the sound. Needs the Animation on its object; adds the EventTrigger it listens to.
class UIButtonAnim : public engine::Component {
public:
    static constexpr const char* PRESSED_CLIP = "Pressed@";
    static constexpr const char* RELEASED_CLIP = "Released@";

    bool IsPressed() const { return m_bPressed; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    void Pressed(engine::Vector2 kPointer);
    // bFromPointer: the player let go (with the click sound), not the slide-off.
    void Released(bool bFromPointer);

private:
    void ShowStart(const char* szClip);

    engine::Handle<engine::ui::EventTrigger> m_pTrigger;
    engine::Handle<engine::ui::Animation> m_pAnim;
    int m_iDownListener = 0;
    int m_iUpListener = 0;
    bool m_bPressed = false;
    engine::Vector2 m_kPressedPos;
    float m_fSize = 0.0f;
};

}  // namespace vornith
