/*
 * Checks the order in which a world runs its components' hooks, and how objects are destroyed,
 * switched, found and moved between parents. Probe components append "name.hook" lines to a
 * journal, the tests run frames with World::Step, and the whole journal is then compared with an
 * expected list, so an extra hook fails a test as surely as a missing one. Tests that care only
 * about later frames let the objects start up first and clear the journal. OnUpdateDo injects a
 * change into the middle of an update phase, which the two parameterized suites use to pin down
 * who still gets a turn in that frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"

using namespace vornith::engine;

namespace {

// Writes every hook it receives into a shared journal.
class Probe : public Component {
public:
    // Holds a reference to the journal, which must outlive the probe, since OnDestroy still writes
    // to it. The order defaults to 0, the value used for ordinary components here.
    Probe(std::vector<std::string>& journal, std::string name, int order = 0)
        : m_kJournal(journal), m_strName(std::move(name)), m_iOrder(order) {}
    int UpdateOrder() const override { return m_iOrder; }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    // Expected lists depend on this exact form, the probe's name, a dot and the hook, as in
    // "a.Update".
    void Note(const char* hook) { m_kJournal.push_back(m_strName + "." + hook); }
    std::vector<std::string>& m_kJournal;
    std::string m_strName;
    int m_iOrder;
};

// Gives each test a fresh world and an empty journal. The order of the members matters: they are
// destroyed in reverse, and scene is bound to what world returns, so world must be constructed
// before it.
class SceneTest : public ::testing::Test {
protected:
    // The frame in which something changes and the one after it, a bar between them in the journal.
    void StepTwiceMarked() {
        world.Step();
        journal.push_back("|");
        world.Step();
    }

    std::vector<std::string> journal;  // outlives the world: OnDestroy writes into it
    World world;
    Scene& scene = world.scene();
};

// What a component makes in its Awake goes before it when the scene ends, so that it can still reach its maker.
TEST(SceneTeardown, RootsGoNewestFirst) {
    std::vector<std::string> journal;
    {
        // The inner block ends the world's life while the journal lives on, so the teardown hooks
        // can be read afterwards.
        World world;
        world.scene().CreateGameObject("Controller")->AddComponent<Probe>(journal, "controller");
        world.scene().CreateGameObject("Screens")->AddComponent<Probe>(journal, "screens");
        // A full frame starts both components, and clearing the journal then leaves only what the
        // teardown writes.
        world.Step();
        journal.clear();
    }
    // Screens was created second and goes first. Each root finishes both of its hooks before the
    // next one begins; the disables are not gathered up front.
    EXPECT_EQ(journal, (std::vector<std::string>{"screens.OnDisable", "screens.OnDestroy", "controller.OnDisable",
                                                 "controller.OnDestroy"}));
}

// Follows one object through a deferred destroy with a handle to it and another to its component.
// Destroying the object must empty both, though only the object was named in the call.
TEST_F(SceneTest, HandleReadsEmptyOnceTheDeferredDestroyRuns) {
    GameObject* target = scene.CreateGameObject("Target");
    Probe* probe = target->AddComponent<Probe>(journal, "p");
    Handle<GameObject> objectHandle(target);
    Handle<Probe> componentHandle(probe);

    // This only requests the destruction, so the handle checked on the next line must still be
    // full.
    scene.Destroy(target);
    EXPECT_TRUE(objectHandle) << "destruction waits for the end of the frame";
    world.Step();
    EXPECT_FALSE(objectHandle);
    EXPECT_FALSE(componentHandle);
    EXPECT_EQ(componentHandle.Get(), nullptr);
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

// The child is due for destruction twice, by its own request and through its parent. Asking for
// the child first makes the parent's teardown meet a child that was already dealt with, and
// OnDestroy must still come only once.
TEST_F(SceneTest, DestroyingAParentDestroysItsChildrenAndCallsHooksOnce) {
    GameObject* parent = scene.CreateGameObject("Parent");
    GameObject* child = scene.CreateGameObject("Child", parent);
    child->AddComponent<Probe>(journal, "c");
    Handle<GameObject> childHandle(child);
    scene.Destroy(child);
    scene.Destroy(parent);
    world.Step();
    EXPECT_FALSE(childHandle);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "c.OnDestroy"), 1);
}

// Looks, as it goes, at objects taken down before it in the same frame.
class Witness : public Component {
public:
    // Takes handles and not plain pointers, because it asks about objects after their destruction,
    // when a pointer could no longer be tested.
    Witness(std::vector<std::string>& journal, std::vector<Handle<GameObject>> kGone)
        : m_kJournal(journal), m_kGone(std::move(kGone)) {}
    // Writes one line for each handle and then the number of roots. It reaches the scene through
    // its own object, which must therefore still be usable while the hook runs.
    void OnDestroy() override {
        for (const Handle<GameObject>& gone : m_kGone) m_kJournal.push_back(gone ? "alive" : "gone");
        m_kJournal.push_back("roots " + std::to_string(gameObject().scene().Roots().size()));
    }

private:
    std::vector<std::string>& m_kJournal;
    std::vector<Handle<GameObject>> m_kGone;
};

// A batch of destroys lets the memory go at its end; a hook in it must still find what went before it gone.
TEST_F(SceneTest, ADestroyHookFindsWhatWentDownBeforeItGone) {
    GameObject* first = scene.CreateGameObject("First");
    GameObject* parent = scene.CreateGameObject("Parent");
    GameObject* child = scene.CreateGameObject("Child", parent);
    scene.CreateGameObject("Stays");
    // One handle is to an object destroyed by an earlier request, the other to a child of the
    // witness's own object. The two "gone" lines expected below thus cover both the order of
    // requests and children going before their parent.
    parent->AddComponent<Witness>(journal, std::vector<Handle<GameObject>>{first, child});
    world.Step();
    scene.Destroy(first);
    scene.Destroy(parent);
    world.Step();
    // Three roots existed: First, Parent and Stays. First has already left the list, while Parent
    // is still in it during its own hook, which makes 2.
    EXPECT_EQ(journal, (std::vector<std::string>{"gone", "gone", "roots 2"}));
    EXPECT_EQ(scene.ObjectCount(), 1u);
}

// Follows one component through its whole life. The first frame gives Awake to LateUpdate, and the
// second ends in OnDisable and OnDestroy.
TEST_F(SceneTest, LifecycleHooksComeInOrder) {
    GameObject* object = scene.CreateGameObject("A");
    object->AddComponent<Probe>(journal, "a");
    world.Step();
    // Off and on between frames yields OnDisable and OnEnable at once. Awake and Start do not come
    // again, as each belongs to the first time only.
    object->SetActive(false);
    object->SetActive(true);
    // The request comes before the second frame, yet that frame still runs Update and LateUpdate
    // in full, since the destruction waits for its end.
    scene.Destroy(object);
    world.Step();
    const std::vector<std::string> expected = {"a.Awake",      "a.OnEnable",  "a.Start",    "a.Update",
                                               "a.LateUpdate", "a.OnDisable", "a.OnEnable", "a.Update",
                                               "a.LateUpdate", "a.OnDisable", "a.OnDestroy"};
    EXPECT_EQ(journal, expected);
}

// A child that is itself switched on still sleeps under a parent that is off. This is where
// activeSelf and activeInHierarchy differ: the first is true and the second false.
TEST_F(SceneTest, InactiveParentKeepsChildComponentsAsleep) {
    GameObject* parent = scene.CreateGameObject("Parent");
    parent->SetActive(false);
    GameObject* child = scene.CreateGameObject("Child", parent);
    child->AddComponent<Probe>(journal, "c");
    world.Step();
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    // Waking happens inside this call, so the journal is checked without another Step. Start is
    // absent from the expected list because it waits for a frame.
    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
}

// Objects are created in a mixed order on purpose: the controller comes last and must update
// first. The two probes with the default order tie, and their order of creation decides.
TEST_F(SceneTest, UpdateOrderThenCreationOrder) {
    scene.CreateGameObject("rest1")->AddComponent<Probe>(journal, "rest1");
    scene.CreateGameObject("connection")->AddComponent<Probe>(journal, "connection", UpdateOrders::Connection);
    scene.CreateGameObject("rest2")->AddComponent<Probe>(journal, "rest2");
    scene.CreateGameObject("controller")->AddComponent<Probe>(journal, "controller", UpdateOrders::Controller);
    world.Step();
    std::vector<std::string> updates;
    // The dot in the suffix keeps LateUpdate lines out, because "rest1.LateUpdate" ends in
    // "Update" but not in ".Update".
    for (const auto& line : journal)
        if (line.ends_with(".Update")) updates.push_back(line);
    EXPECT_EQ(updates,
              (std::vector<std::string>{"controller.Update", "connection.Update", "rest1.Update", "rest2.Update"}));
}

// Runs its action once, in its first Update after the action is set.
class OnUpdateDo : public Component {
public:
    std::function<void()> action;
    void Update() override {
        // The action is taken out of the member before it is called, so the member is already
        // empty while it runs and later updates find nothing to do.
        if (action) std::exchange(action, nullptr)();
    }
};

// The cases fill these members by position, and the flag for c comes before the one for a: "true,
// false" means that c starts off and a starts on. The name becomes part of the test's name, so it
// must be unique and made of letters, digits or underscores.
struct MidFrameCase {
    const char* name;
    bool bCStartsOff;
    bool bAStartsOff;
    // Which object acts (its Update comes after its probe's) and what it does to the three.
    char cActor;
    std::function<void(GameObject& a, GameObject& b, GameObject& c)> action;
    std::vector<std::string> expected;  // the next two frames, "|" between them
};

class MidFrameSwitchTest : public SceneTest, public ::testing::WithParamInterface<MidFrameCase> {};

// Switching objects on and off in the middle of the update runs the rest of the frame in the full update order.
TEST_P(MidFrameSwitchTest, TheRestOfTheFrameKeepsTheOrder) {
    const MidFrameCase& kCase = GetParam();
    GameObject* objects[3];
    OnUpdateDo* actor = nullptr;
    // Creates a, b and c in that order, which is also their update order. The probe is added
    // before the actor, so the journal shows an object's own Update before the effects of its
    // action. The actor is used unchecked below, so cActor must be one of the three letters.
    for (int i = 0; i < 3; ++i) {
        const std::string strName(1, static_cast<char>('a' + i));
        objects[i] = scene.CreateGameObject(strName);
        objects[i]->AddComponent<Probe>(journal, strName);
        if (kCase.cActor == strName[0]) actor = objects[i]->AddComponent<OnUpdateDo>();
    }
    // Switching off comes after the components were added, when they have already woken. That is
    // why the expected lists show OnEnable and Start for these objects but no Awake.
    if (kCase.bAStartsOff) objects[0]->SetActive(false);
    if (kCase.bCStartsOff) objects[2]->SetActive(false);
    // This frame starts the objects that are on, and clearing the journal keeps their first hooks
    // out of the comparison.
    world.Step();
    journal.clear();
    // The lambda captures locals by reference, which holds because it runs inside the steps below,
    // before this function returns.
    actor->action = [&] { kCase.action(*objects[0], *objects[1], *objects[2]); };
    StepTwiceMarked();
    EXPECT_EQ(journal, kCase.expected);
}

// Each case places the actor before or after the object it changes. An object whose turn is still
// to come joins or leaves the current update phase, and one whose turn has passed does not get it
// back. In the second case a is enabled too late to start in that frame, so it gets no LateUpdate
// there either; its Start opens the next frame.
INSTANTIATE_TEST_SUITE_P(
    Scene, MidFrameSwitchTest,
    ::testing::Values(MidFrameCase{"ALaterOneSwitchedOnUpdatesAtOnce",
                                   true,
                                   false,
                                   'a',
                                   [](GameObject&, GameObject&, GameObject& c) { c.SetActive(true); },
                                   {"a.Update", "c.OnEnable", "b.Update", "c.Start", "c.Update", "a.LateUpdate",
                                    "b.LateUpdate", "c.LateUpdate", "|", "a.Update", "b.Update", "c.Update",
                                    "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}},
                      MidFrameCase{
                          "AnEarlierOneSwitchedOnWaitsForTheNextFrame",
                          false,
                          true,
                          'c',
                          [](GameObject& a, GameObject&, GameObject&) { a.SetActive(true); },
                          {"b.Update", "c.Update", "a.OnEnable", "b.LateUpdate", "c.LateUpdate", "|", "a.Start",
                           "a.Update", "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}},
                      MidFrameCase{"OffAndOnAgainKeepsItsPlace",
                                   false,
                                   false,
                                   'a',
                                   [](GameObject&, GameObject&, GameObject& c) {
                                       // Here c is still to come when a acts. It must update once,
                                       // in third place and without a second Start, so switching
                                       // must neither lose its place nor add it twice.
                                       c.SetActive(false);
                                       c.SetActive(true);
                                   },
                                   {"a.Update", "c.OnDisable", "c.OnEnable", "b.Update", "c.Update", "a.LateUpdate",
                                    "b.LateUpdate", "c.LateUpdate", "|", "a.Update", "b.Update", "c.Update",
                                    "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}},
                      MidFrameCase{"ALaterOneSwitchedOffMissesItsTurn",
                                   false,
                                   false,
                                   'a',
                                   [](GameObject&, GameObject& b, GameObject&) { b.SetActive(false); },
                                   {"a.Update", "b.OnDisable", "c.Update", "a.LateUpdate", "c.LateUpdate", "|",
                                    "a.Update", "c.Update", "a.LateUpdate", "c.LateUpdate"}},
                      MidFrameCase{"AnEarlierOneSwitchedOffAndOnMissesOnlyWhatPassed",
                                   false,
                                   false,
                                   'c',
                                   [](GameObject& a, GameObject&, GameObject&) {
                                       // The turn of a has passed, so no second a.Update follows
                                       // in this frame. Its LateUpdate still comes, and in first
                                       // place, because a was started in an earlier frame, unlike
                                       // the object in the second case.
                                       a.SetActive(false);
                                       a.SetActive(true);
                                   },
                                   {"a.Update", "b.Update", "c.Update", "a.OnDisable", "a.OnEnable", "a.LateUpdate",
                                    "b.LateUpdate", "c.LateUpdate", "|", "a.Update", "b.Update", "c.Update",
                                    "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}}),
    [](const ::testing::TestParamInfo<MidFrameCase>& info) { return std::string(info.param.name); });

// Has a Start and a LateUpdate but no Update.
class LateOnly : public Component {
public:
    // Overrides only these two hooks, so being switched off and on leaves no lines of its own in
    // the journal.
    explicit LateOnly(std::vector<std::string>& journal) : m_kJournal(journal) {}
    void Start() override { m_kJournal.push_back("late.Start"); }
    void LateUpdate() override { m_kJournal.push_back("late.LateUpdate"); }

private:
    std::vector<std::string>& m_kJournal;
};

// The update phase passes by a component without an Update once it has started, but its LateUpdate still comes in
// every frame, from its first, and switching it off and on again does not start it twice.
TEST_F(SceneTest, AComponentWithoutAnUpdateStartsOnceAndLateUpdatesEveryFrame) {
    GameObject* object = scene.CreateGameObject("late");
    object->AddComponent<LateOnly>(journal);
    // The bar after this frame divides the first frame, where Start is due, from the later ones,
    // where another "late.Start" would be an error.
    world.Step();
    journal.push_back("|");
    object->SetActive(false);
    object->SetActive(true);
    world.Step();
    world.Step();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"late.Start", "late.LateUpdate", "|", "late.LateUpdate", "late.LateUpdate"}));
}

// Updates only while it wants to.
class Sleeper : public Component {
public:
    // Writes the fixed name "b", so the object should be the only one of that name in a test. It
    // has no LateUpdate, which is why b is missing from the late part of the expected lists.
    explicit Sleeper(std::vector<std::string>& journal) : m_kJournal(journal) {}
    void Update() override { m_kJournal.push_back("b.Update"); }
    // Opens SetWantsUpdate to the test, which can then change the wish from outside or from
    // another component's Update.
    void Want(bool bWants) { SetWantsUpdate(bWants); }

private:
    std::vector<std::string>& m_kJournal;
};

// cWaker picks the component that wakes the sleeper: 'a' updates before b and any other letter
// selects c, which updates after it.
struct WakeCase {
    const char* name;
    char cWaker;
    std::vector<std::string> expected;  // the frame it is woken in and the next, "|" between them
};

class WakeTest : public SceneTest, public ::testing::WithParamInterface<WakeCase> {};

// A sleeping component is passed by; woken, it keeps its place in the update order, so one woken before its turn
// updates in that frame and one woken after it waits for the next.
TEST_P(WakeTest, AWokenComponentUpdatesInItsTurn) {
    const WakeCase& kCase = GetParam();
    GameObject* a = scene.CreateGameObject("a");
    a->AddComponent<Probe>(journal, "a");
    // As each actor follows a probe on the same object, the waker's own Update line stands in the
    // journal before the sleeper is woken.
    OnUpdateDo* aAct = a->AddComponent<OnUpdateDo>();
    Sleeper* sleeper = scene.CreateGameObject("b")->AddComponent<Sleeper>(journal);
    GameObject* c = scene.CreateGameObject("c");
    c->AddComponent<Probe>(journal, "c");
    OnUpdateDo* cAct = c->AddComponent<OnUpdateDo>();
    // The sleeper begins awake and goes through one ordinary frame before it is told to sleep, so
    // the test covers a component that has already started.
    world.Step();
    sleeper->Want(false);
    world.Step();
    journal.clear();
    // Checks a complete sleeping frame first. Without it, a component that never went to sleep
    // could pass the case in which it is woken before its turn.
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "c.Update", "a.LateUpdate", "c.LateUpdate"})) << "asleep";
    journal.clear();
    (kCase.cWaker == 'a' ? aAct : cAct)->action = [&] { sleeper->Want(true); };
    StepTwiceMarked();
    EXPECT_EQ(journal, kCase.expected);
}

// In the first case b.Update falls between a and c in the same frame. In the second, c wakes b
// after its turn, so the first b.Update stands behind the bar; the frame does not go back for it.
INSTANTIATE_TEST_SUITE_P(
    Scene, WakeTest,
    ::testing::Values(WakeCase{"WokenBeforeItsTurn",
                               'a',
                               {"a.Update", "b.Update", "c.Update", "a.LateUpdate", "c.LateUpdate", "|", "a.Update",
                                "b.Update", "c.Update", "a.LateUpdate", "c.LateUpdate"}},
                      WakeCase{"WokenAfterItsTurn",
                               'c',
                               {"a.Update", "c.Update", "a.LateUpdate", "c.LateUpdate", "|", "a.Update", "b.Update",
                                "c.Update", "a.LateUpdate", "c.LateUpdate"}}),
    [](const ::testing::TestParamInfo<WakeCase>& info) { return std::string(info.param.name); });

TEST_F(SceneTest, FindByPathAndTemplates) {
    // A template builds its objects under the parent it is given and returns the topmost one,
    // which is what the caller of Instantiate receives.
    scene.RegisterTemplate("Orb", [](Scene& s, GameObject* parent) {
        GameObject* orb = s.CreateGameObject("Orb", parent);
        s.CreateGameObject("Glow", orb);
        return orb;
    });
    GameObject* root = scene.CreateGameObject("Canvas");
    GameObject* menu = scene.CreateGameObject("Menu", root);
    ASSERT_NE(scene.Instantiate("Orb", menu), nullptr);
    EXPECT_EQ(scene.Find("Canvas/Menu/Orb/Glow")->name(), "Glow");
    // A search from an object starts among its children, so its own name is left out of the path.
    // A search from the scene starts with the name of a root.
    EXPECT_EQ(root->Find("Menu/Orb")->parent(), menu);
    // A missing step in the middle of a path gives null, even though an Orb exists further down.
    // An unregistered template name likewise gives null and does not throw.
    EXPECT_EQ(scene.Find("Canvas/Nope/Orb"), nullptr);
    EXPECT_EQ(scene.Instantiate("Missing"), nullptr);
}

TEST_F(SceneTest, SendMessageReachesNamedReceiversOnly) {
    GameObject* object = scene.CreateGameObject("Animated");
    auto* probe = object->AddComponent<Probe>(journal, "p");
    int hits = 0;
    // The message is registered on the component but sent to its object. The counter rises without
    // a Step, so delivery is immediate, and the return value tells whether a receiver was found.
    probe->RegisterMessage("DisableObject", [&] { ++hits; });
    EXPECT_TRUE(object->SendMessage("DisableObject"));
    EXPECT_FALSE(object->SendMessage("Unknown"));
    EXPECT_EQ(hits, 1);
}

// The parent is both moved and turned, so keeping the child's local values would show. Left as
// local, (1, 2, 3) would turn into (3, 2, -1) and land at (13, 2, -1) in the world; SetParent has
// to recompute them to hold the child in place.
TEST_F(SceneTest, WorldPoseSurvivesReparenting) {
    GameObject* parent = scene.CreateGameObject("Parent");
    parent->transform().localPosition = {10, 0, 0};
    parent->transform().localRotation = Quaternion::Euler(0, 90, 0);
    GameObject* child = scene.CreateGameObject("Child");
    child->transform().SetPosition({1, 2, 3});
    child->SetParent(parent);
    const Vector3 p = child->transform().position();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(p.z, 3, 1e-4);
}

}  // namespace
