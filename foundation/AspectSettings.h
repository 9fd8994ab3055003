#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"

namespace engine {
class TypeBuilder;
}

// Camera settings kept for the screen's aspect, applied by whoever answers its messages.
class AspectSettings : public engine::Component {
public:
    static constexpr float kDefaultOrthographicSize = 5.0f;
    static constexpr float kDefaultFieldOfView = 60.0f;

    // The camera settings of one aspect.
    struct CameraSettings {
        float _OrthographicSize = kDefaultOrthographicSize;
        float _FieldOfView = kDefaultFieldOfView;
        // Width / height the settings are for; 0 for any.
        float _Aspect = 0.0f;
        static void DescribeRecord(engine::RecordBuilder<CameraSettings>& b);
    };

    CameraSettings _Camera;

    static void Describe(engine::TypeBuilder& b);

    // Send "SetAspectData" / "SaveAspectData" by name to every component in the world; none needs
    // to answer.
    void EditorSetAspectData();
    void EditorSaveAspectData();

private:
    static void SendToAll(const char* message);
};
