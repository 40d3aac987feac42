/*
 * Runs a two-state press feedback held in m_bPressed. A pointer down on the trigger enters the
 * pressed state; the pointer up or the distance check in Update leaves it, both through Released.
 */
#include "ui/UIButtonAnim.h"

#include "audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace vornith {

void UIButtonAnim::Awake() {
    m_pAnim = gameObject().GetComponent<engine::ui::Animation>();
    // The button picks the clip; the default clip must not start by itself whenever the object is switched on.
    if (m_pAnim) m_pAnim->playAutomatically = false;
    engine::ui::EventTrigger* trigger = gameObject().GetComponent<engine::ui::EventTrigger>();
    if (!trigger) trigger = gameObject().AddComponent<engine::ui::EventTrigger>();
    m_pTrigger = trigger;
    m_iDownListener =
        trigger->onPointerDown.AddListener([this](const engine::ui::PointerEventData& e) { Pressed(e.position); });
    m_iUpListener = trigger->onPointerUp.AddListener([this](const engine::ui::PointerEventData&) { Released(true); });
}

// The listeners capture this, so they must come off a trigger that outlives the component.
void UIButtonAnim::OnDestroy() {
    if (!m_pTrigger) return;
    m_pTrigger->onPointerDown.RemoveListener(m_iDownListener);
    m_pTrigger->onPointerUp.RemoveListener(m_iUpListener);
}

void UIButtonAnim::ShowStart(const char* szClip) {
    if (!m_pAnim) return;
    m_pAnim->Play(szClip);
    m_pAnim->Rewind();
}

void UIButtonAnim::OnEnable() { ShowStart(PRESSED_CLIP); }

void UIButtonAnim::Pressed(engine::Vector2 kPointer) {
    // A second press while one is held is ignored, so the start position and the allowed distance
    // stay those of the first.
    if (m_bPressed) return;
    ShowStart(PRESSED_CLIP);
    if (const engine::ui::RectTransform* rt = engine::ui::RectTransform::Of(gameObject())) {
        const engine::Rect rect = rt->screenRect();
        // Half the diagonal on screen: a 300 by 400 rectangle gives 250, so the pointer may move
        // that far from where it went down, in any direction.
        m_fSize = 0.5f * engine::Vector2{rect.width, rect.height}.Magnitude();
    }
    if (m_pAnim) m_pAnim->Play(PRESSED_CLIP);
    m_kPressedPos = kPointer;
    m_bPressed = true;
}

void UIButtonAnim::Released(bool bFromPointer) {
    // After a slide-off the later pointer up ends here, so it brings neither the sound nor a
    // second release clip.
    if (!m_bPressed) return;
    if (bFromPointer) {
        if (AudioManager* audio = AudioManager::Of(world())) audio->PlayClick();
    }
    ShowStart(RELEASED_CLIP);
    if (m_pAnim) m_pAnim->Play(RELEASED_CLIP);
    m_bPressed = false;
}

void UIButtonAnim::Update() {
    if (!m_bPressed) return;
    // The trigger reports only down and up here, so the slide is found by polling the last pointer
    // position each frame while pressed.
    const engine::Vector2 pointer = world().GetService<engine::ui::EventSystem>().lastPointer().position;
    if (engine::Vector2::Distance(pointer, m_kPressedPos) > m_fSize) Released(false);
}

}  // namespace vornith
