#pragma once
#include <string>

#include "foundation/OXEvent.h"
#include "foundation/TSingleton.h"

// The cloud-save manager, reached through its singleton.
class OXCloudManager : public TSingleton<OXCloudManager> {
public:
    // Raised when the cloud save is switched on.
    OXEvent<> EventCloudEnabled;

    // Switches the cloud save on (OXCloudWrapper), starts loading the cloud record of the signed-in
    // player (an empty identifier when no one is signed in) and raises EventCloudEnabled.
    void EnableCloud();

    // The player whose record was last asked for; empty when none or no one is signed in.
    const std::string& LoadingPlayerId() const { return m_strLoadingPlayerId; }
    int LoadRequests() const { return m_nLoadRequests; }

private:
    std::string m_strLoadingPlayerId;
    int m_nLoadRequests = 0;
};
