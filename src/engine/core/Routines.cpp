/*
 * Owns the started routine chains and drives them from a hook on the Routines phase. Start runs a
 * chain to its first wait; Tick then resumes each one whose wait is over. A chain that is running
 * can only be flagged to stop and is ended once it suspends, while a suspended one is ended at
 * once. Ending empties a slot of m_kTasks, and m_iBusy puts off the removal of empty slots until
 * no loop is using an index.
 */
#include "engine/core/Routines.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace vornith::engine {

namespace {

// The clocks are floats; without some slack a wait of exactly n frames could end one frame late.
constexpr double CLOCK_TOLERANCE = 1e-4;

}  // namespace

Routines::Routines(World& world) : m_kWorld(world) {
    m_iHookId = world.AddPhaseHook(FramePhase::Routines, [this] { Tick(); });
}

Routines::~Routines() {
    m_kWorld.RemovePhaseHook(m_iHookId);
    // Destructors in the ended frames may call Stop; the raised count keeps that from compacting
    // the list under this loop.
    ++m_iBusy;
    for (size_t i = 0; i < m_kTasks.size(); ++i)
        if (m_kTasks[i]) End(i);
    --m_iBusy;
}

RoutineHandle Routines::Start(Component& owner, Routine routine) {
    if (!routine || routine.done()) return {};
    if (!owner.gameObject().activeInHierarchy()) {
        LogWarning("Routine not started: object " + owner.gameObject().name() + " is switched off");
        return {};
    }
    auto task = std::make_unique<Task>();
    task->id = m_iNextId++;
    task->owner = &owner;
    task->time = &m_kWorld.time();
    task->leaf = routine.handle();
    // Must be set before the first resume, because the awaiters find their task through the
    // promise. The task lives on the heap, so the pointer holds when m_kTasks grows.
    routine.handle().promise().task = task.get();
    task->root = std::move(routine);
    Task* started = task.get();
    m_kTasks.push_back(std::move(task));
    owner.m_pRoutines = this;
    ++owner.m_iRoutineCount;

    const RoutineHandle handle{started->id};
    ++m_iBusy;
    Resume(*started);
    // The pointer is still good here: while the chain ran, a stop could only set its flag, not
    // free it.
    if (started->finished || started->stopRequested) EndByPointer(started);
    --m_iBusy;
    CompactIfIdle();
    return handle;
}

void Routines::Stop(RoutineHandle handle) {
    if (!handle) return;
    ++m_iBusy;
    for (size_t i = 0; i < m_kTasks.size(); ++i) {
        Task* task = m_kTasks[i].get();
        if (!task || task->id != handle.id) continue;
        // A coroutine may be destroyed only while suspended, so a running chain is just flagged;
        // Start or Tick ends it after the resume returns.
        if (task->running)
            RequestStop(*task);
        else
            End(i);
        break;
    }
    --m_iBusy;
    CompactIfIdle();
}

void Routines::StopAll(Component& owner) {
    ++m_iBusy;
    // Ending a chain runs the destructors in its frames, which may start or stop others: index, never iterate.
    for (size_t i = 0; i < m_kTasks.size() && owner.m_iRoutineCount > 0; ++i) {
        Task* task = m_kTasks[i].get();
        if (!task || task->owner != &owner) continue;
        if (task->running)
            RequestStop(*task);
        else
            End(i);
    }
    --m_iBusy;
    CompactIfIdle();
}

// False as soon as a stop is requested, even if the chain is still running towards its next wait.
bool Routines::IsRunning(RoutineHandle handle) const {
    if (!handle) return false;
    for (const auto& task : m_kTasks)
        if (task && task->id == handle.id) return !task->stopRequested && !task->finished;
    return false;
}

size_t Routines::RunningCount() const {
    return static_cast<size_t>(std::count_if(m_kTasks.begin(), m_kTasks.end(), [](const std::unique_ptr<Task>& t) {
        return t && !t->stopRequested && !t->finished;
    }));
}

void Routines::Tick() {
    ++m_iBusy;
    // Chains started during this phase ran their first part already; they wait for the next frame.
    const size_t count = m_kTasks.size();
    for (size_t i = 0; i < count; ++i) {
        Task* task = m_kTasks[i].get();
        if (!task) continue;
        // Same rule as Update: a component waiting for its destroy is not run again.
        if (task->owner && task->owner->m_bDestroyRequested) continue;
        if (!IsReady(*task)) continue;
        Resume(*task);
        if (task->finished || task->stopRequested) End(i);
    }
    --m_iBusy;
    CompactIfIdle();
}

bool Routines::IsReady(const Task& task) const {
    const Time& time = m_kWorld.time();
    const detail::RoutineWait& wait = task.wait;
    // A wait begun in frame 10 ends in frame 11 at the earliest, even one of zero seconds or with
    // a predicate that is already true.
    if (time.frameCount <= wait.frame) return false;
    using Kind = detail::RoutineWait::Kind;
    switch (wait.kind) {
        case Kind::None:
        case Kind::NextFrame: return true;
        // With a deadline of 2.0, a clock at 1.99995 counts as there.
        case Kind::ScaledTime: return static_cast<double>(time.time) + CLOCK_TOLERANCE >= wait.until;
        case Kind::RealTime: return static_cast<double>(time.realtimeSinceStartup()) + CLOCK_TOLERANCE >= wait.until;
        case Kind::Until: return wait.test(wait.predicate);
        case Kind::While: return !wait.test(wait.predicate);
    }
    return true;
}

void Routines::Resume(Task& task) {
    task.running = true;
    // Cleared before the resume, since the next co_await fills it in during that call; clearing
    // afterwards would lose the new wait.
    task.wait = detail::RoutineWait{};
    task.leaf.resume();
    task.running = false;
}

void Routines::RequestStop(Task& task) {
    task.stopRequested = true;
    // The owner may be gone before the chain next suspends; stop counting on it now.
    DetachOwner(task);
}

void Routines::DetachOwner(Task& task) {
    if (!task.owner) return;
    // Counted down once per chain: the owner is cleared with it, so End after RequestStop does not
    // count again.
    --task.owner->m_iRoutineCount;
    task.owner = nullptr;
}

void Routines::End(size_t index) {
    // The slot is emptied before the frame is destroyed, so calls made by its destructors skip
    // this chain instead of ending it twice.
    std::unique_ptr<Task> task = std::move(m_kTasks[index]);
    m_bHasEmptySlots = true;
    DetachOwner(*task);
    task.reset();
}

void Routines::EndByPointer(const Task* task) {
    for (size_t i = 0; i < m_kTasks.size(); ++i) {
        if (m_kTasks[i].get() == task) {
            End(i);
            return;
        }
    }
}

void Routines::CompactIfIdle() {
    if (m_iBusy > 0 || !m_bHasEmptySlots) return;
    m_bHasEmptySlots = false;
    std::erase_if(m_kTasks, [](const std::unique_ptr<Task>& task) { return !task; });
}

}  // namespace vornith::engine
