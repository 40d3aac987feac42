/*
 * Drives scroll views, input fields, a toggle and an image fill through simulated input and checks
 * their state and events. Gestures, typing and clicks go through the event system of the fixture's
 * world, as player input would, and listeners record what the widgets report. Effects that need
 * time, such as gliding, the caret and text alignment, show only after world.Step(), which
 * advances a manual clock by 1/60 second. Scroll tests measure travel as content height minus the
 * 300 units of the view.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "UITestWorld.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/PointerSimulation.h"

using namespace vornith::engine;
using namespace vornith::engine::ui;
using vornith::engine::ui::testing::UITest;

namespace {

// A 400x300 list at the centre of the screen with rows 100 tall.
class ScrollTest : public UITest {
protected:
    ScrollTest() {
        RectTransform* area = MakeRect(root(), "Area");
        area->Place({0.5f, 0.5f}, {}, {400, 300});
        scroll = MakeScrollView(area->gameObject(), "List");
        content = scroll->content.Get();
        auto* column = content->gameObject().AddComponent<VerticalLayoutGroup>();
        // Only the width is controlled, so rows fill the view sideways but keep the height of 100
        // given to them.
        column->childControlWidth = column->childForceExpandWidth = true;
    }
    // Finishes with a canvas update, because the scroll limits depend on a content height that
    // must already include the new rows.
    void AddRows(int count) {
        for (int i = 0; i < count; ++i) {
            Button* row = MakeButton(content->gameObject(), "Row" + std::to_string(i), "Row");
            RectTransform::Of(row->gameObject())->sizeDelta = {400, 100};
            row->onClick.AddListener([this] { ++rowClicks; });
        }
        Canvas::ForceUpdateCanvases(world);
    }
    // Screen drag of the pointer by dy pixels (negative: up), one frame per step.
    void DragBy(float dy) { Drag(world, Px(960, 540), Px(960, 540) + Vector2{0, dy}, 4); }

    ScrollRect* scroll;
    RectTransform* content;
    // Counts clicks on all rows together, enough to tell a drag from a tap.
    int rowClicks = 0;
};

TEST_F(ScrollTest, DraggingMovesTheContentAndClampsAtBothEnds) {
    AddRows(10);  // 1000 tall in a 300 view: 700 of travel
    EXPECT_NEAR(content->rect().height, 1000, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f) << "starts at the top";

    // Without this the list would glide on after the release, and the exact positions below would
    // not hold.
    scroll->inertia = false;
    DragBy(-200);  // finger moves up, later rows come into view
    EXPECT_NEAR(content->anchoredPosition.y, 200, 0.01f);
    // Normalized position runs from 1 at the top to 0 at the end: 1 - 200/700 = 500/700.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 500.0f / 700.0f, 1e-4f);

    DragBy(-5000);
    EXPECT_NEAR(content->anchoredPosition.y, 700, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);

    DragBy(5000);
    EXPECT_NEAR(content->anchoredPosition.y, 0, 0.01f);
    EXPECT_EQ(content->anchoredPosition.x, 0) << "a vertical list never moves sideways";
    EXPECT_EQ(rowClicks, 0) << "a drag that starts on a row is no click";
}

TEST_F(ScrollTest, ShortContentStaysAtTheTop) {
    // 200 of rows in a 300 view leave no travel. The normalized position then reads 0, not the 1
    // of a long list at its top.
    AddRows(2);
    DragBy(-150);
    EXPECT_NEAR(content->anchoredPosition.y, 0, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
}

TEST_F(ScrollTest, NormalizedPositionMovesTheContent) {
    AddRows(10);
    scroll->SetVerticalNormalizedPosition(0.5f);
    // Halfway through the 700 of travel is 350; 0 below means the full 700.
    EXPECT_NEAR(content->anchoredPosition.y, 350, 0.01f);
    scroll->SetNormalizedPosition({0, 0});
    EXPECT_NEAR(content->anchoredPosition.y, 700, 0.01f);
}

TEST_F(ScrollTest, InertiaGlidesAfterAFlickAndStopsInsideTheLimits) {
    AddRows(30);  // 2700 of travel
    std::vector<float> reported;
    scroll->onValueChanged.AddListener([&](Vector2 p) { reported.push_back(p.y); });
    // Px takes y up, so going from 540 to 740 is an upward flick of 200 pixels.
    Drag(world, Px(960, 540), Px(960, 740), 4);
    const float released = content->anchoredPosition.y;
    EXPECT_GT(scroll->velocity.y, 100) << "the flick left the list moving up";
    for (int i = 0; i < 10; ++i) world.Step();
    EXPECT_GT(content->anchoredPosition.y, released);
    // Bounded to 600 steps, ten seconds on the manual clock, so a glide that never settled would
    // fail the test and not hang it. The speed must reach exactly zero, not just come close.
    for (int i = 0; i < 600 && scroll->velocity.y != 0; ++i) world.Step();
    EXPECT_EQ(scroll->velocity.y, 0);
    EXPECT_LE(content->anchoredPosition.y, 2700.01f);
    ASSERT_FALSE(reported.empty());
    EXPECT_LT(reported.back(), 1.0f);
}

TEST_F(ScrollTest, GlidingIntoTheEndStopsThere) {
    AddRows(4);  // 100 of travel
    // The drag alone is as long as the whole travel, so remaining speed can only push against the
    // end, where both position and velocity must settle.
    Drag(world, Px(960, 540), Px(960, 640), 2);
    for (int i = 0; i < 120; ++i) world.Step();
    EXPECT_NEAR(content->anchoredPosition.y, 100, 0.01f);
    EXPECT_EQ(scroll->velocity.y, 0);
}

TEST_F(ScrollTest, TappingARowStillClicksIt) {
    AddRows(5);
    // The view shows the first 300 units at the start, rows 0 to 2. Row4 begins at 400, so a click
    // on it is refused and the count stays at 1.
    EXPECT_EQ(Click(world, "Canvas/Area/List/Viewport/Content/Row1"), PressResult::Clicked);
    EXPECT_EQ(rowClicks, 1);
    EXPECT_EQ(Click(world, "Canvas/Area/List/Viewport/Content/Row4"), PressResult::Hidden) << "scrolled out of view";
}

class InputFieldTest : public UITest {
protected:
    InputFieldTest() {
        field = MakeInputField(root(), "Name", "Your name", 12);
        other = MakeButton(root(), "Ok", "OK");
        // Moved away from the field so that pressing the button counts as a press outside it.
        RectTransform::Of(other->gameObject())->anchoredPosition = {0, -300};
        // The three listeners write to one journal, so tests can check the order of events as well
        // as their number.
        field->onValueChanged.AddListener([this](const std::string& t) { journal.push_back("changed " + t); });
        field->onSubmit.AddListener([this](const std::string& t) { journal.push_back("submit " + t); });
        field->onEndEdit.AddListener([this](const std::string& t) { journal.push_back("end " + t); });
    }
    // ASSERT_EQ needs a function returning void, and on failure it leaves only this helper; the
    // calling test continues.
    void Focus() { ASSERT_EQ(Press(&field->gameObject()), PressResult::Clicked); }
    // Sends a key without down or held set, so it is not taken as a press elsewhere that would end
    // the edit.
    void Backspace() {
        PointerState s;
        s.backspace = true;
        events.InjectPointer(s);
    }
    InputField* field;
    Button* other;
    std::vector<std::string> journal;
};

TEST_F(InputFieldTest, TypingNeedsFocus) {
    Type(world, "ignored");
    EXPECT_EQ(field->text(), "");
    Focus();
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(events.currentSelectedGameObject(), &field->gameObject());
    Type(world, "Bob");
    Type(world, "by");
    EXPECT_EQ(field->text(), "Bobby");
    EXPECT_EQ(field->textComponent->text(), "Bobby");
    // One change is reported per Type call, not per letter, and the text typed before focus left
    // no entry.
    EXPECT_EQ(journal, (std::vector<std::string>{"changed Bob", "changed Bobby"}));
}

TEST_F(InputFieldTest, CharacterLimitCountsCharactersNotBytes) {
    field->characterLimit = 4;
    Focus();
    // The accented letter takes two bytes in UTF-8, so the four accepted characters make five
    // bytes. A hex escape swallows any hex digits after it; the l that follows here ends it.
    Type(world, "h\xC3\xA9llo!");  // "héllo!"
    EXPECT_EQ(field->text(), "h\xC3\xA9ll");
    EXPECT_EQ(CountCodePoints(field->text()), 4u);
    Type(world, "x");
    EXPECT_EQ(field->text(), "h\xC3\xA9ll") << "full";
    field->SetText("abcdefgh");
    EXPECT_EQ(field->text(), "abcd") << "set text is cut to the limit too";
}

TEST_F(InputFieldTest, BackspaceRemovesOneWholeCharacter) {
    Focus();
    Type(world, "a\xC3\xA9");
    Backspace();
    EXPECT_EQ(field->text(), "a");
    Backspace();
    // The third backspace meets an empty field and must do nothing.
    Backspace();
    EXPECT_EQ(field->text(), "");
}

TEST_F(InputFieldTest, ControlCharactersAreNotTyped) {
    Focus();
    Type(world, "a\tb\x01");
    EXPECT_EQ(field->text(), "ab");
}

TEST_F(InputFieldTest, EnterSubmitsAndEndsTheEditOnce) {
    Focus();
    Type(world, "Ann", true);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(events.currentSelectedGameObject(), nullptr);
    // Submit comes before end, and each appears once even though Enter also takes the focus away.
    EXPECT_EQ(journal, (std::vector<std::string>{"changed Ann", "submit Ann", "end Ann"}));
    Type(world, "more");
    EXPECT_EQ(field->text(), "Ann");
}

TEST_F(InputFieldTest, PressingElsewhereEndsTheEditWithoutSubmitting) {
    int okClicks = 0;
    other->onClick.AddListener([&] { ++okClicks; });
    Focus();
    Type(world, "Zed");
    // One press does both jobs: it ends the edit and still clicks the button.
    EXPECT_EQ(Press(&other->gameObject()), PressResult::Clicked);
    EXPECT_EQ(okClicks, 1);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(journal, (std::vector<std::string>{"changed Zed", "end Zed"}));
}

TEST_F(InputFieldTest, TypedTagsAreShownLiterally) {
    Focus();
    Type(world, "<b>x</b>");
    // A single run shows that the field's text is not parsed as markup; otherwise the tags would
    // vanish and the run would be bold.
    ASSERT_EQ(field->textComponent->runs().size(), 1u);
    EXPECT_EQ(field->textComponent->runs()[0].text, "<b>x</b>");
    EXPECT_FALSE(field->textComponent->runs()[0].bold);
}

TEST_F(InputFieldTest, PlaceholderShowsOnlyWhileEmpty) {
    // The hint follows the text immediately, with no step between SetText and the check.
    Graphic* hint = field->placeholder.Get();
    EXPECT_TRUE(hint->enabled());
    field->SetText("x");
    EXPECT_FALSE(hint->enabled());
    field->SetText("");
    EXPECT_TRUE(hint->enabled());
}

TEST_F(InputFieldTest, CaretBlinksOnlyWhileFocused) {
    world.Step();
    EXPECT_FALSE(field->textComponent->showCaret);
    Focus();
    world.Step();
    EXPECT_TRUE(field->textComponent->showCaret);
    bool sawOff = false;
    // Samples every frame of one second, since the caret may be on or off in any single one; a
    // single dark frame is enough.
    for (int i = 0; i < 60; ++i) {
        world.Step();
        sawOff |= !field->textComponent->showCaret;
    }
    EXPECT_TRUE(sawOff);
    field->DeactivateInputField();
    world.Step();
    EXPECT_FALSE(field->textComponent->showCaret);
    // Ending the edit reports the current text, here empty, so the entry is the word and a space.
    EXPECT_EQ(journal.back(), "end ");
}

TEST_F(InputFieldTest, NonInteractableFieldTakesNoFocus) {
    field->interactable = false;
    EXPECT_EQ(Press(&field->gameObject()), PressResult::NotInteractable);
    // Tries the direct route as well, because a press and a call from code must both be refused.
    field->ActivateInputField();
    EXPECT_FALSE(field->isFocused());
    Type(world, "x");
    EXPECT_EQ(field->text(), "");
}

TEST_F(InputFieldTest, ClosingTheScreenDropsTheEditSilently) {
    Focus();
    Type(world, "abc");
    root().SetActive(false);
    EXPECT_FALSE(field->isFocused());
    // The last entry is still the change, so no end event was sent. Showing the screen again does
    // not bring the focus back, and the d is lost.
    EXPECT_EQ(journal.back(), "changed abc");
    root().SetActive(true);
    Type(world, "d");
    EXPECT_EQ(field->text(), "abc");
}

TEST_F(UITest, ToggleFlipsOnClickAndShowsItsCheckmark) {
    Toggle* toggle = MakeToggle(root(), "Music", "Music");
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    Graphic* check = toggle->graphic.Get();
    EXPECT_FALSE(check->enabled());
    EXPECT_EQ(Press(&toggle->gameObject()), PressResult::Clicked);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->enabled());
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check->enabled());
    // Only the click was reported; the silent setter changed the checkmark but added no entry.
    EXPECT_EQ(changes, (std::vector<bool>{true}));
}

TEST(ImageTest, FillAmountIsClampedToZeroToOne) {
    Image image;
    // NaN needs its own case because every comparison with it is false, so a plain min and max
    // clamp can let it through.
    const std::pair<float, float> cases[] = {{0.25f, 0.25f}, {1.5f, 1}, {-0.5f, 0}, {std::nanf(""), 0}, {1, 1}, {0, 0}};
    for (const auto& [input, expected] : cases) {
        image.SetFillAmount(input);
        EXPECT_EQ(image.fillAmount(), expected) << input;
    }
}

}  // namespace

namespace {

TEST_F(InputFieldTest, LongEntryKeepsItsEndInView) {
    // Zero lifts the limit; the 85 characters typed here have to get in to overflow the field.
    field->characterLimit = 0;
    Text* shown = field->textComponent.Get();
    Focus();
    Type(world, "short");
    world.Step();
    EXPECT_EQ(shown->alignment, TextAnchor::MiddleLeft);
    Type(world, std::string(80, 'w'));
    world.Step();
    // Text wider than the field is aligned right so its end, where typing goes on, stays visible.
    // Alignment is read after a step each time, and clearing the text turns it back to the left.
    EXPECT_EQ(shown->alignment, TextAnchor::MiddleRight);
    field->SetText("");
    world.Step();
    EXPECT_EQ(shown->alignment, TextAnchor::MiddleLeft);
}

}  // namespace
