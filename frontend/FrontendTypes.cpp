/*
 * Enters the pause dialog, the end-game dialog and the loading curtain in the component registry,
 * each under the data name that equals its class name.
 */
#include "frontend/FrontendTypes.h"

#include "engine/core/ComponentType.h"
#include "engine/render/TextMesh.h"
#include "frontend/DialogEndGame.h"
#include "frontend/DialogPauseMenu.h"
#include "frontend/GUILoadingScreen2.h"

void RegisterFrontendTypes() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<DialogPauseMenu>("DialogPauseMenu");
    ComponentRegistry::Register<DialogEndGame>("DialogEndGame");
    ComponentRegistry::Register<GUILoadingScreen2>("GUILoadingScreen2");
}
