/*
 * Keeps dates in the player preferences as local-time text and works out how much time has passed
 * since them. Saving goes through FormatDate into a plain or secure entry; reading fetches the
 * text together with whether the key exists, and Load or PassedSince hands it to ParseDate. The
 * two directions must agree on the format, or stored dates stop loading. The text names no time
 * zone, so it is read in the zone set at that moment.
 */
#include "foundation/UtilTime.h"

#include <cctype>
#include <cstdio>
#include <ctime>

#include "engine/core/Log.h"
#include "foundation/PlayerPrefsWrapper.h"

namespace OXUtils {

namespace {

constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;
constexpr int kMonths = 12;
constexpr int kHoursOnClock = 12;
constexpr int kHoursInDay = 24;
constexpr int kMinutes = 60;
constexpr int kSeconds = 60;
constexpr int kTmYearBase = 1900;
constexpr size_t kStampSize = 64;

// localtime_r fills the caller's own struct, so no buffer is shared between calls.
std::tm LocalTime(UtilTime::DateTime date) {
    const std::time_t t = std::chrono::system_clock::to_time_t(date);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

// Reads 1..maxDigits digits; false when there are none.
bool ReadNumber(std::string_view text, size_t& pos, int maxDigits, int& out) {
    // The digit limit keeps `out` from overflowing and leaves further digits unread at `pos` for
    // the next step to judge.
    int digits = 0;
    out = 0;
    while (pos < text.size() && digits < maxDigits && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        out = out * 10 + (text[pos] - '0');
        ++pos;
        ++digits;
    }
    return digits > 0;
}

void SkipBlanks(std::string_view text, size_t& pos) {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
}

bool Expect(std::string_view text, size_t& pos, char c) {
    // `pos` stays put on a mismatch, so this can also test for an optional character, as ParseDate
    // does before the seconds.
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

} // namespace

std::string UtilTime::FormatDate(DateTime cDate) {
    const std::tm t = LocalTime(cDate);
    // Hours 0 and 12 both show as 12, and 16 shows as 4. AM or PM is then chosen from the 24-hour
    // value, not from this one.
    int hour = t.tm_hour % kHoursOnClock;
    if (hour == 0) hour = kHoursOnClock;
    char buffer[kStampSize];
    std::snprintf(buffer, sizeof buffer, "%d/%d/%d %d:%02d:%02d %s", t.tm_mon + 1, t.tm_mday, t.tm_year + kTmYearBase,
                  hour, t.tm_min, t.tm_sec, t.tm_hour < kHoursOnClock ? "AM" : "PM");
    return buffer;
}

std::optional<UtilTime::DateTime> UtilTime::ParseDate(std::string_view text, std::string& error) {
    size_t pos = 0;
    SkipBlanks(text, pos);
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    // The || chain stops at the first part that fails, so the parts are read strictly from left to
    // right.
    if (!ReadNumber(text, pos, 2, month) || !Expect(text, pos, '/') || !ReadNumber(text, pos, 2, day) ||
        !Expect(text, pos, '/') || !ReadNumber(text, pos, 4, year)) {
        error = "\"" + std::string(text) + "\" is not a date (M/d/yyyy)";
        return std::nullopt;
    }
    SkipBlanks(text, pos);
    // A date with nothing after it keeps the zeros set above and means midnight.
    if (pos < text.size()) {
        if (!ReadNumber(text, pos, 2, hour) || !Expect(text, pos, ':') || !ReadNumber(text, pos, 2, minute)) {
            error = "\"" + std::string(text) + "\" has no time of day (h:mm:ss)";
            return std::nullopt;
        }
        // Without a second ':' the seconds stay 0; once it is there, digits must follow.
        if (Expect(text, pos, ':') && !ReadNumber(text, pos, 2, second)) {
            error = "\"" + std::string(text) + "\" has no seconds after the second ':'";
            return std::nullopt;
        }
        SkipBlanks(text, pos);
        if (pos < text.size()) {
            const std::string_view rest = text.substr(pos, 2);
            const bool am = rest == "AM" || rest == "am";
            const bool pm = rest == "PM" || rest == "pm";
            if (!am && !pm) {
                error = "\"" + std::string(text) + "\" has \"" + std::string(text.substr(pos)) +
                        "\" where AM or PM belongs";
                return std::nullopt;
            }
            pos += 2;
            // Must come before the conversion below, whose remainder would turn an hour such as 13
            // into a valid-looking 1.
            if (hour < 1 || hour > kHoursOnClock) {
                error =
                    "\"" + std::string(text) + "\": the hour " + std::to_string(hour) + " is not on a 12-hour clock";
                return std::nullopt;
            }
            // The remainder turns 12 into 0 before the PM half is added: 12 AM gives 0, 12 PM
            // gives 12 and 4 PM gives 16.
            hour = hour % kHoursOnClock + (pm ? kHoursOnClock : 0);
            SkipBlanks(text, pos);
        }
        if (pos != text.size()) {
            error = "\"" + std::string(text) + "\" goes on after the time";
            return std::nullopt;
        }
    }
    // The day has no upper limit here because it depends on the month; the mktime comparison below
    // settles it.
    if (year < kFirstYear || year > kLastYear || month < 1 || month > kMonths || day < 1 || hour >= kHoursInDay ||
        minute >= kMinutes || second >= kSeconds) {
        error = "\"" + std::string(text) + "\" is out of range";
        return std::nullopt;
    }
    std::tm t{};
    t.tm_year = year - kTmYearBase;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving time applies on that date.
    t.tm_isdst = -1;
    // mktime rewrites its argument, moving a day that does not exist into the next month:
    // 2/30/2025 becomes March 2. Comparing the copy with the day and month that were read exposes
    // this.
    std::tm check = t;
    const std::time_t seconds = std::mktime(&check);
    if (seconds == static_cast<std::time_t>(-1) || check.tm_mday != day || check.tm_mon != month - 1) {
        error = "\"" + std::string(text) + "\" names a day that does not exist";
        return std::nullopt;
    }
    return std::chrono::system_clock::from_time_t(seconds);
}

void UtilTime::SaveTime(const std::string& strTimeID, DateTime cDate) {
    // FormatDate drops fractions of a second, so a loaded date can differ slightly from the saved
    // one.
    PlayerPrefsWrapper::SetString(strTimeID, FormatDate(cDate));
}

void UtilTime::SaveTimeSecure(const std::string& strTimeID, DateTime cDate) {
    PlayerPrefsWrapper::SetStringSecure(strTimeID, FormatDate(cDate));
}

UtilTime::DateTime UtilTime::Load(const std::string& text, bool present) {
    // `present` tells a missing entry, which is normal and gives no warning, from a stored text
    // that cannot be read.
    if (!present) return Now();
    std::string error;
    if (std::optional<DateTime> date = ParseDate(text, error)) return *date;
    engine::Log::Warning(kParseWarning + error);
    return Now();
}

// Handles failure itself instead of calling Load, so an unreadable text gives exactly zero. The
// result is negative when the stored date lies ahead of the clock.
UtilTime::TimeSpan UtilTime::PassedSince(const std::string& text, bool present) {
    if (!present) return TimeSpan::zero();
    std::string error;
    if (std::optional<DateTime> date = ParseDate(text, error)) return Now() - *date;
    engine::Log::Warning(kParseWarning + error);
    return TimeSpan::zero();
}

UtilTime::DateTime UtilTime::LoadTime(const std::string& strTimeID) {
    return Load(PlayerPrefsWrapper::GetString(strTimeID, ""), PlayerPrefsWrapper::HasKey(strTimeID));
}

UtilTime::DateTime UtilTime::LoadTimeSecure(const std::string& strTimeID) {
    return Load(PlayerPrefsWrapper::GetStringSecure(strTimeID, ""),
                PlayerPrefsWrapper::SecurePrefs::HasKey(strTimeID, false));
}

UtilTime::TimeSpan UtilTime::GetPassedTimeSinceLastTime(const std::string& strTimeID) {
    return PassedSince(PlayerPrefsWrapper::GetString(strTimeID, ""), PlayerPrefsWrapper::HasKey(strTimeID));
}

UtilTime::TimeSpan UtilTime::GetSecurePassedTimeSinceLastTime(const std::string& strTimeID) {
    return PassedSince(PlayerPrefsWrapper::GetStringSecure(strTimeID, ""),
                       PlayerPrefsWrapper::SecurePrefs::HasKey(strTimeID, false));
}

std::string UtilTime::GetTimeStamp() {
    const std::tm t = LocalTime(Now());
    char buffer[kStampSize];
    // Fixed-width fields, largest unit first, so stamps sort as text in the order of their local
    // times.
    std::strftime(buffer, sizeof buffer, "%Y%m%d%H%M%S", &t);
    return buffer;
}

} // namespace OXUtils
