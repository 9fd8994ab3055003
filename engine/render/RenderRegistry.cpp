#include "engine/render/RenderRegistry.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

std::vector<Renderer*> RenderRegistry::s_renderers;
std::vector<Renderer*> RenderRegistry::s_walk;
std::vector<Camera*> RenderRegistry::s_drawOrder;
std::vector<RenderRegistry::DrawItem> RenderRegistry::s_unsorted;
std::vector<uint32_t> RenderRegistry::s_order;
std::vector<RenderRegistry::SortKey> RenderRegistry::s_keys;
std::vector<uint64_t> RenderRegistry::s_packed;
std::vector<uint64_t> RenderRegistry::s_packedSpare;
std::vector<uint64_t> RenderRegistry::s_majors;
std::vector<RenderRegistry::LastOrder> RenderRegistry::s_lastOrders;
std::vector<Camera*> RenderRegistry::s_cameras;
bool RenderRegistry::s_dirty = false;
RenderRegistry::Stats RenderRegistry::s_stats;

namespace {

// How far ahead of the renderer being looked at the walk asks for the next renderers, and then for
// their objects: the renderers and objects are scattered over the heap.
constexpr size_t kPrefetchRenderers = 8;
constexpr size_t kPrefetchObjects = 4;

template <class T>
bool RemoveFrom(std::vector<T*>& list, T* item, size_t index) {
    if (index < list.size() && list[index] == item) {
        list[index] = nullptr;
        return true;
    }
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return false;
    *it = nullptr;
    return true;
}

// Room for n elements and as many again.
template <class T>
void Reserve(std::vector<T>& v, size_t n) {
    if (n > v.capacity()) v.reserve(2 * n);
}

template <class T>
void DropNulls(std::vector<T*>& list) {
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

} // namespace

void RenderRegistry::Add(Renderer* r) {
    Compact();
    r->m_registryIndex = s_renderers.size();
    s_renderers.push_back(r);
}

void RenderRegistry::Remove(Renderer* r) {
    if (RemoveFrom(s_renderers, r, r->m_registryIndex)) s_dirty = true;
}

void RenderRegistry::Add(Camera* c) {
    Compact();
    c->m_registryIndex = s_cameras.size();
    s_cameras.push_back(c);
}

void RenderRegistry::Remove(Camera* c) {
    if (RemoveFrom(s_cameras, c, c->m_registryIndex)) s_dirty = true;
    std::erase_if(s_lastOrders, [&](const LastOrder& l) { return l.camera == c; });
}

void RenderRegistry::Compact() {
    if (!s_dirty) return;
    s_dirty = false;
    DropNulls(s_renderers);
    for (size_t i = 0; i < s_renderers.size(); ++i) s_renderers[i]->m_registryIndex = i;
    DropNulls(s_cameras);
    for (size_t i = 0; i < s_cameras.size(); ++i) s_cameras[i]->m_registryIndex = i;
}

const std::vector<Camera*>& RenderRegistry::CamerasInDrawOrder() {
    Compact();
    s_drawOrder.clear();
    for (Camera* c : s_cameras)
        if (c->gameObject() && c->isActiveAndEnabled()) s_drawOrder.push_back(c);
    // A stable insertion sort: cameras are few, and it needs no buffer.
    for (size_t i = 1; i < s_drawOrder.size(); ++i)
        for (size_t j = i; j > 0 && s_drawOrder[j]->depth < s_drawOrder[j - 1]->depth; --j)
            std::swap(s_drawOrder[j], s_drawOrder[j - 1]);
    return s_drawOrder;
}

const std::shared_ptr<Material>& RenderRegistry::DefaultMaterial() {
    static const std::shared_ptr<Material> m = [] {
        auto d = std::make_shared<Material>("Default-Material");
        d->SetBlendMode(BlendMode::Opaque);
        return d;
    }();
    return m;
}

RenderRegistry::SortKey RenderRegistry::MakeSortKey(int renderQueue, int sortingOrder, float nearness, uint32_t index) {
    // Signed numbers in order as unsigned ones: flip the sign bit; floats: flip every bit of a
    // negative one, the sign bit of a positive one (adding 0 makes -0 into +0, equal as before).
    constexpr uint32_t kSign = 0x80000000u;
    const auto ordered = [](int v) { return static_cast<uint64_t>(static_cast<uint32_t>(v) ^ kSign); };
    const uint32_t bits = std::bit_cast<uint32_t>(nearness + 0.0f);
    const uint32_t near = (bits & kSign) ? ~bits : (bits | kSign);
    return {ordered(renderQueue) << 32 | ordered(sortingOrder), static_cast<uint64_t>(near) << 32 | index};
}

void RenderRegistry::SortKeys(std::vector<uint32_t>& order) {
    const size_t n = s_keys.size();
    order.resize(n);
    // Each key is packed into one number for the radix sort: the rank of its queue and order pair
    // among the pairs seen (they are few), the nearness, and its index.
    constexpr size_t kMaxMajors = 256;
    constexpr int kIndexBits = 24, kNearShift = 24, kRankShift = 56, kHalfBits = 32;
    constexpr uint64_t kIndexMask = (uint64_t{1} << kIndexBits) - 1;
    const auto compare = [&] {
        std::sort(s_keys.begin(), s_keys.end());
        for (size_t i = 0; i < n; ++i) order[i] = static_cast<uint32_t>(s_keys[i].minor);
    };
    if (n < 2 || n > kIndexMask) return compare();
    s_majors.clear();
    uint64_t last = s_keys[0].major;
    s_majors.push_back(last);
    for (const SortKey& k : s_keys) {
        if (k.major == last) continue;
        last = k.major;
        if (std::find(s_majors.begin(), s_majors.end(), last) != s_majors.end()) continue;
        if (s_majors.size() == kMaxMajors) return compare();
        s_majors.push_back(last);
    }
    std::sort(s_majors.begin(), s_majors.end());
    s_packed.resize(n);
    last = s_keys[0].major;
    uint64_t rank = std::lower_bound(s_majors.begin(), s_majors.end(), last) - s_majors.begin();
    uint64_t all = ~uint64_t{0}, any = 0;
    for (size_t i = 0; i < n; ++i) {
        const SortKey& k = s_keys[i];
        if (k.major != last) {
            last = k.major;
            rank = std::lower_bound(s_majors.begin(), s_majors.end(), last) - s_majors.begin();
        }
        const uint64_t packed = rank << kRankShift | (k.minor >> kHalfBits) << kNearShift | i;
        s_packed[i] = packed;
        all &= packed;
        any |= packed;
    }

    // A radix sort, a byte at a time from the lowest above the index (the sort is stable, so equal
    // keys keep their index order); bytes that every key shares are skipped.
    constexpr int kDigits = 5, kByteBits = 8;
    constexpr uint64_t kByteMask = 0xFFu;
    constexpr size_t kBuckets = 256;
    const uint64_t differ = all ^ any;
    std::array<std::array<uint32_t, kBuckets>, kDigits> start{};
    for (const uint64_t v : s_packed)
        for (int d = 0; d < kDigits; ++d) ++start[d][(v >> (kNearShift + kByteBits * d)) & kByteMask];
    s_packedSpare.resize(n);
    uint64_t* from = s_packed.data();
    uint64_t* to = s_packedSpare.data();
    for (int d = 0; d < kDigits; ++d) {
        const int shift = kNearShift + kByteBits * d;
        if (((differ >> shift) & kByteMask) == 0) continue;
        std::array<uint32_t, kBuckets>& first = start[d];
        uint32_t sum = 0;
        for (uint32_t& b : first) {
            const uint32_t count = b;
            b = sum;
            sum += count;
        }
        for (size_t i = 0; i < n; ++i) to[first[(from[i] >> shift) & kByteMask]++] = from[i];
        std::swap(from, to);
    }
    for (size_t i = 0; i < n; ++i) order[i] = static_cast<uint32_t>(from[i] & kIndexMask);
}

bool RenderRegistry::SortFrom(const std::vector<uint32_t>& last, std::vector<uint32_t>& order) {
    // Keys are told apart by their index, so whatever order the insertion starts from, it ends in
    // the one order the radix sort makes.
    constexpr size_t kMovesPerItem = 4;
    const size_t n = s_keys.size();
    if (last.empty()) return false;
    // With items gone or come since, the last order of the indices still in range, then the new
    // ones.
    order.clear();
    for (const uint32_t i : last)
        if (i < n) order.push_back(i);
    for (size_t i = last.size(); i < n; ++i) order.push_back(static_cast<uint32_t>(i));
    size_t budget = kMovesPerItem * n;
    const SortKey* keys = s_keys.data();
    uint32_t* o = order.data();
    for (size_t i = 1; i < n; ++i) {
        const uint32_t x = o[i];
        const SortKey& k = keys[x];
        size_t j = i;
        while (j > 0 && k < keys[o[j - 1]]) {
            if (budget-- == 0) return false;
            o[j] = o[j - 1];
            --j;
        }
        o[j] = x;
    }
    return true;
}

std::vector<RenderRegistry::DrawItem> RenderRegistry::CollectDrawItems(const Camera& camera) {
    std::vector<DrawItem> out;
    CollectDrawItems(camera, out);
    return out;
}

void RenderRegistry::CollectDrawItems(const Camera& camera, std::vector<DrawItem>& out) {
    out.clear();
    CollectDrawItems(camera, s_unsorted, s_order);
    out.reserve(s_order.size());
    for (const uint32_t i : s_order) out.push_back(s_unsorted[i]);
}

void RenderRegistry::CollectDrawItems(const Camera& camera, std::vector<DrawItem>& items,
                                      std::vector<uint32_t>& order) {
    Compact();
    const Vector3 camPos = camera.transform()->position();
    const Vector3 camForward = camera.transform()->forward();
    // First every renderer this camera sees gets ready (PrepareForDraw may make renderers, rarely:
    // they draw from the next frame), then the draw data is read, so that nothing runs between
    // reading a renderer's mesh and material and drawing them.
    // Every list of this collection holds at most one entry a renderer: with room for all of them
    // (and as many again, for the renderers to come), a frame with more items than any before
    // allocates nothing.
    const size_t room = s_renderers.size();
    Reserve(s_walk, room);
    Reserve(items, room);
    Reserve(order, room);
    Reserve(s_keys, room);
    Reserve(s_packed, room);
    Reserve(s_packedSpare, room);
    s_walk.assign(s_renderers.begin(), s_renderers.end());
    size_t seen = 0;
    const size_t all = s_walk.size();
    for (size_t i = 0; i < all; ++i) {
        if (i + kPrefetchRenderers < all) __builtin_prefetch(s_walk[i + kPrefetchRenderers]);
        if (i + kPrefetchObjects < all)
            if (const Renderer* ahead = s_walk[i + kPrefetchObjects]) __builtin_prefetch(ahead->gameObject());
        Renderer* r = s_walk[i];
        // isActiveAndEnabled, read here without a call.
        if (!r || !r->enabled()) continue;
        const GameObject* go = r->gameObject();
        if (!go || !go->activeInHierarchy() || !camera.DrawsLayer(go->layer())) continue;
        r->PrepareForDraw(camera);
        s_walk[seen++] = r;
    }
    s_walk.resize(seen);

    items.clear();
    s_keys.clear();
    for (Renderer* r : s_walk) {
        const Mesh* mesh = r->drawMesh();
        if (!mesh || mesh->triangles().empty()) continue;
        // Filled in place: the item is not cleared first (every field is written below).
        const Material* material = r->drawMaterialPointer();
        if (!material) material = DefaultMaterial().get();
        DrawItem& item =
            items.emplace_back(r, mesh, material, r->drawMatrix(), material->renderQueue(), r->sortingOrder());
        const Vector3& c = mesh->bounds().center;
        const float* m = item.matrix.m;
        // The bounds' centre carried to world space (the matrix is column-major).
        const Vector3 centre(m[0] * c.x + m[4] * c.y + m[8] * c.z + m[12], m[1] * c.x + m[5] * c.y + m[9] * c.z + m[13],
                             m[2] * c.x + m[6] * c.y + m[10] * c.z + m[14]);
        item.distance =
            camera.orthographic ? Vector3::Dot(centre - camPos, camForward) : Vector3::Distance(centre, camPos);
        // A distance that is no number (a broken matrix) sorts as 0 rather than break the order.
        const bool farFirst = item.renderQueue > Material::kLastOpaqueQueue && !std::isnan(item.distance);
        s_keys.push_back(MakeSortKey(item.renderQueue, item.sortingOrder, farFirst ? -item.distance : 0.0f,
                                     static_cast<uint32_t>(s_keys.size())));
    }
    // Frame to frame a camera's order changes little: it starts from the last one.
    auto last =
        std::find_if(s_lastOrders.begin(), s_lastOrders.end(), [&](const LastOrder& l) { return l.camera == &camera; });
    if (last == s_lastOrders.end()) {
        s_lastOrders.push_back({&camera, {}});
        last = s_lastOrders.end() - 1;
    }
    Reserve(last->order, room);
    if (!SortFrom(last->order, order)) SortKeys(order);
    last->order.assign(order.begin(), order.end());
}

} // namespace engine
