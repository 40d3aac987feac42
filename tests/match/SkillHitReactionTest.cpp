/*
 * Sends single hit reports into a running match and checks what follows: statuses, effects,
 * floating texts, kills and achievement keys. SendHit takes caster, target, damage, spell,
 * healing, the target's health after the hit and optional flags. Many tests walk a table within
 * one match, where reported keys pile up, so they remember the count before a hit and compare only
 * what came after it.
 */
#include <string>
#include <vector>

#include "LifeFixture.h"
#include "engine/render/Text3D.h"

namespace vornith::matchtest {
namespace {

using Keys = std::vector<std::string>;

// What the keys reported since iFrom are.
Keys Since(const Keys& kAll, size_t iFrom) { return Keys(kAll.begin() + static_cast<long>(iFrom), kAll.end()); }

TEST_F(LifeTest, EachSpellReactsOnTheHitHeroWithItsStatusEffectAndAchievement) {
    StartLifeMatch();
    struct Case {
        SkillTypes Skill;
        // The Hero getter that must answer true after the hit, or null when the spell has no
        // status to check.
        bool (Hero::*Status)() const;
        const char* Effect;
        // True when the effect object is a child of the hit hero, false when it has another parent
        // or none. It is not read when Effect is null.
        bool Attached;
        // Compared as a whole list, so an extra key or a different order fails as well.
        Keys Reported;
    };
    const Case cases[] = {
        {SkillTypes::FREEZE, &Hero::IsFrozen, nullptr, false, {"achievement_chillbrains"}},
        {SkillTypes::FLAME_BLAST, &Hero::IsStunned, "FireBlastImpact", false, {}},
        {SkillTypes::MAGIC_BARRIER, nullptr, "MagicBarrier", true, {}},
        {SkillTypes::BLAZING_SPEED, nullptr, "FireBlastImpact", false, {}},
        {SkillTypes::SILENCE, nullptr, nullptr, false, {}},
        {SkillTypes::POLYMORPH, &Hero::IsPolymorph, nullptr, false, {"achievement_cute_is_better"}},
        {SkillTypes::THUNDERBOLT, nullptr, "ThunderboltImpact", false, {}},
        {SkillTypes::REJUVENATION, nullptr, "Rejuvenation", true, {}},
        {SkillTypes::TELEPORT, nullptr, nullptr, false, {}},
        {SkillTypes::ENTANGLING_ROOTS, &Hero::IsRooted, nullptr, false, {}},
        {SkillTypes::MANA_DRAIN, nullptr, "ManaDrain", true, {}},
        {SkillTypes::HEAL, nullptr, "Heal", true, {"achievement_support_healer"}},
        {SkillTypes::DRAIN_LIFE, nullptr, "DrainLife", true, {}},
        {SkillTypes::FEAR, &Hero::IsFeared, nullptr, false, {}},
        {SkillTypes::INCINERATE, nullptr, nullptr, false, {}},
        {SkillTypes::IMMOLATE, nullptr, "Immolate", true, {}},
        {SkillTypes::ARCANE_BLAST, nullptr, "ArcaneBlast", false, {}},
        {SkillTypes::MIND_ROT, nullptr, "MindRot", true, {}},
        {SkillTypes::INVISIBILITY, &Hero::IsInvisible, "Invisibility", false, {}},
        {SkillTypes::ICE_BARRIER, nullptr, "IceBarrier", true, {}},
        {SkillTypes::HOLY_SHIELD, nullptr, "HolyShield", true, {}},
        {SkillTypes::DISPEL, nullptr, "DispelImpact", true, {}},
        {SkillTypes::FIREBOLT, nullptr, nullptr, false, {}},
    };
    for (const Case& c : cases) {
        const int iSkill = static_cast<int>(c.Skill);
        // A clean hero for each spell: no statuses, no shields, no effects.
        SendStatus(BOT_ID, "00000000", 1000, "00000", 0, 0);
        for (std::string_view effect : EFFECTS)
            for (engine::GameObject* object : Effects(effect)) m_pWorld->scene().Destroy(object);
        // Lets the cleared status and the destroyed effects settle before the hit, so leftovers of
        // the previous spell are not counted for this one.
        Frame();
        const size_t iReported = Achievements().size();

        SendHit(CLIENT_ID, BOT_ID, 0, c.Skill, 0, 1000);
        if (c.Status) {
            // The inner parentheses are required, since a call binds tighter than the member
            // pointer operator.
            EXPECT_TRUE((Bot().*c.Status)()) << iSkill;
        }
        if (c.Effect) {
            const std::vector<engine::GameObject*> shown = Effects(c.Effect);
            ASSERT_EQ(shown.size(), 1u) << iSkill << " " << c.Effect;
            EXPECT_EQ(shown[0]->parent() == &Bot().gameObject(), c.Attached) << iSkill << " " << c.Effect;
        }
        size_t iShown = 0;
        // Sums every known effect except the floating texts. The total must be one or zero, so a
        // stray second effect fails the case even when the expected one is there.
        for (std::string_view effect : EFFECTS)
            if (!effect.ends_with("Text")) iShown += Effects(effect).size();
        EXPECT_EQ(iShown, c.Effect ? 1u : 0u) << iSkill << ": nothing else shows";
        EXPECT_EQ(Since(Achievements(), iReported), c.Reported) << iSkill;
        EXPECT_EQ(Bot().Hp(), 1000) << iSkill;
    }
}

// Polymorph, freeze and a killing hit would each report a key if the local player had cast them.
// Here an ally and the bot are the casters, so neither a key nor a kill may appear.
TEST_F(LifeTest, OnlyTheLocalCastersHitsReportAchievements) {
    StartLifeMatch();
    SendHit(ALLY_ID, BOT_ID, 0, SkillTypes::POLYMORPH, 0, 1000);
    SendHit(BOT_ID, CLIENT_ID, 0, SkillTypes::FREEZE, 0, 1000);
    // Health 0 after the hit makes this the killing one.
    SendHit(ALLY_ID, BOT_ID, 500, SkillTypes::FIREBOLT, 0, 0);
    EXPECT_TRUE(Achievements().empty());
    EXPECT_EQ(Player().GetKills(), 0);
    EXPECT_TRUE(Player().IsFrozen()) << "the reaction itself does not depend on the caster";
}

TEST_F(LifeTest, HealingSpellsHealAlliesAndOnlyTouchEnemies) {
    StartLifeMatch();
    struct Case {
        SkillTypes Skill;
        int Target;
        bool Healed;
    };
    // The two light spells count as healing only on the ally, while HEAL does so on the bot too.
    const Case cases[] = {
        {SkillTypes::FLASH_OF_LIGHT, ALLY_ID, true},
        {SkillTypes::FLASH_OF_LIGHT, BOT_ID, false},
        {SkillTypes::BOLT_OF_LIGHT, ALLY_ID, true},
        {SkillTypes::BOLT_OF_LIGHT, BOT_ID, false},
        {SkillTypes::HEAL, BOT_ID, true},
    };
    for (const Case& c : cases) {
        // Removing the old texts lets each case expect an exact number, one or none.
        for (engine::GameObject* object : Effects("HealText")) m_pWorld->scene().Destroy(object);
        Frame();
        const size_t iReported = Achievements().size();
        SendHit(CLIENT_ID, c.Target, 0, c.Skill, 80, 900);
        const std::vector<engine::GameObject*> texts = Effects("HealText");
        ASSERT_EQ(texts.size(), c.Healed ? 1u : 0u) << static_cast<int>(c.Skill) << " on " << c.Target;
        if (c.Healed) {
            EXPECT_EQ(texts[0]->GetComponent<engine::Text3D>()->text, "+80");
        }
        EXPECT_EQ(Since(Achievements(), iReported), c.Healed ? Keys{"achievement_support_healer"} : Keys{})
            << static_cast<int>(c.Skill);
    }

    // The last case of the loop left its text on the bot and nothing removed it. The drain adds
    // one more, so two are expected and the new one is texts[1], standing at the caster rather
    // than at the target.
    SendHit(CLIENT_ID, BOT_ID, 70, SkillTypes::DRAIN_LIFE, 0, 830);
    const std::vector<engine::GameObject*> texts = Effects("HealText");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NEAR(texts[1]->transform().position().x, Player().transform().position().x, 1e-4f)
        << "the drainer shows what it drank";
}

TEST_F(LifeTest, KillsCountOnlyWhenTheHitTookALife) {
    StartLifeMatch();
    // Damage 0 with health 350 shows that health is taken from the message, not computed from the
    // damage; no number floats up for it.
    SendHit(CLIENT_ID, BOT_ID, 0, SkillTypes::FIREBOLT, 0, 350);
    EXPECT_EQ(Bot().Hp(), 350) << "the server's health, without a number";
    EXPECT_TRUE(Effects("DamageText").empty());

    // The second flag marks the hit as critical, which shows CriticalText.
    SendHit(CLIENT_ID, BOT_ID, 120, SkillTypes::FROSTBOLT, 0, 0, "0100");
    EXPECT_TRUE(Bot().IsDead());
    EXPECT_EQ(Effects("CriticalText").size(), 1u);
    EXPECT_EQ(Player().GetKills(), 1);
    EXPECT_EQ(Achievements(), Keys{"achievement_first_blood"});

    // The same fatal health is sent again. Kills and deaths must both stay at 1, because only the
    // change from living to dead counts.
    SendHit(CLIENT_ID, BOT_ID, 0, SkillTypes::FROSTBOLT, 0, 0);
    EXPECT_EQ(Player().GetKills(), 1) << "a hero that was already dead is no kill";
    EXPECT_EQ(Bot().GetDeaths(), 1);
}

TEST_F(LifeTest, AKillReportsWhatMadeItSpecial) {
    StartLifeMatch();
    struct Case {
        const char* Name;
        const char* StatusBefore;
        SkillTypes Skill;
        int Damage;
        Keys Reported;
    };
    // The cases depend on their order, as they share one match. The first kill has no spree; each
    // later one has, because the player has not died in between. In the last, 500 damage adds the
    // wrecking ball, thunder the shocking key and the root the no escape key, while the hits of
    // 100 bring no wrecking ball.
    const Case cases[] = {
        {"frostbolt", "00000000", SkillTypes::FROSTBOLT, 100, {"achievement_first_blood"}},
        {"second kill, never died",
         "00000000",
         SkillTypes::FROSTBOLT,
         100,
         {"achievement_killing_spree", "achievement_first_blood"}},
        {"fire",
         "00000000",
         SkillTypes::FIREBOLT,
         100,
         {"achievement_killing_spree", "achievement_first_blood", "achievement_fire_and_brimstone"}},
        {"feared",
         "00000100",
         SkillTypes::SHADOWBOLT,
         100,
         {"achievement_killing_spree", "achievement_first_blood", "achievement_fearsome", "achievement_no_escape"}},
        {"rooted, by thunder",
         "00001000",
         SkillTypes::THUNDERBOLT,
         500,
         {"achievement_wrecking_ball", "achievement_killing_spree", "achievement_first_blood", "achievement_shocking",
          "achievement_no_escape"}},
    };
    for (const Case& c : cases) {
        // The bot must live again before each kill, or the hit would not count. The status follows
        // the respawn and precedes the hit, so that fear or root is in place when the blow lands.
        SendPacket(MsgPacket::MsgTypes::RESPAWN, "901_1_0");
        SendStatus(BOT_ID, c.StatusBefore, 1000);
        const size_t iReported = Achievements().size();
        SendHit(CLIENT_ID, BOT_ID, c.Damage, c.Skill, 0, 0);
        EXPECT_TRUE(Bot().IsDead()) << c.Name;
        EXPECT_EQ(Since(Achievements(), iReported), c.Reported) << c.Name;
    }
    // One kill for each of the five cases.
    EXPECT_EQ(Player().GetKills(), 5);

    // The player dies and returns, which ends the spree; the next kill reports first blood alone,
    // like the first case.
    SendStatus(CLIENT_ID, "00000000", 0);
    SendPacket(MsgPacket::MsgTypes::RESPAWN, "7_1_0");
    SendPacket(MsgPacket::MsgTypes::RESPAWN, "901_1_0");
    SendStatus(BOT_ID, "00000000", 1000);
    const size_t iReported = Achievements().size();
    SendHit(CLIENT_ID, BOT_ID, 100, SkillTypes::FROSTBOLT, 0, 0);
    EXPECT_EQ(Since(Achievements(), iReported), Keys{"achievement_first_blood"}) << "no spree after a death";
}

TEST_F(LifeTest, DamageBreaksAPolymorphAtOnce) {
    StartLifeMatch();
    SendHit(CLIENT_ID, BOT_ID, 0, SkillTypes::POLYMORPH, 0, 1000);
    ASSERT_TRUE(Shown(Bot(), "PolymorphStatus"));
    SendHit(CLIENT_ID, BOT_ID, 0, SkillTypes::SILENCE, 0, 1000);
    EXPECT_TRUE(Bot().IsPolymorph()) << "a hit without damage keeps the sheep";
    // The damage comes from an ally, so breaking the polymorph does not depend on who cast it.
    SendHit(ALLY_ID, BOT_ID, 40, SkillTypes::FIREBOLT, 0, 960);
    EXPECT_FALSE(Bot().IsPolymorph());
    EXPECT_FALSE(Shown(Bot(), "PolymorphStatus"));
}

TEST_F(LifeTest, TheAbsorbTextNeedsTheFlagANegativeHealingAndNoSuppression) {
    StartLifeMatch();
    struct Case {
        const char* Flags;
        int Healing;
        bool Shown;
    };
    // The third flag asks for the text and the fourth suppresses it. "001" has no fourth flag,
    // which counts as not suppressed, so -30 still shows.
    const Case cases[] = {
        {"0010", -30, true}, {"0011", -30, false}, {"0010", 0, false}, {"0000", -30, false}, {"001", -30, true},
    };
    for (const Case& c : cases) {
        // Texts of earlier cases stay in the scene, so each case measures growth instead of a
        // total.
        const size_t iBefore = Effects("AbsorbText").size();
        SendHit(ALLY_ID, BOT_ID, 10, SkillTypes::FIREBOLT, c.Healing, 990, c.Flags);
        EXPECT_EQ(Effects("AbsorbText").size(), iBefore + (c.Shown ? 1 : 0)) << c.Flags << " " << c.Healing;
    }
}

TEST_F(LifeTest, FreezingAndBlastingCountWhatTheHitHeroCarries) {
    StartLifeMatch();
    // The first freeze reports one key and the second reports two, since the hero is already
    // frozen when it lands.
    SendHit(CLIENT_ID, BOT_ID, 0, SkillTypes::FREEZE, 0, 1000);
    SendHit(CLIENT_ID, BOT_ID, 0, SkillTypes::FREEZE, 0, 1000);
    EXPECT_EQ(Achievements(),
              (Keys{"achievement_chillbrains", "achievement_chillbrains", "achievement_its_cold_outside"}));
    // The counter sits on the hit hero. After two freezes, one status without frost leaves it at 1
    // and not at 0.
    SendStatus(BOT_ID, "00000000", 1000);
    EXPECT_EQ(Bot().numFrozenEnemiesAtOnceForAchi, 1) << "a thaw lowers the count";

    // The last status position holds a number, not just a flag. With 9 in it the blast reports a
    // key, whereas the same spell on a clean hero in the table above reports none.
    SendStatus(BOT_ID, "00000009", 1000);
    const size_t iReported = Achievements().size();
    SendHit(CLIENT_ID, BOT_ID, 0, SkillTypes::ARCANE_BLAST, 0, 1000);
    EXPECT_EQ(Since(Achievements(), iReported), Keys{"achievement_blasted"});
}

}  // namespace
}  // namespace vornith::matchtest
