#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Camera;

// Base of everything drawn: a mesh with an object-to-world matrix and a material.
//
// Materials follow the shared/instance rule: `sharedMaterial` is the (possibly shared) material;
// `material()` makes, on its first call, this renderer's own copy, puts it in place of the shared
// one and returns it (later calls return the same copy). The renderer holds that copy; it goes
// with the renderer unless someone else keeps a reference.
//
// Every renderer is in the render registry from construction to destruction (in creation order);
// the registry draws only those that are enabled on an active object.
//
// Data fields: "material" (a material name), "materials" (a list), "sortingOrder".
class Renderer : public Component {
public:
    static void Describe(TypeBuilder& b);

    Renderer();
    ~Renderer() override;

    // The first material (null when none).
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> m);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return m_materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> list);

    // This renderer's own instance of the first material (made from the shared one on first use;
    // a plain white material when there is none).
    const std::shared_ptr<Material>& material();
    // Installs m as this renderer's own material (no copy is made).
    void SetMaterial(std::shared_ptr<Material> m);
    // Own instances of every material.
    const std::vector<std::shared_ptr<Material>>& materials();
    // True once material() / materials() / SetMaterial made the first material this renderer's own.
    bool hasMaterialInstance() const { return !m_ownInstance.empty() && m_ownInstance[0]; }

    // Draw order within a render queue (lower first).
    int sortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }

    // ---- what the registry and the backend draw ----
    // Called once per camera pass before the draw data is read: a renderer that builds its mesh
    // lazily (text, particles) does it here. It may change only this renderer's own geometry.
    virtual void PrepareForDraw(const Camera& /*camera*/) {}
    // The geometry to draw, owned by this renderer or its object (valid while they keep it);
    // null draws nothing.
    virtual const Mesh* drawMesh() const { return nullptr; }
    // Object-to-world matrix of drawMesh (the transform's by default; identity for geometry
    // built in world space).
    virtual Matrix4x4 drawMatrix() const;
    // The material to draw with: the first material, or fallbackMaterial() when none is set.
    virtual std::shared_ptr<Material> drawMaterial() const;
    // drawMaterial() without taking a reference: valid while this renderer keeps its materials (and
    // the fallback's owner keeps the fallback). For the draw build.
    const Material* drawMaterialPointer() const {
        const Material* first = m_materialField != m_seenField ? m_materialField.get()
                                : m_materials.empty()          ? nullptr
                                                               : m_materials[0].get();
        return first ? first : fallbackMaterial().get();
    }
    // What draws (and what material() copies) when no material is set: null means the
    // registry's plain white default. A text renderer answers its font's material. The material
    // must be kept alive by someone else (drawMaterialPointer does not hold it).
    virtual const std::shared_ptr<Material>& fallbackMaterial() const { return NoMaterial(); }
    // Bounds of the drawn geometry in local space, and in world space (the local box carried by
    // drawMatrix). Empty (zero-size at the origin) when nothing is drawn.
    virtual Bounds localBounds() const;
    virtual Bounds bounds() const;

    // One world axis (0 x, 1 y, 2 z) of the box the eight corners of local make when carried by m:
    // its centre and half-size, grown corner by corner as Bounds::Encapsulate grows a box, so an
    // axis worked out alone is the same to the last bit as that axis of TransformBounds.
    static void TransformAxis(const Bounds& local, const Matrix4x4& m, int axis, float& centre, float& extent);

    // Position of this renderer in the registry's list (internal).
    size_t registryIndex() const { return m_registryIndex; }

protected:
    // Carries a local box to world space (the eight corners through the matrix).
    static Bounds TransformBounds(const Bounds& local, const Matrix4x4& m);
    // A null material, for getters that answer by reference.
    static const std::shared_ptr<Material>& NoMaterial();

private:
    friend class RenderRegistry;
    mutable std::vector<std::shared_ptr<Material>> m_materials; // designer field "materials"
    mutable std::vector<bool> m_ownInstance;
    // Designer field "material": kept equal to the first material; a loader writing it is
    // noticed on the next read.
    std::shared_ptr<Material> m_materialField;
    int m_sortingOrder = 0;
    size_t m_registryIndex = 0;
    // Brings the list in line with the designer field (a loader may have written it) and the
    // instance flags with the list.
    void SyncField() const;
    // The first material as SyncField leaves it, read without syncing (which may allocate).
    const std::shared_ptr<Material>& FirstMaterial() const;
    mutable std::shared_ptr<Material> m_seenField;
};

} // namespace engine
