/*
 * Enters a group of effect components in the engine's registry, pairing each class with the string
 * that names it in data. There is a single function and no state of its own; what fields and
 * messages a type offers is left to that type's Describe.
 */
#include "effects/Effects2Types.h"

#include "effects/AnimationPlaybackSetup.h"
#include "effects/AnimationSetup.h"
#include "effects/BlurEffect.h"
#include "effects/Cloud.h"
#include "effects/DestructionOfTheHut.h"
#include "effects/HutInhabitantRandomizer.h"
#include "effects/InteractiveDecoStarter.h"
#include "effects/Macka.h"
#include "effects/Macka2Selector.h"
#include "effects/MackaSelector.h"
#include "effects/PiorunGubbo.h"
#include "effects/RosnacaMacka.h"
#include "effects/SpaceKiwiMove.h"
#include "effects/Spadochroniarz.h"
#include "effects/WalkInThePath.h"
#include "effects/Wing.h"
#include "engine/core/ComponentType.h"

// Each string equals its class name but does not follow it: if a class is renamed, its string has
// to stay as long as data uses it.
void RegisterEffects2Types() {
    using engine::ComponentRegistry;
    // Tentacle pointers.
    ComponentRegistry::Register<Macka>("Macka");
    ComponentRegistry::Register<MackaSelector>("MackaSelector");
    ComponentRegistry::Register<Macka2Selector>("Macka2Selector");
    // Spline tube meshes.
    ComponentRegistry::Register<PiorunGubbo>("PiorunGubbo");
    ComponentRegistry::Register<RosnacaMacka>("RosnacaMacka");
    // Decorations.
    ComponentRegistry::Register<InteractiveDecoStarter>("InteractiveDecoStarter");
    ComponentRegistry::Register<SpaceKiwiMove>("SpaceKiwiMove");
    ComponentRegistry::Register<Spadochroniarz>("Spadochroniarz");
    ComponentRegistry::Register<Wing>("Wing");
    ComponentRegistry::Register<WalkInThePath>("WalkInThePath");
    ComponentRegistry::Register<Cloud>("Cloud");
    ComponentRegistry::Register<DestructionOfTheHut>("DestructionOfTheHut");
    ComponentRegistry::Register<HutInhabitantRandomizer>("HutInhabitantRandomizer");
    ComponentRegistry::Register<AnimationSetup>("AnimationSetup");
    // Sets speed and time where AnimationSetup sets wrap modes, so neither overwrites the other's
    // values on a shared Animation.
    ComponentRegistry::Register<AnimationPlaybackSetup>("AnimationPlaybackSetup");
    ComponentRegistry::Register<BlurEffect>("BlurEffect");
}
