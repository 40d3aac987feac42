/*
 * Hooks a button's click to the click sound and an animator state. The listener captures this and
 * is removed in OnDestroy, so m_pButton must not be swapped after Awake.
 */
#include "ui/UIButtonAnimator.h"

#include "audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace vornith {

void UIButtonAnimator::Awake() {
    if (!m_pButton) m_pButton = gameObject().GetComponent<engine::ui::Button>();
    if (!m_pAnim) m_pAnim = gameObject().GetComponent<engine::Animator>();
    if (m_pButton) m_iClickListener = m_pButton->onClick.AddListener([this] { OnClick(); });
}

void UIButtonAnimator::OnDestroy() {
    if (m_pButton) m_pButton->onClick.RemoveListener(m_iClickListener);
}

void UIButtonAnimator::OnClick() {
    if (AudioManager* audio = AudioManager::Of(world())) audio->PlayClick();
    // Time 0 restarts the state even when it is still playing.
    if (m_pAnim) m_pAnim->Play(ANIM_ID, 0, 0.0f);
}

}  // namespace vornith
