/*
 * Drives coroutine routines through a stepped world and checks when they resume, when they end and
 * that their frames are freed. The routines live on a test component and write to a shared
 * journal; each test starts some of them, steps the world and compares the journal with the
 * expected order. Guards inside the frames add a line when destroyed, which makes freeing visible
 * next to the ordinary progress lines. The journal must outlive the world, since frames may still
 * be destroyed while the world is torn down.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Routines.h"
#include "engine/core/World.h"

using namespace vornith::engine;

namespace {

// Notes into a journal when the routine frame that holds it is destroyed.
struct FrameGuard {
    std::vector<std::string>* journal;
    std::string text;
    ~FrameGuard() { journal->push_back(text); }
};

// Holds the sample routines. They are member coroutines that use this component after every wait,
// so none may be resumed once the component is gone; the destroy tests below check that. The flag
// and the handle are public because tests set them from outside between frames.
class Sequencer : public Component {
public:
    explicit Sequencer(std::vector<std::string>& journal) : m_kJournal(journal) {}

    Routine Frames(int iCount) {
        // A local of the coroutine frame: its destructor runs when the body finishes and also when
        // the frame is destroyed during a wait. "frames destroyed" without "frames done" before it
        // therefore means the routine was cut short.
        FrameGuard guard{&m_kJournal, "frames destroyed"};
        for (int i = 0; i < iCount; ++i) {
            m_kJournal.push_back("frame " + std::to_string(i));
            co_await NextFrame();
        }
        m_kJournal.push_back("frames done");
    }

    Routine Scaled(float fSeconds) {
        co_await WaitForSeconds(fSeconds);
        m_kJournal.push_back("scaled");
    }

    Routine Realtime(float fSeconds) {
        co_await WaitForSecondsRealtime(fSeconds);
        m_kJournal.push_back("realtime");
    }

    Routine UntilFlag() {
        // The predicate reads the member through this at each check, so a test can change the flag
        // between frames. The flag must go true and then false for the routine to reach its end.
        co_await WaitUntil([this] { return m_bFlag; });
        m_kJournal.push_back("until");
        co_await WaitWhile([this] { return m_bFlag; });
        m_kJournal.push_back("while");
    }

    // The name is taken by value so that it is kept in the coroutine frame. A reference to the
    // caller's temporary could dangle after the first wait.
    Routine Child(std::string name) {
        m_kJournal.push_back(name + " begins");
        co_await NextFrame();
        m_kJournal.push_back(name + " ends");
    }

    Routine Instant(std::string name) {
        m_kJournal.push_back(name);
        co_return;
    }

    Routine ParentOfInstants() {
        // Each awaited routine finishes without a wait, so the loop must run through in one go,
        // with no frame lost per round.
        for (int i = 0; i < 3; ++i) co_await Instant("instant " + std::to_string(i));
        m_kJournal.push_back("after instants");
        co_await NextFrame();
        m_kJournal.push_back("next frame");
    }

    Routine Parent() {
        m_kJournal.push_back("parent begins");
        co_await Child("a");
        co_await Child("b");
        m_kJournal.push_back("parent ends");
    }

    Routine StopsItself() {
        // This wait lets StartRoutine return first, so that the test can store the handle in
        // m_kSelf before it is used below.
        co_await NextFrame();
        m_kJournal.push_back("before stop");
        // Stopping cannot destroy the frame that is executing at this moment. The body runs on to
        // its next wait and is not resumed from there.
        StopRoutine(m_kSelf);
        m_kJournal.push_back("after stop, same frame");
        co_await NextFrame();
        m_kJournal.push_back("never");
    }

    Routine SwitchesOwnObjectOff() {
        gameObject().SetActive(false);
        m_kJournal.push_back("still in this frame");
        co_await NextFrame();
        m_kJournal.push_back("never");
    }

    Routine Throws() {
        // Waiting first makes the exception arise while the world is stepping, not inside the
        // StartRoutine call.
        co_await NextFrame();
        throw std::runtime_error("boom");
    }

    bool m_bFlag = false;
    RoutineHandle m_kSelf;

private:
    std::vector<std::string>& m_kJournal;
};

class RoutineTest : public ::testing::Test {
protected:
    RoutineTest() {
        // A quarter second is exact in binary floating point, so sums such as 4 * 0.25 = 1 hit the
        // wait times without rounding and the frame counts can be checked exactly.
        world.time().UseManualClock(0.25f);
        world.AddService<Routines>(world);
        object = world.scene().CreateGameObject("Owner");
        seq = object->AddComponent<Sequencer>(journal);
    }
    void Steps(int iCount) {
        for (int i = 0; i < iCount; ++i) world.Step();
    }
    Routines& routines() { return world.GetService<Routines>(); }

    std::vector<std::string> journal;  // outlives the world
    // Keep this below the journal: members are destroyed in reverse order, and the guards of
    // routines still waiting at the end of a test write to the journal as the world goes.
    World world;
    GameObject* object = nullptr;
    Sequencer* seq = nullptr;
};

TEST_F(RoutineTest, RunsAtOnceToTheFirstWaitThenOncePerFrame) {
    // Frames(2) writes "frame 0" inside this call and "frame 1" in the first step. The second step
    // only leaves the loop, so two waits take two steps.
    const RoutineHandle handle = seq->StartRoutine(seq->Frames(2));
    EXPECT_EQ(journal, (std::vector<std::string>{"frame 0"}));
    EXPECT_TRUE(seq->IsRoutineRunning(handle));
    world.Step();
    EXPECT_EQ(journal.back(), "frame 1");
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"frame 0", "frame 1", "frames done", "frames destroyed"}));
    EXPECT_FALSE(seq->IsRoutineRunning(handle));
    EXPECT_EQ(routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, ANextFrameWaitStartedDuringUpdateLastsIntoTheNextFrame) {
    class Starter : public Component {
    public:
        Sequencer* seq = nullptr;
        void Update() override {
            // The frame check starts the routine once only. If routines are resumed later in the
            // same step than Update runs, the new wait must not be taken as already over.
            if (world().time().frameCount == 1) seq->StartRoutine(seq->Frames(1));
        }
    };
    object->AddComponent<Starter>()->seq = seq;
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"frame 0"}));
    world.Step();
    EXPECT_EQ(journal.back(), "frames destroyed");
}

// Frames of 0.25 s at time scale 0.5: one scaled second takes 8 frames, one real second 4.
TEST_F(RoutineTest, TimeScaleSlowsScaledWaitsButNotRealtimeWaits) {
    world.time().timeScale = 0.5f;
    seq->StartRoutine(seq->Scaled(1.0f));
    seq->StartRoutine(seq->Realtime(1.0f));
    Steps(3);
    EXPECT_TRUE(journal.empty());
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"realtime"}));
    // Seven frames have now passed, 7 * 0.25 * 0.5 = 0.875 scaled seconds, still short of one. The
    // eighth completes it.
    Steps(3);
    EXPECT_EQ(journal.size(), 1u);
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"realtime", "scaled"}));
}

TEST_F(RoutineTest, TimeScaleZeroHoldsScaledWaitsOnly) {
    world.time().timeScale = 0.0f;
    seq->StartRoutine(seq->Scaled(0.5f));
    seq->StartRoutine(seq->Realtime(0.5f));
    // Ten real seconds pass, but at scale 0 none of them counts for the scaled wait. Its full 0.5
    // s is still to come, which takes the two frames below.
    Steps(40);
    EXPECT_EQ(journal, (std::vector<std::string>{"realtime"}));
    world.time().timeScale = 1.0f;
    Steps(2);
    EXPECT_EQ(journal.back(), "scaled");
}

TEST_F(RoutineTest, ZeroSecondWaitStillYieldsOneFrame) {
    seq->StartRoutine(seq->Scaled(0.0f));
    EXPECT_TRUE(journal.empty());
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"scaled"}));
}

TEST_F(RoutineTest, WaitUntilAndWaitWhileFollowThePredicate) {
    seq->StartRoutine(seq->UntilFlag());
    Steps(3);
    EXPECT_TRUE(journal.empty());
    seq->m_bFlag = true;
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"until"}));
    Steps(3);
    EXPECT_EQ(journal.size(), 1u) << "the while-wait holds as long as the flag is set";
    seq->m_bFlag = false;
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"until", "while"}));
}

TEST_F(RoutineTest, WaitUntilThatIsAlreadyTrueContinuesNextFrame) {
    seq->m_bFlag = true;
    seq->StartRoutine(seq->UntilFlag());
    EXPECT_TRUE(journal.empty());
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"until"}));
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToItsEndFirst) {
    seq->StartRoutine(seq->Parent());
    EXPECT_EQ(journal, (std::vector<std::string>{"parent begins", "a begins"}));
    // "b begins" falls in the same step as "a ends": a finished child hands control back to its
    // parent at once. The two children thus cost two steps in all.
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"parent begins", "a begins", "a ends", "b begins"}));
    world.Step();
    EXPECT_EQ(journal.back(), "parent ends");
    EXPECT_EQ(routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, AwaitingARoutineThatNeverWaitsContinuesAtOnce) {
    seq->StartRoutine(seq->ParentOfInstants());
    EXPECT_EQ(journal, (std::vector<std::string>{"instant 0", "instant 1", "instant 2", "after instants"}));
    world.Step();
    EXPECT_EQ(journal.back(), "next frame");
}

TEST_F(RoutineTest, StopRoutineEndsOnlyThatRoutineAndFreesItsFrame) {
    const RoutineHandle first = seq->StartRoutine(seq->Frames(10));
    // Waits far longer than the test runs, so it adds nothing to the journal and any new line must
    // come from the stopped routine.
    const RoutineHandle second = seq->StartRoutine(seq->Scaled(100.0f));
    world.Step();
    seq->StopRoutine(first);
    EXPECT_EQ(journal.back(), "frames destroyed");
    EXPECT_FALSE(seq->IsRoutineRunning(first));
    EXPECT_TRUE(seq->IsRoutineRunning(second));
    const size_t before = journal.size();
    Steps(3);
    EXPECT_EQ(journal.size(), before);
    seq->StopRoutine(first);  // stopping twice is harmless
    seq->StopRoutine({});
}

TEST_F(RoutineTest, AStoppedNestedChainDestroysEveryFrame) {
    // The lambda is called here and only its routine is passed on, so the lambda object dies with
    // this statement. Its inputs come as parameters, which are copied into the frame; captures
    // would be left dangling after the first wait.
    const RoutineHandle handle = seq->StartRoutine([](std::vector<std::string>* log, Sequencer* s) -> Routine {
        FrameGuard guard{log, "outer destroyed"};
        co_await s->Frames(5);
    }(&journal, seq));
    world.Step();
    seq->StopRoutine(handle);
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal[journal.size() - 2], "frames destroyed") << "inner frame first";
    EXPECT_EQ(journal.back(), "outer destroyed");
}

TEST_F(RoutineTest, ARoutineThatStopsItselfEndsAtItsNextWait) {
    seq->m_kSelf = seq->StartRoutine(seq->StopsItself());
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"before stop", "after stop, same frame"}));
    EXPECT_FALSE(seq->IsRoutineRunning(seq->m_kSelf));
    Steps(2);
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutines) {
    seq->StartRoutine(seq->Frames(10));
    world.Step();
    // The destroy is carried out in the next step, so the journal is checked only after it.
    world.scene().Destroy(object);
    world.Step();
    EXPECT_EQ(journal.back(), "frames destroyed");
    EXPECT_EQ(routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, DestroyingOnlyTheComponentEndsItsRoutines) {
    seq->StartRoutine(seq->Frames(10));
    world.scene().Destroy(seq);
    // Taken after Destroy and before the step: exactly one more line, from the guard, shows that
    // the routine was freed without running once more.
    const size_t before = journal.size();
    world.Step();
    EXPECT_EQ(journal.size(), before + 1) << "not resumed while waiting for its destroy";
    EXPECT_EQ(journal.back(), "frames destroyed");
}

TEST_F(RoutineTest, SwitchingTheObjectOffEndsItsRoutinesForGood) {
    seq->StartRoutine(seq->Frames(10));
    // Unlike a destroy, switching off frees the frame within the call; no step comes before the
    // check.
    object->SetActive(false);
    EXPECT_EQ(journal.back(), "frames destroyed");
    object->SetActive(true);
    const size_t before = journal.size();
    Steps(3);
    EXPECT_EQ(journal.size(), before);
}

TEST_F(RoutineTest, SwitchingAParentOffEndsTheChildrensRoutines) {
    GameObject* parent = world.scene().CreateGameObject("Parent");
    object->SetParent(parent);
    seq->StartRoutine(seq->Frames(10));
    parent->SetActive(false);
    EXPECT_EQ(journal.back(), "frames destroyed");
}

TEST_F(RoutineTest, DisablingOnlyTheComponentKeepsItsRoutinesRunning) {
    seq->StartRoutine(seq->Frames(2));
    // Only an inactive object or a destroyed component ends routines. A disabled component's
    // routine still runs to "frames done".
    seq->SetEnabled(false);
    Steps(2);
    EXPECT_EQ(journal.back(), "frames destroyed");
    EXPECT_EQ(journal[journal.size() - 2], "frames done");
}

TEST_F(RoutineTest, ARoutineSwitchingItsOwnObjectOffEndsAtItsNextWait) {
    seq->StartRoutine(seq->SwitchesOwnObjectOff());
    EXPECT_EQ(journal, (std::vector<std::string>{"still in this frame"}));
    Steps(2);
    EXPECT_EQ(journal.size(), 1u);
    EXPECT_EQ(routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, NothingStartsOnASwitchedOffObject) {
    object->SetActive(false);
    // The empty journal also shows that calling Frames alone runs none of its body: not even the
    // guard was made, so there is no line for its destruction.
    const RoutineHandle handle = seq->StartRoutine(seq->Frames(1));
    EXPECT_FALSE(handle);
    EXPECT_TRUE(journal.empty());
}

TEST_F(RoutineTest, LambdaCapturesLiveAsLongAsTheRoutine) {
    std::string captured(64, 'x');  // long enough to live on the heap
    std::vector<std::string>* log = &journal;
    // Here the lambda itself is passed, not its result, so StartRoutine can keep the captures
    // alive through both waits. The original string is overwritten below, and the journal must
    // still show the copy made here.
    seq->StartRoutine([captured, log]() -> Routine {
        co_await NextFrame();
        co_await NextFrame();
        log->push_back(captured);
    });
    captured.assign(64, 'y');
    Steps(2);
    EXPECT_EQ(journal, (std::vector<std::string>{std::string(64, 'x')}));
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineWithALogLine) {
    std::vector<std::string> errors;
    const int listener = AddLogListener([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    const RoutineHandle handle = seq->StartRoutine(seq->Throws());
    Steps(2);
    // Removed before the assertions, since a failing ASSERT leaves the test at once and the
    // listener holds a reference to the local errors.
    RemoveLogListener(listener);
    EXPECT_FALSE(seq->IsRoutineRunning(handle));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

TEST_F(RoutineTest, RoutinesStartedFromARoutineRunAtOnce) {
    seq->StartRoutine([](Sequencer* s) -> Routine {
        co_await NextFrame();
        // Starts while another routine is being resumed. "frame 0" must appear in that same step,
        // and the new routine's own wait must last until the next one.
        s->StartRoutine(s->Frames(1));
    }(seq));
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"frame 0"}));
    world.Step();
    EXPECT_EQ(journal.back(), "frames destroyed");
}

}  // namespace
