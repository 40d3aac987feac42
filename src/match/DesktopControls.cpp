/*
 * Polls the keyboard and turns it into slot clicks, target cycling, walking and the help panel.
 * The layout set by SetLayout() picks both the keys that are polled and the rows that the help
 * lists, so a change to a key table needs the same change in its rows. Slot keys go to Combat,
 * while walking and Tab go through PlayerInput as the pointer does. m_bKeyWalking carries over
 * from one call to the next, so the call after a release knows that it has to stop the hero.
 */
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

constexpr KeyCode HELP_KEYS[] = {KeyCode::F1, KeyCode::H};

struct WalkKey {
    KeyCode Key;
    float Right;
    float Forward;
};

// The keys of one layout, slot by slot (slot 1 first) and walk direction by direction.
struct KeyTable {
    std::span<const KeyCode> Slots;
    std::span<const WalkKey> Walk;
};

// The place in the array is the index given to Combat::SkillSlot(), so the order matters. This
// layout has five keys, the other two have six.
constexpr KeyCode DEFAULT_SLOT_KEYS[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4,
                                         KeyCode::Alpha5};
constexpr KeyCode MOBA_SLOT_KEYS[] = {KeyCode::Q, KeyCode::W, KeyCode::E, KeyCode::R, KeyCode::D, KeyCode::F};
constexpr KeyCode NUMBERS_SLOT_KEYS[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3,
                                         KeyCode::Alpha4, KeyCode::Alpha5, KeyCode::Alpha6};
// Right and Forward are added up over the held keys: W with D gives (1, 1), W with S gives (0, 0).
constexpr WalkKey WASD_KEYS[] = {{KeyCode::W, 0, 1}, {KeyCode::A, -1, 0}, {KeyCode::S, 0, -1}, {KeyCode::D, 1, 0}};
constexpr WalkKey ARROW_KEYS[] = {
    {KeyCode::UpArrow, 0, 1}, {KeyCode::LeftArrow, -1, 0}, {KeyCode::DownArrow, 0, -1}, {KeyCode::RightArrow, 1, 0}};

// The spans point at the constant arrays above, which last as long as the program, so the table
// can be returned by value.
KeyTable Keys(KeybindsTypes eLayout) {
    switch (eLayout) {
        case KeybindsTypes::Moba: return {MOBA_SLOT_KEYS, ARROW_KEYS};
        case KeybindsTypes::Numbers: return {NUMBERS_SLOT_KEYS, WASD_KEYS};
        default: return {DEFAULT_SLOT_KEYS, WASD_KEYS};
    }
}

// A direction on the ground, as the camera sees it; world axes without a camera.
engine::Vector3 Flat(engine::Vector3 kDirection, engine::Vector3 kFallback) {
    // Without its height, a direction straight down has no length left to normalize, hence the
    // fallback. A camera looking along (0, -0.8, 0.6) gives (0, 0, 1).
    kDirection.y = 0.0f;
    return kDirection.SqrMagnitude() < engine::Mathf::Epsilon ? kFallback : kDirection.Normalized();
}

}  // namespace

std::span<const DesktopControls::Row> DesktopControls::Rows(KeybindsTypes eLayout) {
    switch (eLayout) {
        case KeybindsTypes::Moba: return MOBA_ROWS;
        case KeybindsTypes::Numbers: return NUMBERS_ROWS;
        default: return ROWS;
    }
}

std::string DesktopControls::HelpText(KeybindsTypes eLayout) {
    const std::span<const Row> rows = Rows(eLayout);
    size_t iWidth = 0;
    for (const Row& row : rows) iWidth = std::max(iWidth, row.Keys.size());
    std::string text;
    for (const Row& row : rows) {
        text += "  ";
        text += row.Keys;
        // Pads to the widest keys plus two blanks. With "Right click, aim too far" (24 characters)
        // as the widest, "Tab" is followed by 24 - 3 + 2 = 23 blanks.
        text.append(iWidth - row.Keys.size() + 2, ' ');
        text += row.Action;
        text += '\n';
    }
    return text;
}

