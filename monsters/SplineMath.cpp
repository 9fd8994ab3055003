/*
 * Does the arithmetic behind the path splines: segment lengths, segment cubics, points on them,
 * and a flat strip mesh with UVs along a path given as a function. Lengths have to come first,
 * since tangents divide by them, and matrices last, since each one bakes in its segment's length
 * and both end tangents. The lookups turn a fraction of the total length into a segment and a
 * local parameter and evaluate that segment's stored matrix. Nothing is kept between calls.
 */
#include "monsters/SplineMath.h"

#include <algorithm>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"

engine::Matrix4x4 SplineMath::HermiteBasis() {
    engine::Matrix4x4 h;
    // Rows run from the cube term to the constant, columns over start point, end point, start
    // tangent and end tangent. At u = 1 the columns add up to 0, 1, 0, 0, which leaves just the
    // end point.
    h.SetRow(0, engine::Vector4(2.0f, -2.0f, 1.0f, 1.0f));
    h.SetRow(1, engine::Vector4(-3.0f, 3.0f, -2.0f, -1.0f));
    h.SetRow(2, engine::Vector4(0.0f, 0.0f, 1.0f, 0.0f));
    h.SetRow(3, engine::Vector4(1.0f, 0.0f, 0.0f, 0.0f));
    return h;
}

engine::Vector3 SplineMath::Normalize(const engine::Vector3& v) {
    const float len = v.magnitude();
    // The negated comparison also sends a NaN length to zero.
    if (!(len > kNormalizeEpsilon)) return engine::Vector3::Zero();
    return v / len;
}

float SplineMath::BuildDistances(RNSData* nodes, size_t n) {
    float total = 0.0f;
    for (size_t i = 0; i + 1 < n; ++i) {
        nodes[i].distance = engine::Vector3::Distance(nodes[i].position, nodes[i + 1].position);
        total += nodes[i].distance;
    }
    return total;
}

void SplineMath::CalcMatrix(RNSData& cur, const RNSData& next, const engine::Matrix4x4& hermite) {
    const float d = cur.distance;
    engine::Matrix4x4 g;
    g.SetRow(0, engine::Vector4(cur.position, 0.0f));
    g.SetRow(1, engine::Vector4(next.position, 0.0f));
    g.SetRow(2, engine::Vector4(cur.velocity * d, 0.0f));
    g.SetRow(3, engine::Vector4(next.velocity * d, 0.0f));
    // The product has one row per power of u; the transpose turns these into the columns EvalCubic
    // reads. A later change to either tangent or to the length needs a new CalcMatrix.
    cur.matrix = (hermite * g).transpose();
}

engine::Vector3 SplineMath::EvalHermite(const engine::Vector3& p0, const engine::Vector3& p1, const engine::Vector3& t0,
                                        const engine::Vector3& t1, float u, const engine::Matrix4x4& hermite) {
    engine::Matrix4x4 g;
    g.SetRow(0, engine::Vector4(p0, 0.0f));
    g.SetRow(1, engine::Vector4(p1, 0.0f));
    g.SetRow(2, engine::Vector4(t0, 0.0f));
    g.SetRow(3, engine::Vector4(t1, 0.0f));
    return EvalCubic((hermite * g).transpose(), u);
}

engine::Vector3 SplineMath::Lookup(const RNSData* nodes, size_t n, float maxDistance, float time,
                                   const engine::Vector3& fallback) {
    if (n == 0) return fallback;
    if (time >= 1.0f) return nodes[n - 1].position;
    if (!(time > 0.0f) || n == 1) return nodes[0].position;
    const float s = maxDistance * time;
    float sum = 0.0f;
    size_t i = 0;
    for (; i < n; ++i) {
        // With lengths 3, 0, 5 and time 0.5, s is 4: the scan passes 3 and the zero-length
        // segment, stops at the third and gives u = (4 - 3) / 5 = 0.2.
        if (sum + nodes[i].distance >= s) break;
        sum += nodes[i].distance;
    }
    // The last node starts no segment, so the index is held to n - 2; n is at least 2 here, so
    // this cannot wrap.
    if (i >= n - 1) i = n - 2;
    const RNSData& node = nodes[i];
    if (!(node.distance > 0.0f)) return node.position;
    const float u = std::clamp((s - sum) / node.distance, 0.0f, 1.0f);
    return EvalCubic(node.matrix, u);
}

