/*
 * Checks how the client casts spells: which presses it refuses, what it writes to the server, and
 * how the server's replies open, fill and close cast bars. The fixture puts four heroes at known
 * distances; tests press a skill slot or feed raw frames through the peer, then read hero state,
 * slot state, scene nodes and the frames written. Slot, player and the shared WaitingForServer
 * flag outlive a press, so table tests call Reset before each row and arrange the row afterwards.
 * Writes are queued, so sent frames are counted only after Flush.
 */
#include <functional>
#include <string>
#include <vector>

#include "MatchFixture.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "match/Combat.h"
#include "match/GameScene.h"
#include "net/MsgPacket.h"
#include "spells/UISkillBar.h"
#include "ui/UIGameHUD.h"

namespace vornith::matchtest {
namespace {

// Merlin (7, blue) against Bob (23) and Cid (25), with Ann (24) on Merlin's side.
constexpr const char* START =
    "{l7_42_7_Merlin$7$2$44$0$5|Bob$23$2$66$0$7|Ann$24$1$44$1$3|Cid$25$3$66$1$4|_3_ArenaRuins_0_0}";
constexpr int BOB = 23;
constexpr int ANN = 24;
constexpr int CID = 25;
const engine::Vector3 MERLIN_AT{1, 0, 1};
const std::string SKILL_BAR = "UIRoot/UIGameHUD/SkillBar";

// The hero template with what casting touches: a body on the hero layer and the overhead cast bar.
engine::GameObject* BuildCastingHero(engine::Scene& kScene, engine::GameObject* pParent) {
    // The callback adds its nodes beneath the hero root, and their names matter: tests find them
    // by path, such as TheHero/UIObjects/CastBar/Fill. The bar starts inactive, so a test that
    // finds it active knows that a cast opened it.
    return BuildTestHero(kScene, pParent, true, [&kScene](engine::GameObject& kRoot) {
        engine::GameObject* ui = kScene.CreateGameObject("UIObjects", &kRoot);
        engine::GameObject* bar = kScene.CreateGameObject("CastBar", ui);
        kScene.CreateGameObject("Fill", bar)->AddComponent<engine::MeshRenderer>();
        bar->SetActive(false);
    });
}

class CastingTest : public MatchTest {
protected:
    // Physics and the layer names are set up before the base scene is built. The template is
    // registered under the session's hero prefab name, so heroes spawned by StartMatch carry the
    // cast bar that the tests look up.
    void BuildScene() override {
        m_pWorld->AddService<engine::Physics>(*m_pWorld);
        GameScene::NameLayers();
        MatchTest::BuildScene();
        m_pWorld->scene().RegisterTemplate(std::string(Session::HERO_PREFAB), &BuildCastingHero);
    }

    // In the match, everyone alive, Merlin with mana, standing apart: Bob 5 away, Cid 8, Ann 3.
    void Begin() {
        // The heroes exist only once the match has started, so login and StartMatch come before
        // any mana, health or position is set.
        LoginAsMerlin();
        StartMatch(START);
        Player().m_iMp = 100;
        // Remote casters lose their bar when their mana (from the status updates) is below the cost.
        for (Hero* hero : Heroes()) {
            hero->ForceSetHp(100);
            hero->m_iMp = 100;
        }
        Put(Player(), MERLIN_AT);
        // The offset (3, 0, 4) gives a distance of exactly 5, which makes Bob the nearest enemy,
        // ahead of Cid at 8. Ann is nearer still at 3, so a choice that ignored sides would pick
        // her.
        Put(HeroWithID(BOB), MERLIN_AT + engine::Vector3{3, 0, 4});
        Put(HeroWithID(CID), MERLIN_AT + engine::Vector3{-8, 0, 0});
        Put(HeroWithID(ANN), MERLIN_AT + engine::Vector3{0, 0, -3});
    }

    Hero& HeroWithID(int iID) { return *TheMatch().GetHero(iID); }
    Combat& TheCombat() { return TheMatch().TheCombat(); }

    // Moves a hero at once. The destination is set to the same point so that no earlier walk is
    // left to pull the hero away, and the transforms are synced so that sight checks use the new
    // place without waiting for a physics step.
    void Put(Hero& kHero, engine::Vector3 kAt) {
        kHero.transform().SetPosition(kAt);
        kHero.m_kDestination = kAt;
        m_pWorld->GetService<engine::Physics>().SyncTransforms();
    }

    // Slot 1 holds kSkill; its overlay state is refreshed as a frame would before the press.
    void Press(const Skill& kSkill) {
        UISkillSlot& slot = TheCombat().SkillSlot(0);
        // Skills are compared by address. A test that has already set up this very skill, and then
        // started a cooldown or activated the slot, keeps that state; a second Setup could wipe
        // out what the test arranged.
        if (slot.GetSkill() != &kSkill) slot.Setup(&kSkill);
        slot.Update(0.0f);
        slot.OnSkillSlotClick();
    }

