/*
 * Holds vertex, colour and triangle arrays and loads them by name. LoadAsset tries live tokens,
 * then the built-in quad, then a JSON file through AssetCache, and on failure returns null with
 * the reason in error. ReadMeshJson checks a whole file before it makes a mesh, then fills it
 * through the public setters. Vertices go in before triangles, because SetTriangles tests each
 * index against the vertices present; edits raise m_version.
 */
#include "engine/render/Mesh.h"

#include <map>
#include <mutex>

#include "engine/core/DataFile.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/render/AssetCache.h"
#include "engine/render/AssetTokens.h"
#include "engine/render/ContentFiles.h"

namespace engine {

namespace {

template <class T>
bool ReadList(const JsonValue& j, const char* key, std::vector<T>& out, std::string& error) {
    auto it = j.find(key);
    // A missing key is no error; the list stays empty.
    if (it == j.end()) return true;
    std::string err;
    if (!CodecFor<std::vector<T>>().Read(*it, &out, nullptr, err)) {
        error = std::string(key) + ": " + err;
        return false;
    }
    return true;
}

// A mesh file's contents; null and `error` (naming the key) when something is wrong.
std::shared_ptr<Mesh> ReadMeshJson(const std::string& name, const JsonValue& j, std::string& error) {
    if (!j.is_object()) {
        error = "expected an object";
        return nullptr;
    }
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv, uv2;
    std::vector<Color> colors;
    std::vector<uint32_t> triangles;
    // The chain stops at the first failure, so error names the first bad key in this order.
    if (!ReadList(j, "vertices", vertices, error) || !ReadList(j, "uv", uv, error) || !ReadList(j, "uv2", uv2, error) ||
        !ReadList(j, "colors", colors, error) || !ReadList(j, "triangles", triangles, error))
        return nullptr;
    // Optional lists must be empty or hold one entry per vertex: 3 uv for 4 vertices is refused.
    const auto sized = [&](size_t n, const char* key) {
        if (n == 0 || n == vertices.size()) return true;
        error = std::string(key) + ": " + std::to_string(n) + " entries for " + std::to_string(vertices.size()) +
                " vertices";
        return false;
    };
    if (!sized(uv.size(), "uv") || !sized(uv2.size(), "uv2") || !sized(colors.size(), "colors")) return nullptr;
    if (triangles.size() % 3 != 0) {
        error = "triangles: not a multiple of 3";
        return nullptr;
    }
    // Tested here although SetTriangles tests too: its result is not looked at below, and this way
    // the message reaches the caller.
    for (uint32_t i : triangles)
        if (i >= vertices.size()) {
            error = "triangles: index " + std::to_string(i) + " past " + std::to_string(vertices.size()) + " vertices";
            return nullptr;
        }
    auto m = std::make_shared<Mesh>(name);
    m->SetVertices(std::move(vertices));
    m->SetUV(std::move(uv));
    m->SetUV2(std::move(uv2));
    m->SetColors(std::move(colors));
    m->SetTriangles(std::move(triangles));
    return m;
}

} // namespace

// Leaves out m_assetName, m_token and m_version, so a copy does not answer to the source's asset
// name.
Mesh::Mesh(const Mesh& other)
    : std::enable_shared_from_this<Mesh>(),
      m_name(other.m_name),
      m_vertices(other.m_vertices),
      m_uv(other.m_uv),
      m_uv2(other.m_uv2),
      m_colors(other.m_colors),
      m_triangles(other.m_triangles),
      m_bounds(other.m_bounds) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    m_name = other.m_name;
    m_vertices = other.m_vertices;
    m_uv = other.m_uv;
    m_uv2 = other.m_uv2;
    m_colors = other.m_colors;
    m_triangles = other.m_triangles;
    m_bounds = other.m_bounds;
    // Raised rather than copied: the source's number could equal the old one here and hide the
    // change.
    ++m_version;
    return *this;
}

