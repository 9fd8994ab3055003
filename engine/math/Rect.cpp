/*
 * Tests a point or another rectangle against the true edges, so negative sizes work as well.
 */
#include "engine/math/Rect.h"

namespace engine {

bool Rect::Contains(const Vector2& p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }

bool Rect::Overlaps(const Rect& other) const {
    return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() && other.yMin() < yMax();
}

} // namespace engine
