#pragma once
#include <string>

// The native-services bridge (alerts, review prompt, sharing). This first form holds only the review
// prompt request; the online-services work completes it.
class OXEtceteraWrapper {
public:
    OXEtceteraWrapper() = delete;

    // Hands the counts, the texts and the store flag to the native review prompt, which decides
    // when to show it; the store identifier is not passed on.
    static void AskForReview(int nLaunchAppCount, float fHoursUntilFirstPrompt, float fHoursBetweenPrompts,
                             const std::string& strTitle, const std::string& strMessage,
                             const std::string& striTunesAppId, bool bIsAmazonAppStore);
    // Number of review requests handed over in this run.
    static int NumReviewRequests() { return s_nReviewRequests; }

private:
    static inline int s_nReviewRequests = 0;
};