    // Writes keep their order: once a STOP_CAST queued now arrives, nothing queued before is still on its way.
    // Everything queued before has reached the peer once a marker queued after it has: the queue keeps its order.
    void Flush() {
        // The count is taken before the marker is sent, so markers from earlier flushes can't end
        // the wait. With two on record, the loop runs until a third has arrived.
        const size_t iMarks = Sent('x').size();
        m_pManager->Client()->SendToServer(MsgPacket(MsgPacket::MsgTypes::MONITOR_DATA, "flush"));
        EXPECT_TRUE(StepUntil([&] {
            m_pManager->Client()->ReceivedPang();
            return Sent('x').size() > iMarks;
        }));
    }

    // Every START_CAST this client wrote so far, with the first iSkip left out.
    std::vector<std::string> StartCastsAfter(size_t iSkip) {
        Flush();
        std::vector<std::string> texts = Sent('s');
        // The clamp keeps the erase inside the list. With three casts and iSkip 2 one is left;
        // with iSkip above the size the result is empty.
        texts.erase(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(std::min(iSkip, texts.size())));
        return texts;
    }

    // A fresh press: no cooldowns, no cast, no statuses, targets cleared, everyone alive.
    void Reset() {
        Player().StopCasting();
        Player().m_bCastBarActive = false;
        Player().Revive();
        Player().m_iMp = 100;
        Player().m_pTarget.Reset();
        // Remote casters lose their bar when their mana (from the status updates) is below the cost.
        for (Hero* hero : Heroes()) {
            hero->ForceSetHp(100);
            hero->m_iMp = 100;
        }
        // Emptying the slot forces the next Press to run Setup. A table row's skill is a local
        // copy that may land at the address of the previous row's, and Press would then take it
        // for the same skill and keep the old slot state.
        TheCombat().SkillSlot(0).Setup(nullptr);
        // An accepted press leaves the global cooldown running and WaitingForServer set, and no
        // reply comes in the tables that press. Both are cleared here, or one accepted row would
        // block the next.
        TheCombat().SkillSlot(0).HideGlobalCd();
        TheCombat().m_kSlotShared.WaitingForServer = false;
        // Only Merlin is put back. The other heroes stay where the last row left them, so a test
        // that moves them must place them again itself.
        Put(Player(), MERLIN_AT);
    }

