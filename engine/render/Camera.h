#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// A view into the world. The camera looks along its transform's forward (+z; left-handed, +x to
// the right, +y up); only position and rotation count, not scale.
//
// Coordinates:
//  - screen: pixels of the whole screen (Screen::width x height), origin at the bottom-left;
//  - viewport: 0..1 across the camera's own rectangle (`rect`, normalised to the screen), origin
//    bottom-left;
//  - z of a screen or viewport point: distance in world units in front of the camera, along its
//    forward.
// worldToCameraMatrix maps world space into a right-handed view space that looks down -z (the
// camera's forward is flipped), which is what projectionMatrix (OpenGL clip space) expects;
// projectionMatrix * worldToCameraMatrix takes world points to clip space.
//
// Cameras are drawn in ascending `depth`; each clears by its clearFlags, then draws the renderers
// whose object layer is in its cullingMask.
//
// Data fields: "orthographic", "orthographicSize", "fieldOfView", "nearClipPlane",
// "farClipPlane", "depth", "cullingMask", "clearFlags" (number), "backgroundColor", "rect"
// ([x, y, w, h]).
class Camera : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";
    static constexpr int kEverything = -1;
    static constexpr int kLayerBits = 32; // layers 0..31
    static constexpr float kDefaultFieldOfView = 60.0f;
    static constexpr float kDefaultOrthographicSize = 5.0f;
    static constexpr float kDefaultNear = 0.3f;
    static constexpr float kDefaultFar = 1000.0f;

    static void Describe(TypeBuilder& b);

    Camera();
    ~Camera() override;

    // The first enabled camera on an active object tagged "MainCamera" (in creation order), or
    // null.
    static Camera* main();
    // Enabled cameras on active objects, in creation order.
    static std::vector<Camera*> allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

    bool orthographic = false;
    // Half the view's height in world units (orthographic).
    float orthographicSize = kDefaultOrthographicSize;
    // Vertical field of view in degrees (perspective).
    float fieldOfView = kDefaultFieldOfView;
    float nearClipPlane = kDefaultNear;
    float farClipPlane = kDefaultFar;
    float depth = 0.0f;
    // Layer bits drawn (bit n = layer n); -1 draws every layer.
    int cullingMask = kEverything;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor = Color(0.19215687f, 0.3019608f, 0.4745098f, 0.0f);
    // Normalised viewport rectangle on the screen.
    Rect rect() const { return Rect(m_rect.x, m_rect.y, m_rect.z, m_rect.w); }
    void SetRect(const Rect& r) { m_rect = Vector4(r.x, r.y, r.width, r.height); }

    // The viewport in pixels.
    Rect pixelRect() const;
    float pixelWidth() const { return pixelRect().width; }
    float pixelHeight() const { return pixelRect().height; }
    // Width over height of the viewport in pixels, unless set by SetAspect.
    float aspect() const;
    void SetAspect(float a) { m_aspectOverride = a; }
    void ResetAspect() { m_aspectOverride = 0.0f; }

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    Matrix4x4 projectionMatrix() const;
    // projectionMatrix * worldToCameraMatrix.
    Matrix4x4 viewProjectionMatrix() const;

    // A ray from the near plane through the screen point (pixels, origin bottom-left); z is
    // ignored. Orthographic rays run parallel to the camera's forward.
    Ray ScreenPointToRay(const Vector3& screenPos) const;
    Ray ViewportPointToRay(const Vector3& viewportPos) const;
    // World point to screen pixels; z = distance in front of the camera (negative behind it).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // Screen point (pixels; z = distance in front of the camera) to a world point.
    Vector3 ScreenToWorldPoint(const Vector3& screenPos) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewportPos) const;
    Vector3 ScreenToViewportPoint(const Vector3& screenPos) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewportPos) const;

    // True when the layer is in cullingMask.
    bool DrawsLayer(int layer) const {
        if (layer < 0 || layer >= kLayerBits) return false;
        return (static_cast<unsigned>(cullingMask) >> static_cast<unsigned>(layer)) & 1u;
    }

    // Position in the registry's list (internal).
    size_t registryIndex() const { return m_registryIndex; }

private:
    friend class RenderRegistry;
    // Camera-local point (x right, y up, z forward) for a viewport point at distance z.
    Vector3 ViewportToLocal(const Vector3& viewportPos) const;
    Matrix4x4 localToWorldRigid() const;
    Vector4 m_rect = Vector4(0, 0, 1, 1); // x, y, width, height (data field "rect")
    float m_aspectOverride = 0.0f;
    size_t m_registryIndex = 0;
};

} // namespace engine
