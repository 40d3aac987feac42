/*
 * Eases a button's content between its resting and pressed size and filters its clicks through a
 * shared gate. Pointer events only set the direction flag and the two cursors; Update follows the
 * curve of the current direction and writes the scale. Awake has to record the original scale
 * first, since each later scale is computed from it.
 */
#include "ui/UIEnhancedButton.h"

#include <utility>

#include "audio/AudioManager.h"
#include "engine/core/World.h"

namespace vornith {

namespace {

// One default configuration, made on first use, serves the buttons that were given none, so Config
// starts out non-null.
const std::shared_ptr<const UIEnhancedButtonConfig>& DefaultConfig() {
    static const auto config = std::make_shared<const UIEnhancedButtonConfig>();
    return config;
}

}  // namespace

UIEnhancedButton::UIEnhancedButton(std::shared_ptr<UIClickGate> pClickGate,
                                   std::shared_ptr<const UIEnhancedButtonConfig> pConfig)
    : Config(pConfig ? std::move(pConfig) : DefaultConfig()), m_pClickGate(std::move(pClickGate)) {
    // The content's own easing is the smaller look; the darker tint stays.
    pressedScale = 1.0f;
}

engine::GameObject& UIEnhancedButton::Content() const { return ContentRT ? *ContentRT : gameObject(); }

void UIEnhancedButton::Awake() {
    Button::Awake();
    m_kOriginalScale = Content().transform().localScale;
}

void UIEnhancedButton::OnEnable() {
    Content().transform().localScale = m_kOriginalScale;
    m_fPressCursor = 0.0f;
    m_fReleaseCursor = 1.0f;
}

void UIEnhancedButton::OnPointerDown(const engine::ui::PointerEventData& kEvent) {
    Button::OnPointerDown(kEvent);
    m_bIsAnimating = true;
    if (Config->AnimationDataOnPress.IsInterruptable) {
        m_fPressCursor = 0.0f;
        m_fReleaseCursor = 0.0f;
    } else {
        // The press goes on from wherever the release had brought the content.
        m_fPressCursor = 1.0f - m_fReleaseCursor;
        m_fReleaseCursor = 0.0f;
    }
}

void UIEnhancedButton::StopAnimating() {
    // One press can end with both an exit and an up; the second must not reset a release already
    // under way.
    if (!m_bIsAnimating) return;
    m_bIsAnimating = false;
    m_fPressCursor = 0.0f;
    // An interruptable release starts at its end, so the content snaps back; otherwise the curve
    // plays from its start.
    m_fReleaseCursor = Config->AnimationDataOnRelease.IsInterruptable ? 1.0f : 0.0f;
}

void UIEnhancedButton::OnPointerUp(const engine::ui::PointerEventData& kEvent) {
    Button::OnPointerUp(kEvent);
    StopAnimating();
}

void UIEnhancedButton::OnPointerExit(const engine::ui::PointerEventData& kEvent) {
    Button::OnPointerExit(kEvent);
    StopAnimating();
}

void UIEnhancedButton::Update() {
    // Unscaled time keeps the easing independent of the game's time scale.
    const float delta = world().time().unscaledDeltaTime;
    const float factor = m_bIsAnimating
                             ? AnimationData::Animate(Config->AnimationDataOnPress, m_fPressCursor, delta)
                             : AnimationData::Animate(Config->AnimationDataOnRelease, m_fReleaseCursor, delta);
    // Factor 0 gives the original scale and 1 the resized one: at a rate of 0.96, factor 0.5 gives
    // 0.98 of the original.
    Content().transform().localScale =
        m_kOriginalScale + (m_kOriginalScale * Config->ResizeRate - m_kOriginalScale) * factor;
}

void UIEnhancedButton::OnPointerClick(const engine::ui::PointerEventData&) {
    // Checked before the gate, so that a click on a disabled button does not use up the gap shared
    // with the others.
    if (!IsInteractable()) return;
    if (m_pClickGate && !m_pClickGate->Accept(world().time().unscaledTime)) return;
    if (AudioManager* audio = AudioManager::Of(world())) audio->PlayClick();
    onClick.Invoke();
}

}  // namespace vornith
