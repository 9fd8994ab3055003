/*
 * Runs coroutines and delayed calls by polling two lists whose entries are tied to a host
 * component through a handle. Start takes the frame out of its Routine and runs it to its first
 * wait; ResumeAll then asks the stored tests and hands the ready routines to Resume. An entry ends
 * by having its id set to 0 or its cancelled flag set and is erased later, so code called in the
 * middle of a walk can end or add entries without shifting the others.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/HookCall.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : m_routines)
        if (e.coro) e.coro.destroy();
    for (auto h : m_stoppedFrames)
        if (h) h.destroy();
}

RoutineHandle RoutineScheduler::Start(Component& host, Routine routine, std::string_view name) {
    if (!routine.valid()) return {};
    if (host.IsDestroying() || !host.gameObject()->activeInHierarchy()) {
        Log::Warning("StartCoroutine on an inactive or destroyed object is ignored", host.gameObject());
        return {};
    }
    // Stop by host and name searches the list only when this flag is set, so it must be set before
    // the routine first runs.
    host.m_routinesStarted = true;
    RoutineEntry e;
    e.id = m_nextRoutineId++;
    e.host = Handle<Component>(&host);
    e.name = std::string(name);
    e.coro = routine.Release();
    m_routines.push_back(std::move(e));
    // The id is copied out first: the routine may start others while it runs, and the last entry
    // is then no longer this one.
    const RoutineHandle h{m_routines.back().id};
    Resume(m_routines.back()); // at once, up to the first wait
    return h;
}

void RoutineScheduler::Resume(RoutineEntry& entry) {
    Routine::HandleType coro = entry.coro;
    const uint64_t id = entry.id;
    const Handle<Component> host = entry.host; // the routine may destroy it
    coro.promise().ready = nullptr;
    // Resumes nest when a routine starts another, so the previous running frame is put back
    // afterwards.
    Routine::HandleType outer = m_runningFrame;
    m_runningFrame = coro;
    coro.resume(); // may start or stop other routines, or this one: `entry` may move
    m_runningFrame = outer;
    // The frame is read before stopped frames are freed: it may be one of them.
    if (coro.promise().error) {
        try {
            std::rethrow_exception(coro.promise().error);
        } catch (const std::exception& ex) {
            Log::Exception(std::string("routine: ") + ex.what(), host ? host->gameObject() : nullptr);
        } catch (...) {
            Log::Exception("routine threw", host ? host->gameObject() : nullptr);
        }
        coro.promise().error = nullptr;
    }
    if (coro.done()) {
        // The entry is looked up again by id, since the list may have changed during the run. A
        // routine stopped meanwhile has no match, as its frame has moved to the stopped list.
        for (auto& r : m_routines)
            if (r.id == id && r.coro == coro) {
                r.coro.destroy();
                r.coro = {};
                r.id = 0;
            }
    }
    ReleaseStoppedFrames();
}

void RoutineScheduler::ResumeAll() {
    ++m_resuming;
    // Routines started during the pass lie beyond this count and are first polled in the next
    // pass.
    const size_t count = m_routines.size();
    for (size_t i = 0; i < count && i < m_routines.size(); ++i) {
        RoutineEntry& e = m_routines[i];
        if (e.id == 0 || !e.coro) continue;
        Component* h = e.host.Get();
        // An inactive host ends its routine for good rather than pausing it.
        if (!h || h->IsDestroying() || !h->gameObject()->activeInHierarchy()) {
            e.coro.destroy();
            e.coro = {};
            e.id = 0;
            continue;
        }
        auto& ready = e.coro.promise().ready;
        if (ready && !ready()) continue;
        // Indexed afresh, because the readiness test may have started a routine and moved the
        // entries.
        Resume(m_routines[i]);
    }
    --m_resuming;
    std::erase_if(m_routines, [](const RoutineEntry& e) { return e.id == 0; });
}

void RoutineScheduler::EndDestroyingHosts() {
    for (auto& e : m_routines) {
        if (e.id == 0) continue;
        Component* h = e.host.Get();
        if (!h || h->IsDestroying()) End(e); // also a routine that destroyed its own host
    }
    ReleaseStoppedFrames();
    // ResumeAll walks by index, so erasing under it would shift entries and make it skip some.
    if (m_resuming == 0) std::erase_if(m_routines, [](const RoutineEntry& e) { return e.id == 0; });
}

void RoutineScheduler::End(RoutineEntry& e) {
    // Ended now; its frame is freed once it is not the one running.
    e.id = 0;
    m_stoppedFrames.push_back(e.coro);
    e.coro = {};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    // An empty handle has id 0, as ended entries do, hence the second test.
    for (auto& e : m_routines)
        if (e.id == handle.id && e.id != 0) End(e);
    ReleaseStoppedFrames();
}

void RoutineScheduler::StopListed(const Component& host, std::string_view name) {
    for (auto& e : m_routines)
        if (e.id != 0 && e.host.Get() == &host && (name.empty() || e.name == name)) End(e);
    ReleaseStoppedFrames();
}

void RoutineScheduler::FreeStoppedFrames() {
    // A routine stopping itself is still on the stack: free only frames that are suspended.
    std::vector<Routine::HandleType> keep;
    for (auto h : m_stoppedFrames) {
        if (!h) continue;
        if (h == m_runningFrame) keep.push_back(h);
        else h.destroy();
    }
    m_stoppedFrames.swap(keep);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (handle.id == 0) return false;
    for (const auto& e : m_routines)
        if (e.id == handle.id) return true;
    return false;
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (const auto& e : m_routines)
        if (e.id != 0) ++n;
    return n;
}

void RoutineScheduler::AddInvoke(Component& host, std::string_view method, float delay, float repeat) {
    if (!host.type().FindMessage(method)) {
        Log::Error("Invoke: " + host.type().name + " has no method '" + std::string(method) + "'", host.gameObject());
        return;
    }
    m_invokes.push_back(InvokeEntry{Handle<Component>(&host), std::string(method),
                                    Time::timeAsDouble() + std::max(0.0f, delay), repeat, false});
}

void RoutineScheduler::CancelInvokes(const Component& host, std::string_view method) {
    // Only marked here, because a method called by RunInvokes may cancel while that walk is under
    // way.
    for (auto& i : m_invokes)
        if (i.host.Get() == &host && (method.empty() || i.method == method)) i.cancelled = true;
}

bool RoutineScheduler::IsInvoking(const Component& host, std::string_view method) const {
    for (const auto& i : m_invokes)
        if (!i.cancelled && i.host.Get() == &host && (method.empty() || i.method == method)) return true;
    return false;
}

void RoutineScheduler::RunInvokes() {
    const double now = Time::timeAsDouble();
    const size_t count = m_invokes.size();
    for (size_t i = 0; i < count && i < m_invokes.size(); ++i) {
        if (m_invokes[i].cancelled || m_invokes[i].due > now) continue;
        Component* c = m_invokes[i].host.Get();
        if (!c || c->IsDestroying()) {
            m_invokes[i].cancelled = true;
            continue;
        }
        // A plain Invoke fires on a disabled component too.
        const std::string method = m_invokes[i].method;
        // The next call is set from the last due time, not from now, and before the method runs,
        // so that a cancel from inside it holds. With due 10.0, repeat 0.5 and now 10.3 the next
        // is due at 10.5; if now is 12.0 it is still 10.5, and the missed calls are made up one
        // per pass.
        if (m_invokes[i].repeat > 0) m_invokes[i].due += m_invokes[i].repeat;
        else m_invokes[i].cancelled = true;
        const MessageInfo* m = c->type().FindMessage(method);
        std::string error;
        if (m)
            CallHook(c, "Invoke", [&] {
                if (!m->call(c, MessageArg{}, error)) Log::Error("Invoke " + method + ": " + error, c->gameObject());
            });
    }
    std::erase_if(m_invokes, [](const InvokeEntry& e) { return e.cancelled; });
}

} // namespace engine
