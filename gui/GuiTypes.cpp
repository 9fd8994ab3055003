#include "gui/GuiTypes.h"

#include "engine/core/ComponentType.h"
#include "gui/GUICamera.h"
#include "gui/Drag.h"
#include "gui/CameraStageEnter.h"
#include "gui/GUIMenuTowerSelect.h"
#include "gui/MyProgressBar.h"

void RegisterGuiTypes() {
    engine::ComponentRegistry::Register<GUICamera>("GUICamera");
    engine::ComponentRegistry::Register<Drag>("Drag");
    engine::ComponentRegistry::Register<CameraStageEnter>("CameraStageEnter");
    engine::ComponentRegistry::Register<GUIMenuTowerSelect>("GUIMenuTowerSelect");
    engine::ComponentRegistry::Register<MyProgressBar>("MyProgressBar");
}
