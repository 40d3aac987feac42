/*
 * Sends a GenericEvents receiver its events by name and checks what changes around it: particle
 * systems, a sound and active flags. The fixture puts the receiver and the flash under one parent,
 * builds the particle paths below the receiver, steps the world once and starts the systems, so
 * that a later stop is visible. The hiding events share one parameterized test, which compares the
 * flash's enable count before and after the message.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "ui/GenericEvents.h"

namespace vornith {
namespace {

// Counts its object's switching on, to tell a restarted flash from one that only stayed on.
class EnableCounter : public engine::Component {
public:
    void OnEnable() override { ++m_iEnabled; }
    int m_iEnabled = 0;
};

// A receiver between a parent and its sibling "flash", with the ring-of-frost particles below it and one particle
// system elsewhere under it that the ring's stop leaves alone.
class GenericEventsTest : public ::testing::Test {
protected:
    GenericEventsTest() {
        world.time().UseManualClock(1.0f / 30.0f);
        world.AddService<engine::RenderRegistry>();
        world.AddService<engine::Audio>(world).LoadClips(VORNITH_CONTENT_DIR);
        world.AddService<AudioManager>(world);
        engine::Scene& scene = world.scene();
        parent = scene.CreateGameObject("Parent");
        receiver = scene.CreateGameObject("Receiver", parent);
        flash = scene.CreateGameObject(std::string(GenericEvents::FLASH), parent);
        flashCount = flash->AddComponent<EnableCounter>();
        receiver->AddComponent<GenericEvents>();
        // One system for each path of the class's own list, so a changed list changes what the
        // test builds.
        for (std::string_view path : GenericEvents::RING_OF_FROST_PARTICLES) rings.push_back(Particles(path));
        other = Particles("particlesFinal/Sparkles");
        world.Step();
        for (engine::ParticleSystem* ring : rings) ring->Play();
        other->Play();
    }

    // Walks the path from the receiver one segment at a time, reusing a child that is there and
    // creating one that is not, so paths with a common beginning share its nodes.
    engine::ParticleSystem* Particles(std::string_view strPath) {
        engine::GameObject* node = receiver;
        size_t start = 0;
        while (start <= strPath.size()) {
            // After the last slash find gives npos, which min cuts to the length. For
            // "particlesFinal/Sparkles" the ends are 14 and 23; the start then becomes 24, past
            // the size of 23, and the loop stops.
            const size_t end = std::min(strPath.find('/', start), strPath.size());
            const std::string name(strPath.substr(start, end - start));
            engine::GameObject* next = node->FindChild(name);
            node = next ? next : world.scene().CreateGameObject(name, node);
            start = end + 1;
        }
        return node->AddComponent<engine::ParticleSystem>();
    }

    engine::World world;
    engine::GameObject* parent;
    engine::GameObject* receiver;
    engine::GameObject* flash;
    EnableCounter* flashCount;
    std::vector<engine::ParticleSystem*> rings;
    engine::ParticleSystem* other;
};

TEST_F(GenericEventsTest, RingOfFrostStopsItsFourParticleSystemsOnly) {
    EXPECT_TRUE(receiver->SendMessage("StopParticlesRingOfFrost"));
    for (const engine::ParticleSystem* ring : rings) EXPECT_FALSE(ring->isPlaying()) << ring->gameObject().name();
    // This system lies under the receiver too, so a stop that swept through all its children would
    // fail here.
    EXPECT_TRUE(other->isPlaying());
}

TEST_F(GenericEventsTest, UnlockedSoundPlays) {
    EXPECT_TRUE(receiver->SendMessage("PlayUnlockedSound"));
    EXPECT_TRUE(AudioManager::Of(world)->IsPlaying("unlocked"));
}

struct Hiding {
    const char* szEvent;
    bool bReceiverOn;
    bool bParentOn;
    // Expected rise of the flash's enable count: 1 where the flash is restarted, 0 where it is
    // just left on.
    int iFlashEnables;
};
// GoogleTest finds this by argument-dependent lookup and prints the event's name instead of the
// struct's bytes.
void PrintTo(const Hiding& kCase, std::ostream* pOut) { *pOut << kCase.szEvent; }

class GenericEventsHidingTest : public GenericEventsTest, public ::testing::WithParamInterface<Hiding> {};

TEST_P(GenericEventsHidingTest, HidesItsObjectOrItsParentAndRestartsTheFlash) {
    const Hiding& c = GetParam();
    // The flash was switched on while the fixture was built, so just the difference from here
    // counts.
    const int before = flashCount->m_iEnabled;
    EXPECT_TRUE(receiver->SendMessage(c.szEvent));
    EXPECT_EQ(receiver->activeSelf(), c.bReceiverOn);
    EXPECT_EQ(parent->activeSelf(), c.bParentOn);
    // The flash's own flag is on in all three cases, even under a hidden parent, so it takes the
    // counter to show a restart.
    EXPECT_TRUE(flash->activeSelf());
    EXPECT_EQ(flashCount->m_iEnabled - before, c.iFlashEnables);
}

INSTANTIATE_TEST_SUITE_P(Events, GenericEventsHidingTest,
                         ::testing::Values(Hiding{"DisableObject", false, true, 0},
                                           Hiding{"DisableParentObject", true, false, 0},
                                           Hiding{"DisableObjectAndPlayFlash", false, true, 1}),
                         [](const ::testing::TestParamInfo<Hiding>& kInfo) {
                             return std::string(kInfo.param.szEvent);
                         });

TEST_F(GenericEventsTest, WithoutAFlashOrAScreenManagerNothingBreaks) {
    // Gone at once, before the message is sent; flash and flashCount must not be used after this.
    world.scene().DestroyImmediate(flash);
    EXPECT_TRUE(receiver->SendMessage("DisableObjectAndPlayFlash"));
    EXPECT_FALSE(receiver->activeSelf());
    EXPECT_TRUE(receiver->SendMessage("UpdateLevel"));
}

}  // namespace
}  // namespace vornith
