/*
 * Answers sign-in and score requests at once, through events: LogIn ends in OnLogInFailed unless
 * already signed in.
 */
#include "services/OXGameCenterWrapper.h"

#include "engine/core/Log.h"
#include "foundation/PlayerPrefsWrapper.h"

bool OXGameCenterWrapper::WasCancelPressed() const { return PlayerPrefsWrapper::GetInt(kCanceledKey, 0) == 1; }

void OXGameCenterWrapper::LogIn() {
    if (m_bLoggedIn) {
        EventLogInSucceeded.FastInvoke();
        return;
    }
    ++m_nLogInAttempts;
    engine::Log::Info("OXGameCenterWrapper: no game service on this platform", gameObject());
    OnLogInFailed(kNotSupported);
}

void OXGameCenterWrapper::OnLogInFailed(const std::string& strError) {
    // The match is case-sensitive, and "NOT_SUPPORTED" contains neither word, so a failure from
    // LogIn leaves the cancelled flag alone.
    if (strError.find("cancelled") != std::string::npos || strError.find("disabled") != std::string::npos)
        PlayerPrefsWrapper::SetInt(kCanceledKey, 1);
    EventLogInFailed.FastInvoke(strError);
}

void OXGameCenterWrapper::ReportScore(long long lScore, const std::string& strLeaderboardName) {
    // One score is kept per leaderboard; a later report replaces it even when lower.
    m_vCachedScores[strLeaderboardName] = lScore;
    EventReportScoreFailed.FastInvoke(kNotSupported, strLeaderboardName);
}
