#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "match/KeybindsTypes.h"
#include "match/UIHelpPanel.h"

namespace vornith {

class Combat;
class Match;
class PlayerInput;

// The keyboard and mouse layout of the desktop build, on top of the one pointer the phone has: slot keys press the
// HUD's slots, Tab cycles targets, walk keys and the secondary button walk, F1 or H shows the help panel. The player
// picks the slot and walk keys among three layouts; each layout's rows are what the help panel and the program's
// --help list, so both always say what the keys do.
class DesktopControls {
public:
    using Row = KeyRow;
    // The default layout: number keys for the first five slots, W A S D to walk.
    static constexpr Row ROWS[] = {
        {"Left click / touch", "Walk, or pick a target"},
        {"Right click", "Walk"},
        {"W A S D", "Walk as the camera looks"},
        {"1 - 5", "Spell slots 1 to 5"},
        {"Aim, then left click", "Cast the aimed spell there"},
        {"Right click, aim too far", "Give up the aim"},
        {"Tab", "Target the next enemy"},
        {"F1 / H", "Show or hide this help"},
    };
    // Spell keys on the left hand's home row; walking moves to the arrows, since W and D press slots.
    static constexpr Row MOBA_ROWS[] = {
        {"Left click / touch", "Walk, or pick a target"},
        {"Right click", "Walk"},
        {"Arrow keys", "Walk as the camera looks"},
        {"Q W E R D F", "Spell slots 1 to 6"},
        {"Aim, then left click", "Cast the aimed spell there"},
        {"Right click, aim too far", "Give up the aim"},
        {"Tab", "Target the next enemy"},
        {"F1 / H", "Show or hide this help"},
    };
    static constexpr Row NUMBERS_ROWS[] = {
        {"Left click / touch", "Walk, or pick a target"},
        {"Right click", "Walk"},
        {"W A S D", "Walk as the camera looks"},
        {"1 - 6", "Spell slots 1 to 6"},
        {"Aim, then left click", "Cast the aimed spell there"},
        {"Right click, aim too far", "Give up the aim"},
        {"Tab", "Target the next enemy"},
        {"F1 / H", "Show or hide this help"},
    };
    static std::span<const Row> Rows(KeybindsTypes eLayout);
    // One line per row, the keys padded to one column: the help text of the desktop build.
    static std::string HelpText(KeybindsTypes eLayout = KeybindsTypes::Default);

    // How far ahead of the hero one frame's key walk aims; short, so letting go stops it at once.
    static constexpr float KEY_WALK_REACH = 1.5f;

    // kOwner is the match's component: the help panel is built in its scene.
    DesktopControls(engine::Component& kOwner, Match& kMatch, Combat& kCombat, PlayerInput& kInput);
    DesktopControls(const DesktopControls&) = delete;
    DesktopControls& operator=(const DesktopControls&) = delete;

    // The layout the keys follow from now on; a help panel built for another layout is rebuilt at its next showing.
    void SetLayout(KeybindsTypes eLayout);
    KeybindsTypes Layout() const { return m_eLayout; }

    // F1 or H: the help panel, whatever else holds input back.
    void UpdateHelpKey();
    // Number keys and Tab: what the HUD's buttons do.
    void UpdateButtonKeys();
    // W A S D; true while they walk the local hero.
    bool UpdateWalkKeys();
    void OnStageCleared();
    // None until the help key was first pressed.
    UIHelpPanel* HelpPanel() const { return m_pHelpPanel.Get(); }

private:
    engine::Component& m_kOwner;
    Match& m_kMatch;
    Combat& m_kCombat;
    PlayerInput& m_kInput;
    engine::Handle<UIHelpPanel> m_pHelpPanel;
    bool m_bKeyWalking = false;
    KeybindsTypes m_eLayout = KeybindsTypes::Default;
};

}  // namespace vornith