engine::Vector3 SplineMath::LookupSorted(const RNSData* nodes, const float* ends, size_t n, float maxDistance,
                                         float time, const engine::Vector3& fallback, size_t* hint) {
    if (n == 0) return fallback;
    if (time >= 1.0f) return nodes[n - 1].position;
    if (!(time > 0.0f) || n == 1) return nodes[0].position;
    const float s = maxDistance * time;
    // The first segment whose running end reaches s, and the running length before it: what the
    // scan in Lookup stops at. Short paths are scanned (the ends lie side by side), long ones halved.
    // As the ends only grow, that segment is the one i whose end reaches s while the end before it
    // does not (i = n: no end reaches s).
    const auto isFirst = [&](size_t i) { return i <= n && (i == n || !(ends[i] < s)) && (i == 0 || ends[i - 1] < s); };
    size_t i = 0;
    if (hint && isFirst(*hint)) {
        i = *hint;
    } else if (hint && isFirst(*hint + 1)) {
        i = *hint + 1;
    } else if (n <= kScanNodes) {
        while (i < n && ends[i] < s) ++i;
    } else {
        // Finds the first end not below s, as the scan does; it relies on the ends never
        // decreasing.
        i = static_cast<size_t>(std::lower_bound(ends, ends + n, s) - ends);
    }
    if (hint) *hint = i;
    // The ends are summed in the same order as in Lookup, so this equals its running sum exactly,
    // rounding included.
    const float sum = i == 0 ? 0.0f : ends[i - 1];
    if (i >= n - 1) i = n - 2;
    const RNSData& node = nodes[i];
    if (!(node.distance > 0.0f)) return node.position;
    const float u = std::clamp((s - sum) / node.distance, 0.0f, 1.0f);
    return EvalCubic(node.matrix, u);
}

SplineMath::Strip SplineMath::BuildStrip(const std::function<engine::Vector3(float)>& pointAt, int sections,
                                         float width, const engine::Vector3& origin) {
    Strip strip;
    const size_t n = static_cast<size_t>(std::max(sections, 0));
    strip.vertices.resize(n * kStripQuadVertices);
    strip.triangles.reserve(n * kStripQuadIndices);
    const engine::Vector3 left(-width * kHalf, 0.0f, 0.0f);
    const engine::Vector3 right(width * kHalf, 0.0f, 0.0f);
    const float step = n > 0 ? 1.0f / static_cast<float>(n) : 0.0f;
    engine::Vector3 prev = pointAt(0.0f) - origin;
    float t = 0.0f;
    std::vector<engine::Vector3>& v = strip.vertices;
    for (size_t k = 0; k < n; ++k) {
        const size_t q = k * kStripQuadVertices;
        // Repeated adding can round past 1, so the parameter is capped.
        t = std::min(1.0f, t + step);
        const engine::Vector3 cur = pointAt(t) - origin;
        const engine::Vector3 dir = cur - prev;
        float alpha = engine::Vector3::Angle(dir, engine::Vector3::Forward());
        // The angle carries no sign, so the x direction supplies it: a path towards negative x
        // turns the other way about the up axis.
        if (dir.x < 0.0f) alpha = -alpha;
        const engine::Quaternion r = engine::Quaternion::AngleAxis(alpha, engine::Vector3::Up());
        if (k == 0) {
            v[0] = prev + r * left;
            v[1] = prev + r * right;
        } else {
            // Copying the previous quad's end corners closes the joint where the path bends; quad
            // 1 takes vertices 2 and 3 as its 4 and 5.
            v[q] = v[q - 2];
            v[q + 1] = v[q - 1];
        }
        v[q + 2] = cur + r * left;
        v[q + 3] = cur + r * right;
        const auto i = static_cast<uint32_t>(q);
        strip.triangles.insert(strip.triangles.end(), {i, i + 3, i + 1, i + 2, i + 3, i});
        prev = cur;
    }
    return strip;
}

std::vector<engine::Vector2> SplineMath::SectionUVs(int sections, int dotsAfter, const engine::Rect& line,
                                                    const engine::Rect& dot) {
    const size_t n = static_cast<size_t>(std::max(sections, 0));
    std::vector<engine::Vector2> uv(n * kStripQuadVertices);
    for (size_t k = 0; k < n; ++k) {
        // Zero is tested first because the remainder by zero is undefined. With dotsAfter 3, quads
        // 0, 3 and 6 get the dot.
        const engine::Rect& rc = (dotsAfter != 0 && static_cast<int>(k) % dotsAfter == 0) ? dot : line;
        const size_t q = k * kStripQuadVertices;
        uv[q] = {rc.xMin(), rc.yMin()};
        uv[q + 1] = {rc.xMax(), rc.yMin()};
        uv[q + 2] = {rc.xMin(), rc.yMax()};
        uv[q + 3] = {rc.xMax(), rc.yMax()};
    }
    return uv;
}
