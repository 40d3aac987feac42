/*
 * Checks when the bot run logs in, asks for matches and stops, without a server or real waiting. A
 * scripted host stands in for the session controller and records what the run asks of it, stamped
 * with the world's time. The world runs on a manual clock, so a test moves time on by stepping
 * frames and then compares the recorded times. The test plays the part of the match by setting
 * Playing back to false.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bots/BotTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routines.h"
#include "engine/core/World.h"

namespace vornith::sessiontest {
namespace {

constexpr float FRAME = 1.0f / 30.0f;

// A session controller as the run sees it: what it was asked, and when, on the world's clock. A request starts a
// match at once; the test ends it.
class ScriptedHost final : public BotTestHost {
public:
    explicit ScriptedHost(engine::World& kWorld) : m_kWorld(kWorld) {}

    bool IsBotSessionEnabled() const override { return Enabled; }
    bool HasConnection() const override { return Connected; }
    void LoginWithClass(HeroClasses eClass) override { Note("login " + std::to_string(static_cast<int>(eClass))); }
    bool IsLocalHeroPlaying() const override { return Playing; }
    void RequestDeathmatch() override {
        Note("request");
        // Set within the request itself, so the run's next look already finds a match under way.
        Playing = true;
    }
    void ForceLocalHeroBot() override { Note("bot"); }
    // The lowest value of every range: the shortest waits and the first class.
    float RandomRange(float fMin, float /*fMax*/) override { return fMin; }

    // Taken from the world's clock, so the times compare directly with those the test reads.
    void Note(const std::string& strWhat) { Calls.push_back({strWhat, m_kWorld.time().time}); }

    struct Call {
        std::string What;
        float At;
    };
    bool Enabled = true;
    bool Connected = false;
    bool Playing = false;
    std::vector<Call> Calls;

private:
    engine::World& m_kWorld;
};

class BotTestCadenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // From here a step advances time by exactly one frame, however long it really takes.
        m_kWorld.time().UseManualClock(FRAME);
        m_kWorld.AddService<engine::Routines>(m_kWorld);
        m_kWorld.scene().CreateGameObject("GameManager")->AddComponent<BotTest>(m_kHost);
    }
    void Seconds(float fSeconds) {
        // The half frame absorbs rounding in the running sum: 2 seconds give 60 steps, where a
        // plain comparison might add one more.
        for (float t = 0; t < fSeconds - FRAME / 2; t += FRAME) m_kWorld.Step();
    }
    std::vector<float> TimesOf(const std::string& strWhat) const {
        std::vector<float> times;
        for (const ScriptedHost::Call& call : m_kHost.Calls)
            if (call.What == strWhat) times.push_back(call.At);
        return times;
    }

    // Must be declared before the host, which is built with a reference to it.
    engine::World m_kWorld;
    ScriptedHost m_kHost{m_kWorld};
};

TEST_F(BotTestCadenceTest, AfterLoginItAsksForADeathmatchAsABotAndAsksAgainOnlyOnceEachMatchHasEnded) {
    Seconds(2.0f);
    EXPECT_TRUE(m_kHost.Calls.empty()) << "nothing before the connection is up";
    m_kHost.Connected = true;
    const float fUp = m_kWorld.time().time;

    // Login a second after the connection, then three seconds of login wait and the first three-second look.
    Seconds(7.5f);
    ASSERT_EQ(m_kHost.Calls.size(), 3u);
    EXPECT_EQ(m_kHost.Calls[0].What, "login 0");
    EXPECT_NEAR(m_kHost.Calls[0].At - fUp, 1.0f, 0.1f);
    EXPECT_EQ(m_kHost.Calls[1].What, "request");
    EXPECT_NEAR(m_kHost.Calls[1].At - m_kHost.Calls[0].At, 6.0f, 0.1f);
    EXPECT_EQ(m_kHost.Calls[2].What, "bot") << "the local hero plays the match as a bot";

    Seconds(30.0f);
    EXPECT_EQ(TimesOf("request").size(), 1u) << "never while the match runs";

    m_kHost.Playing = false;
    const float fEnded = m_kWorld.time().time;
    // Slightly longer than the three seconds between looks, so one look must fall inside wherever
    // the match ended in the cycle.
    Seconds(3.5f);
    const std::vector<float> requests = TimesOf("request");
    ASSERT_EQ(requests.size(), 2u) << "the next match is asked for within a look after the end";
    EXPECT_LE(requests[1] - fEnded, 3.1f);
    EXPECT_EQ(TimesOf("bot").size(), 2u);

    // With no match running, the switch is the one thing left to hold back a new request.
    m_kHost.Playing = false;
    m_kHost.Enabled = false;
    // Time for six further looks, any of which would have asked again.
    Seconds(20.0f);
    EXPECT_EQ(TimesOf("request").size(), 2u) << "the switch off ends the run";
}

}  // namespace
}  // namespace vornith::sessiontest
