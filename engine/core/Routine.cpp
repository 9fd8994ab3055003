/*
 * Frees coroutine frames through their owner and builds the waits a routine suspends on. A wait
 * captures its deadline, frame number or condition when its function is called, and awaiting it
 * moves the test into the promise, where RoutineScheduler polls it on its resume passes.
 */
#include "engine/core/Routine.h"

#include "engine/core/AsyncOperation.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (m_handle) m_handle.destroy();
        m_handle = o.m_handle;
        o.m_handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle) m_handle.destroy();
}

bool RoutineHandle::IsRunning() const {
    World* w = World::CurrentOrNull();
    return w && w->IsRoutineRunning(*this);
}

RoutineWait NextFrame() {
    // Ready on any later resume pass: the pass of the frame it suspended in has already run it.
    const int64_t frame = Time::frameCount();
    return RoutineWait{[frame] { return Time::frameCount() > frame; }};
}

RoutineWait WaitForSeconds(float seconds) {
    // The deadline is fixed here: at time 10.0 a wait of 2.5 seconds ends on the first pass at
    // 12.5 or later. The frame test makes even a wait of zero seconds last until a later frame.
    const double until = Time::timeAsDouble() + seconds;
    const int64_t frame = Time::frameCount();
    return RoutineWait{[until, frame] { return Time::frameCount() > frame && Time::timeAsDouble() >= until; }};
}

RoutineWait WaitForRealSeconds(float seconds) {
    const double until = Time::unscaledTimeAsDouble() + seconds;
    const int64_t frame = Time::frameCount();
    return RoutineWait{[until, frame] { return Time::frameCount() > frame && Time::unscaledTimeAsDouble() >= until; }};
}

RoutineWait WaitUntil(std::function<bool()> predicate) { return RoutineWait{std::move(predicate)}; }

RoutineWait WaitWhile(std::function<bool()> predicate) {
    return RoutineWait{[p = std::move(predicate)] { return !p(); }};
}

RoutineWait WaitFor(RoutineHandle other) {
    return RoutineWait{[other] { return !other.IsRunning(); }};
}

RoutineWait WaitFor(std::shared_ptr<AsyncOperation> operation) {
    // A null operation counts as done.
    return RoutineWait{[op = std::move(operation)] { return !op || op->isDone(); }};
}

} // namespace engine