    // Returns a copy, so a row can change range or flags without altering the shared game data
    // that other rows and tests read.
    Skill Copy(SkillTypes eType) { return *m_pManager->Data().GetSkill(eType); }
};

// Runs each row through the same steps: reset, place the enemies, copy the skill, arrange, press,
// then compare the frames sent and the words flashed on the slot. Rows that expect a refusal
// without a flash still check that no flash is shown.
TEST_F(CastingTest, SlotPressesThatTheClientRefuses) {
    Begin();
    struct Case {
        const char* Name;
        SkillTypes Type;
        // Runs after Reset and receives the same copy that is pressed later, so changes to its
        // flags and calls to Setup with its address carry over to the press.
        std::function<void(Skill&)> Arrange;
        bool Sent;
        // The target id expected in the START_CAST. It is compared only when Sent is true, so
        // refused rows leave it at 0.
        int Target;
        int Flash;  // UISkillSlot::FLASH_COUNT: none
    };
    const auto targetBob = [&] { Player().m_pTarget = &HeroWithID(BOB); };
    // The flash loop runs from 0 to FLASH_COUNT - 1, so this value matches no index and every
    // flash is expected to be off.
    const int NONE = UISkillSlot::FLASH_COUNT;
    const Case cases[] = {
        {"a free cast goes out", SkillTypes::FROSTBOLT, [&](Skill&) { targetBob(); }, true, BOB, NONE},
        {"dead", SkillTypes::FROSTBOLT,
         [&](Skill&) {
             targetBob();
             Player().ForceSetHp(0);
         },
         false, 0, NONE},
        {"frozen", SkillTypes::FREEZE,
         [&](Skill&) {
             targetBob();
             Player().SetFrozen(true);
         },
         false, 0, NONE},
        {"frozen, castable in crowd control", SkillTypes::FREEZE,
         [&](Skill& s) {
             targetBob();
             s.CastableInCC = true;
             Player().SetFrozen(true);
         },
         true, BOB, NONE},
        {"stunned", SkillTypes::FREEZE,
         [&](Skill&) {
             targetBob();
             Player().SetStunned(true);
         },
         false, 0, NONE},
        {"feared", SkillTypes::FREEZE,
         [&](Skill&) {
             targetBob();
             Player().SetFeared(true);
         },
         false, 0, NONE},
        {"feared, castable in fear only", SkillTypes::FREEZE,
         [&](Skill& s) {
             targetBob();
             s.CastableInCC_PolyAndFear = true;
             Player().SetFeared(true);
         },
         false, 0, NONE},
        {"polymorphed", SkillTypes::FREEZE,
         [&](Skill&) {
             targetBob();
             Player().SetPolymorph(true);
         },
         false, 0, NONE},
        {"polymorphed, castable in crowd control", SkillTypes::FREEZE,
         [&](Skill& s) {
             targetBob();
             s.CastableInCC = true;
             Player().SetPolymorph(true);
         },
         true, BOB, NONE},
        {"silenced, even castable in crowd control", SkillTypes::FREEZE,
         [&](Skill& s) {
             targetBob();
             s.CastableInCC = true;
             Player().SetSilenced(true);
         },
         false, 0, NONE},
        {"mana below the cost", SkillTypes::FROSTBOLT,
         [&](Skill&) {
             targetBob();
             // This relies on Frostbolt costing more than 17 in the game data. If the cost fell to
             // 17 or less, the press would go out and the row would fail.
             Player().m_iMp = 17;
         },
         false, 0, NONE},
        {"slot cooldown", SkillTypes::FREEZE,
         [&](Skill& s) {
             targetBob();
             // Setup comes before the cooldown is started. Press then finds this skill already in
             // the slot and leaves the cooldown running.
             TheCombat().SkillSlot(0).Setup(&s);
             TheCombat().SkillSlot(0).TriggerCooldown(5.0f);
         },
         false, 0, NONE},
        {"global cooldown", SkillTypes::FROSTBOLT,
         [&](Skill& s) {
             targetBob();
             TheCombat().SkillSlot(0).Setup(&s);
             TheCombat().SkillSlot(0).TriggerGlobalCD();
         },
         false, 0, NONE},
        {"the cast bar shows", SkillTypes::FROSTBOLT,
         [&](Skill& s) {
             targetBob();
             // Opens the player's own bar directly, with no frame from the peer, so the press is
             // refused for the running cast and not for a global cooldown.
             Player().StartCast(s, &HeroWithID(BOB), 1.5f, {});
         },
         false, 0, NONE},
        {"activation needed", SkillTypes::THUNDERBOLT, [&](Skill&) { targetBob(); }, false, 0, NONE},
        {"activated", SkillTypes::THUNDERBOLT,
         [&](Skill& s) {
             targetBob();
             // Same order as in the cooldown rows: the skill goes in first and is then activated,
             // so Press doesn't set the slot up again. The row before presses the same spell
             // without activation and is refused.
             TheCombat().SkillSlot(0).Setup(&s);
             TheCombat().SkillSlot(0).SkillActivate();
         },
         true, BOB, NONE},
        {"too far", SkillTypes::FROSTBOLT,
         [&](Skill&) {
             targetBob();
             // Cid is 8 away and in reach, yet the press is refused: a living enemy that is too
             // far keeps the target, unlike a dead one.
             Put(HeroWithID(BOB), MERLIN_AT + engine::Vector3{11, 0, 0});
         },
         false, 0, UISkillSlot::TOO_FAR},
        {"12 away with range 15 is out of sight", SkillTypes::FROSTBOLT,
         [&](Skill& s) {
             targetBob();
             // The longer range covers the 12 units, so distance no longer refuses the press and
             // the sight check is what fails. That is why the flash changes from TOO_FAR to
             // CANNOT_SEE.
             s.SkillRange = 15.0f;
             Put(HeroWithID(BOB), MERLIN_AT + engine::Vector3{12, 0, 0});
         },
         false, 0, UISkillSlot::CANNOT_SEE},
        {"12 away is fine without the need to see", SkillTypes::FROSTBOLT,
         [&](Skill& s) {
             targetBob();
             s.SkillRange = 15.0f;
             s.CastableWithNoVisibilty = true;
             Put(HeroWithID(BOB), MERLIN_AT + engine::Vector3{12, 0, 0});
         },
         true, BOB, NONE},
        {"an ally with an enemy spell: the nearest enemy takes it", SkillTypes::FROSTBOLT,
         [&](Skill& s) {
             // With the spell's own auto-targeting off, a press on an ally still looks for an
             // enemy. Ann at 3 is passed over and Bob at 5 takes the spell; the next row moves
             // both enemies away to show the refusal.
             s.AutoTargetEnemyTargets = false;
             Player().m_pTarget = &HeroWithID(ANN);
         },
         true, BOB, NONE},
        {"an ally with an enemy spell and no enemy in reach", SkillTypes::FROSTBOLT,
         [&](Skill& s) {
             s.AutoTargetEnemyTargets = false;
             Player().m_pTarget = &HeroWithID(ANN);
             // Both enemies are 20 away, beyond the ten units within which an enemy is picked
             // automatically. Nothing replaces Ann, so the press ends in CANT_CAST_ON_TARGET.
             Put(HeroWithID(BOB), MERLIN_AT + engine::Vector3{20, 0, 0});
             Put(HeroWithID(CID), MERLIN_AT + engine::Vector3{-20, 0, 0});
         },
         false, 0, UISkillSlot::CANT_CAST_ON_TARGET},
        {"an ally with an auto-targeting enemy spell", SkillTypes::FROSTBOLT,
         [&](Skill&) { Player().m_pTarget = &HeroWithID(ANN); }, true, BOB, NONE},
        {"a dead target gives way to the nearest living enemy", SkillTypes::FROSTBOLT,
         [&](Skill&) {
             targetBob();
             // With Bob dead, Cid at 8 is the nearest enemy alive and becomes the target in the
             // frame sent.
             HeroWithID(BOB).ForceSetHp(0);
         },
         true, CID, NONE},
        {"a healing spell on an ally", SkillTypes::FLASH_OF_LIGHT,
         [&](Skill&) { Player().m_pTarget = &HeroWithID(ANN); }, true, ANN, NONE},
        {"a self spell", SkillTypes::MAGIC_BARRIER, [&](Skill&) { targetBob(); }, true, 7, NONE},
        // Last: the wall stays for the rest of the table.
        {"a wall in between", SkillTypes::FROSTBOLT,
         [&](Skill&) {
             targetBob();
             engine::GameObject* wall = m_pWorld->scene().CreateGameObject("Wall");
             wall->layer = GameScene::OBSTACLE_LAYER;
             // Merlin is at (1, 0, 1) and Bob at (4, 0, 5), so the midpoint is (2.5, 0, 3). The
             // wall's centre is (2.5, 1, 3), and being 3 high it spans -0.5 to 2.5 and cuts the
             // line between them. Bob is only 5 away, so nothing but the wall can refuse the
             // press.
             wall->transform().SetPosition(MERLIN_AT + engine::Vector3{1.5f, 1, 2});
             wall->AddComponent<engine::BoxCollider>()->size = {3, 3, 0.3f};
             m_pWorld->GetService<engine::Physics>().SyncTransforms();
         },
         false, 0, UISkillSlot::CANNOT_SEE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Reset();
        // Reset leaves the enemies alone, and earlier rows send them 11, 12 or 20 units away, so
        // both return to their starting places before Arrange runs.
        Put(HeroWithID(BOB), MERLIN_AT + engine::Vector3{3, 0, 4});
        Put(HeroWithID(CID), MERLIN_AT + engine::Vector3{-8, 0, 0});
        Skill skill = Copy(c.Type);
        c.Arrange(skill);
        // The previous row ended with a flush, so its frames are already in this count and can't
        // be mistaken for the frame of this press.
        const size_t iBefore = Sent('s').size();
        Press(skill);
        const std::vector<std::string> sent = StartCastsAfter(iBefore);
        // An assert, because sent[0] is read further down and must exist. It also catches a press
        // that sends two frames.
        ASSERT_EQ(sent.size(), c.Sent ? 1u : 0u);
        UISkillSlot& slot = TheCombat().SkillSlot(0);
        for (int i = 0; i < UISkillSlot::FLASH_COUNT; ++i)
            EXPECT_EQ(slot.IsFlashShown(static_cast<UISkillSlot::Flash>(i)), i == c.Flash) << "flash " << i;
        // A refused press has no frame to inspect. For a sent one, field 0 is the caster and field
        // 1 the target: in {s7_23_1_...} Merlin casts at Bob.
        if (!c.Sent) continue;
        EXPECT_EQ(MsgPacket(std::string_view(sent[0])).GetInt(1), c.Target) << sent[0];
        EXPECT_TRUE(slot.IsInGlobalCD()) << "an accepted press starts the global cooldown";
        EXPECT_TRUE(TheCombat().m_kSlotShared.WaitingForServer);
    }
}

// Compares whole frames, so a change in field order, number format or sign shows up here. For the
// directional spell, Merlin to Bob is (3, 0, 4), which at length 5 gives (0.60, 0.80); the wire
// carries it with the sign reversed, as -0.60 and -0.80.
TEST_F(CastingTest, StartCastCarriesTheTargetSkillAimAndHeroPosition) {
    Begin();
    struct Case {
        const char* Name;
        SkillTypes Type;
        // After the letter come caster, target, skill, aim point, direction and the hero's
        // position. Aimed spells send -1 as target. Spells that aren't directional send 0 as
        // direction, and those not aimed at a point repeat the hero's own position as aim point.
        const char* Wire;
    };
    // Bob stands at (4, 0, 5), 3 and 4 from Merlin at (1, 0, 1).
    const Case cases[] = {
        {"targeted cast", SkillTypes::FROSTBOLT, "{s7_23_1_1.00$0.00$1.00_0_1.00$0.00$1.00}"},
        {"instant", SkillTypes::FREEZE, "{s7_23_2_1.00$0.00$1.00_0_1.00$0.00$1.00}"},
        {"circle, aimed at the target", SkillTypes::RING_OF_FROST, "{s7_-1_35_4.00$0.00$5.00_0_1.00$0.00$1.00}"},
        {"directional, toward the target", SkillTypes::BOLT_OF_LIGHT,
         "{s7_-1_36_1.00$0.00$1.00_-0.60$0.00$-0.80_1.00$0.00$1.00}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Reset();
        Player().m_pTarget = &HeroWithID(BOB);
        const size_t iBefore = Sent('s').size();
        // Uses the shared skill data unchanged, so the expected frames depend on the real skill
        // ids and skillshot types.
        const Skill& skill = *m_pManager->Data().GetSkill(c.Type);
        Press(skill);
        if (skill.SkillshotType != Skill::SkillShotTypes::None) {
            // The press starts the aim; the player lets go over Bob.
            TheCombat().m_kSlotShared.m_kSkillshotPoint = HeroWithID(BOB).transform().position();
            // Letting go is what sends an aimed cast, using the point stored just above. The point
            // must therefore be set first, and without this call the row would have no frame to
            // compare.
            TheMatch().TheInput().SkillshotInputDone();
        }
        const std::vector<std::string> sent = StartCastsAfter(iBefore);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0], c.Wire);
    }
}

TEST_F(CastingTest, TheClientRefusesToSendARequiredTargetItDoesNotHave) {
    Begin();
    const Skill& freeze = *m_pManager->Data().GetSkill(SkillTypes::FREEZE);
    // Calls the sender directly, past the slot and its auto-targeting, which would otherwise find
    // an enemy. The refusal shown is therefore the sender's own check.
    TheCombat().SendStartCast(freeze, nullptr, true, "1.00$0.00$1.00", "0", "1.00$0.00$1.00");
    EXPECT_TRUE(StartCastsAfter(0).empty());
    EXPECT_TRUE(Logged("SendStartCast -> target is null !!! , is required for skill --> FREEZE"));
}

// Covers the bar for the own hero and for others, in the hero's state and in the scene node. A
// cast opens no bar when its target id belongs to nobody in the match, as with 99, or when the
// spell has no cast bar.
TEST_F(CastingTest, TheServersStartOfACastOpensTheBar) {
    Begin();
    struct Case {
        const char* Name;
        // After the first field come caster, target, skill, cast time in seconds and the caster's
        // position, which may be empty.
        const char* Packet;
        int Caster;
        bool Bar;
    };
    const Case cases[] = {
        {"own cast", "{s7_7_23_1_1.50_2.00$0.00$3.00}", 7, true},
        {"remote cast on a known hero", "{s7_23_7_18_2.00_}", BOB, true},
        {"remote cast on an unknown hero", "{s7_25_99_18_2.00_}", CID, false},
        {"a spell without a cast bar", "{s7_7_23_2_1.00_}", 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Reset();
        // Reset stops only the player's cast. Bob's from an earlier row would still be running, so
        // every hero is stopped here.
        for (Hero* hero : Heroes()) hero->StopCasting();
        m_pPeer->SendFrame(c.Packet);
        Sync();
        Frame();
        Hero& caster = c.Caster == 7 ? Player() : HeroWithID(c.Caster);
        EXPECT_EQ(caster.IsCastBarActive(), c.Bar);
        // The path depends on the caster: the own hero's node is TheHero, while others are named
        // after their id, such as User_23.
        EXPECT_EQ(
            Active(std::string(c.Caster == 7 ? "TheHero" : "User_" + std::to_string(c.Caster)) + "/UIObjects/CastBar"),
            c.Bar);
    }
    EXPECT_TRUE(Logged("Error ! skill should be cast FREEZE"));
    EXPECT_TRUE(Logged("another hero start casting -> SHADOWBOLT"));
}

TEST_F(CastingTest, TheOwnBarFillsOverTheCastTimeInTheSpellsColourFromWhereTheServerPlacedTheHero) {
    Begin();
    m_pPeer->SendFrame("{s7_7_23_1_1.50_2.00$0.00$3.00}");
    Sync();
    // Merlin stood at (1, 0, 1) and nobody moved him here; the position in the frame alone put him
    // at (2, 0, 3).
    EXPECT_FLOAT_EQ(Player().transform().position().x, 2.0f);
    EXPECT_FLOAT_EQ(Player().transform().position().z, 3.0f);
    EXPECT_TRUE(TheCombat().IsWaitForMouseDown());
    // The test chose no target. Id 23 in the frame made Bob the player's target.
    EXPECT_EQ(Player().m_pTarget.Get(), &HeroWithID(BOB));
    // 0.75 of 1.5 seconds is half the cast, so the fill's x scale should be 0.5; the margin of
    // 0.05 allows for about 0.075 seconds of frame rounding.
    Frames(0.75f);
    engine::GameObject* fill = Node("TheHero/UIObjects/CastBar/Fill");
    ASSERT_NE(fill, nullptr);
    EXPECT_NEAR(fill->transform().localScale.x, 0.5f, 0.05f);
    EXPECT_TRUE(fill->GetComponent<engine::MeshRenderer>()->color == engine::Color::FromHex("#5ec8ff")) << "frost";
    // This brings the time to 2.25 seconds, well past the 1.5 of the cast. The scale stops at 1
    // and the hero goes on casting, as the client doesn't end a cast by the clock.
    Frames(1.5f);
    EXPECT_FLOAT_EQ(fill->transform().localScale.x, 1.0f) << "a full bar waits for the release";
    EXPECT_TRUE(Player().IsCasting());

    Player().m_iMp = 10;
    Frame();
    EXPECT_FALSE(Player().IsCasting()) << "mana below the cost ends the cast here";
    EXPECT_FALSE(Active("TheHero/UIObjects/CastBar"));
}

TEST_F(CastingTest, TheReleaseOrRefusalOfACast) {
    Begin();
    struct Case {
        const char* Name;
        const char* Start;
        const char* End;
        int Caster;
        // Merlin's mana after the end frame, also when Bob is the caster. The 60 of the own
        // release is taken over; the refusal holds 60 too but leaves him at 100.
        int Mp;
        // Expected cooldown of the slot that holds Freeze, with -1 for none started. The own
        // release carries 8.00, so the slot should show 8 + 1 = 9 plus latency, and the check
        // allows half a second.
        float SlotCooldown;
    };
    const Case cases[] = {
        {"own release", "{s7_7_23_1_1.50_}", "{u7_7_1_2_1.00$0.00$1.00_0_60_23_1_8.00}", 7, 60, 9.0f},
        {"own refusal", "{s7_7_23_1_1.50_}", "{u7_7_0_2_0_0_60_23_1_8.00}", 7, 100, -1.0f},
        {"remote release", "{s7_23_7_18_2.00_}", "{u23_23_1_18_bxx_bxx_40_7_1_0.00}", BOB, 100, -1.0f},
    };
    const Skill& freeze = *m_pManager->Data().GetSkill(SkillTypes::FREEZE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Reset();
        // Reset only touches slot 0, so this slot is filled by hand in each row. The map entry is
        // needed too, since a cooldown arrives by skill type and the slot is found through it.
        TheCombat().SkillSlot(2).Setup(&freeze);
        TheCombat().m_kSkillSlots[SkillTypes::FREEZE] = &TheCombat().SkillSlot(2);
        m_pPeer->SendFrame(c.Start);
        Sync();
        Hero& caster = c.Caster == 7 ? Player() : HeroWithID(c.Caster);
        ASSERT_TRUE(caster.IsCasting());
        // No press was made, so the flag is set by hand. The end of the own cast must clear it,
        // and the end of Bob's must leave it alone.
        TheCombat().m_kSlotShared.WaitingForServer = true;
        m_pPeer->SendFrame(c.End);
        Sync();
        EXPECT_FALSE(caster.IsCasting());
        EXPECT_EQ(Player().Mp(), c.Mp) << "only the own release carries the caster's mana";
        EXPECT_EQ(TheCombat().m_kSlotShared.WaitingForServer, c.Caster != 7);
        // The slot cooldown shown is the server's plus a second and the latency.
        if (c.SlotCooldown < 0)
            EXPECT_FLOAT_EQ(TheCombat().SkillSlot(2).m_fTriggeredCooldown, -1.0f);
        else
            EXPECT_NEAR(TheCombat().SkillSlot(2).m_fTriggeredCooldown, c.SlotCooldown, 0.5f);
    }
    EXPECT_TRUE(Logged("cannot cast FREEZE"));
}

TEST_F(CastingTest, StopCastFromTheServerStopsOthersAndWalkingAwayStopsTheOwnCast) {
    Begin();
    m_pPeer->SendFrame("{s7_23_7_18_2.00_}");
    m_pPeer->SendFrame("{s7_7_23_1_1.50_}");
    Sync();
    ASSERT_TRUE(HeroWithID(BOB).IsCasting());
    ASSERT_TRUE(Player().IsCasting());

    m_pPeer->SendFrame("{t7}");
    m_pPeer->SendFrame("{t23}");
    Sync();
    EXPECT_FALSE(HeroWithID(BOB).IsCasting());
    EXPECT_TRUE(Player().IsCasting()) << "the own id in a STOP_CAST is ignored";

    // Stops already written are noted here, so the checks at the end concern only what the two
    // walks send.
    const size_t iStops = Sent('t').size();
    Player().Move(MERLIN_AT.x + 2, 0, MERLIN_AT.z, -1);
    EXPECT_FALSE(Player().IsCasting()) << "walking away ends the cast here";

    m_pPeer->SendFrame("{s7_7_23_1_1.50_}");
    Sync();
    ASSERT_TRUE(Player().IsCasting());
    // The server's start of the own cast set this flag again. Clearing it makes the second walk
    // count as a real break-off, which is reported to the server and also ends the wait for its
    // answer.
    TheCombat().SetWaitForMouseDown(false);
    TheCombat().m_kSlotShared.WaitingForServer = true;
    // The step is measured from where the hero is now, because the first walk may already have
    // moved him.
    Player().Move(Player().transform().position().x - 2, 0, MERLIN_AT.z, -1);
    EXPECT_FALSE(Player().IsCasting());
    EXPECT_FALSE(TheCombat().m_kSlotShared.WaitingForServer);
    Flush();
    // The first walk, made while a new press was awaited, told the server nothing.
    const std::vector<std::string> stops = Sent('t');
    ASSERT_EQ(stops.size(), iStops + 1) << "the second walk's stop only";
    EXPECT_EQ(stops[iStops], "{t7}");
    EXPECT_TRUE(Logged("SendStopCast"));
}

// Calls the slot's target search directly, so no cast is sent and the chosen hero can be read from
// the player. Each row changes one thing from the same layout: Bob at 5, Cid at 8, Ann at 3.
TEST_F(CastingTest, AutoTargetingTakesTheNearestLivingVisibleEnemyWithinTen) {
    Begin();
    struct Case {
        const char* Name;
        std::function<void()> Arrange;
        int Chosen;  // 0: none
    };
    // The last row differs from the one with Bob dead. A dead enemy is passed over for Cid,
    // whereas an invisible nearest enemy leaves the player with no target although Cid stands 8
    // away.
    const Case cases[] = {
        {"nearest enemy", [] {}, BOB},
        {"the nearer enemy dead", [&] { HeroWithID(BOB).ForceSetHp(0); }, CID},
        {"both beyond ten",
         [&] {
             // At 10.5 and 11 both stand just past the limit, so a search reaching even one unit
             // further would find Bob and fail the row.
             Put(HeroWithID(BOB), MERLIN_AT + engine::Vector3{10.5f, 0, 0});
             Put(HeroWithID(CID), MERLIN_AT + engine::Vector3{0, 0, 11});
         },
         0},
        {"an ally nearer than any enemy",
         [&] {
             Put(HeroWithID(ANN), MERLIN_AT + engine::Vector3{1, 0, 0});
         },
         BOB},
        {"the nearest enemy invisible", [&] { HeroWithID(BOB).SetInvisible(true); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Reset();
        Put(HeroWithID(BOB), MERLIN_AT + engine::Vector3{3, 0, 4});
        Put(HeroWithID(CID), MERLIN_AT + engine::Vector3{-8, 0, 0});
        // Ann and Bob's visibility are restored here because Reset handles neither: one row moves
        // her next to Merlin, and another hides him.
        Put(HeroWithID(ANN), MERLIN_AT + engine::Vector3{0, 0, -3});
        HeroWithID(BOB).SetInvisible(false);
        c.Arrange();
        UISkillSlot& slot = TheCombat().SkillSlot(0);
        slot.Setup(m_pManager->Data().GetSkill(SkillTypes::FROSTBOLT));
        slot.CheckEnemyTarget();
        const Hero* chosen = Player().m_pTarget.Get();
        EXPECT_EQ(chosen ? chosen->HeroID : 0, c.Chosen);
    }
}

TEST_F(CastingTest, TheLoadoutFillsTheSlotsAndTheBarShowsOnlyDuringTheMatch) {
    Begin();
    Combat& combat = TheCombat();
    UIGameHUD* hud = m_pManager->TheUI().GameHUD();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->SkillBar.Get(), nullptr);
    EXPECT_TRUE(hud->SkillBar->IsShown());
    // Node names count from 1 and slot indices from 0, so SkillSlot_6 belongs to index 5 and the
    // button SkillSlot_1 further down presses index 0.
    EXPECT_NE(Node(SKILL_BAR + "/SkillSlot_6"), nullptr);
    // The priest's loadout holds Frostbolt and Shadowbolt in its first two places.
    EXPECT_EQ(combat.SkillSlot(0).SkillType(), SkillTypes::FROSTBOLT);
    EXPECT_EQ(combat.SkillSlot(1).SkillType(), SkillTypes::SHADOWBOLT);
    // An empty slot reports TOTEM as its type. A lookup for TOTEM therefore returns the first
    // empty slot, index 2 here, while a real skill that is in no slot gives null.
    for (int i = 2; i < Combat::SKILL_SLOT_COUNT; ++i) EXPECT_EQ(combat.SkillSlot(i).SkillType(), SkillTypes::TOTEM);
    EXPECT_EQ(combat.GetSkillSlot(SkillTypes::FROSTBOLT), &combat.SkillSlot(0));
    EXPECT_EQ(combat.GetSkillSlot(SkillTypes::TOTEM), &combat.SkillSlot(2)) << "the first empty slot wins";
    EXPECT_EQ(combat.GetSkillSlot(SkillTypes::FREEZE), nullptr);

    // Pressing the button on screen presses the slot.
    Player().m_pTarget = &HeroWithID(BOB);
    // The frame refreshes the slot with the new target before the click. Here the game loop does
    // what Press does by calling Update itself.
    Frame();
    const size_t iBefore = Sent('s').size();
    auto* button = Node(SKILL_BAR + "/SkillSlot_1")->GetComponent<engine::ui::Button>();
    ASSERT_NE(button, nullptr);
    button->onClick.Invoke();
    EXPECT_EQ(StartCastsAfter(iBefore).size(), 1u);

    TheMatch().LeaveMatch();
    EXPECT_FALSE(hud->SkillBar->IsShown());
}

TEST_F(CastingTest, OnlyTheNewestRefusalShowsItsWordOverTheBar) {
    Begin();
    Combat& combat = TheCombat();
    // At 30 units Bob is out of range for both spells, so the two presses are refused for the same
    // reason and differ only in which came last.
    Put(HeroWithID(BOB), MERLIN_AT + engine::Vector3{0, 0, 30});
    Player().m_pTarget = &HeroWithID(BOB);
    Frame();
    combat.SkillSlot(0).OnSkillSlotClick();
    Frame();
    EXPECT_TRUE(combat.SkillSlot(0).IsFlashShown(UISkillSlot::TOO_FAR));
    combat.SkillSlot(1).OnSkillSlotClick();
    Frame();
    EXPECT_TRUE(combat.SkillSlot(1).IsFlashShown(UISkillSlot::TOO_FAR));
    EXPECT_FALSE(combat.SkillSlot(0).IsRefusalShown()) << "the neighbour's word would overlap the newer one";
}

TEST_F(CastingTest, ActivationBuffsOpenAndCloseTheirSlot) {
    Begin();
    Combat& combat = TheCombat();
    // Incinerate isn't in the loadout, so it goes into the first empty slot and is entered in the
    // map by which activations find their slot.
    combat.SkillSlot(2).Setup(m_pManager->Data().GetSkill(SkillTypes::INCINERATE));
    combat.m_kSkillSlots[SkillTypes::INCINERATE] = &combat.SkillSlot(2);
    combat.SetSkillActivated(SkillTypes::INCINERATE, true);
    EXPECT_TRUE(combat.SkillSlot(2).activated);
    combat.SetSkillActivated(SkillTypes::INCINERATE, false);
    EXPECT_FALSE(combat.SkillSlot(2).activated);
    // Losing the buff must also bring back the sign that activation is needed, not just clear the
    // flag.
    EXPECT_TRUE(combat.SkillSlot(2).IsNeedActivationShown());
    // A buff or a hit for a skill in no slot changes nothing.
    combat.SetSkillActivated(SkillTypes::THUNDERBOLT, true);
    combat.TriggerSkillCooldown(SkillTypes::THUNDERBOLT, 3.0f);
    // -1 means that no cooldown was started. The one sent for Thunderbolt must not fall on another
    // skill's slot.
    EXPECT_FLOAT_EQ(combat.SkillSlot(2).m_fTriggeredCooldown, -1.0f);
}

}  // namespace
}  // namespace vornith::matchtest
