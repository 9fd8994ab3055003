#include "engine/sdl/SceneDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine::sdl {

namespace {

// Clip-space position of a model point: mvp * (p, 1), column-major.
void Transform(const float* m, const Vector3& p, DrawVertex& out) {
    out.x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    out.y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    out.z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    out.w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
}

} // namespace

PixelRect SceneDrawer::ViewportOf(const Camera& camera, int screenWidth, int screenHeight) {
    Rect r = camera.pixelRect();
    int x0 = std::clamp(static_cast<int>(std::lround(r.xMin())), 0, screenWidth);
    int x1 = std::clamp(static_cast<int>(std::lround(r.xMax())), 0, screenWidth);
    int y0 = std::clamp(static_cast<int>(std::lround(r.yMin())), 0, screenHeight);
    int y1 = std::clamp(static_cast<int>(std::lround(r.yMax())), 0, screenHeight);
    return {x0, y0, x1 - x0, y1 - y0};
}

std::uint32_t SceneDrawer::Memo::Bind(TextureBinder& textures, const std::shared_ptr<Texture>& t) {
    if (!t) return textures.Bind(t);
    if (t.get() != texture) {
        texture = t.get();
        name = textures.Bind(t);
    }
    return name;
}

const SceneDrawer::Look& SceneDrawer::LookOf(Memo& memo, TextureBinder& textures, const Material& material) {
    Look& look = memo.look;
    if (look.material == &material && look.version == material.version()) return look;
    look.material = &material;
    look.version = material.version();
    look.tint = material.color();
    const Material::TextureSlot* main = material.mainTextureSlot();
    look.offset = main ? main->offset : Vector2::Zero();
    look.scale = main ? main->scale : Vector2::One();
    look.state = DrawState{};
    look.state.texture = main ? memo.Bind(textures, main->texture) : 0;
    look.state.blend = material.blendMode();
    look.state.depthTest = true;
    look.state.depthWrite = !material.isTransparent();
    look.second = nullptr;
    if (material.textures().size() > (main ? 1u : 0u)) {
        auto layer = material.textures().find(kSecondLayer);
        if (layer != material.textures().end() && layer->second.texture) {
            look.second = &layer->second;
            look.secondState = look.state;
            look.secondState.texture = memo.Bind(textures, layer->second.texture);
            look.secondState.depthWrite = false;
            if (look.secondState.blend == BlendMode::Opaque) look.secondState.blend = BlendMode::Alpha;
        }
    }
    return look;
}

int SceneDrawer::Append(DrawFrame& frame, const PixelRect& viewport, const Mesh& mesh, const Look& look,
                        const Matrix4x4& modelViewProjection) {
    const auto& positions = mesh.vertices();
    const auto& triangles = mesh.triangles();
    const size_t count = positions.size();
    if (count == 0 || triangles.empty()) return 0;
    const auto& uvs = mesh.uv();
    const auto& colors = mesh.colors();
    const bool hasUv = uvs.size() == count;
    const bool hasColors = colors.size() == count;

    const size_t first = frame.vertices().size();
    DrawVertex* out = frame.AppendVertices(count);
    const float* m = modelViewProjection.m;
    const Color tint = look.tint;
    for (size_t i = 0; i < count; ++i) {
        DrawVertex& v = out[i];
        Transform(m, positions[i], v);
        if (hasUv) {
            v.u = uvs[i].x * look.scale.x + look.offset.x;
            v.v = uvs[i].y * look.scale.y + look.offset.y;
        } else {
            v.u = look.offset.x;
            v.v = look.offset.y;
        }
        const Color c = hasColors ? colors[i] * tint : tint;
        v.r = c.r;
        v.g = c.g;
        v.b = c.b;
        v.a = c.a;
    }
    int added = frame.CommitTriangles(viewport, look.state, first, count, triangles.data(), triangles.size());

    if (added > 0 && look.second) {
        const Material::TextureSlot& slot = *look.second;
        const size_t second = frame.vertices().size();
        DrawVertex* copy = frame.AppendVertices(count);
        const DrawVertex* base = frame.vertices().data() + first;
        for (size_t i = 0; i < count; ++i) {
            copy[i] = base[i];
            const Vector2 uv = hasUv ? uvs[i] : Vector2::Zero();
            copy[i].u = uv.x * slot.scale.x + slot.offset.x;
            copy[i].v = uv.y * slot.scale.y + slot.offset.y;
        }
        added += frame.CommitTriangles(viewport, look.secondState, second, count, triangles.data(), triangles.size());
    }
    return added;
}

int SceneDrawer::AppendMesh(DrawFrame& frame, TextureBinder& textures, const PixelRect& viewport, const Mesh& mesh,
                            const Material& material, const Matrix4x4& modelViewProjection) {
    Memo memo;
    return Append(frame, viewport, mesh, LookOf(memo, textures, material), modelViewProjection);
}

void SceneDrawer::Build(DrawFrame& frame, TextureBinder& textures, int screenWidth, int screenHeight,
                        RenderRegistry::Stats& stats) {
    frame.Reset();
    const PixelRect screen{0, 0, screenWidth, screenHeight};
    frame.AddClear(screen, true, true, Color::Black());

    // Materials and textures stay alive through the build: a memo of them is good for this frame.
    Memo memo;
    const std::vector<Camera*>& cameras = RenderRegistry::CamerasInDrawOrder();
    m_cameras.assign(cameras.begin(), cameras.end());
    for (Camera* camera : m_cameras) {
        ++stats.cameras;
        const PixelRect viewport = ViewportOf(*camera, screenWidth, screenHeight);
        if (viewport.width <= 0 || viewport.height <= 0) continue;
        switch (camera->clearFlags) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor: frame.AddClear(viewport, true, true, camera->backgroundColor); break;
        case CameraClearFlags::Depth: frame.AddClear(viewport, false, true, Color::Black()); break;
        case CameraClearFlags::Nothing: break;
        }
        const Matrix4x4 viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
        RenderRegistry::CollectDrawItems(*camera, m_items);
        for (const RenderRegistry::DrawItem& item : m_items) {
            if (!item.mesh || !item.material) continue;
            const Look& look = LookOf(memo, textures, *item.material);
            const int added = Append(frame, viewport, *item.mesh, look, viewProjection * item.matrix);
            if (added == 0) continue;
            ++stats.batches;
            stats.triangles += added;
        }
    }
}

} // namespace engine::sdl
