/*
 * Moves control between the coroutines of one chain and records what the chain waits for. The
 * promises of a chain share one RoutineTask, which ChildAwaiter passes from parent to child. Its
 * leaf names the coroutine to resume next: it moves to the child on an await and back to the
 * parent when the child returns. The wait functions fill in its wait for the scheduler to test.
 */
#include "engine/core/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace vornith::engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        Release();
        m_kHandle = std::exchange(other.m_kHandle, {});
        m_pClosure = std::move(other.m_pClosure);
    }
    return *this;
}

void Routine::Release() {
    if (m_kHandle) m_kHandle.destroy();
    m_kHandle = {};
    m_pClosure.reset();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        LogError(std::string("Routine ended by an exception: ") + e.what());
    } catch (...) {
        LogError("Routine ended by an unknown exception");
    }
    // The flag makes FinalAwaiter leave the parent suspended, so a parent can't catch what its
    // child throws.
    if (task) task->stopRequested = true;
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    promise_type& promise = finished.promise();
    detail::RoutineTask* task = promise.task;
    if (!task) return std::noop_coroutine();
    // After a stop the parent must not go on; control returns to whoever resumed the chain, which
    // finds stopRequested set.
    if (promise.continuation && !task->stopRequested) {
        task->leaf = promise.continuation;
        return promise.continuation;
    }
    if (!promise.continuation) task->finished = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    detail::RoutineTask* task = parent.promise().task;
    promise_type& childPromise = child.promise();
    childPromise.task = task;
    childPromise.continuation = parent;
    if (task) task->leaf = child;
    // Returning the handle starts the child straight away, within the same resume.
    return child;
}

namespace detail {

void BeginWait(Routine::Handle waiter, RoutineWait::Kind eKind, double dDuration) {
    RoutineTask* task = waiter.promise().task;
    if (!task) return;
    const Time& time = *task->time;
    RoutineWait& wait = task->wait;
    // Clears the test and deadline of an earlier wait before the new kind is set.
    wait = RoutineWait{};
    wait.kind = eKind;
    wait.frame = time.frameCount;
    if (eKind == RoutineWait::Kind::ScaledTime)
        wait.until = static_cast<double>(time.time) + dDuration;
    else if (eKind == RoutineWait::Kind::RealTime)
        wait.until = static_cast<double>(time.realtimeSinceStartup()) + dDuration;
}

void BeginPredicateWait(Routine::Handle waiter, RoutineWait::Kind eKind, bool (*test)(void*), void* predicate) {
    RoutineTask* task = waiter.promise().task;
    if (!task) return;
    RoutineWait& wait = task->wait;
    wait = RoutineWait{};
    wait.kind = eKind;
    wait.frame = task->time->frameCount;
    wait.test = test;
    wait.predicate = predicate;
}

}  // namespace detail

}  // namespace vornith::engine
