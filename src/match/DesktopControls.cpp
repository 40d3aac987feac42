#include "match/DesktopControls.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "hero/Hero.h"
#include "match/Combat.h"
#include "match/Match.h"
#include "match/PlayerInput.h"

namespace vornith {

namespace {

using engine::KeyCode;

constexpr KeyCode SLOT_KEYS[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4, KeyCode::Alpha5};
constexpr KeyCode HELP_KEYS[] = {KeyCode::F1, KeyCode::H};

struct WalkKey {
    KeyCode Key;
    float Right;
    float Forward;
};
constexpr WalkKey WALK_KEYS[] = {{KeyCode::W, 0, 1}, {KeyCode::A, -1, 0}, {KeyCode::S, 0, -1}, {KeyCode::D, 1, 0}};

// A direction on the ground, as the camera sees it; world axes without a camera.
engine::Vector3 Flat(engine::Vector3 kDirection, engine::Vector3 kFallback) {
    kDirection.y = 0.0f;
    return kDirection.SqrMagnitude() < engine::Mathf::Epsilon ? kFallback : kDirection.Normalized();
}

}  // namespace

std::string DesktopControls::HelpText() {
    size_t iWidth = 0;
    for (const Row& row : ROWS) iWidth = std::max(iWidth, row.Keys.size());
    std::string text;
    for (const Row& row : ROWS) {
        text += "  ";
        text += row.Keys;
        text.append(iWidth - row.Keys.size() + 2, ' ');
        text += row.Action;
        text += '\n';
    }
    return text;
}

DesktopControls::DesktopControls(engine::Component& kOwner, Match& kMatch, Combat& kCombat, PlayerInput& kInput)
    : m_kOwner(kOwner), m_kMatch(kMatch), m_kCombat(kCombat), m_kInput(kInput) {}

void DesktopControls::UpdateHelpKey() {
    const engine::Input& input = m_kOwner.world().GetService<engine::Input>();
    if (std::none_of(std::begin(HELP_KEYS), std::end(HELP_KEYS), [&](KeyCode eKey) { return input.GetKeyDown(eKey); }))
        return;
    if (!m_pHelpPanel) m_pHelpPanel = UIHelpPanel::Build(m_kOwner.gameObject().scene());
    if (UIHelpPanel* panel = m_pHelpPanel.Get()) panel->Toggle();
}

void DesktopControls::UpdateButtonKeys() {
    const engine::Input& input = m_kOwner.world().GetService<engine::Input>();
    for (size_t i = 0; i < std::size(SLOT_KEYS); ++i)
        if (input.GetKeyDown(SLOT_KEYS[i])) m_kCombat.SkillSlot(static_cast<int>(i)).OnSkillSlotClick();
    if (input.GetKeyDown(KeyCode::Tab)) m_kInput.OnCycleTargetClick();
}

bool DesktopControls::UpdateWalkKeys() {
    const engine::Input& input = m_kOwner.world().GetService<engine::Input>();
    Hero* hero = m_kMatch.LocalHero();
    if (!hero) return false;
    float fRight = 0.0f;
    float fForward = 0.0f;
    bool bPressed = false;
    for (const WalkKey& key : WALK_KEYS) {
        if (input.GetKeyDown(key.Key)) bPressed = true;
        if (!input.GetKey(key.Key)) continue;
        fRight += key.Right;
        fForward += key.Forward;
    }
    // As with the pointer, a walk after a targeted cast takes a fresh press.
    if (bPressed) m_kCombat.WaitForMouseDown = false;
    const bool bHeld = fRight != 0.0f || fForward != 0.0f;
    if (!bHeld || m_kCombat.WaitForMouseDown || m_kInput.IsDirectionalIndicatorShown()) {
        if (m_bKeyWalking) {
            // Letting go stops the hero where it stands instead of at the last point ahead.
            const engine::Vector3 at = hero->transform().position();
            m_kInput.WalkTo(at);
        }
        m_bKeyWalking = false;
        return false;
    }
    engine::Vector3 forward = engine::Vector3::forward();
    engine::Vector3 right = engine::Vector3::right();
    if (const engine::Camera* camera = m_kInput.mainCam.Get()) {
        forward = Flat(camera->transform().forward(), forward);
        right = Flat(camera->transform().right(), right);
    }
    const engine::Vector3 direction = (right * fRight + forward * fForward).Normalized();
    m_kInput.WalkTo(hero->transform().position() + direction * KEY_WALK_REACH);
    m_bKeyWalking = true;
    return true;
}

void DesktopControls::OnStageCleared() {
    m_bKeyWalking = false;
    if (UIHelpPanel* panel = m_pHelpPanel.Get()) panel->SetShown(false);
}

}  // namespace vornith
