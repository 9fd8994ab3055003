/*
 * Binds each service component class to the text name by which data refers to it; base and Android
 * classes are both listed, so a name must match its class exactly.
 */
#include "services/ServicesTypes.h"

#include "engine/core/ComponentType.h"
#include "services/KWAchievements.h"
#include "services/OXCloudManagerAndroid.h"
#include "services/OXGameCenterWrapperAndroid.h"

void RegisterServicesTypes() {
    engine::ComponentRegistry::Register<OXCloudManager>("OXCloudManager");
    engine::ComponentRegistry::Register<OXCloudManagerAndroid>("OXCloudManagerAndroid");
    engine::ComponentRegistry::Register<OXGameCenterWrapper>("OXGameCenterWrapper");
    engine::ComponentRegistry::Register<OXGameCenterWrapperAndroid>("OXGameCenterWrapperAndroid");
    engine::ComponentRegistry::Register<KWAchievements>("KWAchievements");
}
