/*
 * Turns a review request into one information log line and a count for the run; the launch and
 * hour limits are written out, not tested.
 */
#include "services/OXEtceteraWrapper.h"

#include "engine/core/Log.h"

void OXEtceteraWrapper::AskForReview(int nLaunchAppCount, float fHoursUntilFirstPrompt, float fHoursBetweenPrompts,
                                     const std::string& strTitle, const std::string& strMessage,
                                     const std::string& striTunesAppId, bool bIsAmazonAppStore) {
    (void)striTunesAppId;
    ++s_nReviewRequests;
    // std::to_string gives a float six decimals, so 2.5 hours is logged as "2.500000 h".
    engine::Log::Info("Review prompt requested: \"" + strTitle + "\" / \"" + strMessage + "\" after " +
                      std::to_string(nLaunchAppCount) + " launches, " + std::to_string(fHoursUntilFirstPrompt) +
                      " h, then every " + std::to_string(fHoursBetweenPrompts) + " h" +
                      (bIsAmazonAppStore ? " (alternative store)" : ""));
}
