/*
 * Turns the local position and scale of an object on the plane into a rectangle in screen
 * fractions, then into pixels. Setters write both the stored centre and the transform, but the
 * stored rectangles change only when `Location` and `ScreenLocation` run. `ScreenLocation`
 * refreshes the size but takes the corner from the last `Location`, so after a move or resize
 * `Location` has to run first.
 */
#include "gui/GUIPlaneObject.h"

#include "engine/core/Transform.h"
#include "engine/render/Screen.h"

namespace {
constexpr float kPlaneSize = 10.0f;
float ScreenW() { return static_cast<float>(engine::Screen::width()); }
float ScreenH() { return static_cast<float>(engine::Screen::height()); }
} // namespace

void GUIPlaneObject::Awake() { ComputePlacement(); }

void GUIPlaneObject::ComputePlacement() {
    const engine::Vector3 p = transform()->localPosition();
    // Local x 2.5 gives a centre of 0.25, which `ScreenX` puts at 0.75 of the screen width.
    m_fX = p.x / kPlaneSize;
    m_fY = p.z / kPlaneSize;
    Location();
    ScreenLocation();
}

float GUIPlaneObject::Width() const { return transform()->localScale().x; }
float GUIPlaneObject::Height() const { return transform()->localScale().z; }

void GUIPlaneObject::Width(float fWidth) {
    const engine::Vector3 s = transform()->localScale();
    // The plane is flat: the y scale is written as zero and z is carried over.
    transform()->SetLocalScale(engine::Vector3(fWidth, 0.0f, s.z));
}

void GUIPlaneObject::Height(float fHeight) {
    const engine::Vector3 s = transform()->localScale();
    transform()->SetLocalScale(engine::Vector3(s.x, 0.0f, fHeight));
}

void GUIPlaneObject::X(float fX) {
    m_fX = fX;
    const engine::Vector3 p = transform()->localPosition();
    transform()->SetLocalPosition(engine::Vector3(fX * kPlaneSize, 0.0f, p.z));
}

void GUIPlaneObject::Y(float fY) {
    m_fY = fY;
    const engine::Vector3 p = transform()->localPosition();
    transform()->SetLocalPosition(engine::Vector3(p.x, 0.0f, fY * kPlaneSize));
}

engine::Rect GUIPlaneObject::Location() {
    const float w = Width();
    const float h = Height();
    // The centre becomes a corner here: centre 0.25 with width 0.2 starts at 0.15.
    m_Location = engine::Rect(m_fX - w / 2.0f, m_fY - h / 2.0f, w, h);
    return m_Location;
}

engine::Rect GUIPlaneObject::ScreenLocation() {
    m_Location.width = Width();
    m_Location.height = Height();
    m_ScreenLocation = engine::Rect((m_Location.x + 0.5f) * ScreenW(), (m_Location.y + 0.5f) * ScreenH(),
                                    m_Location.width * ScreenW(), m_Location.height * ScreenH());
    return m_ScreenLocation;
}

float GUIPlaneObject::ScreenX() const { return (m_fX + 0.5f) * ScreenW(); }
float GUIPlaneObject::ScreenY() const { return (m_fY + 0.5f) * ScreenH(); }
