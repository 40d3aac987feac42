#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>
#include <utility>

namespace vornith::engine {

class Component;
class Time;

// Names one started routine. Empty when nothing was started.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {

struct RoutineTask;

// What the innermost routine of a started chain waits for.
struct RoutineWait {
    enum class Kind : uint8_t { None, NextFrame, ScaledTime, RealTime, Until, While };
    Kind kind = Kind::None;
    int frame = 0;     // frame on which the wait began; every wait lasts into a later frame
    double until = 0;  // deadline of the time waits
    bool (*test)(void*) = nullptr;
    void* predicate = nullptr;
};

}  // namespace detail

// A timed sequence: a coroutine that a component starts with StartRoutine and that waits with
//   co_await WaitForSeconds(s);          scaled game time
//   co_await WaitForSecondsRealtime(s);  real time, whatever the time scale
//   co_await NextFrame();
//   co_await WaitUntil(pred); co_await WaitWhile(pred);
//   co_await OtherRoutine(args);         runs it to its end, then continues
// Write routines as member functions or free functions with by-value parameters. A lambda coroutine must be
// handed to StartRoutine (or Routine::From) uncalled, so its captures live as long as the routine does;
// calling it in place leaves the frame pointing at a dead closure.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        detail::RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        // Logs and ends the whole chain; the exception goes no further.
        void unhandled_exception();
    };

    // Awaiting a routine runs it inside the current chain; the caller continues when it returns.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };

    Routine() = default;
    Routine(Routine&& other) noexcept
        : m_kHandle(std::exchange(other.m_kHandle, {})), m_pClosure(std::move(other.m_pClosure)) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Release(); }

    // Calls fn and keeps the closure alive for the life of the routine it returns.
    template <class F>
    static Routine From(F fn) {
        auto closure = std::make_unique<F>(std::move(fn));
        Routine routine = (*closure)();
        routine.m_pClosure = ClosurePtr(closure.release(), [](void* p) { delete static_cast<F*>(p); });
        return routine;
    }

    explicit operator bool() const { return static_cast<bool>(m_kHandle); }
    bool done() const { return !m_kHandle || m_kHandle.done(); }
    Handle handle() const { return m_kHandle; }

    ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{m_kHandle}; }

private:
    using ClosurePtr = std::unique_ptr<void, void (*)(void*)>;
    explicit Routine(Handle handle) : m_kHandle(handle) {}
    void Release();

    Handle m_kHandle;
    // Destroyed after the frame, which may still refer to it.
    ClosurePtr m_pClosure{nullptr, [](void*) {}};
};

namespace detail {

// One started chain: its root routine, the routine that runs now and what that one waits for.
struct RoutineTask {
    uint64_t id = 0;
    Component* owner = nullptr;  // cleared when the owner lets go of a chain that is still on the stack
    const Time* time = nullptr;
    Routine root;
    std::coroutine_handle<> leaf;
    RoutineWait wait;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
};

void BeginWait(Routine::Handle waiter, RoutineWait::Kind eKind, double dDuration);
void BeginPredicateWait(Routine::Handle waiter, RoutineWait::Kind eKind, bool (*test)(void*), void* predicate);

}  // namespace detail

// Waits s seconds of scaled game time (time scale 0 waits for ever).
class WaitForSeconds {
public:
    explicit WaitForSeconds(float fSeconds) : m_fSeconds(fSeconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiter) const {
        detail::BeginWait(waiter, detail::RoutineWait::Kind::ScaledTime, m_fSeconds);
    }
    void await_resume() const noexcept {}

private:
    float m_fSeconds;
};

// Waits s seconds of real time, whatever the time scale.
class WaitForSecondsRealtime {
public:
    explicit WaitForSecondsRealtime(float fSeconds) : m_fSeconds(fSeconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiter) const {
        detail::BeginWait(waiter, detail::RoutineWait::Kind::RealTime, m_fSeconds);
    }
    void await_resume() const noexcept {}

private:
    float m_fSeconds;
};

// Continues in the next frame's Routines phase.
class NextFrame {
public:
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiter) const {
        detail::BeginWait(waiter, detail::RoutineWait::Kind::NextFrame, 0);
    }
    void await_resume() const noexcept {}
};

// Continues in the first later frame in which pred() is true. The predicate lives in the routine's frame.
template <class F>
class WaitUntil {
public:
    explicit WaitUntil(F predicate) : m_kPredicate(std::move(predicate)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiter) {
        detail::BeginPredicateWait(waiter, detail::RoutineWait::Kind::Until, &Test, &m_kPredicate);
    }
    void await_resume() const noexcept {}

private:
    static bool Test(void* predicate) { return static_cast<bool>((*static_cast<F*>(predicate))()); }
    F m_kPredicate;
};

// Continues in the first later frame in which pred() is false.
template <class F>
class WaitWhile {
public:
    explicit WaitWhile(F predicate) : m_kPredicate(std::move(predicate)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiter) {
        detail::BeginPredicateWait(waiter, detail::RoutineWait::Kind::While, &Test, &m_kPredicate);
    }
    void await_resume() const noexcept {}

private:
    static bool Test(void* predicate) { return static_cast<bool>((*static_cast<F*>(predicate))()); }
    F m_kPredicate;
};

}  // namespace vornith::engine
