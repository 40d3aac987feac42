/*
 * Checks that the loading screen runs its steps one per frame, moves its bar and label along with
 * them, and reports the outcome once. Build hands it four small steps that record their name and
 * frame, and a callback that records the result. The tests then step the world by hand and compare
 * these records with the bar, the label and the log. Nothing loads for real, so the timing depends
 * on frames alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"
#include "session/UIPreloader.h"

namespace vornith {
namespace {

// A world with the loading screen over four steps that note the frame they ran in; the step named by
// strFailing fails.
class PreloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_kWorld.time().UseManualClock(1.0f / 60.0f);
        m_kWorld.AddService<engine::Screen>();
        m_kWorld.AddService<engine::ui::EventSystem>(m_kWorld);
        m_iListener = engine::AddLogListener([this](engine::LogLevel, std::string_view strLine) {
            if (strLine == "FINISHED LOADING THE GAME") ++m_iFinishedLines;
        });
    }
    // The listener holds a pointer to this fixture, so it has to go before the fixture's members
    // do.
    void TearDown() override { engine::RemoveLogListener(m_iListener); }

    void Build(const std::string& strFailing = {}) {
        std::vector<PreloadStep> steps;
        // The steps run frames after Build has returned, so each captures its name and strFailing
        // by value. Returning false is how a step reports failure.
        for (const char* szName : {"content", "scene", "sprites", "sounds"})
            steps.push_back({szName, [this, szName, strFailing] {
                                 m_kRan.push_back(std::string(szName) + "@" +
                                                  std::to_string(m_kWorld.time().frameCount));
                                 return strFailing != szName;
                             }});
        // Results are collected in a list, not a single flag, so that a second call of the
        // callback would show.
        m_pPreloader = &UIPreloader::Build(m_kWorld.scene(), std::move(steps),
                                           [this](bool bLoaded) { m_kResults.push_back(bLoaded); });
    }
    float BarScale() const { return m_pPreloader->LoadingBarTrans->transform().localScale.x; }
    std::string Label() const { return m_pPreloader->LoadingText->text(); }

    engine::World m_kWorld;
    // Set by Build, which must run before BarScale or Label is used.
    UIPreloader* m_pPreloader = nullptr;
    std::vector<std::string> m_kRan;
    std::vector<bool> m_kResults;
    int m_iFinishedLines = 0;
    int m_iListener = 0;
};

TEST_F(PreloaderTest, RunsAStepAFrameAndTheBarEndsFull) {
    Build();
    struct Frame {
        size_t iStepsRun;
        float fScale;
        const char* szLabel;
    };
    // The first frame only shows the screen; each later one runs one step. 0.9 of the work is the whole of it.
    constexpr Frame FRAMES[] = {
        {0, 0.1f, "10%"}, {1, 0.325f, "33%"}, {2, 0.55f, "55%"}, {3, 0.775f, "78%"}, {4, 1.0f, "100%"},
    };
    // Each of the four steps adds 0.9 / 4 = 0.225 to the 0.1 the bar starts with: after one step
    // it stands at 0.325, which the label rounds to 33%.
    for (const Frame& frame : FRAMES) {
        m_kWorld.Step();
        SCOPED_TRACE(frame.szLabel);
        EXPECT_EQ(m_kRan.size(), frame.iStepsRun);
        EXPECT_NEAR(BarScale(), frame.fScale, 1e-5f);
        EXPECT_EQ(Label(), frame.szLabel);
    }
    // The fourth step ran in the current frame, so the first ran three frames earlier.
    const int iFirst = m_kWorld.time().frameCount - 3;
    EXPECT_EQ(m_kRan, (std::vector<std::string>{
                          "content@" + std::to_string(iFirst), "scene@" + std::to_string(iFirst + 1),
                          "sprites@" + std::to_string(iFirst + 2), "sounds@" + std::to_string(iFirst + 3)}));
    EXPECT_EQ(m_kResults, std::vector<bool>{true});
    EXPECT_EQ(m_iFinishedLines, 1);
    EXPECT_TRUE(m_kWorld.GetService<engine::Screen>().neverSleep);
    EXPECT_EQ(m_kWorld.GetService<engine::Screen>().targetFrameRate, UIPreloader::TARGET_FRAME_RATE);

    // The full bar gets its frame, then the screen goes.
    ASSERT_NE(m_kWorld.scene().Find("PreloaderCanvas"), nullptr);
    m_kWorld.Step();
    m_kWorld.Step();
    EXPECT_EQ(m_kWorld.scene().Find("PreloaderCanvas"), nullptr);
    EXPECT_EQ(m_kRan.size(), 4u) << "no step runs twice";
}

TEST_F(PreloaderTest, AFailedStepEndsTheWorkWithoutTheFinishedLine) {
    Build("scene");
    // A full load takes five frames; eight leave room for the third and fourth steps to run if the
    // failure did not stop them.
    for (int i = 0; i < 8; ++i) m_kWorld.Step();
    ASSERT_EQ(m_kRan.size(), 2u) << "nothing runs after the failure";
    EXPECT_EQ(m_kResults, std::vector<bool>{false});
    EXPECT_EQ(m_iFinishedLines, 0);
}

}  // namespace
}  // namespace vornith
