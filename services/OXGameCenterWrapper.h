#pragma once
#include <map>
#include <string>

#include "foundation/OXEvent.h"
#include "foundation/TSingleton.h"

// The game-service wrapper (sign-in, leaderboards, achievements), reached through its singleton.
// This platform has no game service: sign-in fails with "NOT_SUPPORTED" and scores stay in the
// local cache.
class OXGameCenterWrapper : public TSingleton<OXGameCenterWrapper> {
public:
    static constexpr const char* kCanceledKey = "GC_Canceled";
    static constexpr const char* kNotSupported = "NOT_SUPPORTED";

    // Raised when a sign-in succeeds, and when it fails (with the error-code name).
    OXEvent<> EventLogInSucceeded;
    OXEvent<std::string> EventLogInFailed;
    // Raised when a score report fails (error-code name, leaderboard name).
    OXEvent<std::string, std::string> EventReportScoreFailed;

    // True when the plain integer "GC_Canceled" is 1 (absent counts as 0).
    bool WasCancelPressed() const;
    bool IsLoggedIn() const { return m_bLoggedIn; }

    // Signs in: at once raises the success event when already signed in; otherwise starts a
    // sign-in whose outcome arrives through the events.
    void LogIn();
    // Number of sign-ins started since the wrapper woke.
    int LogInAttempts() const { return m_nLogInAttempts; }

    // Stores the score in the local cache; for a leaderboard name the wrapper does not know, raises
    // the report-failed event.
    virtual void ReportScore(long long lScore, const std::string& strLeaderboardName);
    const std::map<std::string, long long>& CachedScores() const { return m_vCachedScores; }

protected:
    // A sign-in failed with the error text; "cancelled" or "disabled" in it marks the sign-in as
    // cancelled by the player.
    void OnLogInFailed(const std::string& strError);

private:
    bool m_bLoggedIn = false;
    int m_nLogInAttempts = 0;
    std::map<std::string, long long> m_vCachedScores;
};
