/*
 * Drives a single skill slot by hand and checks its cooldown sweeps, its ready flash and its
 * activation state, with no world or hero behind it. A fake context supplies the latency and the
 * global cooldown, and holds the shared state in which the slot keeps its global timer. Most tests
 * attach the context, set up a skill, trigger something and then pass time only through explicit
 * Update calls, so the expected fills follow from plain arithmetic.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/Skill.h"
#include "spells/SkillSlotContext.h"
#include "spells/UISkillSlot.h"

namespace vornith {
namespace {

// A slot's surroundings with a latency and a global cooldown the test picks, and no hero.
class FakeSlotContext final : public SkillSlotContext {
public:
    // Handed out by reference, so a test can read what the slot wrote to Shared and can also plant
    // timer values for the slot to read.
    SkillSlotShared& SlotShared() override { return Shared; }
    Hero* LocalHero() const override { return nullptr; }
    std::vector<Hero*> GetOtherHeroes() const override { return {}; }
    float GetRTT() const override { return Rtt; }
    float GetGlobalCooldown() const override { return Gcd; }
    bool AreInputsEnabled() const override { return true; }
    void SetWaitForMouseDown(bool) override {}
    void WaitForSkillshot(UISkillSlot&) override {}
    void ShowAutoTarget(Hero&) override {}

    SkillSlotShared Shared;
    float Rtt = 100.0f;
    float Gcd = 1.0f;
};

Skill CooldownSkill() {
    Skill skill;
    skill.SkillType = SkillTypes::FREEZE;
    skill.HasCooldown = true;
    skill.SkillManaCost = 25;
    return skill;
}

TEST(CastingSlotTest, CooldownsShownAddTheLatencyAndTheSlotCooldownAlsoASecond) {
    FakeSlotContext context;
    const Skill skill = CooldownSkill();
    UISkillSlot slot;
    slot.SetContext(context);
    slot.Setup(&skill);

    // At the default Rtt of 100 the latency share is 0.15 s, so the global cooldown of 1 s is
    // stored as 1.15.
    slot.TriggerGlobalCD();
    EXPECT_FLOAT_EQ(context.Shared.GLOBAL_CD, 1.15f);
    EXPECT_FLOAT_EQ(context.Shared.GLOBAL_CD_TIMER, 1.15f);
    EXPECT_TRUE(slot.IsInGlobalCD());
    EXPECT_TRUE(slot.IsInCooldown());

    // The slot's own cooldown takes the same 0.15 s plus one extra second: 8 + 1 + 0.15 = 9.15.
    slot.TriggerCooldown(8.0f);
    EXPECT_FLOAT_EQ(slot.m_fTriggeredCooldown, 9.15f);
    EXPECT_FLOAT_EQ(slot.m_fCurrentCooldown, 9.15f);
    EXPECT_FLOAT_EQ(slot.CooldownFill(), 1.0f);

    slot.HideGlobalCd();
    EXPECT_FALSE(slot.IsInGlobalCD());
    EXPECT_TRUE(slot.IsInCooldown()) << "the slot's own sweep still runs";
}

TEST(CastingSlotTest, TheSlotSweepEmptiesOverItsLengthAndTheReadyFeedbackPlaysOnce) {
    FakeSlotContext context;
    context.Rtt = 0.0f;
    const Skill skill = CooldownSkill();
    UISkillSlot slot;
    slot.SetContext(context);
    slot.Setup(&skill);
    slot.TriggerCooldown(1.0f);

    // With zero latency the sweep lasts 1 + 1 = 2 s, so one second leaves half of it. The next
    // step of 1.01 s overshoots the end slightly, so float rounding cannot leave a remainder.
    slot.Update(1.0f);
    EXPECT_NEAR(slot.CooldownFill(), 0.5f, 1e-5f);
    EXPECT_FALSE(slot.IsFlashShown(UISkillSlot::COOLDOWN_FINISHED));
    slot.Update(1.01f);
    EXPECT_FLOAT_EQ(slot.CooldownFill(), 0.0f);
    EXPECT_TRUE(slot.IsFlashShown(UISkillSlot::COOLDOWN_FINISHED));
    EXPECT_TRUE(slot.feedbackShown);
    EXPECT_FALSE(slot.IsInCooldown());

    slot.Update(UISkillSlot::FEEDBACK_SECONDS + 0.01f);
    EXPECT_FALSE(slot.IsFlashShown(UISkillSlot::COOLDOWN_FINISHED)) << "a flash hides again by itself";
    slot.Update(1.0f);
    EXPECT_FALSE(slot.IsFlashShown(UISkillSlot::COOLDOWN_FINISHED)) << "and does not come back";

    slot.TriggerCooldown(1.0f);
    slot.ResetCooldown();
    EXPECT_FALSE(slot.IsInCooldown());
    // After a reset the triggered length reads -1, not 0.
    EXPECT_FLOAT_EQ(slot.m_fTriggeredCooldown, -1.0f);
}

TEST(CastingSlotTest, TheGlobalSweepShowsTheRemainingShareOfTheGlobalCooldown) {
    FakeSlotContext context;
    const Skill skill = CooldownSkill();
    UISkillSlot slot;
    slot.SetContext(context);
    slot.Setup(&skill);
    // Planted directly instead of triggered: 0.5 s left of 2 s gives 0.25. The zero-length Update
    // refreshes the fill without running the timer down.
    context.Shared.GLOBAL_CD = 2.0f;
    context.Shared.GLOBAL_CD_TIMER = 0.5f;
    slot.Update(0.0f);
    EXPECT_FLOAT_EQ(slot.GlobalCooldownFill(), 0.25f);
}

TEST(CastingSlotTest, ActivationOpensOnlyUnlockedActivationSkillsOnceAndExpiryClosesThem) {
    FakeSlotContext context;
    Skill incinerate;
    incinerate.SkillType = SkillTypes::INCINERATE;
    incinerate.NeedActivation = true;
    Skill plain = CooldownSkill();

    struct Case {
        const char* Name;
        const Skill* Held;
        bool Locked;
        bool Opens;
    };
    const Case cases[] = {
        {"activation skill", &incinerate, false, true},
        {"locked slot", &incinerate, true, false},
        {"skill without activation", &plain, false, false},
        {"empty slot", nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        UISkillSlot slot;
        slot.SetContext(context);
        slot.Setup(c.Held);
        slot.isLockedByLevel = c.Locked;
        // The prompt depends on the held skill alone, so a locked slot still shows it; the null
        // check covers the empty slot.
        EXPECT_EQ(slot.IsNeedActivationShown(), c.Held && c.Held->NeedActivation);
        slot.SkillActivate();
        EXPECT_EQ(slot.activated, c.Opens);
        if (!c.Opens) continue;
        EXPECT_FALSE(slot.IsNeedActivationShown());
        slot.SkillActivateExpired();
        EXPECT_FALSE(slot.activated);
        EXPECT_TRUE(slot.IsNeedActivationShown());
    }
}

// No context is attached here, so an empty slot has to answer both questions without one.
TEST(CastingSlotTest, AnEmptySlotReportsTheTotemAndHasNoCost) {
    UISkillSlot slot;
    slot.Setup(nullptr);
    EXPECT_EQ(slot.SkillType(), SkillTypes::TOTEM);
    EXPECT_FALSE(slot.CanCastSkillSlot());
}

}  // namespace
}  // namespace vornith
