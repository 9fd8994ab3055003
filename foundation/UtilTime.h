#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace OXUtils {

// Stored dates. A date is kept as the text of its local time in the "en-US" general date-and-time
// form, month/day/year and a 12-hour clock: "3/7/2025 4:05:09 PM" (to the second).
class UtilTime {
public:
    UtilTime() = delete;

    using DateTime = std::chrono::system_clock::time_point;
    using TimeSpan = std::chrono::system_clock::duration;

    static constexpr const char* kParseWarning = "Nie uda\u0142o sie wczytywanie date wyjscia = ";

    // Stores the date's text as a plain / secure text entry.
    static void SaveTime(const std::string& strTimeID, DateTime cDate);
    static void SaveTimeSecure(const std::string& strTimeID, DateTime cDate);
    // The stored date; now when the entry is absent, and now with a warning (kParseWarning + the
    // reason) when its text is no date.
    static DateTime LoadTime(const std::string& strTimeID);
    static DateTime LoadTimeSecure(const std::string& strTimeID);
    // Now minus the stored date (an absent entry counts as now); zero, with the same warning, when
    // the text is no date.
    static TimeSpan GetPassedTimeSinceLastTime(const std::string& strTimeID);
    static TimeSpan GetSecurePassedTimeSinceLastTime(const std::string& strTimeID);
    static TimeSpan GetPassedTime(DateTime prevDate, DateTime nextDate) { return nextDate - prevDate; }
    // The current local time as "yyyyMMddHHmmss".
    static std::string GetTimeStamp();

    // The date's text ("M/d/yyyy h:mm:ss AM|PM", local time).
    static std::string FormatDate(DateTime cDate);
    // Reads "M/d/yyyy", optionally followed by "h:mm" or "h:mm:ss" and "AM" or "PM" (without them
    // the clock counts 0..23). None, with the reason, for anything else or a day that does not
    // exist.
    static std::optional<DateTime> ParseDate(std::string_view text, std::string& error);
    static DateTime Now() { return std::chrono::system_clock::now(); }

private:
    static DateTime Load(const std::string& text, bool present);
    static TimeSpan PassedSince(const std::string& text, bool present);
};

} // namespace OXUtils
