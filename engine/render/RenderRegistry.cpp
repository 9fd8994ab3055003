#include "engine/render/RenderRegistry.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

std::vector<Renderer*> RenderRegistry::s_renderers;
std::vector<Camera*> RenderRegistry::s_cameras;
bool RenderRegistry::s_dirty = false;
RenderRegistry::Stats RenderRegistry::s_stats;

namespace {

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
}

void RenderRegistry::Compact() {
    if (!s_dirty) return;
    s_dirty = false;
    DropNulls(s_renderers);
    for (size_t i = 0; i < s_renderers.size(); ++i) s_renderers[i]->m_registryIndex = i;
    DropNulls(s_cameras);
    for (size_t i = 0; i < s_cameras.size(); ++i) s_cameras[i]->m_registryIndex = i;
}

std::vector<Camera*> RenderRegistry::CamerasInDrawOrder() {
    Compact();
    std::vector<Camera*> out;
    for (Camera* c : s_cameras)
        if (c->gameObject() && c->isActiveAndEnabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

const std::shared_ptr<Material>& RenderRegistry::DefaultMaterial() {
    static const std::shared_ptr<Material> m = [] {
        auto d = std::make_shared<Material>("Default-Material");
        d->SetBlendMode(BlendMode::Opaque);
        return d;
    }();
    return m;
}

std::vector<RenderRegistry::DrawItem> RenderRegistry::CollectDrawItems(const Camera& camera) {
    std::vector<DrawItem> out;
    CollectDrawItems(camera, out);
    return out;
}

void RenderRegistry::CollectDrawItems(const Camera& camera, std::vector<DrawItem>& out) {
    out.clear();
    Compact();
    const Vector3 camPos = camera.transform()->position();
    const Vector3 camForward = camera.transform()->forward();
    // PrepareForDraw may make renderers (rarely); walk by index over a stable copy.
    const std::vector<Renderer*> list = s_renderers;
    for (Renderer* r : list) {
        if (!r || !r->gameObject() || !r->isActiveAndEnabled()) continue;
        if (!camera.DrawsLayer(r->gameObject()->layer())) continue;
        r->PrepareForDraw(camera);
        std::shared_ptr<Mesh> mesh = r->drawMesh();
        if (!mesh || mesh->triangles().empty()) continue;
        DrawItem item;
        item.renderer = r;
        item.material = r->drawMaterial();
        if (!item.material) item.material = DefaultMaterial();
        item.matrix = r->drawMatrix();
        item.renderQueue = item.material->renderQueue();
        item.sortingOrder = r->sortingOrder();
        const Vector3 centre = item.matrix.MultiplyPoint3x4(mesh->bounds().center);
        item.distance =
            camera.orthographic ? Vector3::Dot(centre - camPos, camForward) : Vector3::Distance(centre, camPos);
        item.mesh = std::move(mesh);
        out.push_back(std::move(item));
    }
    std::stable_sort(out.begin(), out.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.renderQueue != b.renderQueue) return a.renderQueue < b.renderQueue;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.renderQueue > Material::kLastOpaqueQueue && a.distance != b.distance) return a.distance > b.distance;
        return false;
    });
}

} // namespace engine
