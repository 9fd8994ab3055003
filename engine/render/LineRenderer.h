#pragma once
#include <memory>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

// Which way a line's ribbon faces.
enum class LineAlignment {
    View = 0, // turned about its length towards the camera
    Up = 1,   // lies flat, facing world +y (for a top-down view)
};

// A textured ribbon through a list of points: the width goes from startWidth at the first point to
// endWidth at the last (by the length travelled), the colour from startColor to endColor, and the
// texture's u runs 0 at the first point to 1 at the last (v across). The material's texture
// offset and scale ("_MainTex") move and repeat the picture along and across it, which is how
// scrolling and frame-stepping rays are drawn.
//
// Points are in world space, or in the object's space when useWorldSpace is false. Fewer than two
// points, or two that coincide, draw nothing. Drawing: vertices are built in world space
// (drawMatrix() is the identity) for each camera pass; headless code may call BuildMesh. Once the
// buffers have grown, building allocates nothing.
//
// Data fields: "positions", "startWidth", "endWidth", "startColor", "endColor", "useWorldSpace",
// "alignment" (0 view, 1 up), and the Renderer's "material" and "sortingOrder".
class LineRenderer : public Renderer {
public:
    static void Describe(TypeBuilder& b);

    LineRenderer();
    ~LineRenderer() override;

    std::vector<Vector3> positions;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    bool useWorldSpace = true;
    LineAlignment alignment = LineAlignment::View;

    int positionCount() const { return static_cast<int>(positions.size()); }
    // Keeps the first n points (new ones at the origin).
    void SetPositionCount(int n);
    // Point i; an index outside the list is ignored (reads give the origin).
    void SetPosition(int i, const Vector3& p);
    Vector3 GetPosition(int i) const;
    void SetWidth(float start, float end) {
        startWidth = start;
        endWidth = end;
    }

    void BuildMesh(const Vector3& viewPosition, const Vector3& viewForward, bool orthographic);
    void PrepareForDraw(const Camera& camera) override;
    const Mesh* drawMesh() const override;
    Matrix4x4 drawMatrix() const override;
    Bounds localBounds() const override;
    Bounds bounds() const override { return localBounds(); }

private:
    Vector3 WorldPoint(size_t i) const;

    std::shared_ptr<Mesh> m_mesh;
};

} // namespace engine
