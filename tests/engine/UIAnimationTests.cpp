/*
 * Checks keyframe evaluation and the Animation component that plays clips on a panel. Tests add a
 * clip, start it by activating the object or by calling Play, advance the world frame by frame,
 * and then read the result from the transform, the anchored position or the CanvasGroup. Where a
 * clip has to finish, more frames are stepped than it needs, so the exact end frame does not
 * matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestWorld.h"
#include "engine/core/Transform.h"
#include "engine/ui/Animation.h"
#include "engine/ui/CanvasGroup.h"

using namespace vornith::engine;
using namespace vornith::engine::ui;
using vornith::engine::ui::testing::UITest;

namespace {

class AnimationTest : public UITest {
protected:
    AnimationTest() {
        RectTransform* rect = MakeRect(root(), "Panel");
        rect->Place({0.5f, 0.5f}, {10, 20}, {400, 300});
        panel = &rect->gameObject();
        animation = panel->AddComponent<Animation>();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Step();
    }

    GameObject* panel;
    Animation* animation;
    std::vector<std::string> heard;
};

TEST(AnimationTrack, InterpolatesBetweenKeysAndHoldsTheEnds) {
    // Time 1 is halfway between the keys at 0.5 and 1.5, giving 1 + 0.5 * (3 - 1) = 2; times 0 and
    // 9 lie outside and take the nearest key's value.
    const AnimationTrack track{AnimatedProperty::Scale, {{0.5f, 1}, {1.5f, 3}}};
    struct Case {
        float time;
        float value;
    };
    for (const Case c : {Case{0, 1}, Case{0.5f, 1}, Case{1, 2}, Case{1.5f, 3}, Case{9, 3}})
        EXPECT_FLOAT_EQ(track.Evaluate(c.time), c.value) << c.time;
}

TEST_F(AnimationTest, DefaultClipPlaysWhenSwitchedOnAndEndsOnItsLastPose) {
    animation->AddClip(PopInClip(0.25f));
    // The component was added in the fixture, before it had a clip, so the object is switched off
    // and on to trigger automatic play.
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_TRUE(animation->isPlaying());
    // The starting pose must be in place on activation, before any frame is stepped.
    EXPECT_FLOAT_EQ(panel->transform().localScale.x, 0.85f);
    EXPECT_FLOAT_EQ(panel->GetComponent<CanvasGroup>()->alpha, 0.0f);
    Frames(30);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_FLOAT_EQ(panel->transform().localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(panel->GetComponent<CanvasGroup>()->alpha, 1.0f);
}

TEST_F(AnimationTest, OffsetsMoveFromWhereTheLayoutPutTheObject) {
    AnimationClip slide{.name = "Slide", .length = 1};
    slide.tracks.push_back({AnimatedProperty::OffsetY, {{0, -100}, {1, 0}}});
    animation->playAutomatically = false;
    animation->AddClip(slide);
    animation->Play("Slide");
    // The track value is added to the y of 20 set in the fixture: -100 + 20 = -80 at the start, 0
    // + 20 = 20 at the end.
    EXPECT_FLOAT_EQ(RectTransform::Of(*panel)->anchoredPosition.y, -80);
    Frames(70);
    EXPECT_FLOAT_EQ(RectTransform::Of(*panel)->anchoredPosition.y, 20);
}

TEST_F(AnimationTest, EventsFireOnceWhenTheirTimePasses) {
    AnimationClip reveal{.name = "Reveal", .length = 0.5f};
    reveal.events = {{0, "Begin"}, {0.25f, "UpdateLevel"}};
    // Registered in the opposite order to the event times, so the order heard must come from the
    // clip.
    panel->AddComponent<Component>()->RegisterMessage("UpdateLevel", [this] { heard.push_back("UpdateLevel"); });
    panel->AddComponent<Component>()->RegisterMessage("Begin", [this] { heard.push_back("Begin"); });
    animation->playAutomatically = false;
    animation->AddClip(reveal);
    animation->Play();
    Frames(60);
    EXPECT_EQ(heard, (std::vector<std::string>{"Begin", "UpdateLevel"}));
}

TEST_F(AnimationTest, RewindPosesTheStartWithoutPlaying) {
    animation->playAutomatically = false;
    animation->AddClip(BumpClip(0.3f));
    animation->Play();
    // Stops part way through the bump, so that Rewind has a visible pose to undo.
    Frames(6);
    EXPECT_GT(panel->transform().localScale.x, 1.0f);
    animation->Rewind();
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_FLOAT_EQ(panel->transform().localScale.x, 1.0f);
}

}  // namespace
