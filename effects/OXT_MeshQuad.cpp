/*
 * GenerateQuad works in three steps: the axis picks two in-plane directions, the anchor picks
 * where the quad's centre lies along them, and the four corners are summed from both. It runs once
 * at Start and again on each call, reading the settings afresh, so a changed setting has no effect
 * until the next call.
 */
#include "effects/OXT_MeshQuad.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

using Axis = OXT_Enums::EWorldAxes;
using Anchor = OXT_Enums::EMeshAnchor;

void OXT_MeshQuad::Describe(engine::TypeBuilder& b) {
    b.Field("_Axis", &OXT_MeshQuad::_Axis);
    b.Field("_Anchor", &OXT_MeshQuad::_Anchor);
    b.Field("_QuadSize", &OXT_MeshQuad::_QuadSize);
    b.Field("_UVs", &OXT_MeshQuad::_UVs);
    b.Field("_AssignVertexColors", &OXT_MeshQuad::_AssignVertexColors);
    b.Field("_VertexColor", &OXT_MeshQuad::_VertexColor);
    b.Message("GenerateQuad", &OXT_MeshQuad::GenerateQuad);
}

void OXT_MeshQuad::Start() { GenerateQuad(); }

// Drops this component's reference only; any other shared_ptr owner keeps the mesh alive.
void OXT_MeshQuad::OnDestroy() { m_Mesh.reset(); }

void OXT_MeshQuad::GenerateQuad() {
    const float w = _QuadSize.x;
    const float h = _QuadSize.y;
    // For a viewer on the named side, m_vHorizontal points right and m_vVertical up. Flipping just
    // one of the two would reverse the winding and turn the front away.
    switch (_Axis) {
    case Axis::X_PLUS:
        m_vHorizontal = {0, 0, 1};
        m_vVertical = {0, 1, 0};
        break;
    case Axis::X_MINUS:
        m_vHorizontal = {0, 0, -1};
        m_vVertical = {0, 1, 0};
        break;
    case Axis::Y_PLUS:
        m_vHorizontal = {1, 0, 0};
        m_vVertical = {0, 0, 1};
        break;
    case Axis::Y_MINUS:
        m_vHorizontal = {1, 0, 0};
        m_vVertical = {0, 0, -1};
        break;
    case Axis::Z_PLUS:
        m_vHorizontal = {-1, 0, 0};
        m_vVertical = {0, 1, 0};
        break;
    case Axis::Z_MINUS:
        m_vHorizontal = {1, 0, 0};
        m_vVertical = {0, 1, 0};
        break;
    // Leaves before the mesh or the filter is touched, so an earlier quad stays in place.
    default: return;
    }
    // (ox, oy) is the quad's centre relative to the origin. With size 2 by 1, TOP_LEFT gives (1,
    // -0.5): the quad spans 0..2 across and -1..0 upwards, which puts its top left corner on the
    // origin.
    float ox = 0.0f;
    float oy = 0.0f;
    switch (_Anchor) {
    case Anchor::TOP_LEFT:
        ox = w / 2;
        oy = -h / 2;
        break;
    case Anchor::TOP_MIDDLE: oy = -h / 2; break;
    case Anchor::TOP_RIGHT:
        ox = -w / 2;
        oy = -h / 2;
        break;
    case Anchor::MIDDLE_LEFT: ox = w / 2; break;
    case Anchor::MIDDLE_RIGHT: ox = -w / 2; break;
    case Anchor::BOTTOM_LEFT:
        ox = w / 2;
        oy = h / 2;
        break;
    case Anchor::BOTTOM_MIDDLE: oy = h / 2; break;
    case Anchor::BOTTOM_RIGHT:
        ox = -w / 2;
        oy = h / 2;
        break;
    case Anchor::CENTER: break;
    }
    m_vAnchorOffset = engine::Vector2(ox, oy);
    const engine::Vector3& H = m_vHorizontal;
    const engine::Vector3& V = m_vVertical;
    std::vector<engine::Vector3> vertices = {H * (ox - w / 2) + V * (oy + h / 2), H * (ox + w / 2) + V * (oy + h / 2),
                                             H * (ox - w / 2) + V * (oy - h / 2), H * (ox + w / 2) + V * (oy - h / 2)};
    const float ux = _UVs.x, uy = _UVs.y, uw = _UVs.z, uh = _UVs.w;
    std::vector<engine::Vector2> uvs = {{ux, uy + uh}, {ux + uw, uy + uh}, {ux, uy}, {ux + uw, uy}};

    // A rebuild refills the same mesh object, so pointers taken from mesh() stay current.
    if (!m_Mesh) m_Mesh = std::make_shared<engine::Mesh>();
    m_Mesh->Clear();
    m_Mesh->SetVertices(std::move(vertices));
    if (_AssignVertexColors) m_Mesh->SetColors(std::vector<engine::Color>(4, _VertexColor));
    m_Mesh->SetUV(std::move(uvs));
    // Both triangles share the diagonal 1-2 and go round clockwise: top left, top right, bottom
    // left, then top right, bottom right, bottom left.
    m_Mesh->SetTriangles({0, 1, 2, 1, 3, 2});
    m_Mesh->RecalculateBounds();
    m_Mesh->SetName("OXT_QuadMesh");
    engine::MeshFilter* filter = GetComponent<engine::MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<engine::MeshFilter>();
    filter->SetMesh(m_Mesh);
}
