#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

enum class LogLevel { Info = 0, Warning = 1, Error = 2, Exception = 3 };

const char* LogLevelName(LogLevel level);

// One entry as it reached the sink.
struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string message;
    std::string context; // name of the context object, empty when none
};

// The one log of the program. Every entry goes to the installed sink (stderr by default)
// and to every capture that is alive. Entries below the minimum level are dropped.
// With fail-on-error set, the first error or exception is remembered so a headless run can
// exit non-zero at the end of its frame.
class Log {
public:
    static void Info(std::string_view message, const GameObject* context = nullptr);
    static void Warning(std::string_view message, const GameObject* context = nullptr);
    static void Error(std::string_view message, const GameObject* context = nullptr);
    static void Exception(std::string_view message, const GameObject* context = nullptr);
    static void Write(LogLevel level, std::string_view message, const GameObject* context = nullptr);

    static void SetMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel();
    // Parses "info", "warning", "error", "exception"; false for anything else.
    static bool ParseLevel(std::string_view text, LogLevel& out);

    using Sink = std::function<void(const LogEntry&)>;
    // Replaces the default sink (stderr). An empty function restores it.
    static void SetSink(Sink sink);

    static void SetFailOnError(bool fail);
    static bool FailOnError();
    // True once an error or exception was logged while fail-on-error was set.
    static bool HasFailed();
    static const std::string& FirstFailure();
    static void ClearFailure();

private:
    friend class LogCapture;
    static void AddCapture(class LogCapture* capture);
    static void RemoveCapture(class LogCapture* capture);
};

// Collects every entry logged during its lifetime. Entries still go to the sink unless
// silenced. Meant for tests.
class LogCapture {
public:
    explicit LogCapture(bool silence = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return m_entries; }
    // Number of entries at the level whose message contains the text.
    int Count(LogLevel level, std::string_view contains = {}) const;
    bool Contains(std::string_view text) const;
    int Errors() const { return Count(LogLevel::Error) + Count(LogLevel::Exception); }
    void Clear() { m_entries.clear(); }
    bool Silences() const { return m_silence; }

private:
    friend class Log;
    std::vector<LogEntry> m_entries;
    bool m_silence;
};

} // namespace engine
