#pragma once
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "gui/ControlFinger.h"

// A control laid out on a flat 10 x 10 plane in its parent's x-z plane: the local position and
// scale encode screen fractions. Its centre (X, Y) runs -0.5..0.5 across the screen (local x / 10,
// local z / 10), its size is the local scale x and z; `ScreenLocation` is that rectangle in pixels.
class GUIPlaneObject : public engine::Component {
public:
    void Awake() override;

    float Width() const;
    float Height() const;
    void Width(float fWidth);
    void Height(float fHeight);
    float X() const { return m_fX; }
    float Y() const { return m_fY; }
    void X(float fX);
    void Y(float fY);
    // The rectangle in screen fractions, recomputed from the scale and the stored centre.
    engine::Rect Location();
    // The rectangle in pixels, recomputed from the scale and the stored rectangle.
    engine::Rect ScreenLocation();
    float ScreenX() const;
    float ScreenY() const;

protected:
    void ComputePlacement();

    float m_fX = 0.0f;
    float m_fY = 0.0f;
    engine::Rect m_Location;
    engine::Rect m_ScreenLocation;
    ControlFinger m_Finger;
};
