#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class FastRNS;
namespace engine {
class Mesh;
class MeshRenderer;
class Transform;
} // namespace engine

// Base of the spline tube meshes: `SectionsNumber` rings of `Resolution` + 1 vertices placed
// along a moving spine (`Spine`, a FastRNS through the control points `Ctrls`), each ring turned
// to face along the spine and sized by `Radius` × `Grubosc`, joined into a tube. Ring j owns
// vertices j(R+1) .. j(R+1)+R; vertex i lies at angle 2πi/R, so vertex R repeats vertex 0 with
// u = 1 (the texture seam); v is the ring's spine position. The buffers hold (R+1)(N+1) entries,
// the last ring's worth staying at the origin. The index buffer (6R(N−1) entries) is made once.
//
// `Resolution` is taken within 1..kMaxResolution and `SectionsNumber` within 2..kMaxSections (a
// value outside is reported), so no buffer is overrun, no count overflows and no step divides by
// 0. A ring whose direction is the zero
// vector keeps its unrotated orientation. Mesh coordinates are world coordinates. Frame time;
// rebuilding writes the existing buffers in place and allocates nothing.
class SplineTube : public engine::Component {
public:
    static constexpr int kMinResolution = 1;
    static constexpr int kMinSections = 2;
    // Bounds of the counts read from data: far beyond any tube the game draws, small enough that
    // the buffers stay a few megabytes.
    static constexpr int kMaxResolution = 256;
    static constexpr int kMaxSections = 1024;
    static constexpr int kDefaultSections = 10;
    static constexpr int kDefaultControlPoints = 4;
    // Spine distance over which GetDirAtPoint takes the direction.
    static constexpr float kDirStep = 0.05f;

    // ---- designer-set ----
    engine::Handle<engine::Transform> PunktA;
    int Resolution = 1;
    float Grubosc = 1.0f;
    int IloscZgiec = kDefaultControlPoints;
    int SectionsNumber = kDefaultSections;
    engine::AnimationCurve Radius;
    engine::Handle<FastRNS> Spine;

    // ---- run time ----
    int vertices_needed = 0;
    int vertices_no = 0;
    int triangles_no = 0;
    int active_sections_no = 0; // kept for scenes; not used
    int prev_palec_no = 0;      // kept for scenes; not used
    int palec_id = 0;           // kept for scenes; not used
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector2> UVs;
    std::vector<uint32_t> triangles;
    std::shared_ptr<engine::Mesh> mesh;
    std::vector<engine::Vector3> Ctrls;
    bool updateUV = true;
    bool updateTriangles = true;
    float timer = 0.0f;

    static void Describe(engine::TypeBuilder& b);

    // `Radius` at the spine position.
    float GetRadiusAtPoint(float unit_pos) const;
    // A random branch direction: the unit spine direction d at unit_pos (towards unit_pos + 0.05),
    // turned about (0, 0, 1) by a random 30..60 degrees, then about d by
    // (5 × unit_pos + a random −0.4..0.4) × 450 degrees. Zero without a spine.
    engine::Vector3 GetDirAtPoint(float unit_pos) const;

    // Copies the control points into the spine, rebuilds it and rebuilds the mesh.
    void AnimateAndDraw();
    // Places the rings, then uploads the buffers (texture coordinates and triangles as flagged).
    void BuildBranch();
    // Places every ring along the spine.
    void GenerateSections();
    // Writes one ring (or, for a ribbon, two vertices) at the spine point.
    void addSection(const engine::Vector3& position, const engine::Vector3& slope, float radius, float unit_pos);
    // Makes the index buffer.
    void buildTriangles();

protected:
    // Clamps the counts, makes the control points, buffers, mesh and triangles.
    void MakeBuffers(int nControlPoints);
    // Hands the mesh to the object's MeshFilter (a missing one is reported).
    void HandMeshToFilter();
    // The start object's position; the origin without one.
    engine::Vector3 PositionOf(const engine::Handle<engine::Transform>& t) const;
    // Factor of the spine step (1, or the grown fraction).
    virtual float SpineScale() const { return 1.0f; }
    // Whether a ring's radius follows the scaled spine position (true) or the unscaled one.
    virtual bool RadiusFollowsSpine() const { return true; }
    // Whether sections are flat two-vertex ribbons.
    virtual bool UsesRibbon() const { return false; }
    // Whether the texture coordinates are uploaded on every rebuild (else only the first).
    virtual bool KeepsUpdatingUV() const { return false; }

    engine::MeshRenderer* m_COMeshRenderer = nullptr;
};
