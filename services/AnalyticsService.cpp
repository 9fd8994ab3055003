/*
 * Keeps the session flag and the event list in static storage, so both last for the whole run
 * until Reset clears them.
 */
#include "services/AnalyticsService.h"

#include "engine/core/Log.h"

bool AnalyticsService::s_started = false;
std::vector<AnalyticsService::Event> AnalyticsService::s_events;

bool AnalyticsService::StartSession(const std::string& apiKey, bool) {
    if (apiKey.empty()) {
        engine::Log::Warning(std::string("AnalyticsService: the setting \"") + kApiKeySetting +
                             "\" is not set; no analytics session");
        return false;
    }
    s_started = true;
    return true;
}

// The session flag is not consulted: an event logged before StartSession, or after it returned
// false, is stored all the same.
void AnalyticsService::LogEvent(const std::string& name, std::map<std::string, std::string> parameters) {
    engine::Log::Info("AnalyticsService: event \"" + name + "\"");
    s_events.push_back(Event{name, std::move(parameters)});
}

void AnalyticsService::Reset() {
    s_started = false;
    s_events.clear();
}
