#pragma once
#include <string>

namespace OXUtils {

// Small platform helpers.
class UtilEtcetera {
public:
    UtilEtcetera() = delete;

    static constexpr float kAppLinkGraceSeconds = 1.0f;

    // Opens the application link; when no more than a second of scene time has passed by the time
    // that returns (the link did not take the player away), opens the web address as well.
    static void OpenFacebookPage(const std::string& strWebAddress, const std::string& strAppLink);
};

} // namespace OXUtils
