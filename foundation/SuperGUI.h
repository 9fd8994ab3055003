#pragma once
#include "engine/render/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"

namespace engine {
class Camera;
class GameObject;
class TypeBuilder;
} // namespace engine

// The settings of a screen-space GUI layer. When it wakes with `_uiCameraHolder` set, it takes that
// object's camera into `_uiCamera` and enables it.
class SuperGUI : public engine::Component {
public:
    static constexpr int kDefaultDrawDepth = 100;
    static constexpr int MAX_UI_LAYERS = 10;

    int DrawDepth = kDefaultDrawDepth;
    engine::Handle<engine::Camera> _uiCamera;
    engine::Handle<engine::GameObject> _uiCameraHolder;
    float _xOffset = 0.0f;
    float _yOffset = 0.0f;
    engine::Vector2 _screenResolution;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
};
