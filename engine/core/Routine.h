#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class AsyncOperation;

// A routine: a C++20 coroutine that spans frames. Write `Routine Foo() { ...; co_await NextFrame();
// ... }` and start it with Component::StartCoroutine. A routine that is never started is destroyed
// with its Routine value.
//
// Waits: NextFrame(), WaitForSeconds(s) (scaled time), WaitForRealSeconds(s) (unscaled time),
// WaitUntil(pred), WaitWhile(pred), another routine's RoutineHandle (until it ends), and an
// AsyncOperation (until it is done).
class Routine {
public:
    struct promise_type {
        // Asked once per frame; the routine resumes when it answers true. Empty: resume at once.
        std::function<bool()> ready;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using HandleType = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(HandleType h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(o.m_handle) { o.m_handle = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(m_handle); }
    // Gives up ownership of the coroutine frame (to the scheduler).
    HandleType Release() {
        HandleType h = m_handle;
        m_handle = {};
        return h;
    }

private:
    HandleType m_handle;
};

// Refers to a running routine; reads as not running once it has ended or was stopped.
struct RoutineHandle {
    uint64_t id = 0;
    bool IsRunning() const;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// Base of the waits: stores the readiness test in the routine's promise.
struct RoutineWait {
    std::function<bool()> test;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) { h.promise().ready = std::move(test); }
    void await_resume() const noexcept {}
};

// Resume on the next frame.
RoutineWait NextFrame();
// Resume once the scaled game time has advanced by `seconds` (never under time scale 0).
RoutineWait WaitForSeconds(float seconds);
// Resume once `seconds` of unscaled time have passed.
RoutineWait WaitForRealSeconds(float seconds);
RoutineWait WaitUntil(std::function<bool()> predicate);
RoutineWait WaitWhile(std::function<bool()> predicate);
RoutineWait WaitFor(RoutineHandle other);
RoutineWait WaitFor(std::shared_ptr<AsyncOperation> operation);

// Lets `co_await handle;` wait for another routine.
inline RoutineWait operator co_await(RoutineHandle other) { return WaitFor(other); }

} // namespace engine
