#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Mesh;
class MeshFilter;
} // namespace engine

// Base of the tentacle components: a flat strip mesh of its own made of N quads
// (`_KonarLiczbaQuadow`), 2N + 2 vertices, cross-section k being vertices 2k (one edge) and
// 2k + 1 (the other), k = 0 at the base and N at the tip; quad k is the triangles
// (2k + 2, 2k + 1, 2k) and (2k + 1, 2k + 2, 2k + 3). The mesh is made once (CreateMesh) and handed
// to the object's MeshFilter; afterwards only its vertex positions are rewritten in place, so a
// frame allocates nothing.
//
// The strip carries no vertex colours, so it draws in its material's colour.
class MackaBranch : public engine::Component {
public:
    // The selectors' motion: hidden, growing in, fully shown, withdrawing.
    enum EState { HIDE = 0, SHOWING = 1, ACTIVE = 2, HIDING = 3 };

    static constexpr int kDefaultQuads = 6;
    // The most quads a strip is built of: far beyond any tentacle, small enough for its arrays.
    static constexpr int kMaxQuads = 4096;
    static constexpr float kDefaultHalfWidth = 2.0f;
    // Each segment after the first turns by this much more than the one before it.
    static constexpr float kBendGrowth = 0.2f;

    // ---- designer-set ----
    float _KonarSzerokosc = kDefaultHalfWidth; // half-width of the base
    int _KonarLiczbaQuadow = kDefaultQuads;    // quads in the strip (1..kMaxQuads are used)

    static void Describe(engine::TypeBuilder& b);

    // ---- inspection ----
    int QuadCount() const { return m_nQuads; }
    int m_nNumVerticesPerBranch = 0;
    const std::vector<engine::Vector3>& Vertices() const { return m_tVertices; }
    const std::vector<uint32_t>& Triangles() const { return m_tTriangles; }
    const std::vector<engine::Vector2>& UVs() const { return m_tUVs; }
    const std::shared_ptr<engine::Mesh>& StripMesh() const { return m_COMesh; }

    // The branch builder: vertex s = p1, s + 1 = p2; then for k = 1..N the next cross-section's
    // centre is the middle of the last one plus v, its edges that centre plus and minus w times
    // `shape` at 1 - k/N; after each cross-section v and w turn about the z axis by `angle`
    // degrees and the angle grows by itself times g. Writes the vertices into the mesh.
    // `nBranch` names the branch and changes nothing.
    void InitGalaz(int s, engine::Vector3 p1, engine::Vector3 p2, engine::Vector3 v, engine::Vector3 w, int nBranch,
                   float g, float angle, const engine::AnimationCurve& shape);

protected:
    // Where u and v of the texture run.
    enum class EUVLayout {
        AlongLength,  // (0 | 1, 4k / N): the texture repeats four times from base to tip
        AcrossRibbon, // (1 - k / N, 0 | 1): u from 1 at the base to 0 at the tip
    };

    // Fixes the quad count (a count outside 1..kMaxQuads is reported and bounded), makes the arrays and the
    // mesh, and hands the mesh to the object's MeshFilter (a missing one is reported; the strip
    // is then still built, only not drawn).
    void CreateMesh(EUVLayout layout);
    // Copies the vertex array into the mesh and refreshes its bounds.
    void WriteVertices();
    // A selector's show or hide request: true from HIDE or HIDING starts SHOWING, false from
    // SHOWING or ACTIVE starts HIDING, each continuing from the same fraction of the motion (the
    // timer is rescaled) at its bounce speed. False, with nothing changed, for any other state.
    static bool StartShowOrHide(bool bShow, EState& eState, float& fTimer, float& fBounceSpeed, float fSpeedShowing,
                                float fSpeedHiding, float fShowTime, float fHideTime);
    // A reversed motion's timer: the same fraction of the new duration. A duration not above 0
    // counts as complete (fraction 1).
    static float RescaleTimer(float fTimer, float fFromDuration, float fToDuration);
    // fTime / fDuration; 1 for a duration not above 0.
    static float Fraction(float fTime, float fDuration);

    engine::MeshFilter* m_COMeshFilter = nullptr;
    std::shared_ptr<engine::Mesh> m_COMesh;
    std::vector<engine::Vector3> m_tVertices;
    std::vector<engine::Vector2> m_tUVs;
    std::vector<uint32_t> m_tTriangles;
    int m_nQuads = kDefaultQuads;
};
