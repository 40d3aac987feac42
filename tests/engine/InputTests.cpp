/*
 * Drives the Input service with injected events and checks what it reports frame by frame.
 * Injected events sit in a queue until World::Step runs, so each test injects, steps, then reads
 * the state of that one frame. A press and its release are spread over two frames, so a release
 * queued behind its own press waits for the next step and holds back what was queued after it.
 * Reads therefore depend on how many steps have passed since the injection. A manual clock of 1/60
 * s keeps frame time independent of the machine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/core/World.h"

using namespace vornith::engine;

namespace {

class InputTest : public ::testing::Test {
protected:
    // The members are built in declaration order, so world exists before Input is added to it.
    InputTest() : input(world.AddService<Input>(world)) { world.time().UseManualClock(1.0f / 60.0f); }

    // One letter per frame for the primary button: D down, H held, U up, - nothing.
    std::string PointerTrace(int iFrames) {
        std::string trace;
        for (int i = 0; i < iFrames; ++i) {
            world.Step();
            // Down is tested before up and held, so a frame that reports both down and held is
            // written as D. The order of these tests is part of the notation.
            trace += input.GetPointerDown() ? 'D' : input.GetPointerUp() ? 'U' : input.GetPointer() ? 'H' : '-';
        }
        return trace;
    }

    World world;
    Input& input;
};

TEST_F(InputTest, InjectedEventsApplyInTheNextInputPhase) {
    input.InjectPointerDown({10, 20});
    EXPECT_FALSE(input.GetPointer()) << "nothing changes between frames";
    world.Step();
    EXPECT_TRUE(input.GetPointerDown());
    EXPECT_EQ(input.mousePosition(), Vector2(10, 20));
}

TEST_F(InputTest, EveryPressHasOneDownFrameAndOneUpFrame) {
    struct Case {
        const char* name;
        std::vector<bool> events;  // true = down, false = up, all injected before the first frame
        std::string trace;
    };
    // In "two taps" the four events take four frames, one edge each, giving DUDU. In "repeated
    // down" the second down changes nothing and costs no frame, so the release still lands in
    // frame two.
    const std::vector<Case> cases = {
        {"tap between two frames", {true, false}, "DU--"},
        {"two taps", {true, false, true, false}, "DUDU-"},
        {"repeated down is one press", {true, true, false}, "DU--"},
        {"stray up is nothing", {false}, "---"},
        {"held", {true}, "DHHH"},
    };
    for (const Case& c : cases) {
        // A new world per case keeps a button left down by one case from leaking into the next.
        World fresh;
        fresh.time().UseManualClock(1.0f / 60.0f);
        Input& in = fresh.AddService<Input>(fresh);
        for (bool down : c.events) {
            if (down)
                in.InjectPointerDown({1, 1});
            else
                in.InjectPointerUp({1, 1});
        }
        std::string trace;
        // The length of the expected trace sets how many frames are stepped, so trailing '-' or
        // 'H' letters prove that nothing more happens.
        for (size_t i = 0; i < c.trace.size(); ++i) {
            fresh.Step();
            trace += in.GetPointerDown() ? 'D' : in.GetPointerUp() ? 'U' : in.GetPointer() ? 'H' : '-';
        }
        EXPECT_EQ(trace, c.trace) << c.name;
    }
}

TEST_F(InputTest, PressReleasedFramesLaterComesUpOnce) {
    input.InjectPointerDown({0, 0});
    EXPECT_EQ(PointerTrace(3), "DHH");
    input.InjectPointerUp({0, 0});
    EXPECT_EQ(PointerTrace(3), "U--");
}

TEST_F(InputTest, ButtonsAreIndependent) {
    input.InjectPointerDown({0, 0}, 0);
    input.InjectPointerDown({0, 0}, 1);
    // Button 1 goes down and up before the first step, so its release waits for frame two while
    // button 0 simply stays held.
    input.InjectPointerUp({0, 0}, 1);
    world.Step();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButtonDown(1));
    EXPECT_FALSE(input.GetMouseButtonUp(1));
    world.Step();
    EXPECT_TRUE(input.GetMouseButtonUp(1));
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_FALSE(input.GetMouseButton(7));
}

TEST_F(InputTest, DeltaAndDragFollowThePointer) {
    // This first move gives the next frame a known starting point: its delta is (110 - 100, 95 -
    // 100) = (10, -5).
    input.InjectPointerMove({100, 100});
    world.Step();
    input.InjectPointerDown({100, 100});
    input.InjectPointerMove({110, 95});
    world.Step();
    EXPECT_EQ(input.pointerDelta(), Vector2(10, -5));
    EXPECT_EQ(input.pressPosition(), Vector2(100, 100));
    EXPECT_EQ(input.dragDelta(), Vector2(10, -5));
    input.InjectPointerMove({130, 95});
    // Delta is measured from the last frame, 130 - 110 = 20, but drag from the press position, 130
    // - 100 = 30.
    input.InjectPointerUp({130, 95});
    world.Step();
    EXPECT_EQ(input.pointerDelta(), Vector2(20, 0));
    EXPECT_EQ(input.dragDelta(), Vector2(30, -5)) << "still known on the up frame";
    world.Step();
    EXPECT_EQ(input.pointerDelta(), Vector2(0, 0));
    EXPECT_EQ(input.dragDelta(), Vector2(0, 0));
}

TEST_F(InputTest, KeysByCodeAndByName) {
    // One call queues both the press and the release, and the release shows one frame later.
    input.InjectKeyPress(KeyCode::Escape);
    world.Step();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
    // Names match whatever their case; a name that matches no key reads as not pressed.
    EXPECT_TRUE(input.GetKeyDown("escape"));
    EXPECT_TRUE(input.GetKey("Escape"));
    EXPECT_TRUE(input.anyKeyDown());
    world.Step();
    EXPECT_TRUE(input.GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(input.GetKey(KeyCode::Escape));
    world.Step();
    EXPECT_FALSE(input.GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(input.GetKeyDown("no such key"));
}

TEST_F(InputTest, KeyNamesRoundTrip) {
    // The codes from 1 up to Count must be gapless with distinct names: a code without a name, or
    // two codes sharing one, breaks the round trip.
    for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i) {
        const auto key = static_cast<KeyCode>(i);
        EXPECT_EQ(KeyCodeFromName(KeyName(key)), key) << KeyName(key);
    }
    EXPECT_EQ(KeyCodeFromName("A"), KeyCode::A);
    EXPECT_EQ(KeyCodeFromName("left shift"), KeyCode::LeftShift);
    EXPECT_EQ(KeyCodeFromName(""), KeyCode::None);
}

TEST_F(InputTest, TextLastsOneFrame) {
    input.InjectText("he");
    input.InjectText("llo ✓");
    world.Step();
    EXPECT_EQ(input.inputString(), "hello ✓");
    world.Step();
    EXPECT_EQ(input.inputString(), "");
}

TEST_F(InputTest, EventsAfterAWaitingOneKeepTheirOrder) {
    // The release has to wait a frame, and the text behind it waits too instead of overtaking it.
    input.InjectKeyPress(KeyCode::A);
    input.InjectText("a");
    world.Step();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::A));
    EXPECT_EQ(input.inputString(), "") << "text typed after the release comes with the release";
    world.Step();
    EXPECT_TRUE(input.GetKeyUp(KeyCode::A));
    EXPECT_EQ(input.inputString(), "a");
}

TEST_F(InputTest, ReleaseAllLiftsEverythingHeld) {
    input.InjectPointerDown({0, 0});
    input.InjectKeyDown(KeyCode::LeftShift);
    world.Step();
    // The step before this makes both the button and the key held; the single call then ends both
    // in the same frame.
    input.InjectReleaseAll();
    world.Step();
    EXPECT_TRUE(input.GetPointerUp());
    EXPECT_TRUE(input.GetKeyUp(KeyCode::LeftShift));
    EXPECT_FALSE(input.GetPointer());
    EXPECT_FALSE(input.GetKey(KeyCode::LeftShift));
}

TEST_F(InputTest, ScrollAddsUpWithinAFrame) {
    input.InjectScroll({0, 1});
    input.InjectScroll({0, 2});
    world.Step();
    EXPECT_EQ(input.mouseScrollDelta(), Vector2(0, 3));
    world.Step();
    EXPECT_EQ(input.mouseScrollDelta(), Vector2(0, 0));
}

}  // namespace
