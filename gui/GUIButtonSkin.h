#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"
#include "gui/ControlFinger.h"

namespace engine {
class Camera;
class Collider;
} // namespace engine

// The look of a button in its states: the atlas cell `_Normal`, `_Pressed` while the finger (or
// mouse button) that went down on the button's collider is held over it, `_Disabled` while
// `_IsDisabled` is set (a disabled button also drops its collider, so it takes no touch). A pressed
// button is drawn `_PressScale` of its size. It paints the GUISlicedQuad or FastGUITextureC on its
// object; the button's command is still its object name, pressed by its dialog. The ray is cast
// from `_Camera`, or the camera of the scene object "GUICamera".
class GUIButtonSkin : public engine::Component {
public:
    // ---- designer-set ----
    std::string _Normal;
    std::string _Pressed;
    std::string _Disabled;
    bool _IsDisabled = false;
    float _PressScale = 0.94f;
    engine::Handle<engine::Camera> _Camera;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Update() override;
    void OnDisable() override;

    bool IsPressed() const { return m_bPressed; }
    void SetDisabled(bool bDisabled);

private:
    void Show(const std::string& cell);
    void Refresh(bool pressed);

    ControlFinger m_Finger;
    engine::Vector3 m_vScale = engine::Vector3::One();
    bool m_bPressed = false;
    std::string m_strShown;
};
