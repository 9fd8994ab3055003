#include "gui/GuiTypes.h"

#include "engine/core/ComponentType.h"
#include "gui/GUICamera.h"
#include "gui/Drag.h"
#include "gui/CameraStageEnter.h"
#include "gui/GUIMenuTowerSelect.h"
#include "gui/MyProgressBar.h"

namespace {

template <class T>
void Register(const char* name) {
    if (!engine::ComponentRegistry::Find(name)) engine::ComponentRegistry::Register<T>(name);
}

} // namespace

void RegisterGuiTypes() {
    Register<GUICamera>("GUICamera");
    Register<Drag>("Drag");
    Register<CameraStageEnter>("CameraStageEnter");
    Register<GUIMenuTowerSelect>("GUIMenuTowerSelect");
    Register<MyProgressBar>("MyProgressBar");
}
