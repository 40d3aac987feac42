/*
 * Steps a small world and checks which trigger hooks fire, on which side, in which step and in
 * what order. Logging components write a line per hook into one shared journal, and the tests
 * compare that journal, or the lines of one object, with the exact list they expect. The usual
 * course is to build objects, step until the pair is in a known state, clear the journal, make one
 * change, step again and compare. Contacts follow one pattern throughout: Enter on the first
 * overlapping step, Stay on later ones, Exit once when the pair ends. Parameterized cases vary
 * shapes, ways of removal, changes between steps and handlers that alter the scene while they are
 * being called.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

using namespace vornith::engine;

namespace {

// Writes "<self>.<Hook>(<other>)" for every trigger hook it receives.
class TriggerLog : public Component {
public:
    // All logs of a test share one journal, so it also shows the order of calls between different
    // objects.
    explicit TriggerLog(std::vector<std::string>& journal) : m_kJournal(journal) {}
    void OnTriggerEnter(Collider& other) override { Note("Enter", other); }
    void OnTriggerStay(Collider& other) override { Note("Stay", other); }
    void OnTriggerExit(Collider& other) override { Note("Exit", other); }

private:
    // The tests lean on this exact format: Of() picks lines by the "<self>." prefix, and
    // HandlerTest cuts the "(<other>)" part out to recognise a pair. Both objects' names are read
    // during the call, for exits too.
    void Note(const char* hook, Collider& other) {
        m_kJournal.push_back(gameObject().name() + "." + hook + "(" + other.gameObject().name() + ")");
    }
    // Only a reference, so the journal has to be alive for as long as a hook can still fire.
    std::vector<std::string>& m_kJournal;
};

// Moves its object along +x at a fixed speed in world units per second of game time.
class Mover : public Component {
public:
    explicit Mover(float speed) : m_fSpeed(speed) {}
    void Update() override { transform().Translate({m_fSpeed * world().time().deltaTime, 0, 0}); }

private:
    float m_fSpeed;
};

class PhysicsTriggerTest : public ::testing::Test {
protected:
    // A fixed sixteenth of a second per step makes movement repeatable. It is exact in binary, so
    // a speed of 4 gives exactly 0.25 per frame.
    void SetUp() override { world.time().UseManualClock(1.0f / 16.0f); }

    // The size stays at the collider's default, an edge of 1, so a face lies 0.5 from the
    // position. Every box carries a log, and a test that compares the whole journal has to expect
    // the lines of both sides.
    GameObject* Box(const std::string& name, Vector3 position, bool trigger) {
        GameObject* object = scene.CreateGameObject(name);
        object->transform().localPosition = position;
        object->AddComponent<BoxCollider>()->isTrigger = trigger;
        object->AddComponent<TriggerLog>(journal);
        return object;
    }
    GameObject* Ball(const std::string& name, Vector3 position, bool trigger, float radius = 0.5f) {
        GameObject* object = scene.CreateGameObject(name);
        object->transform().localPosition = position;
        auto* sphere = object->AddComponent<SphereCollider>();
        sphere->isTrigger = trigger;
        sphere->radius = radius;
        object->AddComponent<TriggerLog>(journal);
        return object;
    }
    // rfind with start 0 can match only at the front, so this is a starts-with test. Pass the dot
    // as well: "Ball." cannot match an object whose name merely begins with Ball. Journal order is
    // kept.
    std::vector<std::string> Of(const std::string& prefix) const {
        std::vector<std::string> lines;
        for (const auto& line : journal)
            if (line.rfind(prefix, 0) == 0) lines.push_back(line);
        return lines;
    }

    std::vector<std::string> journal;  // outlives the world: exit hooks may write into it
    World world;
    // Both references are bound from world in declaration order, so they must stay below it. The
    // physics service is thus in place before a test body creates its first collider.
    Scene& scene = world.scene();
    Physics& physics = world.AddService<Physics>(world);
};

// Which side is the trigger. One trigger is enough for both objects to get the hooks, so all the
// cases share the same expected lines.
struct PassThroughCase {
    const char* name;
    bool boxIsTrigger;
    bool ballIsTrigger;
};
void PrintTo(const PassThroughCase& c, std::ostream* os) { *os << c.name; }

// The fixture is already a Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class PassThroughTest : public PhysicsTriggerTest, public ::testing::WithParamInterface<PassThroughCase> {};

TEST_P(PassThroughTest, EnterStayExitComeOnceEachAndInOrder) {
    GameObject* box = Box("Box", {0, 0, 0}, GetParam().boxIsTrigger);
    // Half the box is now 1, and with the ball's radius of 0.5 contact begins and ends at |x| =
    // 1.5.
    box->transform().localScale = {2, 2, 2};
    // From -3.1 in strides of 0.25 the ball stands at -1.6, then -1.35, and later at 1.4, then
    // 1.65. No step lands on the 1.5 limit itself, so rounding cannot tip the result.
    GameObject* ball = Ball("Ball", {-3.1f, 0, 0}, GetParam().ballIsTrigger);
    ball->AddComponent<Mover>(4.0f);  // 0.25 per frame

    std::vector<float> enterX;
    // The exit falls on the 20th step, at x = 1.65. The ten steps after it would expose a second
    // enter or a repeated exit.
    for (int frame = 0; frame < 30; ++frame) {
        const size_t before = journal.size();
        world.Step();
        // Only the lines of this step are searched. The trigger check runs before Update moves the
        // ball, so when Step returns the ball is one stride further on: it stands at -1.1, and
        // taking off 0.25 gives the -1.35 at which the contact was found.
        for (size_t i = before; i < journal.size(); ++i)
            if (journal[i] == "Box.Enter(Ball)") enterX.push_back(ball->transform().position().x - 0.25f);
    }
    // Overlapping while |x| <= 1.5: the steps at x = -1.35 .. 1.4, twelve of them.
    std::vector<std::string> expectedBox = {"Box.Enter(Ball)"};
    // Twelve overlapping steps make one Enter and eleven Stays, as -1.35 + 11 * 0.25 = 1.4.
    expectedBox.insert(expectedBox.end(), 11, "Box.Stay(Ball)");
    expectedBox.push_back("Box.Exit(Ball)");
    // Each side is compared by itself, which leaves open how the two objects' lines interleave.
    EXPECT_EQ(Of("Box."), expectedBox);

    std::vector<std::string> expectedBall = {"Ball.Enter(Box)"};
    expectedBall.insert(expectedBall.end(), 11, "Ball.Stay(Box)");
    expectedBall.push_back("Ball.Exit(Box)");
    EXPECT_EQ(Of("Ball."), expectedBall);

    // Has to be an ASSERT: with no enter recorded, enterX[0] below would read past the end.
    ASSERT_EQ(enterX.size(), 1u);
    EXPECT_NEAR(enterX[0], -1.35f, 1e-4f) << "enter is reported on the first step that overlaps";
}

INSTANTIATE_TEST_SUITE_P(Physics, PassThroughTest,
                         ::testing::Values(PassThroughCase{"TriggerBoxSolidBall", true, false},
                                           PassThroughCase{"SolidBoxTriggerBall", false, true},
                                           PassThroughCase{"BothTriggers", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A trigger at the origin and a solid collider placed beside it, a hair inside or outside contact.
struct ShapePairCase {
    const char* name;
    // Adds the shape only. The test turns it into a trigger afterwards, so the same builders serve
    // both sides.
    void (*makeTrigger)(GameObject&);
    void (*makeOther)(GameObject&);
    Vector3 otherPosition;
    bool touches;
};
void PrintTo(const ShapePairCase& c, std::ostream* os) { *os << c.name; }

void UnitBox(GameObject& o) { o.AddComponent<BoxCollider>(); }
// Turned about y, the box points an edge along x, and its reach that way grows from 0.5 to the
// half diagonal, about 0.707.
void TurnedUnitBox(GameObject& o) {
    o.transform().localRotation = Quaternion::Euler(0, 45, 0);
    o.AddComponent<BoxCollider>();
}
void BigBox(GameObject& o) { o.AddComponent<BoxCollider>()->size = {10, 10, 10}; }
void UprightCapsule(GameObject& o) { o.AddComponent<CapsuleCollider>(); }  // radius 0.5, caps at y +-0.5
// Reaches 1 either way along x: the cap centres at 0.5 plus the radius of 0.5. Two of them end to
// end therefore meet at a distance of 2.
void LyingCapsule(GameObject& o) { o.AddComponent<CapsuleCollider>()->direction = CapsuleCollider::Direction::X; }
void BigBall(GameObject& o) { o.AddComponent<SphereCollider>()->radius = 5; }
void UnitBall(GameObject& o) { o.AddComponent<SphereCollider>(); }  // radius 0.5
// The same pose as LyingCapsule, but reached through the object's rotation instead of the
// collider's direction, so a different input has to lead to the same kind of answer.
void TurnedCapsule(GameObject& o) {
    o.transform().localRotation = Quaternion::Euler(0, 0, 90);  // lying along x
    o.AddComponent<CapsuleCollider>();
}
// The outer object has no collider itself. Its scale of 2 doubles both the child's offset and the
// child's radius, so with the outer object at 0.49 the ball's centre is at 0.99, just within the
// 1.0 at which two balls of radius 0.5 meet.
void HeldBall(GameObject& o) {
    o.transform().localScale = {2, 2, 2};
    GameObject* held = o.scene().CreateGameObject(o.name(), &o);  // the journal names the collider's object
    held->transform().localPosition = {0.25f, 0, 0};
    held->AddComponent<SphereCollider>()->radius = 0.25f;  // at x + 0.5, radius 0.5 in the world
}

// Comes to about 1.207. The cases place the turned box 0.01 to either side of it.
const float kTurnedReach = 0.5f + std::sqrt(0.5f);  // unit box face to the corner of a unit box turned 45 degrees
// An upright capsule's axis this far from the box's vertical edge at (0.5, 0.5), along the diagonal.
Vector3 NearTheEdge(float distance) { return Vector3{0.5f, 0, 0.5f} + Vector3{1, 0, 1}.Normalized() * distance; }

class ShapePairTest : public PhysicsTriggerTest, public ::testing::WithParamInterface<ShapePairCase> {};

// The other object carries no log, so only the zone's side is looked at. A single step is enough:
// a touching pair gives exactly one Enter and no Stay yet, a separate pair gives nothing.
TEST_P(ShapePairTest, TriggersMeetOnlyShapesThatTouch) {
    GameObject* zone = scene.CreateGameObject("Zone");
    GetParam().makeTrigger(*zone);
    // Asking for the base type finds the collider whichever shape the builder added.
    zone->GetComponent<Collider>()->isTrigger = true;
    zone->AddComponent<TriggerLog>(journal);
    GameObject* other = scene.CreateGameObject("Other");
    other->transform().localPosition = GetParam().otherPosition;
    GetParam().makeOther(*other);
    world.Step();
    EXPECT_EQ(Of("Zone."),
              GetParam().touches ? std::vector<std::string>{"Zone.Enter(Other)"} : std::vector<std::string>{});
}

// Most cases come in pairs just inside and just outside contact. At the box corner, 0.78 leaves
// 0.28 on each axis, and 0.28 * sqrt(3) = 0.485 is less than the radius of 0.5; 0.8 leaves 0.3 and
// gives 0.52. The deep-inside cases demand that containment counts as touching though no surfaces
// cross, and the balls with a shared centre have a distance of zero and so no direction between
// them.
INSTANTIATE_TEST_SUITE_P(
    Physics, ShapePairTest,
    ::testing::Values(ShapePairCase{"BoxCapsuleTouching", UnitBox, UprightCapsule, {0.99f, 0, 0}, true},
                      ShapePairCase{"BoxCapsuleApart", UnitBox, UprightCapsule, {1.01f, 0, 0}, false},
                      ShapePairCase{"BoxCapsuleAtTheEdge", UnitBox, UprightCapsule, NearTheEdge(0.49f), true},
                      ShapePairCase{"BoxCapsuleOffTheEdge", UnitBox, UprightCapsule, NearTheEdge(0.51f), false},
                      ShapePairCase{"BoxTurnedBoxTouching", UnitBox, TurnedUnitBox, {kTurnedReach - 0.01f, 0, 0}, true},
                      ShapePairCase{"BoxTurnedBoxApart", UnitBox, TurnedUnitBox, {kTurnedReach + 0.01f, 0, 0}, false},
                      ShapePairCase{"CapsuleEndsTouching", LyingCapsule, LyingCapsule, {1.99f, 0, 0}, true},
                      ShapePairCase{"CapsuleEndsApart", LyingCapsule, LyingCapsule, {2.01f, 0, 0}, false},
                      ShapePairCase{"CapsuleDeepInsideABox", BigBox, UprightCapsule, {1, 2, 3}, true},
                      ShapePairCase{"BoxDeepInsideABall", BigBall, UnitBox, {0.5f, 0, 0}, true},
                      ShapePairCase{"BallsTouching", UnitBall, UnitBall, {0.6f, 0.5f, 0.6f}, true},  // 0.985 apart
                      ShapePairCase{"BallsApart", UnitBall, UnitBall, {0.6f, 0.55f, 0.6f}, false},   // 1.011 apart
                      ShapePairCase{"BallsOnTopOfEachOther", UnitBall, UnitBall, {0, 0, 0}, true},
                      ShapePairCase{"BallOnABoxFace", UnitBox, UnitBall, {0, 0.99f, 0}, true},
                      ShapePairCase{"BallOffABoxFace", UnitBox, UnitBall, {0, 1.01f, 0}, false},
                      ShapePairCase{"BallAtABoxCorner", UnitBox, UnitBall, {0.78f, 0.78f, 0.78f}, true},  // 0.485
                      ShapePairCase{"BallOffABoxCorner", UnitBox, UnitBall, {0.8f, 0.8f, 0.8f}, false},   // 0.52
                      ShapePairCase{"BallInsideABox", BigBox, UnitBall, {4, -4, 4}, true},
                      ShapePairCase{
                          "BallAtATurnedBoxEdge", TurnedUnitBox, UnitBall, {1.19f, 0, 0}, true},  // edge at 0.707
                      ShapePairCase{"BallOffATurnedBoxEdge", TurnedUnitBox, UnitBall, {1.22f, 0, 0}, false},
                      ShapePairCase{"BallOnACapsuleSide", UprightCapsule, UnitBall, {0.99f, 0.3f, 0}, true},
                      ShapePairCase{"BallOffACapsuleSide", UprightCapsule, UnitBall, {1.01f, 0.3f, 0}, false},
                      ShapePairCase{"BallOnACapsuleCap", UprightCapsule, UnitBall, {0, 1.49f, 0}, true},
                      ShapePairCase{"BallOffACapsuleCap", UprightCapsule, UnitBall, {0, 1.51f, 0}, false},
                      ShapePairCase{"BallAtATurnedCapsuleEnd", TurnedCapsule, UnitBall, {1.49f, 0, 0}, true},
                      ShapePairCase{"BallOffATurnedCapsuleEnd", TurnedCapsule, UnitBall, {1.51f, 0, 0}, false},
                      ShapePairCase{"BallsThroughAScaledParent", UnitBall, HeldBall, {0.49f, 0, 0}, true},
                      ShapePairCase{"BallsApartThroughAScaledParent", UnitBall, HeldBall, {0.51f, 0, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The ball's centre lies inside the wall, so the overlap is beyond doubt. The second step gives a
// wrongly kept pair the chance to report a Stay as well.
TEST_F(PhysicsTriggerTest, TwoSolidCollidersReportNothing) {
    Box("Wall", {0, 0, 0}, false);
    Ball("Ball", {0.2f, 0, 0}, false);
    world.Step();
    world.Step();
    EXPECT_TRUE(journal.empty());
}

// The solid box and the trigger sphere share one object and one place. They would be a valid pair
// on two objects, so the empty journal shows that the shared owner rules them out.
TEST_F(PhysicsTriggerTest, CollidersOfOneObjectDoNotMeet) {
    GameObject* hero = Box("Hero", {0, 0, 0}, false);
    hero->AddComponent<SphereCollider>()->isTrigger = true;
    world.Step();
    EXPECT_TRUE(journal.empty());
}

// The log is switched off, not the collider. The pair therefore still exists and the zone still
// hears the ball; only the call to the disabled component is left out.
TEST_F(PhysicsTriggerTest, DisabledComponentsAreNotCalled) {
    Box("Zone", {0, 0, 0}, true);
    GameObject* ball = Ball("Ball", {0, 0, 0}, false);
    ball->GetComponent<TriggerLog>()->SetEnabled(false);
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"Zone.Enter(Ball)"}));
}

// How the ball leaves the world while it sits inside the trigger.
struct RemovalCase {
    const char* name;
    bool deferred;  // a destroy waits for the end of the frame, so that frame's stay still comes
    // A plain function pointer, so the lambdas in the cases must not capture. What they need comes
    // in as arguments.
    void (*remove)(Scene&, GameObject& ball, GameObject& holder);
};
void PrintTo(const RemovalCase& c, std::ostream* os) { *os << c.name; }

class RemovalTest : public PhysicsTriggerTest, public ::testing::WithParamInterface<RemovalCase> {};

// Each way of removal starts from a settled pair. The object that stays in the scene gets one
// Exit, while the ball's side gets none, even where only its collider goes and its log lives on.
TEST_P(RemovalTest, TheRemainingSideGetsOneExit) {
    Box("Zone", {0, 0, 0}, true);
    GameObject* holder = scene.CreateGameObject("Holder");
    GameObject* ball = Ball("Ball", {0, 0, 0}, false);
    // The holder stands at the origin like the ball, so the ball does not move, but the holder's
    // destruction or deactivation now reaches it.
    ball->SetParent(holder);
    world.Step();
    world.Step();
    // An ASSERT, because what follows means nothing unless the pair is already in contact.
    ASSERT_EQ(Of("Zone."), (std::vector<std::string>{"Zone.Enter(Ball)", "Zone.Stay(Ball)"}));

    journal.clear();
    GetParam().remove(scene, *ball, *holder);
    world.Step();
    // With a deferred destroy the ball still takes part in the next step, so both sides log a Stay
    // before the exit at the end of that frame. The other ways take it out before the step begins,
    // and no Stay can come.
    const std::vector<std::string> expected =
        GetParam().deferred ? std::vector<std::string>{"Zone.Stay(Ball)", "Ball.Stay(Zone)", "Zone.Exit(Ball)"}
                            : std::vector<std::string>{"Zone.Exit(Ball)"};
    EXPECT_EQ(journal, expected);
    world.Step();
    EXPECT_EQ(journal, expected) << "nothing after the exit";
}

// The ball itself, its parent and its collider alone are each removed twice: once by a destroy,
// which is deferred, and once by switching off, which is not.
INSTANTIATE_TEST_SUITE_P(
    Physics, RemovalTest,
    ::testing::Values(
        RemovalCase{"Destroyed", true, [](Scene& s, GameObject& ball, GameObject&) { s.Destroy(&ball); }},
        RemovalCase{"ParentDestroyed", true, [](Scene& s, GameObject&, GameObject& holder) { s.Destroy(&holder); }},
        RemovalCase{"ColliderDestroyed", true,
                    [](Scene& s, GameObject& ball, GameObject&) { s.Destroy(ball.GetComponent<Collider>()); }},
        RemovalCase{"Deactivated", false, [](Scene&, GameObject& ball, GameObject&) { ball.SetActive(false); }},
        RemovalCase{"ParentDeactivated", false,
                    [](Scene&, GameObject&, GameObject& holder) { holder.SetActive(false); }},
        RemovalCase{"ColliderDisabled", false,
                    [](Scene&, GameObject& ball, GameObject&) { ball.GetComponent<Collider>()->SetEnabled(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTriggerTest, DeactivationSendsTheExitAtOnce) {
    Box("Zone", {0, 0, 0}, true);
    GameObject* ball = Ball("Ball", {0, 0, 0}, false);
    world.Step();
    journal.clear();
    ball->SetActive(false);
    // No step lies between the deactivation and this check, so the exit must have been sent from
    // within SetActive.
    EXPECT_EQ(journal, (std::vector<std::string>{"Zone.Exit(Ball)"}));
    ball->SetActive(true);
    world.Step();
    // The journal was not cleared, so the earlier exit still leads the list. Coming back starts a
    // new contact: both sides hear Enter, not Stay.
    EXPECT_EQ(journal, (std::vector<std::string>{"Zone.Exit(Ball)", "Zone.Enter(Ball)", "Ball.Enter(Zone)"}));
}

// Two solids do not make a pair, so the contact ends although nothing has moved. Unlike a removal,
// both colliders are still there, and both sides hear the exit.
TEST_F(PhysicsTriggerTest, SwitchingIsTriggerOffEndsThePair) {
    GameObject* zone = Box("Zone", {0, 0, 0}, true);
    Ball("Ball", {0, 0, 0}, false);
    world.Step();
    journal.clear();
    zone->GetComponent<Collider>()->isTrigger = false;
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"Zone.Exit(Ball)", "Ball.Exit(Zone)"}));
}

// Colliders at rest keep their last answer; whatever changed them since, even synced ahead of the step, is
// tested again.
struct RestingCase {
    const char* name;
    Vector3 ballAt;
    std::function<void(GameObject& ball, Physics& physics)> change;
    std::vector<std::string> expected;
};

class RestingPairTest : public PhysicsTriggerTest, public ::testing::WithParamInterface<RestingCase> {};

TEST_P(RestingPairTest, AChangeBetweenStepsIsSeen) {
    Box("Zone", {0, 0, 0}, true);
    GameObject* ball = Ball("Ball", GetParam().ballAt, false);
    // The first step finds a contact, if there is one, and the next two run with nothing changed.
    // The pair is then at rest with a known answer before the change is made.
    for (int i = 0; i < 3; ++i) world.Step();
    journal.clear();
    GetParam().change(*ball, physics);
    world.Step();
    EXPECT_EQ(journal, GetParam().expected);
}

// Box face and ball radius are 0.5 each, so they touch up to a distance of 1. At 1.2 they are
// apart; moving to 0.5 or growing the radius to 1, which extends the reach to 1.5, brings them
// together. Untouched checks the other direction: a resting pair still gets its Stay on each side.
INSTANTIATE_TEST_SUITE_P(
    Physics, RestingPairTest,
    ::testing::Values(
        RestingCase{"MovedOutAndSynced",
                    {0, 0, 0},
                    [](GameObject& ball, Physics& physics) {
                        ball.transform().localPosition = {5, 0, 0};
                        // Hands the move to physics ahead of the step. The step must still test
                        // the pair anew and not take the ball for one at rest because its
                        // transform is already synced.
                        physics.SyncTransforms();
                    },
                    {"Zone.Exit(Ball)", "Ball.Exit(Zone)"}},
        RestingCase{"MovedInAndSynced",
                    {1.2f, 0, 0},
                    [](GameObject& ball, Physics& physics) {
                        ball.transform().localPosition = {0.5f, 0, 0};
                        physics.SyncTransforms();
                    },
                    {"Zone.Enter(Ball)", "Ball.Enter(Zone)"}},
        RestingCase{"GrownIntoReach",
                    {1.2f, 0, 0},
                    [](GameObject& ball, Physics&) { ball.GetComponent<SphereCollider>()->radius = 1.0f; },
                    {"Zone.Enter(Ball)", "Ball.Enter(Zone)"}},
        RestingCase{"Untouched", {0, 0, 0}, [](GameObject&, Physics&) {}, {"Zone.Stay(Ball)", "Ball.Stay(Zone)"}}),
    [](const ::testing::TestParamInfo<RestingCase>& info) { return std::string(info.param.name); });

// A ball held by a parent beside a trigger, at rest for a few steps; then something up its chain or on its collider
// changes between steps, and the pair's answer must follow.
struct HeldCase {
    const char* name;
    Vector3 ballAt;  // in the holder's frame; the holder starts at the origin
    // Gets the holder and the ball; the cases that change the top object reach it through the
    // holder's parent.
    std::function<void(GameObject& holder, GameObject& ball)> change;
    std::vector<std::string> expected;
};
void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

class HeldBallTest : public PhysicsTriggerTest, public ::testing::WithParamInterface<HeldCase> {};

// Builds the chain Top, Holder, Ball and changes one link of it. The ball's own local values often
// stay the same, so a check of those alone would miss the change.
TEST_P(HeldBallTest, AChangeUpTheChainIsSeen) {
    Box("Zone", {0, 0, 0}, true);
    GameObject* top = scene.CreateGameObject("Top");
    GameObject* holder = scene.CreateGameObject("Holder", top);
    GameObject* ball = Ball("Ball", GetParam().ballAt, false);
    // With false the ball keeps its local position, so ballAt is read in the holder's frame.
    ball->SetParent(holder, false);
    for (int i = 0; i < 3; ++i) world.Step();
    journal.clear();
    GetParam().change(*holder, *ball);
    world.Step();
    EXPECT_EQ(journal, GetParam().expected);
}

// Distances are worked out against a box face at 0.5 and a ball radius of 0.5. In TopScalesItIn, z
// goes from 1.2 to 0.6, which is 0.1 off the face. In CentreShiftsIt, the ball's centre goes from
// x = 1.2 to 0.2, inside the box, while no transform changes at all.
INSTANTIATE_TEST_SUITE_P(Physics, HeldBallTest,
                         ::testing::Values(HeldCase{"TopMovesAway",
                                                    {0, 0, 0},
                                                    [](GameObject& holder, GameObject&) {
                                                        holder.parent()->transform().localPosition = {5, 0, 0};
                                                    },
                                                    {"Zone.Exit(Ball)", "Ball.Exit(Zone)"}},
                                           // From 0.6 off a face to the box's corner, 0.39 away.
                                           HeldCase{"HolderTurnsItIn",
                                                    {0, 0, 1.1f},
                                                    [](GameObject& holder, GameObject&) {
                                                        holder.transform().localRotation = Quaternion::Euler(0, 45, 0);
                                                    },
                                                    {"Zone.Enter(Ball)", "Ball.Enter(Zone)"}},
                                           HeldCase{"TopScalesItIn",
                                                    {0, 0, 1.2f},
                                                    [](GameObject& holder, GameObject&) {
                                                        holder.parent()->transform().localScale = {1, 1, 0.5f};
                                                    },
                                                    {"Zone.Enter(Ball)", "Ball.Enter(Zone)"}},
                                           HeldCase{"CentreShiftsIt",
                                                    {1.2f, 0, 0},
                                                    [](GameObject&, GameObject& ball) {
                                                        ball.GetComponent<Collider>()->center = {-1, 0, 0};
                                                    },
                                                    {"Zone.Enter(Ball)", "Ball.Enter(Zone)"}},
                                           HeldCase{"HandedToAnotherParent",
                                                    {0, 0, 0},
                                                    [](GameObject& holder, GameObject& ball) {
                                                        GameObject* far = holder.scene().CreateGameObject("Far");
                                                        far->transform().localPosition = {0, 0, 7};
                                                        // The false is what moves the ball: it keeps its
                                                        // local (0, 0, 0) and so lands at z = 7 with its new
                                                        // parent. Keeping the world position would leave it
                                                        // in the zone and no exit would come.
                                                        ball.SetParent(far, false);
                                                    },
                                                    {"Zone.Exit(Ball)", "Ball.Exit(Zone)"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// All three objects overlap throughout and nothing moves, so every change in the hooks comes from
// the layers and the matrix. Other is the control: its contact must run on undisturbed.
TEST_F(PhysicsTriggerTest, LayerCollisionMatrixDecidesWhichTriggersMeet) {
    GameObject* zone = Box("Zone", {0, 0, 0}, true);
    zone->layer = 8;
    GameObject* ball = Ball("Ball", {0, 0, 0}, false);
    ball->layer = 9;
    GameObject* other = Ball("Other", {0, 0, 0.2f}, false);
    other->layer = 10;

    physics.IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(9, 8)) << "the matrix is symmetric";
    world.Step();
    EXPECT_EQ(Of("Zone."), (std::vector<std::string>{"Zone.Enter(Other)"}));

    journal.clear();
    physics.IgnoreLayerCollision(8, 9, false);
    world.Step();
    // Lifting the rule starts the pair with the ball afresh, hence its Enter, while Other has been
    // in contact since the first step and gets a Stay.
    EXPECT_EQ(Of("Zone."), (std::vector<std::string>{"Zone.Enter(Ball)", "Zone.Stay(Other)"}));

    journal.clear();
    // The ball changes layer in the middle of a contact and its new layer is ignored. The running
    // pair must end with an Exit and not just fall silent.
    ball->layer = 11;
    physics.IgnoreLayerCollision(8, 11);
    world.Step();
    EXPECT_EQ(Of("Zone."), (std::vector<std::string>{"Zone.Exit(Ball)", "Zone.Stay(Other)"}));
}

// Layers run from 0 to 31. Each call pairs the valid layer 3 with a bad one, first above and then
// below the range, so the untouched mask of layer 3 vouches for both. Asking for the mask of a bad
// layer gives 0.
TEST_F(PhysicsTriggerTest, OutOfRangeLayersAreRefused) {
    physics.IgnoreLayerCollision(3, 32);
    physics.IgnoreLayerCollision(-1, 3);
    EXPECT_EQ(physics.GetLayerCollisionMask(3), LayerMask::kEverything);
    EXPECT_EQ(physics.GetLayerCollisionMask(32), 0);
}

// Runs a reaction once, on the first trigger contact it sees.
class OnEnterDo : public Component {
public:
    explicit OnEnterDo(std::function<void(Collider&)> reaction) : m_kReaction(std::move(reaction)) {}
    void OnTriggerEnter(Collider& other) override {
        // The member is emptied before the call, so the reaction cannot run twice, even if it
        // leads back here. Running it from a local also keeps the function alive if it destroys
        // this very component, and nothing touches the object afterwards.
        if (auto reaction = std::exchange(m_kReaction, nullptr)) reaction(other);
    }

private:
    std::function<void(Collider&)> m_kReaction;
};

struct HandlerCase {
    const char* name;
    void (*react)(Collider& other, GameObject& self);
};
void PrintTo(const HandlerCase& c, std::ostream* os) { *os << c.name; }

class HandlerTest : public PhysicsTriggerTest, public ::testing::WithParamInterface<HandlerCase> {};

// The reaction runs in the middle of the step that reports the contacts, with a second ball in the
// zone whose pair is also due. The cases end differently, so the test checks rules that hold for
// all of them instead of an exact journal.
TEST_P(HandlerTest, AHandlerThatRemovesObjectsDuringEnterIsSafe) {
    GameObject* zone = Box("Zone", {0, 0, 0}, true);
    // The zone gets its log before this component, so the Enter that sets off the reaction is
    // already in the journal when the reaction runs.
    zone->AddComponent<OnEnterDo>([&, react = GetParam().react](Collider& other) { react(other, *zone); });
    Ball("Ball", {0, 0, 0}, false);
    Ball("Second", {0.1f, 0, 0}, false);
    for (int i = 0; i < 4; ++i) world.Step();
    // Whatever went, nobody hears of a pair after its exit, and the world keeps stepping.
    for (const char* side : {"Zone.", "Ball.", "Second."}) {
        const auto lines = Of(side);
        const auto exit = std::find_if(lines.begin(), lines.end(),
                                       [](const std::string& l) { return l.find(".Exit(") != std::string::npos; });
        if (exit != lines.end()) {
            // Keeps the partner in brackets: "Zone.Exit(Ball)" gives "(Ball)". No line of this
            // side after its first exit may name that partner again, whatever the hook. A side
            // without an exit has nothing to check.
            const std::string pairName = exit->substr(exit->find('('));
            EXPECT_EQ(std::count_if(exit + 1, lines.end(),
                                    [&](const std::string& l) { return l.find(pairName) != std::string::npos; }),
                      0)
                << *exit;
        }
    }
    // Every object here is a root with exactly one collider, so active roots and registered
    // colliders must be equal in number. If one ball is deactivated, three roots remain but two
    // are active, and two colliders are expected.
    const auto roots = scene.Roots();
    const auto active = std::count_if(roots.begin(), roots.end(), [](GameObject* o) { return o->activeInHierarchy(); });
    EXPECT_EQ(physics.colliderCount(), static_cast<size_t>(active)) << "only live objects stay in the world";
}

INSTANTIATE_TEST_SUITE_P(
    Physics, HandlerTest,
    ::testing::Values(
        HandlerCase{"DestroyOther",
                    [](Collider& other, GameObject&) { other.gameObject().scene().Destroy(&other.gameObject()); }},
        HandlerCase{
            "DestroyOtherImmediately",
            [](Collider& other, GameObject&) { other.gameObject().scene().DestroyImmediate(&other.gameObject()); }},
        HandlerCase{"DeactivateOther", [](Collider& other, GameObject&) { other.gameObject().SetActive(false); }},
        HandlerCase{"DeactivateSelf", [](Collider&, GameObject& self) { self.SetActive(false); }},
        HandlerCase{"DestroyEverything",
                    [](Collider& other, GameObject& self) {
                        Scene& scene = self.scene();
                        // Everything but the two objects of the current call goes first, then the
                        // other one, and the zone whose handler is running goes last. Destroy is
                        // deferred, so both are still valid for the rest of the handler.
                        for (GameObject* root : scene.Roots())
                            if (root != &self && root != &other.gameObject()) scene.Destroy(root);
                        scene.Destroy(&other.gameObject());
                        scene.Destroy(&self);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// The destroy waits for the end of the frame, so the ball still hears its own Enter in that step.
// Its removal then gives the zone an Exit with no Stay in between, and the second step adds
// nothing.
TEST_F(PhysicsTriggerTest, DestroyingTheOtherObjectInEnterStillBringsItsExit) {
    GameObject* zone = Box("Zone", {0, 0, 0}, true);
    zone->AddComponent<OnEnterDo>([](Collider& other) { other.gameObject().scene().Destroy(&other.gameObject()); });
    Ball("Ball", {0, 0, 0}, false);
    world.Step();
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"Zone.Enter(Ball)", "Ball.Enter(Zone)", "Zone.Exit(Ball)"}));
}

// Handlers of every shape C++ allows, each writing "<label>.<Hook>" into the journal.
class Journaling : public Component {
public:
    // Overrides no hook itself, so it does not count as a trigger handler. The label stands in for
    // the object's name, as several handlers sit on one object and must be told apart.
    Journaling(std::vector<std::string>& journal, std::string label)
        : m_kJournal(journal), m_strLabel(std::move(label)) {}

protected:
    void Note(const char* hook) { m_kJournal.push_back(m_strLabel + "." + hook); }

private:
    std::vector<std::string>& m_kJournal;
    std::string m_strLabel;
};
class EnterOnly : public Journaling {
public:
    using Journaling::Journaling;
    void OnTriggerEnter(Collider&) override { Note("Enter"); }
};
class ExitOnly : public Journaling {
public:
    using Journaling::Journaling;
    void OnTriggerExit(Collider&) override { Note("Exit"); }
};
class HiddenStay : public Journaling {
public:
    using Journaling::Journaling;

private:
    // Private on purpose: a call through the base class still reaches it, so the check for
    // handlers must recognise it too.
    void OnTriggerStay(Collider&) override { Note("Stay"); }
};
// Declares no hook of its own; the one it has comes from its base and must count all the same.
class InheritsEnter : public EnterOnly {
public:
    using EnterOnly::EnterOnly;
};
// Updates but hears no triggers.
class Bystander : public Component {
public:
    // An override that has nothing to do with triggers, so that having some override is not enough
    // to pass as a handler.
    void Update() override {}
};

// Checked while compiling, so a wrong answer for one of these classes stops the build. The test
// below puts the same classes to use at run time.
static_assert(!HandlesTriggers<Bystander>() && !HandlesTriggers<Journaling>());
static_assert(HandlesTriggers<EnterOnly>() && HandlesTriggers<ExitOnly>() && HandlesTriggers<HiddenStay>() &&
              HandlesTriggers<InheritsEnter>());

// The bystanders sit before and between the handlers to show that they neither take calls nor
// upset the order of the others. Three steps give one Enter, one Stay and one Exit.
TEST_F(PhysicsTriggerTest, EveryKindOfHandlerHearsItsHooksInCreationOrder) {
    Box("Zone", {0, 0, 0}, true);
    GameObject* ball = scene.CreateGameObject("Ball");
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Bystander>();
    ball->AddComponent<HiddenStay>(journal, "Hidden");
    ball->AddComponent<Bystander>();
    ball->AddComponent<InheritsEnter>(journal, "Inherits");
    ball->AddComponent<ExitOnly>(journal, "Exit");
    ball->AddComponent<EnterOnly>(journal, "Enter");
    world.Step();
    world.Step();
    ball->transform().localPosition = {5, 0, 0};
    world.Step();
    EXPECT_EQ(Of("Zone."), (std::vector<std::string>{"Zone.Enter(Ball)", "Zone.Stay(Ball)", "Zone.Exit(Ball)"}));
    // The ball's handlers write their labels and not the object's name, so their lines are found
    // by leaving out the zone's.
    std::vector<std::string> heard;
    for (const auto& line : journal)
        if (line.rfind("Zone.", 0) != 0) heard.push_back(line);
    // Only Enter has two listeners, and they answer in the order they were added. A handler
    // without the hook in question writes nothing, so Hidden and Exit each appear once, in their
    // own step.
    EXPECT_EQ(heard, (std::vector<std::string>{"Inherits.Enter", "Enter.Enter", "Hidden.Stay", "Exit.Exit"}));
}

// Handlers come and go on an object that already has a collider; the ones there hear, the ones gone do not.
TEST_F(PhysicsTriggerTest, HandlersAddedOrDestroyedLaterAreHeardOrNot) {
    Box("Zone", {0, 0, 0}, true);
    GameObject* ball = scene.CreateGameObject("Ball");
    ball->AddComponent<SphereCollider>();
    auto* first = ball->AddComponent<TriggerLog>(journal);
    ball->AddComponent<Bystander>();
    world.Step();
    ASSERT_EQ(Of("Ball."), (std::vector<std::string>{"Ball.Enter(Zone)"}));

    scene.Destroy(first);
    world.Step();  // the destroyed one still hears this frame's stay; it goes at the end of the frame
    journal.clear();
    world.Step();
    // The pair itself is still in contact and the zone still hears it; only the ball has no one
    // left to tell.
    EXPECT_EQ(Of("Ball."), std::vector<std::string>{}) << "no handler left";

    ball->AddComponent<TriggerLog>(journal);
    world.Step();
    // A Stay and not an Enter: whether a contact is new depends on the colliders' pair, not on how
    // long the handler has been there.
    EXPECT_EQ(Of("Ball."), (std::vector<std::string>{"Ball.Stay(Zone)"})) << "a later handler is heard";
}

// A handler that adds another one to its object: the newcomer hears the same call, as the components' order has it.
class AddsALog : public Component {
public:
    explicit AddsALog(std::vector<std::string>& journal) : m_kJournal(journal) {}
    void OnTriggerEnter(Collider&) override {
        // Adds a component to the object while its handlers are being called. The flag keeps it to
        // one log however many enters follow.
        if (!m_bAdded) gameObject().AddComponent<TriggerLog>(m_kJournal);
        m_bAdded = true;
    }

private:
    std::vector<std::string>& m_kJournal;
    bool m_bAdded = false;
};

// AddsALog writes nothing itself, so the one expected line can only come from the log it added,
// within the first step and for the same Enter.
TEST_F(PhysicsTriggerTest, AHandlerAddedDuringACallHearsThatCall) {
    Box("Zone", {0, 0, 0}, true);
    GameObject* ball = scene.CreateGameObject("Ball");
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<AddsALog>(journal);
    world.Step();
    EXPECT_EQ(Of("Ball."), (std::vector<std::string>{"Ball.Enter(Zone)"}));
}

// Uses no fixture, because the world has to be gone before the journal is checked. The journal is
// declared outside the inner block and outlives it.
TEST(PhysicsTeardown, DestroyingTheWorldSendsNoExits) {
    std::vector<std::string> journal;
    {
        World world;
        world.AddService<Physics>(world);
        GameObject* zone = world.scene().CreateGameObject("Zone");
        zone->AddComponent<BoxCollider>()->isTrigger = true;
        zone->AddComponent<TriggerLog>(journal);
        GameObject* ball = world.scene().CreateGameObject("Ball");
        ball->AddComponent<SphereCollider>();
        ball->AddComponent<TriggerLog>(journal);
        world.Step();
        // The step has put the pair in contact and logged its enters. With those cleared, whatever
        // is found later was written while the world was being destroyed.
        journal.clear();
    }
    EXPECT_TRUE(journal.empty());
}

}  // namespace
