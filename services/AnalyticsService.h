#pragma once
#include <map>
#include <string>
#include <vector>

// The analytics service: one session started at start-up with the game's API key, and custom
// events with optional parameters. Without a reachable service the events are kept in memory and
// logged at information level. The key is never logged.
class AnalyticsService {
public:
    AnalyticsService() = delete;

    // The setting holding the API key (20 capital letters and digits).
    static constexpr const char* kApiKeySetting = "AnalyticsApiKey";

    struct Event {
        std::string name;
        std::map<std::string, std::string> parameters;
    };

    // Starts the session once; false (with a warning logged) when the key is empty.
    static bool StartSession(const std::string& apiKey, bool serviceLogging);
    static bool SessionStarted() { return s_started; }
    static void LogEvent(const std::string& name, std::map<std::string, std::string> parameters = {});
    static const std::vector<Event>& Events() { return s_events; }
    // Ends the session and forgets the events (tests, a new run).
    static void Reset();

private:
    static bool s_started;
    static std::vector<Event> s_events;
};
