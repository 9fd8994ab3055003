/*
 * Ties the localization, sound, music and utility component classes to the names that data uses
 * for them. The work is a flat run of calls into the engine's component registry, which keeps the
 * result; nothing is stored here. The function has to run before anything looks one of these
 * classes up by name.
 */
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

void RegisterFoundationAudioTextTypes() {
    // Each quoted name is separate from the class name beside it, although the two match here.
    // Renaming a class in code must leave the string alone, or data that uses the old name no
    // longer finds it. A new component needs its header included above, because the class is
    // passed as a template argument.
    engine::ComponentRegistry::Register<LocalizationManager>("LocalizationManager");
    engine::ComponentRegistry::Register<LocalizationTextMesh>("LocalizationTextMesh");
    engine::ComponentRegistry::Register<LocalizationTextMeshNoResize>("LocalizationTextMeshNoResize");
    engine::ComponentRegistry::Register<LocalizationTextMeshFont>("LocalizationTextMeshFont");
    engine::ComponentRegistry::Register<LocalizationTexture>("LocalizationTexture");
    engine::ComponentRegistry::Register<SoundManager>("SoundManager");
    engine::ComponentRegistry::Register<ManagedSound>("ManagedSound");
    engine::ComponentRegistry::Register<ExtSound>("ExtSound");
    engine::ComponentRegistry::Register<MusicManager>("MusicManager");
    engine::ComponentRegistry::Register<SoundEffects>("SoundEffects");
    engine::ComponentRegistry::Register<DJ>("DJ");
    engine::ComponentRegistry::Register<Message>("Message");
    engine::ComponentRegistry::Register<GlobalGameData>("GlobalGameData");
    engine::ComponentRegistry::Register<SuperGUI>("SuperGUI");
    engine::ComponentRegistry::Register<AspectSettings>("AspectSettings");
    engine::ComponentRegistry::Register<AntiFullScreen>("AntiFullScreen");
    engine::ComponentRegistry::Register<FrameRateManager>("FrameRateManager");
    engine::ComponentRegistry::Register<iPhoneHighQuality>("iPhoneHighQuality");
}
