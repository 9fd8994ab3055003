#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {

// The routines and delayed calls (Invoke) of one world. Each belongs to a host component and ends
// with it. Routines run at once up to their first wait and are then resumed once per frame, in the
// order they were started, once their wait is over. A routine stopped while it runs (by itself or
// by a routine it called) is freed once it is off the stack.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component& host, Routine routine, std::string_view name);
    void Stop(RoutineHandle handle);
    // Stops the host's routines of that name (every one of them when the name is empty). Every
    // deactivated or destroyed component asks, and most never ran a routine: for them the answer
    // comes without a look at the list.
    void Stop(const Component& host, std::string_view name) {
        if (host.m_routinesStarted) StopListed(host, name);
        else ReleaseStoppedFrames();
    }
    bool IsRunning(RoutineHandle handle) const;
    size_t Count() const;
    // Resumes every routine whose wait is over; those of hosts gone, destroyed or inactive end.
    void ResumeAll();
    // Ends at once every routine whose host is gone or being destroyed.
    void EndDestroyingHosts();

    // Calls `method` of the host by name after `delay` scaled seconds, then every `repeat` seconds
    // when repeat > 0. The method must be in the host's class table.
    void AddInvoke(Component& host, std::string_view method, float delay, float repeat);
    void CancelInvokes(const Component& host, std::string_view method);
    bool IsInvoking(const Component& host, std::string_view method) const;
    // Calls the delayed calls that are due. Calls added by a call wait for the next pass.
    void RunInvokes();

private:
    struct RoutineEntry {
        uint64_t id = 0; // 0: ended, to be dropped
        Handle<Component> host;
        std::string name;
        Routine::HandleType coro;
    };
    struct InvokeEntry {
        Handle<Component> host;
        std::string method;
        double due = 0;
        float repeat = -1;
        bool cancelled = false;
    };

    void Resume(RoutineEntry& entry);
    void End(RoutineEntry& entry); // stopped from outside: freed once off the stack
    void StopListed(const Component& host, std::string_view name);
    void ReleaseStoppedFrames() {
        if (!m_stoppedFrames.empty()) FreeStoppedFrames();
    }
    void FreeStoppedFrames();

    std::vector<RoutineEntry> m_routines;
    uint64_t m_nextRoutineId = 1;
    std::vector<Routine::HandleType> m_stoppedFrames; // stopped, freed once off the stack
    Routine::HandleType m_runningFrame;
    int m_resuming = 0; // inside ResumeAll: ended entries are dropped when it is done
    std::vector<InvokeEntry> m_invokes;
};

} // namespace engine
