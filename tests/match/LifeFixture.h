#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "MatchFixture.h"
#include "ui/UIRespawnMenu.h"

namespace vornith::matchtest {

// A deathmatch on the code-built arena with the shipped hero template and stand-in effects: Merlin (7, blue),
// his ally Bob (23, blue) and the enemy bot Bot1 (901, red), all alive at 1000 of 1000 health.
class LifeTest : public MatchTest {
protected:
    static constexpr int ALLY_ID = 23;
    static constexpr int BOT_ID = 901;
    // Effects the tests can count; the floating texts carry a 3-D text, the bubble its numbered pictures.
    static constexpr std::string_view EFFECTS[] = {
        "DamageText",        "CriticalText", "HealText",   "AbsorbText",  "ChatBaloon",
        "Invisibility",      "MagicBarrier", "IceBarrier", "HolyShield",  "FireBlastImpact",
        "ThunderboltImpact", "Rejuvenation", "ManaDrain",  "Heal",        "DrainLife",
        "Immolate",          "ArcaneBlast",  "MindRot",    "DispelImpact"};

    void BuildScene() override;

    // Logs in and starts the match in eMode (a mode number) with everyone alive.
    void StartLifeMatch(int iMode = 7);
    void SendStatus(int iHeroID, std::string_view strStatus, int iHp, std::string_view strBuffs = "00000",
                    int iRespawn = 0, int iMagicBarrier = 0);
    void SendHit(int iCasterID, int iHitID, int iDamage, SkillTypes eSkill, int iHealing, int iHpAfter,
                 std::string_view strFlags = "0000");
    // Sends a packet of the given type and waits until it was handled.
    void SendPacket(MsgPacket::MsgTypes eType, const std::string& strFields);

    Hero& Ally() { return *TheMatch().GetHero(ALLY_ID); }
    Hero& Bot() { return *TheMatch().GetHero(BOT_ID); }
    Combat& TheCombat() { return m_pManager->TheCombat(); }
    UIRespawnMenu* Menu() { return m_pManager->TheUI().RespawnUI(); }
    bool MenuShowing() {
        UIRespawnMenu* menu = Menu();
        return menu && menu->IsShowing();
    }
    const std::vector<std::string>& Achievements() { return TheCombat().TheAchievements().Keys(); }
    // Live instances of the named effect anywhere in the scene.
    std::vector<engine::GameObject*> Effects(std::string_view strName);
    static bool Shown(const Hero& kHero, std::string_view strPath);
};

}  // namespace vornith::matchtest
