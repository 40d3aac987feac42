/*
 * Drives three kinds of button feedback with simulated pointer input and checks the click
 * callbacks, the sounds, the scaling and the animation states that result. The fixture puts an
 * audio service with one synthetic clip into the scene's world, and the tests place buttons on the
 * canvas, step the clock by whole frames and compare readings. Clicks are observed through the
 * sounds still playing, so the frame counts matter: they keep a click audible until it is counted
 * and silent before the next case begins.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../engine/UITestWorld.h"
#include "audio/AudioManager.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Animator.h"
#include "engine/ui/Animation.h"
#include "ui/UIButtonAnim.h"
#include "ui/UIButtonAnimator.h"
#include "ui/UIEnhancedButton.h"

namespace vornith {
namespace {

using engine::Vector2;
using engine::ui::testing::UIScene;

// A 1920x1080 canvas on a 60 Hz manual clock, with a one-second "click" so every click still sounds when counted.
class ButtonFeedbackTest : public ::testing::Test, public UIScene {
protected:
    ButtonFeedbackTest() {
        // 1000 samples at 1000 Hz on one channel play for one second.
        world.AddService<engine::Audio>(world).clips().Add(
            engine::AudioClip("click", 1000, 1, std::vector<int16_t>(1000, 100)));
        audio = &world.AddService<AudioManager>(world);
    }
    // Counts the clicks sounding at this moment, not those made so far. A click drops out when its
    // clip ends, so the difference of two readings holds only within that second.
    int Clicks() const {
        const std::vector<std::string> playing = audio->PlayingSounds();
        return static_cast<int>(std::count(playing.begin(), playing.end(), "click"));
    }
    void Frames(int iCount) {
        for (int i = 0; i < iCount; ++i) world.Step();
    }
    engine::GameObject& Widget(const char* szName, Vector2 kCentre) {
        return Box(root(), szName, kCentre, {400, 120})->gameObject();
    }

    AudioManager* audio = nullptr;
};

// The taps land on two different buttons, so the second can be ignored only through a gate they
// have in common. The cases place the gap between 9 / 60 = 0.15 s, which is too soon, and 15 / 60
// = 0.25 s, which is enough.
TEST_F(ButtonFeedbackTest, EnhancedButtonsShareOneClickGap) {
    struct Case {
        const char* name;
        int frames;  // between the two taps, at 60 per second
        bool sharedGate;
        bool secondCounts;
    };
    const Case cases[] = {
        {"0.15 s apart on one gate", 9, true, false},
        {"0.25 s apart on one gate", 15, true, true},
        {"0.15 s apart on separate gates", 9, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New gates for each case, so the last tap of one case cannot hold back the first tap of
        // the next.
        auto gate = std::make_shared<UIClickGate>();
        auto* first = Widget("First", {600, 540}).AddComponent<UIEnhancedButton>(gate);
        auto* second = Widget("Second", {1300, 540})
                           .AddComponent<UIEnhancedButton>(c.sharedGate ? gate : std::make_shared<UIClickGate>());
        int firstCount = 0, secondCount = 0;
        first->onClick.AddListener([&] { ++firstCount; });
        second->onClick.AddListener([&] { ++secondCount; });
        const int clicksBefore = Clicks();

        Frames(30);
        Tap(Px(600, 540));
        Frames(c.frames);
        Tap(Px(1300, 540));
        EXPECT_EQ(firstCount, 1);
        EXPECT_EQ(secondCount, c.secondCounts ? 1 : 0);
        EXPECT_EQ(Clicks() - clicksBefore, c.secondCounts ? 2 : 1) << "an ignored click makes no sound";
        world.scene().DestroyImmediate(&first->gameObject());
        world.scene().DestroyImmediate(&second->gameObject());
        // 70 frames last about 1.17 s, longer than the clip, so no click from this case is left
        // sounding when the next one takes its starting count.
        Frames(70);
    }
}

TEST_F(ButtonFeedbackTest, EnhancedButtonContentEasesDownWhileHeldAndBackWhenLetGo) {
    engine::GameObject& object = Widget("Play", {960, 540});
    engine::GameObject* content = world.scene().CreateGameObject("Content", &object);
    engine::ui::RectTransform::Require(*content);
    auto* button = object.AddComponent<UIEnhancedButton>();
    button->ContentRT = content;
    const auto scale = [&] { return content->transform().localScale.x; };

    Down(Px(960, 540));
    // Three frames are 0.05 s, where the scale must lie strictly between 1 and 0.96. After ten
    // more, about 0.22 s in all, it must have settled.
    Frames(3);
    EXPECT_LT(scale(), 1.0f);
    EXPECT_GT(scale(), 0.96f) << "eases, does not jump";
    Frames(10);
    EXPECT_NEAR(scale(), 0.96f, 1e-5f);
    EXPECT_FLOAT_EQ(object.transform().localScale.x, 1.0f) << "only the content is scaled";

    Up(Px(960, 540));
    Frames(3);
    EXPECT_GT(scale(), 0.96f);
    Frames(10);
    EXPECT_NEAR(scale(), 1.0f, 1e-5f);
}

TEST_F(ButtonFeedbackTest, AnimationStateButtonClicksOnReleaseAndSlidesOffSilently) {
    struct Case {
        const char* name;
        Vector2 releaseAt;  // canvas units; the button is 400 x 120 at the centre, half its diagonal ~209
        bool pressedBeforeRelease;
        int clicks;
    };
    // Half the diagonal is sqrt(200² + 60²), about 209. The second case moves by (160, 20), about
    // 161, and stays pressed; the third moves by 240 and lets go.
    const Case cases[] = {
        {"let go where it went down", {960, 540}, true, 1},
        {"moved within half the diagonal", {1120, 560}, true, 1},
        {"slid off by more than half the diagonal", {1200, 540}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject& object = Widget("Chest", {960, 540});
        auto* anim = object.AddComponent<engine::ui::Animation>();
        anim->AddClip(
            {UIButtonAnim::PRESSED_CLIP, 0.1f, false, {{engine::ui::AnimatedProperty::Scale, {{0, 1}, {0.1f, 0.9f}}}}});
        anim->AddClip({UIButtonAnim::RELEASED_CLIP,
                       0.1f,
                       false,
                       {{engine::ui::AnimatedProperty::Scale, {{0, 0.9f}, {0.1f, 1}}}}});
        auto* button = object.AddComponent<UIButtonAnim>();
        const int clicksBefore = Clicks();

        Down(Px(960, 540));
        EXPECT_TRUE(button->IsPressed());
        EXPECT_EQ(anim->currentClip(), UIButtonAnim::PRESSED_CLIP);
        Move(Px(c.releaseAt.x, c.releaseAt.y));
        Frames(1);
        // Read before the pointer goes up, to show that the slide itself ends the press and not
        // the release.
        EXPECT_EQ(button->IsPressed(), c.pressedBeforeRelease);
        Up(Px(c.releaseAt.x, c.releaseAt.y));
        EXPECT_FALSE(button->IsPressed());
        EXPECT_EQ(anim->currentClip(), UIButtonAnim::RELEASED_CLIP) << "springs back either way";
        EXPECT_EQ(Clicks() - clicksBefore, c.clicks);
        world.scene().DestroyImmediate(&object);
        Frames(70);
    }
}

TEST_F(ButtonFeedbackTest, AnimatorButtonRestartsItsReleasedStateWithTheClick) {
    engine::GameObject& object = Widget("Shop", {960, 540});
    auto* button = object.AddComponent<engine::ui::Button>();
    auto* animator = object.AddComponent<engine::Animator>();
    animator->AddState("Idle");
    animator->AddState(UIButtonAnimator::ANIM_ID, 0.5f, false);
    object.AddComponent<UIButtonAnimator>();
    int clicked = 0;
    button->onClick.AddListener([&] { ++clicked; });

    Tap(Px(960, 540));
    // 40 frames are about 0.67 s. That outlasts the 0.5 s state, which therefore rests at its end,
    // but not the one-second clip, so both clicks are still sounding at the final count.
    Frames(40);
    EXPECT_TRUE(animator->IsInState(UIButtonAnimator::ANIM_ID));
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 1.0f);
    Tap(Px(960, 540));
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.0f) << "restarted from its start";
    EXPECT_EQ(clicked, 2);
    EXPECT_EQ(Clicks(), 2);
}

}  // namespace
}  // namespace vornith