DesktopControls::DesktopControls(engine::Component& kOwner, Match& kMatch, Combat& kCombat, PlayerInput& kInput)
    : m_kOwner(kOwner), m_kMatch(kMatch), m_kCombat(kCombat), m_kInput(kInput) {}

void DesktopControls::SetLayout(KeybindsTypes eLayout) {
    // Setting the same layout again must not tear down a panel that may be open.
    if (eLayout == m_eLayout) return;
    m_eLayout = eLayout;
    if (UIHelpPanel* panel = m_pHelpPanel.Get()) {
        engine::GameObject& panelObject = panel->gameObject();
        // A parent goes together with the panel, or it would stay behind in the scene.
        m_kOwner.gameObject().scene().Destroy(panelObject.parent() ? panelObject.parent() : &panelObject);
        // The empty handle makes the next press of a help key build a panel with the new rows.
        m_pHelpPanel.Reset();
    }
}

void DesktopControls::UpdateHelpKey() {
    const engine::Input& input = m_kOwner.world().GetService<engine::Input>();
    if (std::none_of(std::begin(HELP_KEYS), std::end(HELP_KEYS), [&](KeyCode eKey) { return input.GetKeyDown(eKey); }))
        return;
    if (!m_pHelpPanel) m_pHelpPanel = UIHelpPanel::Build(m_kOwner.gameObject().scene(), Rows(m_eLayout));
    if (UIHelpPanel* panel = m_pHelpPanel.Get()) panel->Toggle();
}

void DesktopControls::UpdateButtonKeys() {
    const engine::Input& input = m_kOwner.world().GetService<engine::Input>();
    const std::span<const KeyCode> slots = Keys(m_eLayout).Slots;
    for (size_t i = 0; i < slots.size(); ++i)
        if (input.GetKeyDown(slots[i])) m_kCombat.SkillSlot(static_cast<int>(i)).OnSkillSlotClick();
    if (input.GetKeyDown(KeyCode::Tab)) m_kInput.OnCycleTargetClick();
}

bool DesktopControls::UpdateWalkKeys() {
    const engine::Input& input = m_kOwner.world().GetService<engine::Input>();
    Hero* hero = m_kMatch.LocalHero();
    if (!hero) return false;
    float fRight = 0.0f;
    float fForward = 0.0f;
    bool bPressed = false;
    for (const WalkKey& key : Keys(m_eLayout).Walk) {
        if (input.GetKeyDown(key.Key)) bPressed = true;
        if (!input.GetKey(key.Key)) continue;
        fRight += key.Right;
        fForward += key.Forward;
    }
    // As with the pointer, a walk after a targeted cast takes a fresh press.
    if (bPressed) m_kCombat.WaitForMouseDown = false;
    // Opposite keys cancel out and count as not held, so they end the walk just as letting go
    // does.
    const bool bHeld = fRight != 0.0f || fForward != 0.0f;
    if (!bHeld || m_kCombat.WaitForMouseDown || m_kInput.IsDirectionalIndicatorShown()) {
        // Only the first call after a key walk sends the stop. Sent on every idle call, it would
        // cancel walks begun with the pointer.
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
    // Normalizing keeps the reach the same in all directions; without it, W with D would aim about
    // 2.12 ahead instead of 1.5.
    const engine::Vector3 direction = (right * fRight + forward * fForward).Normalized();
    m_kInput.WalkTo(hero->transform().position() + direction * KEY_WALK_REACH);
    m_bKeyWalking = true;
    return true;
}

void DesktopControls::OnStageCleared() {
    // Otherwise the next idle call of UpdateWalkKeys() would send a stop left over from the old
    // match.
    m_bKeyWalking = false;
    if (UIHelpPanel* panel = m_pHelpPanel.Get()) panel->SetShown(false);
}

}  // namespace vornith
