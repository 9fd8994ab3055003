#include "foundation/FoundationAudioTextTypes.h"

#include "engine/core/ComponentType.h"
#include "foundation/AntiFullScreen.h"
#include "foundation/AspectSettings.h"
#include "foundation/DJ.h"
#include "foundation/ExtSound.h"
#include "foundation/FrameRateManager.h"
#include "foundation/GlobalGameData.h"
#include "foundation/LocalizationManager.h"
#include "foundation/LocalizationTextMesh.h"
#include "foundation/LocalizationTextMeshFont.h"
#include "foundation/LocalizationTextMeshNoResize.h"
#include "foundation/LocalizationTexture.h"
#include "foundation/ManagedSound.h"
#include "foundation/Message.h"
#include "foundation/MusicManager.h"
#include "foundation/SoundEffects.h"
#include "foundation/SoundManager.h"
#include "foundation/SuperGUI.h"
#include "foundation/iPhoneHighQuality.h"

namespace {

template <class T>
void Register(const char* name) {
    if (!engine::ComponentRegistry::Find(name)) engine::ComponentRegistry::Register<T>(name);
}

} // namespace

void RegisterFoundationAudioTextTypes() {
    Register<LocalizationManager>("LocalizationManager");
    Register<LocalizationTextMesh>("LocalizationTextMesh");
    Register<LocalizationTextMeshNoResize>("LocalizationTextMeshNoResize");
    Register<LocalizationTextMeshFont>("LocalizationTextMeshFont");
    Register<LocalizationTexture>("LocalizationTexture");
    Register<SoundManager>("SoundManager");
    Register<ManagedSound>("ManagedSound");
    Register<ExtSound>("ExtSound");
    Register<MusicManager>("MusicManager");
    Register<SoundEffects>("SoundEffects");
    Register<DJ>("DJ");
    Register<Message>("Message");
    Register<GlobalGameData>("GlobalGameData");
    Register<SuperGUI>("SuperGUI");
    Register<AspectSettings>("AspectSettings");
    Register<AntiFullScreen>("AntiFullScreen");
    Register<FrameRateManager>("FrameRateManager");
    Register<iPhoneHighQuality>("iPhoneHighQuality");
}
