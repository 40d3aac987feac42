#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace vornith::engine;

namespace {

// A service that writes down when its Input hook runs and when it goes; N makes each one its own type.
template <int N>
class Noted final : public Service {
public:
    Noted(World& world, std::vector<std::string>& journal) : m_kWorld(world), m_kJournal(journal) {
        m_iHookId = world.AddPhaseHook(FramePhase::Input, [this] { m_kJournal.push_back(Name() + " input"); });
    }
    ~Noted() override {
        m_kWorld.RemovePhaseHook(m_iHookId);
        m_kJournal.push_back(Name() + " gone");
    }

private:
    static std::string Name() { return "service " + std::to_string(N); }

    World& m_kWorld;
    std::vector<std::string>& m_kJournal;
    int m_iHookId = 0;
};

// The app's start-up relies on this: a service created later reads, in the same phase, what an earlier one did.
TEST(WorldServiceTest, HooksRunInCreationOrderAndServicesGoInReverse) {
    std::vector<std::string> journal;  // outlives the world
    {
        World world;
        world.AddService<Noted<2>>(world, journal);
        world.AddService<Noted<1>>(world, journal);
        world.Step();
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"service 2 input", "service 1 input", "service 1 gone",
                                                 "service 2 gone"}));
}

TEST(WorldServiceDeathTest, MistakesInTheSetUpEndTheProcessNamingTheService) {
    struct Case {
        const char* name;
        std::function<void(World&, std::vector<std::string>&)> act;
        const char* message;
    };
    const Case cases[] = {
        {"asking for a missing one", [](World& world, auto&) { world.GetService<Noted<1>>(); },
         "World: no .*Noted<1> service"},
        {"adding a second one",
         [](World& world, auto& journal) {
             world.AddService<Noted<1>>(world, journal);
             world.AddService<Noted<1>>(world, journal);
         },
         "World: a second .*Noted<1> service"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> journal;
        World world;
        EXPECT_DEATH(c.act(world, journal), c.message);
    }
}

}  // namespace
