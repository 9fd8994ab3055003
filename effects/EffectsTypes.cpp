/*
 * Enters the larger group of effect components in the engine's registry, together with the
 * showcase driver and one GUI type that effects depend on. Each call ties a class to the string
 * that names it in data, and the class brings its own Describe for fields and messages. A new
 * effect therefore needs two additions here, its header and its Register line.
 */
#include "effects/EffectsTypes.h"

#include "effects/AnimationFrameClips.h"
#include "effects/AnimationSpioch.h"
#include "effects/ArrowFlasher.h"
#include "effects/ChmurkoShift.h"
#include "effects/EffectsDemo.h"
#include "effects/EmitterLifeTime.h"
#include "effects/FXTowerSell.h"
#include "effects/FadeIn.h"
#include "effects/FadeInOutItem.h"
#include "effects/FadeInOutObj.h"
#include "effects/FadeInOutTowerIcon.h"
#include "effects/FadeInOutTowerRange.h"
#include "effects/FxManager.h"
#include "effects/ItemBlinking.h"
#include "effects/LifeTime.h"
#include "effects/MoveMaterialOffset.h"
#include "effects/MoveObjFromTo.h"
#include "effects/MoveOffset.h"
#include "effects/MoveOffsetAnim.h"
#include "effects/MoveSharedOffsetAnim.h"
#include "effects/MoveTextureC.h"
#include "effects/NoChildsHarakiri.h"
#include "effects/OXT_FxSequencer.h"
#include "effects/OXT_MeshQuad.h"
#include "effects/OXT_Note.h"
#include "effects/OXT_SpriteAnimations.h"
#include "effects/OXT_UniversalShifter.h"
#include "effects/RotateWithDamping.h"
#include "effects/ScaleInOut.h"
#include "effects/ScaleObjFromZero.h"
#include "effects/ScaleObjToZero.h"
#include "effects/ScaleShake.h"
#include "effects/ScaleToZero.h"
#include "effects/SetFrame4.h"
#include "effects/SimpleObjectMove.h"
#include "effects/SpriteManager.h"
#include "effects/TowerRBTrail.h"
#include "effects/UVMoverC.h"
#include "engine/core/ComponentType.h"
#include "gui/FastGUITextureC.h"

// The strings are a contract with the data: here each one equals its class name, yet nothing keeps
// the two in step when a class is renamed.
void RegisterEffectsTypes() {
    using engine::ComponentRegistry;
    // The batched sprite drawer and the effect registry.
    ComponentRegistry::Register<SpriteManager>("SpriteManager");
    // EffectsDemo reaches this type and SpriteManager through their static `instance` handles and
    // skips the matching work while one is absent.
    ComponentRegistry::Register<FxManager>("FxManager");
    ComponentRegistry::Register<LifeTime>("LifeTime");
    ComponentRegistry::Register<EmitterLifeTime>("EmitterLifeTime");
    ComponentRegistry::Register<NoChildsHarakiri>("NoChildsHarakiri");
    ComponentRegistry::Register<FXTowerSell>("FXTowerSell");
    // Scale and move.
    ComponentRegistry::Register<ScaleObjFromZero>("ScaleObjFromZero");
    ComponentRegistry::Register<ScaleObjToZero>("ScaleObjToZero");
    ComponentRegistry::Register<ScaleShake>("ScaleShake");
    ComponentRegistry::Register<ScaleInOut>("ScaleInOut");
    ComponentRegistry::Register<ScaleToZero>("ScaleToZero");
    ComponentRegistry::Register<MoveObjFromTo>("MoveObjFromTo");
    ComponentRegistry::Register<RotateWithDamping>("RotateWithDamping");
    ComponentRegistry::Register<SimpleObjectMove>("SimpleObjectMove");
    // Fades.
    ComponentRegistry::Register<FadeInOutTowerRange>("FadeInOutTowerRange");
    ComponentRegistry::Register<FadeInOutItem>("FadeInOutItem");
    ComponentRegistry::Register<ItemBlinking>("ItemBlinking");
    ComponentRegistry::Register<FadeIn>("FadeIn");
    ComponentRegistry::Register<FadeInOutTowerIcon>("FadeInOutTowerIcon");
    ComponentRegistry::Register<FadeInOutObj>("FadeInOutObj");
    // Sheets and scrollers.
    ComponentRegistry::Register<OXT_SpriteAnimations>("OXT_SpriteAnimations");
    // Behaves like the type above but needs its own entry, because data may use either name. Its
    // fields come from SheetClipAnimator's Describe, so a field added there shows up under this
    // name too.
    ComponentRegistry::Register<AnimationFrameClips>("AnimationFrameClips");
    // Not one of the SheetClipAnimator players: it steps its cells itself, against engine time.
    ComponentRegistry::Register<AnimationSpioch>("AnimationSpioch");
    ComponentRegistry::Register<SetFrame4>("SetFrame4");
    // This type and MoveSharedOffsetAnim get their stepping from CellOffsetAnim. That base has
    // pure virtual members and cannot be created, so it has no entry.
    ComponentRegistry::Register<MoveOffsetAnim>("MoveOffsetAnim");
    ComponentRegistry::Register<MoveSharedOffsetAnim>("MoveSharedOffsetAnim");
    ComponentRegistry::Register<TowerRBTrail>("TowerRBTrail");
    // Its Enable and Disable messages are declared in its own Describe; the entry here supplies
    // just the type and its name.
    ComponentRegistry::Register<ArrowFlasher>("ArrowFlasher");
    ComponentRegistry::Register<OXT_UniversalShifter>("OXT_UniversalShifter");
    ComponentRegistry::Register<MoveTextureC>("MoveTextureC");
    ComponentRegistry::Register<MoveMaterialOffset>("MoveMaterialOffset");
    ComponentRegistry::Register<MoveOffset>("MoveOffset");
    // Its scroll position lives in the main plane's material, so anything else writing that
    // layer's offset also shifts this scroll.
    ComponentRegistry::Register<ChmurkoShift>("ChmurkoShift");
    ComponentRegistry::Register<UVMoverC>("UVMoverC");
    // Tools.
    ComponentRegistry::Register<OXT_FxSequencer>("OXT_FxSequencer");
    ComponentRegistry::Register<OXT_MeshQuad>("OXT_MeshQuad");
    ComponentRegistry::Register<OXT_Note>("OXT_Note");
    // The showcase scene's driver.
    ComponentRegistry::Register<EffectsDemo>("EffectsDemo");
    // The GUI quad the faders and the sold-tower effect drive.
    ComponentRegistry::Register<FastGUITextureC>("FastGUITextureC");
}
