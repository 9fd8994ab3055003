/*
 * Builds the camera's view and projection matrices and converts points and rays between world,
 * viewport and screen space. Point conversions pass through camera-local space, where z runs
 * forward, with the viewport as the step between world and screen. They compute the projection
 * directly instead of using the matrices, so a change to one must be matched in the other. Cameras
 * enter the render registry on construction and leave it on destruction, and the static lookups
 * walk that list.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
constexpr float kMinDepth = 1e-6f; // points this close to the camera plane divide by this

// Keeps the sign, so a point just behind the camera stays behind; exactly zero counts as in front.
float SafeDepth(float z) {
    if (Mathf::Abs(z) >= kMinDepth) return z;
    return z < 0 ? -kMinDepth : kMinDepth;
}
} // namespace

void Camera::Describe(TypeBuilder& b) {
    b.Field("orthographic", &Camera::orthographic);
    b.Field("orthographicSize", &Camera::orthographicSize);
    b.Field("fieldOfView", &Camera::fieldOfView);
    b.Field("nearClipPlane", &Camera::nearClipPlane);
    b.Field("farClipPlane", &Camera::farClipPlane);
    b.Field("depth", &Camera::depth);
    b.Field("cullingMask", &Camera::cullingMask);
    b.Field("clearFlags", &Camera::clearFlags);
    b.Field("backgroundColor", &Camera::backgroundColor);
    b.Field("rect", &Camera::m_rect);
}

Camera::Camera() { RenderRegistry::Add(this); }

Camera::~Camera() { RenderRegistry::Remove(this); }

Camera* Camera::main() {
    // A camera is listed from its constructor on, so the object is checked before its tag is read.
    for (Camera* c : RenderRegistry::cameras())
        if (c->gameObject() && c->isActiveAndEnabled() && c->gameObject()->CompareTag(kMainCameraTag)) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : RenderRegistry::cameras())
        if (c->gameObject() && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // `m_rect` holds width in z and height in w: a z of 0.5 on a screen 1920 pixels wide gives
    // 960.
    return Rect(m_rect.x * w, m_rect.y * h, m_rect.z * w, m_rect.w * h);
}

float Camera::aspect() const {
    if (m_aspectOverride > 0.0f) return m_aspectOverride;
    const Rect r = pixelRect();
    // An empty viewport, such as that of a zero-sized screen, would otherwise divide by zero or
    // give an aspect of 0.
    if (r.height <= 0.0f || r.width <= 0.0f) return 1.0f;
    return r.width / r.height;
}

Matrix4x4 Camera::localToWorldRigid() const {
    const Transform* t = transform();
    // Unit scale replaces the transform's own, so a scaled object does not stretch the view.
    return Matrix4x4::TRS(t->position(), t->rotation(), Vector3::One());
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // The flip applies after the move into local space: a point 5 units ahead has local z 5 and
    // view z -5.
    return Matrix4x4::Scale(Vector3(1, 1, -1)) * localToWorldRigid().inverse();
}

Matrix4x4 Camera::cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }

Matrix4x4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (orthographic)
        return Matrix4x4::Ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                                nearClipPlane, farClipPlane);
    return Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

Vector3 Camera::ViewportToLocal(const Vector3& v) const {
    const float a = aspect();
    // Maps 0..1 to -1..1, so 0.5 is the centre and 0.75 becomes 0.5.
    const float nx = 2.0f * v.x - 1.0f, ny = 2.0f * v.y - 1.0f;
    if (orthographic) return Vector3(nx * orthographicSize * a, ny * orthographicSize, v.z);
    const float tanHalf = Mathf::Tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    // The visible half-height grows with distance: with a 60 degree field of view and z = 10, the
    // top edge lies at about 0.577 * 10 = 5.77.
    return Vector3(nx * tanHalf * a * v.z, ny * tanHalf * v.z, v.z);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 local = localToWorldRigid().inverse().MultiplyPoint3x4(world);
    const float a = aspect();
    if (orthographic) {
        const float hw = orthographicSize * a, hh = orthographicSize;
        return Vector3((local.x / hw + 1.0f) * 0.5f, (local.y / hh + 1.0f) * 0.5f, local.z);
    }
    const float tanHalf = Mathf::Tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    const float z = SafeDepth(local.z);
    // Only the divisions use the adjusted depth. The true local z is returned, so callers can
    // still tell points behind the camera by its sign.
    return Vector3((local.x / (z * tanHalf * a) + 1.0f) * 0.5f, (local.y / (z * tanHalf) + 1.0f) * 0.5f, local.z);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewportPos) const {
    return localToWorldRigid().MultiplyPoint3x4(ViewportToLocal(viewportPos));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    const Rect r = pixelRect();
    // A divisor of 1 stands in for an empty viewport side, which keeps the result finite.
    const float w = r.width != 0.0f ? r.width : 1.0f, h = r.height != 0.0f ? r.height : 1.0f;
    return Vector3((s.x - r.x) / w, (s.y - r.y) / h, s.z);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    const Rect r = pixelRect();
    return Vector3(r.x + v.x * r.width, r.y + v.y * r.height, v.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screenPos) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screenPos));
}

Ray Camera::ViewportPointToRay(const Vector3& v) const {
    // The incoming z is replaced by the near distance, so the ray starts on the near plane.
    const Vector3 origin = ViewportToWorldPoint(Vector3(v.x, v.y, nearClipPlane));
    if (orthographic) return Ray(origin, transform()->forward());
    const Vector3 dir = origin - transform()->position();
    // With a near distance of 0 in perspective the origin falls on the camera position and leaves
    // no direction, so forward is used.
    return Ray(origin, dir.sqrMagnitude() > 0.0f ? dir : transform()->forward());
}

Ray Camera::ScreenPointToRay(const Vector3& screenPos) const {
    return ViewportPointToRay(ScreenToViewportPoint(screenPos));
}

} // namespace engine
