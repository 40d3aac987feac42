#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace vornith::engine;

namespace {

// Writes every hook it receives into a shared journal.
class Probe : public Component {
public:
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
    void Note(const char* hook) { m_kJournal.push_back(m_strName + "." + hook); }
    std::vector<std::string>& m_kJournal;
    std::string m_strName;
    int m_iOrder;
};

class SceneTest : public ::testing::Test {
protected:
    std::vector<std::string> journal;  // outlives the world: OnDestroy writes into it
    World world;
    Scene& scene = world.scene();
};

// What a component makes in its Awake goes before it when the scene ends, so that it can still reach its maker.
TEST(SceneTeardown, RootsGoNewestFirst) {
    std::vector<std::string> journal;
    {
        World world;
        world.scene().CreateGameObject("Controller")->AddComponent<Probe>(journal, "controller");
        world.scene().CreateGameObject("Screens")->AddComponent<Probe>(journal, "screens");
        world.Step();
        journal.clear();
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"screens.OnDisable", "screens.OnDestroy", "controller.OnDisable",
                                                 "controller.OnDestroy"}));
}

TEST_F(SceneTest, HandleReadsEmptyOnceTheDeferredDestroyRuns) {
    GameObject* target = scene.CreateGameObject("Target");
    Probe* probe = target->AddComponent<Probe>(journal, "p");
    Handle<GameObject> objectHandle(target);
    Handle<Probe> componentHandle(probe);

    scene.Destroy(target);
    EXPECT_TRUE(objectHandle) << "destruction waits for the end of the frame";
    world.Step();
    EXPECT_FALSE(objectHandle);
    EXPECT_FALSE(componentHandle);
    EXPECT_EQ(componentHandle.Get(), nullptr);
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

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
    Witness(std::vector<std::string>& journal, std::vector<Handle<GameObject>> kGone)
        : m_kJournal(journal), m_kGone(std::move(kGone)) {}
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
    parent->AddComponent<Witness>(journal, std::vector<Handle<GameObject>>{first, child});
    world.Step();
    scene.Destroy(first);
    scene.Destroy(parent);
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"gone", "gone", "roots 2"}));
    EXPECT_EQ(scene.ObjectCount(), 1u);
}

TEST_F(SceneTest, LifecycleHooksComeInOrder) {
    GameObject* object = scene.CreateGameObject("A");
    object->AddComponent<Probe>(journal, "a");
    world.Step();
    object->SetActive(false);
    object->SetActive(true);
    scene.Destroy(object);
    world.Step();
    const std::vector<std::string> expected = {"a.Awake",      "a.OnEnable",  "a.Start",    "a.Update",
                                               "a.LateUpdate", "a.OnDisable", "a.OnEnable", "a.Update",
                                               "a.LateUpdate", "a.OnDisable", "a.OnDestroy"};
    EXPECT_EQ(journal, expected);
}

TEST_F(SceneTest, InactiveParentKeepsChildComponentsAsleep) {
    GameObject* parent = scene.CreateGameObject("Parent");
    parent->SetActive(false);
    GameObject* child = scene.CreateGameObject("Child", parent);
    child->AddComponent<Probe>(journal, "c");
    world.Step();
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
}

TEST_F(SceneTest, UpdateOrderThenCreationOrder) {
    scene.CreateGameObject("rest1")->AddComponent<Probe>(journal, "rest1");
    scene.CreateGameObject("connection")->AddComponent<Probe>(journal, "connection", UpdateOrders::Connection);
    scene.CreateGameObject("rest2")->AddComponent<Probe>(journal, "rest2");
    scene.CreateGameObject("controller")->AddComponent<Probe>(journal, "controller", UpdateOrders::Controller);
    world.Step();
    std::vector<std::string> updates;
    for (const auto& line : journal)
        if (line.ends_with(".Update")) updates.push_back(line);
    EXPECT_EQ(updates,
              (std::vector<std::string>{"controller.Update", "connection.Update", "rest1.Update", "rest2.Update"}));
}

TEST_F(SceneTest, FindByPathAndTemplates) {
    scene.RegisterTemplate("Orb", [](Scene& s, GameObject* parent) {
        GameObject* orb = s.CreateGameObject("Orb", parent);
        s.CreateGameObject("Glow", orb);
        return orb;
    });
    GameObject* root = scene.CreateGameObject("Canvas");
    GameObject* menu = scene.CreateGameObject("Menu", root);
    ASSERT_NE(scene.Instantiate("Orb", menu), nullptr);
    EXPECT_EQ(scene.Find("Canvas/Menu/Orb/Glow")->name(), "Glow");
    EXPECT_EQ(root->Find("Menu/Orb")->parent(), menu);
    EXPECT_EQ(scene.Find("Canvas/Nope/Orb"), nullptr);
    EXPECT_EQ(scene.Instantiate("Missing"), nullptr);
}

TEST_F(SceneTest, SendMessageReachesNamedReceiversOnly) {
    GameObject* object = scene.CreateGameObject("Animated");
    auto* probe = object->AddComponent<Probe>(journal, "p");
    int hits = 0;
    probe->RegisterMessage("DisableObject", [&] { ++hits; });
    EXPECT_TRUE(object->SendMessage("DisableObject"));
    EXPECT_FALSE(object->SendMessage("Unknown"));
    EXPECT_EQ(hits, 1);
}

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
