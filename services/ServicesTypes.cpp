#include "services/ServicesTypes.h"

#include "engine/core/ComponentType.h"
#include "services/KWAchievements.h"
#include "services/OXCloudManagerAndroid.h"
#include "services/OXGameCenterWrapperAndroid.h"

namespace {

template <class T>
void Register(const char* name) {
    if (!engine::ComponentRegistry::Find(name)) engine::ComponentRegistry::Register<T>(name);
}

} // namespace

void RegisterServicesTypes() {
    Register<OXCloudManager>("OXCloudManager");
    Register<OXCloudManagerAndroid>("OXCloudManagerAndroid");
    Register<OXGameCenterWrapper>("OXGameCenterWrapper");
    Register<OXGameCenterWrapperAndroid>("OXGameCenterWrapperAndroid");
    Register<KWAchievements>("KWAchievements");
}
