// The trigger search against the plainest possible answer: every ball-shaped trigger must hear exactly the colliders
// that a ball query of its own size, searched by the queries' separate tree, finds where it stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

using namespace vornith::engine;

namespace {

// Notes "<other>" for every Enter and Stay it hears in a step.
class Hearing : public Component {
public:
    // A set, so hearing one object by Enter and another time by Stay counts once. Exits are not
    // noted: an object that has left shows up only as a missing name.
    std::set<std::string> m_kHeard;
    void OnTriggerEnter(Collider& kOther) override { m_kHeard.insert(kOther.gameObject().name()); }
    void OnTriggerStay(Collider& kOther) override { m_kHeard.insert(kOther.gameObject().name()); }
};

// Drifts its object by a fixed amount every update.
class Drift : public Component {
public:
    explicit Drift(Vector3 kStep) : m_kStep(kStep) {}
    void Update() override { transform().localPosition += m_kStep; }

private:
    Vector3 m_kStep;
};

struct Layout {
    const char* m_strName;
    unsigned m_iSeed;
    int m_iCount;
    float m_fSpread;      // objects stand in a cube of this half size
    float m_fWallLength;  // boxes this long along x (0: small boxes)
    float m_fDrift;       // per step, for every third object
};
// GoogleTest finds this by argument lookup and prints the layout's name in its messages instead of
// raw bytes.
void PrintTo(const Layout& kLayout, std::ostream* os) { *os << kLayout.m_strName; }

class SweepTest : public ::testing::TestWithParam<Layout> {};

TEST_P(SweepTest, EveryBallTriggerHearsExactlyWhatABallQueryFinds) {
    const Layout& kLayout = GetParam();
    World world;
    Physics& physics = world.AddService<Physics>(world);
    std::mt19937 kRandom(kLayout.m_iSeed);
    std::uniform_real_distribution<float> kCoord(-kLayout.m_fSpread, kLayout.m_fSpread);
    std::uniform_real_distribution<float> kUnit(0.0f, 1.0f);
    std::vector<std::pair<GameObject*, SphereCollider*>> kBalls;
    for (int i = 0; i < kLayout.m_iCount; ++i) {
        GameObject* object = world.scene().CreateGameObject(std::string("O").append(std::to_string(i)));
        // Heights get a quarter of the spread, so the objects fill a flat slab: with a spread of
        // 12, x and z run to 12 either way but y only to 3.
        object->transform().localPosition = {kCoord(kRandom), kCoord(kRandom) * 0.25f, kCoord(kRandom)};
        object->transform().localRotation = Quaternion::Euler(0, 360 * kUnit(kRandom), 20 * kUnit(kRandom));
        // About two in five objects become triggers, whatever their shape. Only the trigger balls
        // go into kBalls, since a sphere query can mirror no other shape.
        const bool bTrigger = kUnit(kRandom) < 0.4f;
        switch (i % 3) {
            case 0: {
                auto* ball = object->AddComponent<SphereCollider>();
                ball->radius = 0.2f + kUnit(kRandom);
                ball->isTrigger = bTrigger;
                if (bTrigger) kBalls.push_back({object, ball});
                break;
            }
            case 1: {
                auto* capsule = object->AddComponent<CapsuleCollider>();
                capsule->radius = 0.3f + 0.5f * kUnit(kRandom);
                capsule->height = 1 + 2 * kUnit(kRandom);
                capsule->isTrigger = bTrigger;
                break;
            }
            default: {
                auto* box = object->AddComponent<BoxCollider>();
                box->size = {kLayout.m_fWallLength > 0 ? kLayout.m_fWallLength : 0.5f + kUnit(kRandom), 1, 0.5f};
                box->isTrigger = bTrigger;
                break;
            }
        }
        object->AddComponent<Hearing>();
        // The drifters are the capsules. The balls under test stay put, so their position after a
        // step is still the one the step used.
        if (i % 3 == 1 && kLayout.m_fDrift > 0)
            object->AddComponent<Drift>(Vector3{kLayout.m_fDrift, 0, -0.5f * kLayout.m_fDrift});
    }
    // Without a single trigger ball the loops below would pass having compared nothing.
    ASSERT_FALSE(kBalls.empty());

    for (int iStep = 0; iStep < 6; ++iStep) {
        // Emptied before the step, so the set holds this step's contacts and no leftovers from the
        // one before.
        for (const auto& [object, ball] : kBalls) object->GetComponent<Hearing>()->m_kHeard.clear();
        world.Step();
        for (const auto& [object, ball] : kBalls) {
            // The largest axis scales the radius. The query is centred on the object's position,
            // which matches the collider only as long as no ball is given a centre offset.
            const Vector3 kScale = object->transform().lossyScale();
            const float fRadius = ball->radius * std::max({kScale.x, kScale.y, kScale.z});
            std::set<std::string> kExpected;
            // Other triggers belong in the answer too, since a trigger hears triggers as well as
            // solids. The query also finds the ball itself, which does not hear its own object, so
            // it is left out.
            for (Collider* found :
                 physics.OverlapSphere(object->transform().position(), fRadius, LayerMask::kEverything, true))
                if (&found->gameObject() != object) kExpected.insert(found->gameObject().name());
            EXPECT_EQ(object->GetComponent<Hearing>()->m_kHeard, kExpected) << object->name() << " at step " << iStep;
        }
    }
}

// In AllOnTopOfEachOther the centres lie within 0.03 of each other and the smallest radius is 0.2,
// so each trigger ball must hear all 29 others. LongWalls puts boxes 30 long among centres spread
// over 16. FarApart leaves room for balls whose right answer is an empty set.
INSTANTIATE_TEST_SUITE_P(Physics, SweepTest,
                         ::testing::Values(Layout{"Scattered", 1, 60, 12, 0, 0}, Layout{"Crowded", 2, 80, 3, 0, 0},
                                           Layout{"Drifting", 3, 60, 6, 0, 0.37f},
                                           Layout{"LongWalls", 4, 45, 8, 30, 0.21f},
                                           Layout{"AllOnTopOfEachOther", 5, 30, 0.01f, 0, 0},
                                           Layout{"FarApart", 6, 40, 400, 0, 1.5f}),
                         [](const auto& info) { return std::string(info.param.m_strName); });

}  // namespace
