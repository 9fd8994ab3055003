#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Matrix4x4.h"

namespace engine {

class Camera;
class Material;
class Mesh;
class Renderer;

// The render model's lists: every renderer and camera alive, in creation order. A backend draws a
// frame as: for each camera of CamerasInDrawOrder(), clear as it says, then draw
// CollectDrawItems(camera) in order, filling stats().
//
// Collecting allocates nothing once its lists have grown to the scene's size (the caller keeps
// its item list from frame to frame).
class RenderRegistry {
public:
    // One thing to draw for one camera. The mesh and material are the renderer's (not held by the
    // item): valid for the draw that collected them, until renderers change their geometry or
    // materials.
    struct DrawItem {
        DrawItem() = default;
        DrawItem(Renderer* r, const Mesh* m, const Material* mat, const Matrix4x4& world, int queue, int order)
            : renderer(r), mesh(m), material(mat), matrix(world), renderQueue(queue), sortingOrder(order) {}
        Renderer* renderer = nullptr;
        const Mesh* mesh = nullptr;
        const Material* material = nullptr; // never null (a default white one stands in)
        Matrix4x4 matrix;                   // object to world
        int renderQueue = 0;
        int sortingOrder = 0;
        float distance = 0; // from the camera (sorting of transparent queues)
    };

    // What the backend did in the last frame, for tests and benchmarks to see batching.
    struct Stats {
        int cameras = 0;
        int drawCalls = 0; // submissions to the graphics API
        int batches = 0;   // draw items merged into submissions
        int triangles = 0;
        int vertices = 0;
        int textureUploads = 0;
        int meshUploads = 0;
        int guiCommands = 0;
    };

    static const std::vector<Renderer*>& renderers() {
        Compact();
        return s_renderers;
    }
    static const std::vector<Camera*>& cameras() {
        Compact();
        return s_cameras;
    }
    // Enabled cameras on active objects, by ascending depth (creation order among equals). The list
    // holds until the next call.
    static const std::vector<Camera*>& CamerasInDrawOrder();
    // What the camera draws: renderers enabled on active objects whose layer is in its culling mask
    // and that have a mesh, sorted by render queue, then sortingOrder, then (queues above
    // Material::kLastOpaqueQueue) farthest first, then creation order. Each renderer's
    // PrepareForDraw runs first.
    static std::vector<DrawItem> CollectDrawItems(const Camera& camera);
    static void CollectDrawItems(const Camera& camera, std::vector<DrawItem>& out);
    // The same items in collection order, and in `order` their indices in drawing order (saves
    // moving the items).
    static void CollectDrawItems(const Camera& camera, std::vector<DrawItem>& items, std::vector<uint32_t>& order);

    static Stats& stats() { return s_stats; }
    static void ResetStats() { s_stats = Stats{}; }
    // The material drawn when a renderer has none.
    static const std::shared_ptr<Material>& DefaultMaterial();

    // Registration, used by Renderer and Camera.
    static void Add(Renderer* r);
    static void Remove(Renderer* r);
    static void Add(Camera* c);
    static void Remove(Camera* c);

private:
    // Sorting: queue, order, farthest first in transparent queues, then collection order, packed
    // into two unsigned numbers that compare in that order.
    struct SortKey {
        uint64_t major; // queue, then sorting order
        uint64_t minor; // nearness (minus the distance in transparent queues, 0 otherwise), then index
        bool operator<(const SortKey& o) const { return major != o.major ? major < o.major : minor < o.minor; }
    };
    static SortKey MakeSortKey(int renderQueue, int sortingOrder, float nearness, uint32_t index);
    // The indices of s_keys (made in collection order) in key order: a radix sort, which keeps
    // collection order among equals. Linear in the items, and without branches that depend on
    // the keys. (With more than 256 queue and order pairs, a comparison sort.)
    static void SortKeys(std::vector<uint32_t>& order);
    // The same order found by insertion from `last`, the order of the camera's last collection,
    // which frame to frame is nearly this one; false, with `order` undefined, when there is none
    // or it would take more than a few moves an item.
    static bool SortFrom(const std::vector<uint32_t>& last, std::vector<uint32_t>& order);
    // The last order made for each camera that collected, to start the next one from.
    struct LastOrder {
        const Camera* camera = nullptr;
        std::vector<uint32_t> order;
    };

    static void Compact();
    static std::vector<Renderer*> s_renderers;
    static std::vector<Renderer*> s_walk; // this collection's renderers
    static std::vector<Camera*> s_drawOrder;
    static std::vector<DrawItem> s_unsorted;
    static std::vector<uint32_t> s_order;
    static std::vector<SortKey> s_keys;
    static std::vector<uint64_t> s_packed;      // the keys packed for the radix sort
    static std::vector<uint64_t> s_packedSpare; // and its other buffer
    static std::vector<uint64_t> s_majors;      // the queue and order pairs seen, in order
    static std::vector<LastOrder> s_lastOrders;
    static std::vector<Camera*> s_cameras;
    static bool s_dirty;
    static Stats s_stats;
};

} // namespace engine
