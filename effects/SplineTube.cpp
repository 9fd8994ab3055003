/*
 * Turns a moving spine into a tube mesh that is rebuilt in place. MakeBuffers comes first: it
 * fixes the counts, sizes the arrays, creates the mesh and fills the index buffer. After that,
 * AnimateAndDraw pushes the control points into the spine and calls BuildBranch, which has
 * GenerateSections write the rings through addSection and then copies the arrays into the mesh.
 * `vertices_no` is the shared write position, and two update flags decide whether texture
 * coordinates and indices are sent again.
 */
#include "effects/SplineTube.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "monsters/FastRNS.h"

namespace {
constexpr float kTwoPi = 6.2831853f;
constexpr float kBranchTurnMin = 30.0f;
constexpr float kBranchTurnMax = 60.0f;
constexpr float kBranchSpinPerUnit = 5.0f;
constexpr float kBranchSpinJitter = 0.4f;
constexpr float kBranchSpinDegrees = 450.0f;
// Compared with a squared length, so a direction shorter than about 1e-6 counts as zero.
constexpr float kZeroDirection = 1e-12f;
} // namespace

void SplineTube::Describe(engine::TypeBuilder& b) {
    b.Field("PunktA", &SplineTube::PunktA);
    b.Field("Resolution", &SplineTube::Resolution);
    b.Field("Grubosc", &SplineTube::Grubosc);
    b.Field("IloscZgiec", &SplineTube::IloscZgiec);
    b.Field("SectionsNumber", &SplineTube::SectionsNumber);
    b.Field("Radius", &SplineTube::Radius);
    b.Field("Spine", &SplineTube::Spine);
    b.Field("active_sections_no", &SplineTube::active_sections_no);
    b.Field("prev_palec_no", &SplineTube::prev_palec_no);
    b.Field("palec_id", &SplineTube::palec_id);
}

void SplineTube::MakeBuffers(int nControlPoints) {
    const std::string where = type().name + " on " + gameObject()->Path();
    auto bound = [&](int& value, const char* field, int lo, int hi) {
        if (value >= lo && value <= hi) return;
        const int used = std::clamp(value, lo, hi);
        engine::Log::Warning(where + ": " + field + " " + std::to_string(value) + " is outside " + std::to_string(lo) +
                                 ".." + std::to_string(hi) + "; using " + std::to_string(used),
                             gameObject());
        value = used;
    };
    // The counts are clamped before any size is computed from them. With Resolution 8 and
    // SectionsNumber 10 there are 9 × 11 = 99 vertices and 6 × 8 × 9 = 432 indices.
    bound(Resolution, "Resolution", kMinResolution, kMaxResolution);
    bound(SectionsNumber, "SectionsNumber", kMinSections, kMaxSections);
    if (!Spine) engine::Log::Error(where + ": no Spine; nothing is drawn", gameObject());

    Ctrls.assign(static_cast<size_t>(nControlPoints), engine::Vector3::Zero());
    vertices_needed = (Resolution + 1) * (SectionsNumber + 1);
    vertices.assign(static_cast<size_t>(vertices_needed), engine::Vector3::Zero());
    UVs.assign(static_cast<size_t>(vertices_needed), engine::Vector2::Zero());
    triangles.assign(static_cast<size_t>(6 * Resolution * (SectionsNumber - 1)), 0u);
    mesh = std::make_shared<engine::Mesh>(gameObject()->name() + " tube");
    // Needs the clamped counts and the sized index array. The way rings are joined does not depend
    // on where they lie, so moving the spine costs no index work.
    buildTriangles();
    updateUV = true;
    updateTriangles = true;
}

void SplineTube::HandMeshToFilter() {
    if (auto* filter = GetComponent<engine::MeshFilter>()) filter->SetMesh(mesh);
    else
        engine::Log::Error(type().name + " on " + gameObject()->Path() + ": no MeshFilter to draw the tube",
                           gameObject());
}

engine::Vector3 SplineTube::PositionOf(const engine::Handle<engine::Transform>& t) const {
    const engine::Transform* p = t.Get();
    return p ? p->position() : engine::Vector3::Zero();
}

float SplineTube::GetRadiusAtPoint(float unit_pos) const { return Radius.Evaluate(unit_pos); }

engine::Vector3 SplineTube::GetDirAtPoint(float unit_pos) const {
    const FastRNS* spine = Spine.Get();
    if (!spine) return engine::Vector3::Zero();
    const engine::Vector3 d = (spine->GetPosition(unit_pos + kDirStep) - spine->GetPosition(unit_pos)).normalized();
    const engine::Vector3 turned = engine::Quaternion::AngleAxis(engine::Random::Range(kBranchTurnMin, kBranchTurnMax),
                                                                 engine::Vector3::Forward()) *
                                   d;
    // Both random numbers are drawn anew on each call, so one position can give many directions.
    // At unit_pos 0.2 the spin lies between (1 − 0.4) × 450 = 270 and (1 + 0.4) × 450 = 630
    // degrees.
    const float spin = (kBranchSpinPerUnit * unit_pos + engine::Random::Range(-kBranchSpinJitter, kBranchSpinJitter)) *
                       kBranchSpinDegrees;
    return engine::Quaternion::AngleAxis(spin, d) * turned;
}

void SplineTube::AnimateAndDraw() {
    FastRNS* spine = Spine.Get();
    if (!spine || !mesh) return;
    // Taking the smaller count keeps both sides in range when the spine has fewer or more nodes
    // than there are control points.
    const int n = std::min(static_cast<int>(Ctrls.size()), spine->NodeCount());
    for (int i = 0; i < n; ++i) spine->moveNode(i, Ctrls[static_cast<size_t>(i)]);
    // The spline is rebuilt after the nodes have moved and before any ring samples it; otherwise
    // the rings would follow the old curve.
    spine->BuildSpline();
    BuildBranch();
}

