/*
 * Compares the scene clock before and after opening the application link; a difference of exactly
 * one second still opens the web address too.
 */
#include "foundation/UtilEtcetera.h"

#include "engine/core/Time.h"
#include "engine/platform/Platform.h"

namespace OXUtils {

void UtilEtcetera::OpenFacebookPage(const std::string& strWebAddress, const std::string& strAppLink) {
    const float before = engine::Time::timeSinceLevelLoad();
    engine::Platform::OpenURL(strAppLink);
    if (engine::Time::timeSinceLevelLoad() - before <= kAppLinkGraceSeconds) engine::Platform::OpenURL(strWebAddress);
}

} // namespace OXUtils