std::shared_ptr<Mesh> Mesh::LoadAsset(const std::string& name, std::string& error) {
    if (AssetTokens::IsToken(name)) {
        if (auto m = AssetTokens::Resolve<Mesh>(name)) return m;
        error = "mesh '" + name + "' no longer exists";
        return nullptr;
    }
    AssetCache<Mesh>& cache = AssetCache<Mesh>::Instance();
    if (name == kQuadName) {
        // The prefix keeps the built-in quad's cache key apart from plain mesh names.
        return cache.FindOrMake(std::string("#builtin:") + kQuadName, [] {
            auto quad = Quad();
            quad->m_assetName = kQuadName;
            return quad;
        });
    }
    std::filesystem::path path;
    auto read = [&](const std::filesystem::path& file, const std::string& key) -> std::shared_ptr<Mesh> {
        JsonDocument j;
        if (std::string why; !DataFile::ReadJson(file, j, why)) {
            // Only a missing file is reported as an unknown mesh; a file that fails to parse keeps
            // its own reason.
            error = why == "no such file" ? "unknown mesh '" + name + "' (no built-in mesh and no file " + key + ")"
                                          : key + ": " + why;
            return nullptr;
        }
        std::string why;
        auto m = ReadMeshJson(name, j.root(), why);
        if (!m) {
            error = key + ": " + why;
            return nullptr;
        }
        m->m_assetName = name;
        return m;
    };
    if (auto m = cache.FindOrRead(name, "meshes", ".json", path, read)) return m;
    if (path.empty()) error = "unknown mesh '" + name + "'";
    return nullptr;
}

const std::string& Mesh::AssetName() const {
    if (!m_assetName.empty()) return m_assetName;
    return AssetTokens::NameOf(*this, m_token, m_name);
}

// Stored triangles are not tested again, so after shrinking the vertex list set the triangles
// anew.
void Mesh::SetVertices(std::vector<Vector3> v) {
    m_vertices = std::move(v);
    RecalculateBounds();
    ++m_version;
}

void Mesh::SetUV(std::vector<Vector2> uv) {
    m_uv = std::move(uv);
    ++m_version;
}

void Mesh::SetUV2(std::vector<Vector2> uv) {
    m_uv2 = std::move(uv);
    ++m_version;
}

void Mesh::SetColors(std::vector<Color> c) {
    m_colors = std::move(c);
    ++m_version;
}

// A refused list leaves the old triangles and the version untouched.
bool Mesh::SetTriangles(std::vector<uint32_t> t) {
    if (t.size() % 3 != 0) {
        Log::Error("mesh '" + m_name + "': triangle list is not a multiple of 3");
        return false;
    }
    for (uint32_t i : t)
        if (i >= m_vertices.size()) {
            Log::Error("mesh '" + m_name + "': triangle index " + std::to_string(i) + " past " +
                       std::to_string(m_vertices.size()) + " vertices");
            return false;
        }
    m_triangles = std::move(t);
    ++m_version;
    return true;
}

void Mesh::Clear() {
    // Clearing a vector keeps its capacity, so refilling it in place to a similar size needs no
    // new memory.
    m_vertices.clear();
    m_uv.clear();
    m_uv2.clear();
    m_colors.clear();
    m_triangles.clear();
    m_bounds = Bounds();
    ++m_version;
}

void Mesh::RecalculateBounds() {
    // Without this exit, reading m_vertices[0] below would be out of range.
    if (m_vertices.empty()) {
        m_bounds = Bounds();
        return;
    }
    // Vector3::Min and Max, written out so that the loop runs without calls (meshes rebuilt every
    // frame, such as particles, come here each time).
    float x0 = m_vertices[0].x, y0 = m_vertices[0].y, z0 = m_vertices[0].z;
    // Starting from the first vertex, not zero, keeps the origin out of the box: x values 5 and 7
    // give 5 to 7.
    float x1 = x0, y1 = y0, z1 = z0;
    for (const Vector3& v : m_vertices) {
        x0 = x0 < v.x ? x0 : v.x;
        y0 = y0 < v.y ? y0 : v.y;
        z0 = z0 < v.z ? z0 : v.z;
        x1 = x1 > v.x ? x1 : v.x;
        y1 = y1 > v.y ? y1 : v.y;
        z1 = z1 > v.z ? z1 : v.z;
    }
    m_bounds.SetMinMax(Vector3(x0, y0, z0), Vector3(x1, y1, z1));
}

// Centred on the origin in the xy plane: 2 by 1 gives x from -1 to 1 and y from -0.5 to 0.5.
std::shared_ptr<Mesh> Mesh::Quad(float width, float height) {
    auto m = std::make_shared<Mesh>("Quad");
    const float hx = width * 0.5f, hy = height * 0.5f;
    m->SetVertices({{-hx, -hy, 0}, {hx, -hy, 0}, {hx, hy, 0}, {-hx, hy, 0}});
    m->SetUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    m->SetColors({Color::White(), Color::White(), Color::White(), Color::White()});
    // Both triangles share the diagonal 0-2 and run clockwise with x right and y up; swapping two
    // indices of one would flip its facing.
    m->SetTriangles({0, 2, 1, 0, 3, 2});
    return m;
}

} // namespace engine
