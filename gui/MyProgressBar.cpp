/*
 * Draws a two-quad bar and refills one mesh when the value changes. Awake sets the fill picture's
 * corners before the first Build, which reads them; Update compares Value with the last one it
 * saw. Wymiary and the corners are not watched, so a change to them shows only at the next Build.
 */
#include "gui/MyProgressBar.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace {
// Background first, then the fill, in the same plane.
const std::vector<uint32_t> kTriangles = {0, 1, 3, 1, 2, 3, 4, 5, 7, 5, 6, 7};
constexpr float kUvSplit = 0.5f; // the background is the texture's upper half
} // namespace

void MyProgressBar::Describe(engine::TypeBuilder& b) {
    b.Field("Wymiary", &MyProgressBar::Wymiary);
    b.Field("Value", &MyProgressBar::Value);
}

void MyProgressBar::Awake() {
    m_fPrevValue = Value;
    UvStart = engine::Vector2(0.0f, kUvSplit);
    UvEnd = engine::Vector2(1.0f, 1.0f);
    Build();
}

void MyProgressBar::Update() {
    if (Value == m_fPrevValue) return;
    // The raw value is remembered while Build writes the clamped one back: 1.5 becomes 1, which
    // differs again and causes one more build in the next frame.
    m_fPrevValue = Value;
    Build();
}

void MyProgressBar::OnDestroy() { m_mesh.reset(); }

void MyProgressBar::Build() {
    // Not a number shows an empty bar.
    Value = Value == Value ? std::clamp(Value, 0.0f, 1.0f) : 0.0f;
    const float w = Wymiary.x;
    const float h = Wymiary.y;
    // Width 2 and Value 0.25 give a fill 0.5 wide.
    const float fill = w * Value;
    std::vector<engine::Vector3> vertices = {
        {0.0f, 0.0f, 0.0f}, {w, 0.0f, 0.0f},    {w, -h, 0.0f},    {0.0f, -h, 0.0f},
        {0.0f, 0.0f, 0.0f}, {fill, 0.0f, 0.0f}, {fill, -h, 0.0f}, {0.0f, -h, 0.0f},
    };
    // Texture v runs upwards, so the top-down corners are flipped: y 0.5 becomes v 0.5 and y 1
    // becomes v 0.
    std::vector<engine::Vector2> uv = {
        {0.0f, 1.0f},
        {1.0f, 1.0f},
        {1.0f, kUvSplit},
        {0.0f, kUvSplit},
        {UvStart.x, 1.0f - UvStart.y},
        {UvEnd.x, 1.0f - UvStart.y},
        {UvEnd.x, 1.0f - UvEnd.y},
        {UvStart.x, 1.0f - UvEnd.y},
    };
    // The mesh goes into the filter once; later builds refill the same object.
    if (!m_mesh) {
        m_mesh = std::make_shared<engine::Mesh>();
        m_mesh->SetName(gameObject()->name() + " bar");
        engine::MeshFilter* filter = GetComponent<engine::MeshFilter>();
        if (!filter) filter = gameObject()->AddComponent<engine::MeshFilter>();
        filter->SetMesh(m_mesh);
    }
    m_mesh->Clear();
    m_mesh->SetVertices(std::move(vertices));
    m_mesh->SetUV(std::move(uv));
    m_mesh->SetTriangles(kTriangles);
    m_mesh->RecalculateBounds();
    ++m_nBuilds;
}