void SplineTube::BuildBranch() {
    GenerateSections();
    // Expects a mesh, which AnimateAndDraw checks before calling. Equal sizes are overwritten in
    // place; the assignment is for a mesh whose size differs, such as one not yet filled.
    std::vector<engine::Vector3>& out = mesh->MutableVertices();
    if (out.size() == vertices.size()) std::copy(vertices.begin(), vertices.end(), out.begin());
    else out = vertices;
    if (updateUV) {
        std::vector<engine::Vector2>& uv = mesh->MutableUV();
        if (uv.size() == UVs.size()) std::copy(UVs.begin(), UVs.end(), uv.begin());
        else uv = UVs;
        if (!KeepsUpdatingUV()) updateUV = false;
    }
    mesh->MarkChanged();
    if (updateTriangles) {
        mesh->SetTriangles(triangles);
        updateTriangles = false;
    }
    mesh->RecalculateBounds();
}

void SplineTube::GenerateSections() {
    const FastRNS* spine = Spine.Get();
    if (!spine) return;
    vertices_no = 0;
    triangles_no = 0;
    const int n = SectionsNumber;
    // SectionsNumber is at least 2 after clamping, so n − 1 is not 0. With 5 sections step is
    // 0.25; at a SpineScale of 0.5 the rings then sit at 0, 0.125 and so on up to 0.5, and the
    // tube covers half of the spine.
    const float step = 1.0f / static_cast<float>(n - 1);
    const float spineStep = step * SpineScale();

    engine::Vector3 prev = spine->GetPosition(0.0f);
    // Ring 0 has no predecessor, so it takes its direction from the next sample ahead, flattened
    // to z = 0.
    engine::Vector3 dir = spine->GetPosition(spineStep) - prev;
    dir.z = 0.0f;
    addSection(prev, dir.normalized(), Radius.Evaluate(0.0f), 0.0f);

    float x = 0.0f;
    float radiusPos = 0.0f;
    for (int j = 1; j < n; ++j) {
        x += spineStep;
        radiusPos += step;
        const engine::Vector3 p = spine->GetPosition(x);
        // In the same example the last ring reads the radius at 0.5 when it follows the spine, and
        // at 1 when it does not, which fits the whole profile onto the shorter tube.
        const float r = Radius.Evaluate(RadiusFollowsSpine() ? x : radiusPos);
        addSection(p, (p - prev).normalized(), r, x);
        prev = p;
    }
}

void SplineTube::addSection(const engine::Vector3& position, const engine::Vector3& slope, float radius,
                            float unit_pos) {
    // Both branches below must write exactly ringSize vertices, because buildTriangles assumes
    // that ring j starts at j × ringSize.
    const int ringSize = Resolution + 1;
    // The last ring's worth of the buffers is never written.
    if (vertices_no + ringSize > vertices_needed - ringSize) return;
    const float rg = radius * Grubosc;
    // With one segment a ring would put both vertices at the same point, at 0 and 360 degrees. The
    // ribbon puts them on opposite sides instead, at right angles to the slope in the xz plane:
    // slope (0, 0, 1) gives −rg and +rg along x.
    if (UsesRibbon() && Resolution < 2) {
        vertices[static_cast<size_t>(vertices_no)] = position + engine::Vector3(-slope.z * rg, 0.0f, slope.x * rg);
        if (updateUV) UVs[static_cast<size_t>(vertices_no)] = engine::Vector2(0.0f, unit_pos);
        ++vertices_no;
        vertices[static_cast<size_t>(vertices_no)] = position + engine::Vector3(slope.z * rg, 0.0f, -slope.x * rg);
        if (updateUV) UVs[static_cast<size_t>(vertices_no)] = engine::Vector2(1.0f, unit_pos);
        ++vertices_no;
        return;
    }
    const engine::Quaternion q = slope.sqrMagnitude() > kZeroDirection
                                     ? engine::Quaternion::FromToRotation(engine::Vector3::Up(), slope)
                                     : engine::Quaternion::Identity();
    // The ring is laid out around the y axis before q turns that axis onto the slope. The bound is
    // inclusive: with Resolution 4 the angles are 0, 90, 180, 270 and 360 degrees.
    for (int i = 0; i <= Resolution; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(Resolution);
        const float theta = u * kTwoPi;
        vertices[static_cast<size_t>(vertices_no)] =
            position + q * engine::Vector3(std::cos(theta) * rg, 0.0f, std::sin(theta) * rg);
        if (updateUV) UVs[static_cast<size_t>(vertices_no)] = engine::Vector2(u, unit_pos);
        ++vertices_no;
    }
}

void SplineTube::buildTriangles() {
    triangles_no = 0;
    const int ringSize = Resolution + 1;
    for (int j = 0; j + 1 < SectionsNumber; ++j) {
        const auto a = static_cast<uint32_t>(j * ringSize);
        const auto b = static_cast<uint32_t>((j + 1) * ringSize);
        for (int k = 0; k < Resolution; ++k) {
            const auto uk = static_cast<uint32_t>(k);
            // Two triangles join segment k of neighbouring rings and share the edge from b + k to
            // a + k + 1. With Resolution 2, j = 0 and k = 0 they are 3, 1, 0 and 1, 3, 4.
            // Reordering the indices within a triangle can flip the side it faces.
            const uint32_t tri[6] = {b + uk, a + uk + 1, a + uk, a + uk + 1, b + uk, b + uk + 1};
            for (uint32_t idx : tri) {
                if (triangles_no >= static_cast<int>(triangles.size())) return;
                triangles[static_cast<size_t>(triangles_no++)] = idx;
            }
        }
    }
}
