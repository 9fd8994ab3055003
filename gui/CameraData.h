#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/input/DeviceOrientation.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

// Keeps the screen awake and asks for a portrait screen when a stage starts, then follows the
// device's turns (portrait both ways and landscape both ways; face up, face down and unknown keep
// the present orientation) while no finger is held. A desktop window does not turn: there the
// requests are recorded and have no other effect.
class CameraData : public engine::Component {
public:
    // ---- designer-set ----
    engine::Handle<engine::Camera> _Camera;

    static void Describe(engine::TypeBuilder& b) { b.Field("_Camera", &CameraData::_Camera); }
    void Start() override;
    void Update() override;

    engine::ScreenOrientation CurrentScreenOrientation() const { return m_eScreenCurrOrientation; }

private:
    void Apply();

    engine::DeviceOrientation m_eDeviceCurrOrientation = engine::DeviceOrientation::Portrait;
    engine::ScreenOrientation m_eScreenCurrOrientation = engine::ScreenOrientation::Portrait;
};
