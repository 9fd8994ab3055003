/*
 * Keeps a renderer's material list, its per-slot ownership flags and the single data field in
 * step, and computes world bounds for what is drawn. SyncField folds an outside write of the field
 * into slot 0; the drawing getters use FirstMaterial instead, which gives the same answer without
 * changing state. The setters here write m_materialField and m_seenField together, so a difference
 * between the two means that something else wrote the field. Bounds start from drawMesh's local
 * box and pass through drawMatrix one axis at a time.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

void Renderer::Describe(TypeBuilder& b) {
    b.Field("material", &Renderer::m_materialField);
    b.Field("materials", &Renderer::m_materials);
    b.Field("sortingOrder", &Renderer::m_sortingOrder);
}

Renderer::Renderer() { RenderRegistry::Add(this); }

Renderer::~Renderer() { RenderRegistry::Remove(this); }

void Renderer::SyncField() const {
    // Only slot 0 follows the field. With a list of [A, C] and the field newly set to B, the list
    // becomes [B, C] and slot 0 loses its own-instance flag, so the next material() copies B.
    if (m_materialField != m_seenField) {
        m_seenField = m_materialField;
        if (m_materials.empty()) m_materials.push_back(m_materialField);
        else m_materials[0] = m_materialField;
        if (!m_ownInstance.empty()) m_ownInstance[0] = false;
    }
    // A list filled directly from data arrives without flags. New slots start as not owned, and
    // the loops that index m_ownInstance by material slot rely on the equal sizes.
    if (m_ownInstance.size() != m_materials.size()) m_ownInstance.resize(m_materials.size(), false);
}

const std::shared_ptr<Material>& Renderer::NoMaterial() {
    static const std::shared_ptr<Material> none;
    return none;
}

const std::shared_ptr<Material>& Renderer::FirstMaterial() const {
    // A pending field write is what SyncField would put in slot 0, so answering with the field
    // gives the same result before and after a sync. The reference points into this renderer and
    // lasts only until its materials change.
    if (m_materialField != m_seenField) return m_materialField;
    return m_materials.empty() ? NoMaterial() : m_materials[0];
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    SyncField();
    return FirstMaterial();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    SyncField();
    if (m_materials.empty()) m_materials.push_back(nullptr);
    m_materials[0] = std::move(m);
    m_ownInstance.resize(m_materials.size(), false);
    m_ownInstance[0] = false;
    m_materialField = m_seenField = m_materials[0];
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> list) {
    m_materials = std::move(list);
    m_ownInstance.assign(m_materials.size(), false);
    m_materialField = m_seenField = m_materials.empty() ? nullptr : m_materials[0];
}

const std::shared_ptr<Material>& Renderer::material() {
    SyncField();
    if (m_materials.empty()) {
        m_materials.push_back(nullptr);
        m_ownInstance.push_back(false);
    }
    if (!m_ownInstance[0]) {
        // The source is slot 0, then the fallback, then the registry default. Copying it keeps
        // later edits from reaching other users of the shared material.
        std::shared_ptr<Material> source = m_materials[0] ? m_materials[0] : fallbackMaterial();
        if (!source) source = RenderRegistry::DefaultMaterial();
        m_materials[0] = std::make_shared<Material>(*source);
        m_ownInstance[0] = true;
        // Updating the field alone would look like an outside write: SyncField would clear the
        // flag and the next call would copy the copy.
        m_materialField = m_seenField = m_materials[0];
    }
    return m_materials[0];
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
    SetSharedMaterial(std::move(m));
    // A null material stays not owned, so that material() still makes an instance from the
    // fallback instead of returning null.
    m_ownInstance[0] = m_materials[0] != nullptr;
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    SyncField();
    for (size_t i = 0; i < m_materials.size(); ++i) {
        if (m_ownInstance[i]) continue;
        // The fallback stands in for slot 0 only; other null slots go straight to the registry
        // default. An empty list stays empty here, whereas material() adds a slot.
        std::shared_ptr<Material> source = m_materials[i] ? m_materials[i] : (i == 0 ? fallbackMaterial() : nullptr);
        if (!source) source = RenderRegistry::DefaultMaterial();
        m_materials[i] = std::make_shared<Material>(*source);
        m_ownInstance[i] = true;
    }
    m_materialField = m_seenField = m_materials.empty() ? nullptr : m_materials[0];
    return m_materials;
}

std::shared_ptr<Material> Renderer::drawMaterial() const {
    const std::shared_ptr<Material>& first = FirstMaterial();
    return first ? first : fallbackMaterial();
}

Matrix4x4 Renderer::drawMatrix() const { return transform()->localToWorldMatrix(); }

Bounds Renderer::localBounds() const {
    const Mesh* mesh = drawMesh();
    return mesh ? mesh->bounds() : Bounds();
}

Bounds Renderer::bounds() const {
    const Bounds local = localBounds();
    const Matrix4x4 m = drawMatrix();
    // Zero extents alone do not prove that nothing is drawn, since a mesh may be a single point,
    // so the mesh is checked as well.
    if (local.extents == Vector3::Zero() && !drawMesh())
        return Bounds(m.MultiplyPoint3x4(local.center), Vector3::Zero());
    return TransformBounds(local, m);
}

void Renderer::TransformAxis(const Bounds& local, const Matrix4x4& m, int axis, float& centre, float& extent) {
    const Vector3 lo = local.min(), hi = local.max();
    // The axis's row of MultiplyPoint3x4, term for term.
    const auto at = [&](const Vector3& c) {
        return m(axis, 0) * c.x + m(axis, 1) * c.y + m(axis, 2) * c.z + m(axis, 3);
    };
    centre = at(lo);
    extent = 0.0f;
    constexpr int kCorners = 8;
    // Corner 0 is lo, already taken as the start. Bits 0, 1 and 2 of i pick hi for x, y and z: i =
    // 5 gives (hi.x, lo.y, hi.z).
    for (int i = 1; i < kCorners; ++i) {
        const float v = at(Vector3((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z));
        // Bounds::SetMinMax over the grown min and max.
        const float mn = Mathf::Min(centre - extent, v);
        const float mx = Mathf::Max(centre + extent, v);
        // With centre 1, extent 0 and v = 5, mn is 1 and mx is 5, so extent becomes 2 and centre
        // 3. Keeping a running min and max instead would round differently from
        // Bounds::Encapsulate.
        extent = (mx - mn) * 0.5f;
        centre = mn + extent;
    }
}

Bounds Renderer::TransformBounds(const Bounds& local, const Matrix4x4& m) {
    Bounds out;
    for (int axis = 0; axis < 3; ++axis) TransformAxis(local, m, axis, out.center[axis], out.extents[axis]);
    return out;
}

} // namespace engine
