#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Geometry: vertices with texture coordinates (two sets), colours and triangles (three indices
// each). The bounds are recomputed by RecalculateBounds (and by the setters of vertices). A version
// counter changes with every edit, so a backend knows when to upload again.
//
// As a designer field a mesh is named: "Quad" (the shared built-in unit quad), a mesh file
// content/meshes/NAME.json ({"vertices":[[x,y,z],...], "uv":[[u,v],...], "uv2":..., "colors":
// [[r,g,b,a],...], "triangles":[i,...]}), or a runtime token for a mesh made in code.
class Mesh : public std::enable_shared_from_this<Mesh> {
public:
    static constexpr const char* kQuadName = "Quad";

    Mesh() = default;
    explicit Mesh(std::string name) : m_name(std::move(name)) {}
    // A copy is a new mesh with the same contents (it does not take over the other's asset name
    // or token). Assignment copies the contents and counts as an edit.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    // A mesh by name (see above): built-in and file meshes are read once and shared. Null and
    // `error` for an unknown name or a bad file (the file and key named).
    static std::shared_ptr<Mesh> LoadAsset(const std::string& name, std::string& error);
    // The name a designer field writes: the built-in or file name, or a runtime token.
    const std::string& AssetName() const;

    const std::string& name() const { return m_name; }
    void SetName(std::string n) { m_name = std::move(n); }

    const std::vector<Vector3>& vertices() const { return m_vertices; }
    const std::vector<Vector2>& uv() const { return m_uv; }
    const std::vector<Vector2>& uv2() const { return m_uv2; }
    const std::vector<Color>& colors() const { return m_colors; }
    const std::vector<uint32_t>& triangles() const { return m_triangles; }

    void SetVertices(std::vector<Vector3> v);
    void SetUV(std::vector<Vector2> uv);
    void SetUV2(std::vector<Vector2> uv);
    void SetColors(std::vector<Color> c);
    // Indices past the vertex count are refused with an error (the triangles stay as they were).
    bool SetTriangles(std::vector<uint32_t> t);
    // In-place access for code that rewrites a mesh every frame without allocating; call
    // MarkChanged afterwards.
    std::vector<Vector3>& MutableVertices() { return m_vertices; }
    std::vector<Vector2>& MutableUV() { return m_uv; }
    std::vector<Vector2>& MutableUV2() { return m_uv2; }
    std::vector<Color>& MutableColors() { return m_colors; }
    std::vector<uint32_t>& MutableTriangles() { return m_triangles; }
    void MarkChanged() { ++m_version; }

    void Clear();
    int vertexCount() const { return static_cast<int>(m_vertices.size()); }
    const Bounds& bounds() const { return m_bounds; }
    void SetBounds(const Bounds& b) { m_bounds = b; }
    void RecalculateBounds();
    uint64_t version() const { return m_version; }

    // A unit quad in the x-y plane centred on the origin, UVs 0..1, white.
    static std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);

private:
    std::string m_name;
    std::vector<Vector3> m_vertices;
    std::vector<Vector2> m_uv;
    std::vector<Vector2> m_uv2;
    std::vector<Color> m_colors;
    std::vector<uint32_t> m_triangles;
    Bounds m_bounds;
    uint64_t m_version = 1;
    std::string m_assetName;     // set for built-in and file meshes
    mutable std::string m_token; // runtime token, made on first AssetName()
};

} // namespace engine
