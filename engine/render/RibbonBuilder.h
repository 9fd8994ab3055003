#pragma once
#include <cstddef>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

namespace engine {

// Writes a ribbon into a mesh: two vertices a point, half its width either side of the line,
// across the line's direction and the normal it faces; texture u and colour follow each point's
// own fraction t; two triangles join each point to the next. The lines and trails build on it.
class RibbonBuilder {
public:
    // Sizes the mesh's arrays for `points` points (none below 2 make a ribbon), keeping room for
    // `roomPoints` points, so that a ribbon growing up to that many allocates nothing.
    RibbonBuilder(Mesh& mesh, size_t points, size_t roomPoints = 0);

    // Point i, with the line's direction there and the normal the ribbon faces; where the two are
    // parallel the previous point's side is kept.
    void Point(size_t i, const Vector3& p, const Vector3& along, const Vector3& normal, float t, float halfWidth,
               const Color& color);

    // Bounds and the changed mark, once every point is written.
    void Finish();

private:
    Mesh& m_mesh;
    size_t m_points;
    Vector3 m_lastSide = Vector3::Right();
};

} // namespace engine
