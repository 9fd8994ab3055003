/*
 * Describes the camera settings to the engine field by field, and sends both aspect messages
 * through one shared loop over the current world's objects, doing nothing when there is no world.
 */
#include "foundation/AspectSettings.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

void AspectSettings::CameraSettings::DescribeRecord(engine::RecordBuilder<CameraSettings>& b) {
    b.Field("_OrthographicSize", &CameraSettings::_OrthographicSize);
    b.Field("_FieldOfView", &CameraSettings::_FieldOfView);
    b.Field("_Aspect", &CameraSettings::_Aspect);
}

void AspectSettings::Describe(engine::TypeBuilder& b) { b.Field("_Camera", &AspectSettings::_Camera); }

void AspectSettings::EditorSetAspectData() { SendToAll("SetAspectData"); }

void AspectSettings::EditorSaveAspectData() { SendToAll("SaveAspectData"); }

void AspectSettings::SendToAll(const char* message) {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return;
    // Objects that are inactive, themselves or through a parent, do not get the message.
    for (engine::GameObject* go : world->AllObjects())
        if (go && go->activeInHierarchy()) go->SendMessage(message);
}
