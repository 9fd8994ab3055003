#pragma once
#include <memory>

#include "effects/OXT_Enums.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {
class Mesh;
}

// Builds a one-quad mesh "OXT_QuadMesh" facing a chosen axis, with a chosen point of the quad on
// the object's origin, and hands it to the object's mesh filter (made when missing). Seen from the
// side the axis names, each triangle's corners run clockwise: that side is the front. Vertices:
// 0 top left, 1 top right, 2 bottom left, 3 bottom right.
class OXT_MeshQuad : public engine::Component {
public:
    OXT_Enums::EWorldAxes _Axis = OXT_Enums::EWorldAxes::X_PLUS;
    OXT_Enums::EMeshAnchor _Anchor = OXT_Enums::EMeshAnchor::CENTER;
    engine::Vector2 _QuadSize{1.0f, 1.0f};
    // The texture area as (x, y, width, height).
    engine::Vector4 _UVs{0.0f, 0.0f, 1.0f, 1.0f};
    bool _AssignVertexColors = false;
    engine::Color _VertexColor = engine::Color::White();

    static void Describe(engine::TypeBuilder& b);
    void Start() override;
    void OnDestroy() override;

    // Builds or rebuilds the mesh from the current settings; an axis outside the table builds
    // nothing.
    void GenerateQuad();
    const std::shared_ptr<engine::Mesh>& mesh() const { return m_Mesh; }

private:
    engine::Vector3 m_vHorizontal;
    engine::Vector3 m_vVertical;
    engine::Vector2 m_vAnchorOffset;
    std::shared_ptr<engine::Mesh> m_Mesh;
};
