/*
 * Sends each log entry through Write, which builds it once, notes a first failure, hands copies to
 * the live captures and then calls the sink. Settings, failure record and capture list share one
 * LogState for the whole process. A LogCapture enters itself in that list when constructed and
 * leaves it when destroyed. Nothing here takes a lock.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"

namespace engine {

namespace {

struct LogState {
    LogLevel minimum = LogLevel::Info;
    Log::Sink sink;
    bool failOnError = false;
    bool failed = false;
    std::string firstFailure;
    std::vector<LogCapture*> captures;
};

// Built on the first call, so logging also works from another file's static initialisers.
LogState& State() {
    static LogState state;
    return state;
}

void DefaultSink(const LogEntry& entry) {
    if (entry.context.empty()) std::fprintf(stderr, "[%s] %s\n", LogLevelName(entry.level), entry.message.c_str());
    else
        std::fprintf(stderr, "[%s] %s (%s)\n", LogLevelName(entry.level), entry.message.c_str(), entry.context.c_str());
}

} // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
    }
    return "?";
}

void Log::Info(std::string_view m, const GameObject* c) { Write(LogLevel::Info, m, c); }
void Log::Warning(std::string_view m, const GameObject* c) { Write(LogLevel::Warning, m, c); }
void Log::Error(std::string_view m, const GameObject* c) { Write(LogLevel::Error, m, c); }
void Log::Exception(std::string_view m, const GameObject* c) { Write(LogLevel::Exception, m, c); }

void Log::Write(LogLevel level, std::string_view message, const GameObject* context) {
    LogState& s = State();
    // The context's name is copied, so an entry stays readable after the object is freed.
    LogEntry entry{level, std::string(message), context ? context->name() : std::string()};
    // Decided before captures and the minimum level are looked at, so a silenced error still
    // counts as a failure. Later ones leave the first message in place.
    if (level >= LogLevel::Error && s.failOnError && !s.failed) {
        s.failed = true;
        s.firstFailure = entry.message;
    }
    bool silenced = false;
    for (LogCapture* capture : s.captures) {
        capture->m_entries.push_back(entry);
        silenced = silenced || capture->m_silence;
    }
    // Captures have the entry by now, even one below the minimum level; a single silencing capture
    // is enough to keep it from the sink.
    if (silenced || level < s.minimum) return;
    if (s.sink) s.sink(entry);
    else DefaultSink(entry);
}

void Log::SetMinimumLevel(LogLevel level) { State().minimum = level; }
LogLevel Log::MinimumLevel() { return State().minimum; }

bool Log::ParseLevel(std::string_view text, LogLevel& out) {
    // Only the exact lower-case name matches; on failure `out` keeps its value.
    for (LogLevel l : {LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::Exception}) {
        if (text == LogLevelName(l)) {
            out = l;
            return true;
        }
    }
    return false;
}

void Log::SetSink(Sink sink) { State().sink = std::move(sink); }
void Log::SetFailOnError(bool fail) { State().failOnError = fail; }
bool Log::FailOnError() { return State().failOnError; }
bool Log::HasFailed() { return State().failed; }
const std::string& Log::FirstFailure() { return State().firstFailure; }
// Arms the record again: the next error logged with fail-on-error set becomes the first failure.
void Log::ClearFailure() {
    State().failed = false;
    State().firstFailure.clear();
}

void Log::AddCapture(LogCapture* capture) { State().captures.push_back(capture); }
void Log::RemoveCapture(LogCapture* capture) {
    auto& v = State().captures;
    v.erase(std::remove(v.begin(), v.end(), capture), v.end());
}

// The log keeps this object's address, so the capture must stay in place until its destructor
// removes it.
LogCapture::LogCapture(bool silence) : m_silence(silence) { Log::AddCapture(this); }
LogCapture::~LogCapture() { Log::RemoveCapture(this); }

int LogCapture::Count(LogLevel level, std::string_view contains) const {
    int n = 0;
    for (const LogEntry& e : m_entries)
        if (e.level == level && (contains.empty() || e.message.find(contains) != std::string::npos)) ++n;
    return n;
}

bool LogCapture::Contains(std::string_view text) const {
    for (const LogEntry& e : m_entries)
        if (e.message.find(text) != std::string::npos) return true;
    return false;
}

} // namespace engine
