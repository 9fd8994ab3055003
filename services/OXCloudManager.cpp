#include "services/OXCloudManager.h"

#include "services/OXCloudWrapper.h"

void OXCloudManager::EnableCloud() {
    OXCloudWrapper::SetCloudEnabled(true);
    // No player identifier is known without a signed-in game service.
    m_strLoadingPlayerId.clear();
    ++m_nLoadRequests;
    EventCloudEnabled.FastInvoke();
}
