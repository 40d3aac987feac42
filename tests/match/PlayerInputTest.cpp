/*
 * Drives the player's controls through injected pointer and key events and checks what they do to
 * the hero, the scene and the packets sent. World points are projected through the game camera to
 * screen points, injected, and given frames to take effect; the tests then read the hero's
 * destination, his target or the skillshot being aimed. Begin must run first, as it places the
 * heroes and waits out the blackout at the start of a match. Casts are read back through
 * StartCastsAfter, which waits for the outgoing queue, so that an empty result really means
 * nothing was cast.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "MatchFixture.h"
#include "camera/GameCamera.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "match/Combat.h"
#include "match/GameScene.h"
#include "match/PlayerInput.h"
#include "match/UIHelpPanel.h"
#include "net/MsgPacket.h"
#include "net/WireText.h"

namespace vornith::matchtest {
namespace {

using engine::KeyCode;
using engine::Vector3;

// Merlin (7, blue) against Bob (23) and Cid (25), with Ann (24) on Merlin's side.
constexpr const char* START =
    "{l7_42_7_Merlin$7$2$44$0$5|Bob$23$2$66$0$7|Ann$24$1$44$1$3|Cid$25$3$66$1$4|_3_ArenaRuins_0_0}";
// Three enemies in list order A, B, C.
constexpr const char* START_THREE_ENEMIES =
    "{l7_43_7_Merlin$7$2$44$0$5|A$31$2$66$0$7|B$32$1$66$1$3|C$33$3$66$2$4|_3_ArenaRuins_0_0}";
// These ids belong to START. The heroes of START_THREE_ENEMIES are 31, 32 and 33, so these
// constants find nobody there.
constexpr int BOB = 23;
constexpr int ANN = 24;
constexpr int CID = 25;
// Standing away from the origin keeps a destination left at zero from passing for a hero who
// stayed in place.
const Vector3 MERLIN_AT{1, 0, 1};
// Added to a hero's position so that a tap aims at the middle of the body and not at the ground
// under the feet.
const Vector3 BODY{0, 1, 0};

class PlayerInputTest : public MatchTest {
protected:
    void BuildScene() override {
        m_pWorld->AddService<engine::Physics>(*m_pWorld);
        const engine::Input& input = m_pWorld->AddService<engine::Input>(*m_pWorld);
        // The HUD reads the same injected pointer as the game, which is what lets a test tap a
        // skill slot. The lambda keeps a reference to the Input service, so that service has to
        // live as long as the source is in use.
        m_pWorld->GetService<engine::ui::EventSystem>().SetPointerSource([&input] {
            engine::ui::PointerState state;
            state.position = input.mousePosition();
            state.down = input.GetPointerDown();
            state.held = input.GetPointer();
            state.up = input.GetPointerUp();
            return state;
        });
        GameScene::NameLayers();
        MatchTest::BuildScene();
        engine::Scene& scene = m_pWorld->scene();
        // A body on the hero layer, the range and target rings.
        scene.RegisterTemplate(std::string(Session::HERO_PREFAB),
                               [](engine::Scene& kScene, engine::GameObject* pParent) {
                                   return BuildTestHero(kScene, pParent, true, [&kScene](engine::GameObject& kRoot) {
                                       for (const char* part : {"AoeRange", "TargetedFeedback"})
                                           kScene.CreateGameObject(part, &kRoot);
                                   });
                               });

        engine::GameObject* ground = scene.CreateGameObject("Ground", Node("Enviroment/ArenaRuins"));
        ground->layer = GameScene::GROUND_LAYER;
        auto* floor = ground->AddComponent<engine::BoxCollider>();
        // Half of the 0.1 thickness lies above the centre at -0.05, which puts the top face
        // exactly at y = 0, where the heroes stand. The floor reaches 40 units each way.
        floor->center = {0, -0.05f, 0};
        floor->size = {80, 0.1f, 80};

        engine::GameObject* camera = Node("IngameCamera");
        // From 14 up and pitched 55 degrees, the view meets the ground about 9.8 units ahead,
        // close to the origin. There is no turn about the vertical axis, so forward on the screen
        // is +z, as the walking tests expect.
        camera->transform().SetPosition({0, 14, -10});
        camera->transform().SetRotation(engine::Quaternion::Euler(55, 0, 0));
        camera->AddComponent<engine::Camera>()->fieldOfView = 50;

        engine::GameObject* marker = scene.CreateGameObject("Marker");
        scene.CreateGameObject("MarkerCross", marker);
        for (const char* type : {"Player", "Enemy", "FriendlyPlayer"})
            scene.CreateGameObject(type, Node("TargetMarker"));
        for (const char* indicator : {"Skillshot_Circle_Ok", "Skillshot_Circle_TooFar", "Skillshot_Directional"})
            scene.CreateGameObject(indicator);
    }

    // In the match, everyone alive and standing apart, Merlin able to walk and cast, the start's blackout over.
    void Begin(const char* szStart = START) {
        LoginAsMerlin();
        StartMatch(szStart);
        Player().m_iMp = 100;
        Player().MoveSpeed = 5;
        for (Hero* hero : Heroes()) {
            hero->SetHpMax(100);
            hero->ForceSetHp(100);
            hero->m_iMp = 100;
        }
        Put(Player(), MERLIN_AT);
        // This compares pointers, not text, and holds for the default argument or START itself.
        // The other packet has no Bob, Cid or Ann, and Hero_ dereferences its result without a
        // check.
        if (szStart == START) {
            // Bob ends up 5 units from Merlin, Ann about 4.2 and Cid about 6.3, each in a
            // different direction, so a tap on one body does not meet another.
            Put(Hero_(BOB), MERLIN_AT + Vector3{3, 0, 4});
            Put(Hero_(CID), MERLIN_AT + Vector3{-6, 0, 2});
            Put(Hero_(ANN), MERLIN_AT + Vector3{-3, 0, 3});
        }
        // The camera jumps to its place before any test projects a point, since ScreenOf is right
        // only for the view at the moment it is called.
        if (GameCamera* camera = m_pManager->GameCam()) camera->SnapInstant();
        Frames(0.7f);
    }

    // The id must belong to the running match.
    Hero& Hero_(int iID) { return *TheMatch().GetHero(iID); }
    Combat& TheCombat() { return TheMatch().TheCombat(); }
    PlayerInput& TheInput() { return TheMatch().TheInput(); }
    engine::Input& In() { return m_pWorld->GetService<engine::Input>(); }

    // Setting the destination along with the position keeps the hero from walking back to an
    // earlier goal. The physics sync moves the body at once, so that a pick straight afterwards
    // meets it in the new place.
    void Put(Hero& kHero, Vector3 kAt) {
        kHero.transform().SetPosition(kAt);
        kHero.m_kDestination = kAt;
        m_pWorld->GetService<engine::Physics>().SyncTransforms();
    }

    engine::Vector2 ScreenOf(Vector3 kWorld) {
        const Vector3 screen = Node("IngameCamera")->GetComponent<engine::Camera>()->WorldToScreenPoint(kWorld);
        return {screen.x, screen.y};
    }
    engine::Vector2 SlotOnScreen(int iSlot) {
        const engine::GameObject* slot = Node("UIRoot/UIGameHUD/SkillBar/SkillSlot_" + std::to_string(iSlot));
        return engine::ui::RectTransform::Of(*slot)->screenRect().center();
    }

    // Button 0 is the primary one and 1 the secondary. The frames run here so that the caller can
    // check the outcome as soon as this returns.
    void Tap(engine::Vector2 kScreen, int iButton = 0) {
        In().InjectTap(kScreen, iButton);
        Frame();
        Frame();
    }
    void Tap(Vector3 kWorld, int iButton = 0) { Tap(ScreenOf(kWorld), iButton); }
    void PressKey(KeyCode eKey) {
        In().InjectKeyPress(eKey);
        Frame();
        Frame();
    }
    void PointTo(Vector3 kWorld) {
        In().InjectPointerMove(ScreenOf(kWorld));
        Frame();
        Frame();
    }

    // Both vectors are copies, so flattening them leaves the caller's values alone. Heights are
    // dropped because markers and picked points may lie slightly above the ground.
    static float FlatDistance(Vector3 kA, Vector3 kB) {
        kA.y = kB.y = 0;
        return Vector3::Distance(kA, kB);
    }
    // Looks at the destination, not at movement. After Put the destination is the hero's own
    // place, so Walking(MERLIN_AT) means that no order has reached him. The tolerance absorbs the
    // trip from world to screen and back.
    bool Walking(Vector3 kToward) { return FlatDistance(Player().m_kDestination, kToward) < 0.05f; }

    // Every START_CAST this client wrote after the first iSkip, once everything queued before has gone out.
    std::vector<std::string> StartCastsAfter(size_t iSkip) {
        // The stop cast serves as a fence: it is queued behind any cast already waiting, so once
        // one more 't' packet has arrived, those casts have arrived too. Without it a late cast
        // could be missed and an empty list would prove nothing.
        const size_t iStops = Sent('t').size();
        TheCombat().SendStopCast();
        EXPECT_TRUE(StepUntil([&] {
            m_pManager->Client()->ReceivedPang();
            return Sent('t').size() > iStops;
        }));
        std::vector<std::string> texts = Sent('s');
        // The smaller of the two counts is used so that the erase cannot run past the end when
        // fewer than iSkip casts were sent.
        texts.erase(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(std::min(iSkip, texts.size())));
        return texts;
    }

    // Hides the global cooldown and updates with zero elapsed time, so that the slot can be
    // pressed right after the setup.
    void SetSlot(int iIndex, SkillTypes eType) {
        UISkillSlot& slot = TheCombat().SkillSlot(iIndex);
        slot.Setup(m_pManager->Data().GetSkill(eType));
        slot.HideGlobalCd();
        slot.Update(0.0f);
    }

    bool Aiming() const { return m_pManager->TheMatch().TheCombat().m_kSlotShared.WaitForSkillshotInput; }
};

// Runs one pointer action per case and compares the outcome with a destination and a target. The
// actions are lambdas so that each projects its screen point at its own turn, after the hero has
// been put back.
TEST_F(PlayerInputTest, ThePointerWalksTargetsOrIsIgnored) {
    Begin();
    const Vector3 GROUND_POINT = MERLIN_AT + Vector3{2, 0, 3};
    struct Case {
        const char* Name;
        std::function<void()> Arrange;
        std::function<void()> Act;
        bool Walks;
        int Target;  // -1: none
    };
    const Case cases[] = {
        {"a tap on the ground walks there", [] {}, [&] { Tap(GROUND_POINT); }, true, -1},
        {"a tap on an enemy targets it without walking", [] {}, [&] { Tap(Hero_(BOB).transform().position() + BODY); },
         false, BOB},
        {"a tap on an ally targets it too", [] {}, [&] { Tap(Hero_(ANN).transform().position() + BODY); }, false, ANN},
        {"an invisible enemy cannot be picked", [&] { Hero_(BOB).SetInvisible(true); },
         [&] { Tap(Hero_(BOB).transform().position() + BODY); }, false, -1},
        {"a dead enemy cannot be picked", [&] { Hero_(BOB).ForceSetHp(0); },
         [&] { Tap(Hero_(BOB).transform().position() + BODY); }, false, -1},
        {"the secondary button walks", [] {}, [&] { Tap(GROUND_POINT, 1); }, true, -1},
        {"the secondary button never targets", [] {}, [&] { Tap(Hero_(BOB).transform().position() + BODY, 1); }, false,
         -1},
        {"a tap during a blackout is ignored", [&] { TheInput().AvoidInputFor(5); }, [&] { Tap(GROUND_POINT); }, false,
         -1},
        {"a tap with input switched off is ignored", [&] { TheMatch().InputsEnabled = false; },
         [&] { Tap(GROUND_POINT); }, false, -1},
        {"a tap on a skill slot never walks", [] {}, [&] { Tap(SlotOnScreen(6)); }, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Place and target are reset before Arrange, so that neither a walk nor a pick from the
        // previous case can satisfy this one.
        Put(Player(), MERLIN_AT);
        Player().SetTarget(nullptr);
        c.Arrange();
        c.Act();
        EXPECT_EQ(Walking(GROUND_POINT), c.Walks);
        // Not heading for the tapped point is not enough, as the hero could have been sent
        // elsewhere; he has to keep his own place as destination.
        if (!c.Walks) {
            EXPECT_TRUE(Walking(MERLIN_AT)) << "the hero stays";
        }
        const Hero* target = Player().GetTarget();
        EXPECT_EQ(target ? target->HeroID : -1, c.Target);
        // Undoes the changes of all the Arrange steps, whichever of them ran, so that no case
        // inherits an invisible or dead Bob, switched-off input or a blackout.
        Hero_(BOB).SetInvisible(false);
        Hero_(BOB).ForceSetHp(100);
        TheMatch().InputsEnabled = true;
        TheMatch().BlockInput(0);
    }
}

TEST_F(PlayerInputTest, AGroundTapGoesOutAsMoveAndLeavesTheWalkMarker) {
    Begin();
    const Vector3 point = MERLIN_AT + Vector3{2, 0, 3};
    // Moves may already have gone out during Begin, so the test waits for one more than this
    // count.
    const size_t iBefore = Sent('o').size();
    Tap(point);
    ASSERT_TRUE(Active("Marker"));
    EXPECT_NEAR(Node("Marker")->transform().position().y, PlayerInput::GROUND_LIFT, 0.01f);
    EXPECT_LT(FlatDistance(Node("Marker")->transform().position(), point), 0.05f);
    // The point is about 3.6 units away, which takes some 0.7 seconds at speed 5, so the hero has
    // arrived well before the position is checked.
    Frames(1.5f);
    EXPECT_FALSE(Active("Marker")) << "the marker hides by itself";
    EXPECT_LT(FlatDistance(Player().transform().position(), point), 0.1f);
    ASSERT_TRUE(WaitForSent('o', iBefore + 1));
    const MsgPacket last(std::string_view(Sent('o').back()));
    // The move carries the client's id, then x and z without a height; here these are about 3 and
    // 4.
    EXPECT_EQ(last.GetInt(0), CLIENT_ID);
    EXPECT_NEAR(last.GetFloat(1), point.x, 0.1f) << Sent('o').back();
    EXPECT_NEAR(last.GetFloat(2), point.z, 0.1f) << Sent('o').back();
}

TEST_F(PlayerInputTest, APressOnAHeroThenASlideOntoTheGroundWalks) {
    Begin();
    // The button stays down from here to the end of the slide, so the walk below comes from a held
    // pointer and not from a new press.
    In().InjectPointerDown(ScreenOf(Hero_(BOB).transform().position() + BODY));
    Frame();
    Frame();
    EXPECT_EQ(Player().GetTarget(), &Hero_(BOB));
    EXPECT_TRUE(Walking(MERLIN_AT));
    const Vector3 point = MERLIN_AT + Vector3{-2, 0, 2};
    In().InjectPointerMove(ScreenOf(point));
    Frame();
    EXPECT_TRUE(Walking(point));
    In().InjectPointerUp(ScreenOf(point));
    Frame();
}

TEST_F(PlayerInputTest, AfterATargetedCastOnlyAFreshPressWalks) {
    Begin();
    const Vector3 first = MERLIN_AT + Vector3{2, 0, 2};
    In().InjectPointerDown(ScreenOf(first));
    Frame();
    // Set by hand while the pointer is still held, to stand in for a cast that has just taken its
    // target. The previous test shows that a held slide walks without this flag, so the flag is
    // what stops it here.
    TheCombat().SetWaitForMouseDown(true);
    const Vector3 second = MERLIN_AT + Vector3{-2, 0, 3};
    In().InjectPointerMove(ScreenOf(second));
    Frame();
    Frame();
    EXPECT_FALSE(Walking(second)) << "the held pointer does not break the cast";
    In().InjectPointerUp(ScreenOf(second));
    Frame();
    // The tap brings a fresh press, which both walks and clears the flag.
    Tap(second);
    EXPECT_TRUE(Walking(second));
    EXPECT_FALSE(TheCombat().IsWaitForMouseDown());
}

TEST_F(PlayerInputTest, NumberKeysPressTheirSlots) {
    Begin();
    // With the same skill in all five slots, only the slot's address tells which key was pressed.
    // The aim passes from slot to slot without being given up in between.
    for (int i = 0; i < 5; ++i) SetSlot(i, SkillTypes::RING_OF_FROST);
    const KeyCode keys[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4, KeyCode::Alpha5};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i + 1);
        PressKey(keys[i]);
        EXPECT_TRUE(Aiming());
        EXPECT_EQ(TheCombat().m_kSlotShared.m_pSkillshot, &TheCombat().SkillSlot(i));
    }
    // The loop leaves the fifth slot, index 4, aimed, so a first key that got through would show
    // as slot 0.
    TheInput().AvoidInputFor(5);
    PressKey(KeyCode::Alpha1);
    EXPECT_EQ(TheCombat().m_kSlotShared.m_pSkillshot, &TheCombat().SkillSlot(4)) << "a blackout holds keys back";
}

TEST_F(PlayerInputTest, ACircleSkillshotIsAimedOnTheGroundAndCastWhereItIsReleased) {
    Begin();
    SetSlot(0, SkillTypes::RING_OF_FROST);
    const size_t iBefore = Sent('s').size();
    // About 5.8 units from the hero, which is within the skill's reach; the far-aim test uses 16,
    // which is not.
    const Vector3 aimed = MERLIN_AT + Vector3{3, 0, 5};
    PressKey(KeyCode::Alpha1);
    PointTo(aimed);
    ASSERT_TRUE(Aiming());
    EXPECT_TRUE(Active("Skillshot_Circle_Ok"));
    EXPECT_FALSE(Active("Skillshot_Circle_TooFar"));
    EXPECT_TRUE(Player().AoeRange->activeSelf());
    EXPECT_LT(FlatDistance(Node("Skillshot_Circle_Ok")->transform().position(), aimed), 0.05f);
    // Asking for the casts sends a stop cast as well, yet the aim survives it and the tap below
    // still finishes it.
    EXPECT_TRUE(StartCastsAfter(iBefore).empty()) << "aiming casts nothing";

    Tap(aimed);
    EXPECT_FALSE(Aiming());
    EXPECT_TRUE(Logged("SkillshotInputDone!"));
    EXPECT_FALSE(Active("Skillshot_Circle_Ok"));
    EXPECT_FALSE(Player().AoeRange->activeSelf());
    EXPECT_TRUE(TheCombat().SkillSlot(0).IsInGlobalCD());
    const std::vector<std::string> sent = StartCastsAfter(iBefore);
    ASSERT_EQ(sent.size(), 1u);
    const MsgPacket cast{std::string_view(sent[0])};
    EXPECT_EQ(cast.GetInt(1), -1);
    EXPECT_EQ(cast.GetInt(2), static_cast<int>(SkillTypes::RING_OF_FROST));
    // Kept in a variable because Split returns views into this text; splitting a temporary would
    // leave them dangling.
    const std::string position = cast.GetField(3);
    const std::vector<std::string_view> at = wire::Split(position, '$');
    ASSERT_EQ(at.size(), 3u) << sent[0];
    EXPECT_NEAR(std::stof(std::string(at[0])), aimed.x, 0.05f) << sent[0];
    EXPECT_EQ(at[1], "0.20") << sent[0];
    EXPECT_NEAR(std::stof(std::string(at[2])), aimed.z, 0.05f) << sent[0];
    EXPECT_EQ(cast.GetField(4), "0");
}

// Follows one aim from the hero's turn to the packet. The hero faces the aimed point, while the
// direction sent points the opposite way, from the aim back to him.
TEST_F(PlayerInputTest, ADirectionalSkillshotSendsTheDirectionFromTheAimToTheHero) {
    Begin();
    SetSlot(0, SkillTypes::BOLT_OF_LIGHT);
    const size_t iBefore = Sent('s').size();
    // Three across and four ahead: the direction back to the hero is (-0.6, 0, -0.8).
    const Vector3 aimed = MERLIN_AT + Vector3{3, 0, 4};
    PressKey(KeyCode::Alpha1);
    PointTo(aimed);
    ASSERT_TRUE(Aiming());
    EXPECT_TRUE(TheInput().IsDirectionalIndicatorShown());
    EXPECT_TRUE(TheMatch().IsDirectionalIndicatorShown());
    // Read from HeroContainer, the part that turns. The offset (3, 0, 4) has length 5, which gives
    // a facing of (0.6, 0, 0.8).
    const Vector3 facing = Player().HeroContainer->transform().forward();
    EXPECT_NEAR(facing.x, 0.6f, 0.02f);
    EXPECT_NEAR(facing.z, 0.8f, 0.02f);

    Tap(aimed);
    EXPECT_TRUE(Walking(MERLIN_AT)) << "directional aiming does not walk";
    const std::vector<std::string> sent = StartCastsAfter(iBefore);
    ASSERT_EQ(sent.size(), 1u);
    // The triple 1.00$0.00$1.00 equals MERLIN_AT, and -0.60$0.00$-0.80 is the aim's offset divided
    // by its length of 5 and reversed. Comparing the whole text also fixes the order of the fields
    // and their two decimals.
    EXPECT_EQ(sent[0], "{s7_-1_36_1.00$0.00$1.00_-0.60$0.00$-0.80_1.00$0.00$1.00}");
    EXPECT_FALSE(TheInput().IsDirectionalIndicatorShown());
}

TEST_F(PlayerInputTest, AFarCircleAimNeitherCastsNorEndsUntilTheSecondaryButtonGivesItUp) {
    Begin();
    SetSlot(0, SkillTypes::RING_OF_FROST);
    const size_t iBefore = Sent('s').size();
    const Vector3 far = MERLIN_AT + Vector3{0, 0, 16};
    PressKey(KeyCode::Alpha1);
    PointTo(far);
    EXPECT_TRUE(Active("Skillshot_Circle_TooFar"));
    EXPECT_FALSE(Active("Skillshot_Circle_Ok"));
    Tap(far);
    EXPECT_TRUE(Aiming()) << "a far release keeps aiming";
    // The secondary button gives up the aim instead of casting. The slot pointer is cleared with
    // it, so nothing is left for a later release to finish.
    Tap(far, 1);
    EXPECT_FALSE(Aiming());
    EXPECT_EQ(TheCombat().m_kSlotShared.m_pSkillshot, nullptr);
    EXPECT_FALSE(Active("Skillshot_Circle_TooFar"));
    EXPECT_FALSE(Player().AoeRange->activeSelf());
    EXPECT_TRUE(StartCastsAfter(iBefore).empty());
}

TEST_F(PlayerInputTest, TheReleaseThatPressedTheSlotOrOneOverTheHudIsNotTheAimsRelease) {
    Begin();
    SetSlot(0, SkillTypes::RING_OF_FROST);
    const size_t iBefore = Sent('s').size();
    const Vector3 aimed = MERLIN_AT + Vector3{2, 0, 2};
    // The pointer goes down one frame early so that its release and the slot key can fall into the
    // same frame below. PressKey cannot be used for this, because it runs frames of its own.
    In().InjectPointerDown(ScreenOf(aimed));
    Frame();
    In().InjectPointerUp(ScreenOf(aimed));
    In().InjectKeyDown(KeyCode::Alpha1);
    Frame();
    In().InjectKeyUp(KeyCode::Alpha1);
    Frame();
    EXPECT_TRUE(Aiming()) << "the aim starts on the frame of a release";
    Tap(SlotOnScreen(6));
    EXPECT_TRUE(Aiming()) << "a click on the HUD is not the aim's release";
    EXPECT_TRUE(StartCastsAfter(iBefore).empty());
}

// The presses follow one pattern: the last visible enemy in the list that is not already the
// target. From A that gives C, from C it gives B, and from B it gives C again, so A is not reached
// while both others can be picked.
TEST_F(PlayerInputTest, TabTargetsTheLastEnemyInListOrderThenCycles) {
    Begin(START_THREE_ENEMIES);
    EXPECT_EQ(TheInput().GetEnemiesCount(), 3);
    const auto target = [&] { return Player().GetTarget() ? Player().GetTarget()->Nickname : std::string("none"); };
    PressKey(KeyCode::Tab);
    EXPECT_EQ(target(), "C") << "without a target, the last enemy in list order";
    Player().SetTarget(TheMatch().GetHero(31));
    std::vector<std::string> picks;
    for (int i = 0; i < 3; ++i) {
        PressKey(KeyCode::Tab);
        picks.push_back(target());
    }
    EXPECT_EQ(picks, (std::vector<std::string>{"C", "B", "C"}));

    // With B hidden and C targeted, A is the one enemy left to pick.
    TheMatch().GetHero(32)->SetInvisible(true);
    Player().SetTarget(TheMatch().GetHero(33));
    PressKey(KeyCode::Tab);
    EXPECT_EQ(target(), "A") << "an invisible enemy is skipped";
    // A cast start time of 5 marks a cast in progress and -1 none. From A a working Tab would move
    // on to C, so staying on A shows that the key was held back.
    Player().m_fStartCastTime = 5.0f;
    PressKey(KeyCode::Tab);
    EXPECT_EQ(target(), "A") << "nothing changes while casting";
    Player().m_fStartCastTime = -1.0f;
}

TEST_F(PlayerInputTest, WasdWalksAsTheCameraLooksAndStopsOnRelease) {
    Begin();
    struct Case {
        KeyCode Key;
        Vector3 Direction;
    };
    const Case cases[] = {
        {KeyCode::W, {0, 0, 1}}, {KeyCode::S, {0, 0, -1}}, {KeyCode::A, {-1, 0, 0}}, {KeyCode::D, {1, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::KeyName(c.Key));
        Put(Player(), MERLIN_AT);
        In().InjectKeyDown(c.Key);
        // At speed 5 the hero covers about 1.5 units in this time, well over the half unit asked
        // for below.
        Frames(0.3f);
        // The heading is taken from the hero to his destination while the key is held; the height
        // is dropped so that only the direction on the ground counts.
        Vector3 heading = Player().m_kDestination - Player().transform().position();
        heading.y = 0;
        EXPECT_LT(Vector3::Distance(heading.Normalized(), c.Direction), 0.02f);
        EXPECT_GT(FlatDistance(Player().transform().position(), MERLIN_AT), 0.5f) << "the hero went";
        In().InjectKeyUp(c.Key);
        Frame();
        Frame();
        // Releasing the key moves the destination to where the hero stands, so he does not walk on
        // to the last goal.
        EXPECT_LT(FlatDistance(Player().m_kDestination, Player().transform().position()), 0.01f) << "and stopped";
    }
    TheInput().AvoidInputFor(5);
    Put(Player(), MERLIN_AT);
    In().InjectKeyDown(KeyCode::W);
    Frames(0.3f);
    In().InjectKeyUp(KeyCode::W);
    Frame();
    EXPECT_TRUE(Walking(MERLIN_AT)) << "a blackout holds the keys back";
}

// Runs each layout through its slot keys, a key that should do nothing, the forward key and the
// help panel. The meaning of a key changes with the layout: W walks in two of them and presses the
// second slot in Moba.
TEST_F(PlayerInputTest, EachKeyLayoutPressesItsSlotsWalksWithItsKeysAndListsThem) {
    Begin();
    struct Case {
        KeybindsTypes Layout;
        std::vector<KeyCode> Slots;
        KeyCode Forward;
        KeyCode Ignored;  // a key of another layout that does nothing here
        std::string_view HelpKeys;
    };
    const Case cases[] = {
        {KeybindsTypes::Default,
         {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4, KeyCode::Alpha5},
         KeyCode::W,
         KeyCode::Alpha6,
         "1 - 5"},
        {KeybindsTypes::Moba,
         {KeyCode::Q, KeyCode::W, KeyCode::E, KeyCode::R, KeyCode::D, KeyCode::F},
         KeyCode::UpArrow,
         KeyCode::Alpha1,
         "Q W E R D F"},
        {KeybindsTypes::Numbers,
         {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4, KeyCode::Alpha5, KeyCode::Alpha6},
         KeyCode::W,
         KeyCode::Q,
         "1 - 6"},
    };
    for (int i = 0; i < Combat::SKILL_SLOT_COUNT; ++i) SetSlot(i, SkillTypes::RING_OF_FROST);
    for (const Case& c : cases) {
        SCOPED_TRACE(KeybindsName(c.Layout));
        TheInput().Desktop().SetLayout(c.Layout);
        for (size_t i = 0; i < c.Slots.size(); ++i) {
            PressKey(c.Slots[i]);
            EXPECT_EQ(TheCombat().m_kSlotShared.m_pSkillshot, &TheCombat().SkillSlot(static_cast<int>(i)))
                << engine::KeyName(c.Slots[i]);
        }
        // The last slot pressed is still aimed, so an ignored key shows as no change: index 4
        // stays with the five keys of Default, index 5 with the six of the others.
        PressKey(c.Ignored);
        EXPECT_EQ(TheCombat().m_kSlotShared.m_pSkillshot, &TheCombat().SkillSlot(static_cast<int>(c.Slots.size()) - 1));
        // The secondary tap gives up the aim left by the slot keys, so that it does not interfere
        // with the walk. Put then cancels any order the tap may have given.
        Tap(MERLIN_AT + Vector3{20, 0, 20}, 1);
        Put(Player(), MERLIN_AT);
        In().InjectKeyDown(c.Forward);
        Frames(0.3f);
        In().InjectKeyUp(c.Forward);
        Frame();
        EXPECT_GT(Player().transform().position().z - MERLIN_AT.z, 0.5f) << "walked forward";
        PressKey(KeyCode::F1);
        ASSERT_TRUE(Active("HelpCanvas/HelpPanel"));
        EXPECT_EQ(Node("HelpCanvas/HelpPanel/Keys_3")->GetComponent<engine::ui::Text>()->text(), c.HelpKeys);
        // Closes the panel again, so that the next layout's F1 opens it instead of hiding it.
        PressKey(KeyCode::F1);
        EXPECT_NE(DesktopControls::HelpText(c.Layout).find(c.HelpKeys), std::string::npos);
    }
}

// Steps through the fear frame by frame and records each new wander step, with a tap and a key
// press thrown in along the way to show that neither steers the hero.
TEST_F(PlayerInputTest, AFearedHeroWandersByItselfAndIgnoresThePlayer) {
    Begin();
    Player().SetFeared(true);
    std::vector<float> steps;
    for (int i = 0; i < 300; ++i) {
        // Taken before the frame runs, because a new destination is chosen around the place where
        // the hero stands at that moment.
        const Vector3 from = Player().transform().position();
        if (i == 100) {
            Tap(MERLIN_AT + Vector3{0, 0, -3});
            EXPECT_FALSE(Walking(MERLIN_AT + Vector3{0, 0, -3})) << "a tap does not steer a feared hero";
        }
        if (i == 150) In().InjectKeyPress(KeyCode::W);
        const float fLastStep = TheInput().fearPosTimer;
        Frame();
        // The timer changes when a new step is chosen, so an unchanged value means the hero is
        // still on the previous one and there is nothing to check.
        if (TheInput().fearPosTimer == fLastStep) continue;
        steps.push_back(TheInput().fearPosTimer);
        const Vector3 destination = Player().m_kDestination;
        // The reach applies to each axis on its own, so the area is a square around the hero and
        // not a circle. The extra 0.2 allows for the ground covered within the frame.
        EXPECT_LE(std::fabs(destination.x - from.x), PlayerInput::FEAR_REACH + 0.2f);
        EXPECT_LE(std::fabs(destination.z - from.z), PlayerInput::FEAR_REACH + 0.2f);
        EXPECT_GT(FlatDistance(destination, from), 0.01f) << "each step walks somewhere";
    }
    ASSERT_GE(steps.size(), 5u) << "ten seconds of fear take several steps";
    for (size_t i = 1; i < steps.size(); ++i) {
        EXPECT_GE(steps[i] - steps[i - 1], PlayerInput::FEAR_STEP_MIN);
        // A step can be taken only when a frame runs, so it may come slightly after it is due; the
        // two frames of slack allow for that.
        EXPECT_LE(steps[i] - steps[i - 1], PlayerInput::FEAR_STEP_MAX + 2 * FRAME);
    }
    Player().SetFeared(false);
}

TEST_F(PlayerInputTest, TheTargetWearsTheMarkerOfItsSideAndItsFeedbackFadesAfterIt) {
    Begin();
    struct Case {
        int Target;
        const char* Child;
    };
    for (const Case& c : {Case{BOB, "Enemy"}, Case{ANN, "FriendlyPlayer"}}) {
        SCOPED_TRACE(c.Child);
        Player().SetTarget(&Hero_(c.Target));
        Frame();
        ASSERT_TRUE(Active("TargetMarker"));
        EXPECT_EQ(Node("TargetMarker")->transform().position(), Hero_(c.Target).transform().position());
        // Goes through all three children, so a marker left over from the previous target fails as
        // surely as a missing one.
        for (const char* child : {"Player", "Enemy", "FriendlyPlayer"})
            EXPECT_EQ(Active(std::string("TargetMarker/") + child), std::string(child) == c.Child) << child;
        EXPECT_TRUE(Hero_(c.Target).TargetedFeedback->activeSelf());
        // Two seconds is well beyond the 0.6 after which the feedback fades, so it can still be
        // showing only if it is refreshed while the target is held.
        Frames(2);
        EXPECT_TRUE(Hero_(c.Target).TargetedFeedback->activeSelf()) << "kept up while targeted";
    }
    Player().SetTarget(nullptr);
    // Two checks bracket the fade: at 0.4 seconds Ann's feedback is still there, and at 0.8 it has
    // gone. The target frame does not wait and is already hidden at the first check.
    Frames(0.4f);
    EXPECT_TRUE(Hero_(ANN).TargetedFeedback->activeSelf());
    EXPECT_FALSE(Active("TargetMarker")) << "no target, no target frame";
    Frames(0.4f);
    EXPECT_FALSE(Hero_(ANN).TargetedFeedback->activeSelf()) << "gone 0.6 s after the last refresh";
}

TEST_F(PlayerInputTest, TheHelpKeysToggleAPanelThatListsEveryControl) {
    Begin();
    EXPECT_EQ(Node("HelpCanvas"), nullptr) << "built at its first showing";
    PressKey(KeyCode::F1);
    ASSERT_TRUE(Active("HelpCanvas/HelpPanel"));
    for (size_t i = 0; i < std::size(DesktopControls::ROWS); ++i) {
        // Each row of the control table has its own text object, numbered by its index in ROWS.
        const auto* keys = Node("HelpCanvas/HelpPanel/Keys_" + std::to_string(i))->GetComponent<engine::ui::Text>();
        EXPECT_EQ(keys->text(), DesktopControls::ROWS[i].Keys);
    }
    EXPECT_TRUE(Walking(MERLIN_AT));
    // H hides what F1 opened, so both keys work the same toggle. The next press shows the panel
    // again, which gives ClearStage something to hide.
    PressKey(KeyCode::H);
    EXPECT_FALSE(Active("HelpCanvas/HelpPanel"));
    PressKey(KeyCode::H);
    TheMatch().ClearStage();
    EXPECT_FALSE(Active("HelpCanvas/HelpPanel")) << "the panel goes with the match";
    const std::string help = DesktopControls::HelpText();
    // The two spaces after the keys are the gap before a row's description, so a match means the
    // keys stand as a complete column and not as part of a longer word.
    for (const DesktopControls::Row& row : DesktopControls::ROWS)
        EXPECT_NE(help.find(std::string(row.Keys) + "  "), std::string::npos) << row.Keys;
}

}  // namespace
}  // namespace vornith::matchtest
