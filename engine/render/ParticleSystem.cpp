#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {

// A duration shorter than this is taken as this (a zero-length loop would never end a frame).
constexpr float kMinDuration = 1e-3f;
// Cycles of a looping system run through in one frame at most (bursts of further cycles are
// dropped: a frame that long is a stall, not gameplay).
constexpr int kMaxCyclesPerFrame = 1000;
// Slack for the emission accumulator, so that float steps summing to a whole number emit it.
constexpr double kRateSlack = 1e-4;
// Below this length a direction is taken as no direction.
constexpr float kTinyLength = 1e-6f;
constexpr float kMaxConeAngle = 90.0f;
// Half the diagonal of a unit square: how far a rotated quad reaches from its centre.
constexpr float kHalfDiagonal = 0.70710678f;
// Texture-sheet tiles a side at most (a sheet is a texture; more is a data mistake).
constexpr float kMaxSheetTiles = 256.0f;

Color EvaluateGradient(const std::vector<ParticleColorKey>& keys, float t) {
    if (keys.empty()) return Color::White();
    const ParticleColorKey* lo = nullptr;
    const ParticleColorKey* hi = nullptr;
    for (const ParticleColorKey& k : keys) {
        if (k.time <= t && (!lo || k.time >= lo->time)) lo = &k;
        if (k.time >= t && (!hi || k.time < hi->time)) hi = &k;
    }
    if (!lo) return hi->color;
    if (!hi) return lo->color;
    const float span = hi->time - lo->time;
    if (span <= 0.0f) return lo->color;
    return Color::Lerp(lo->color, hi->color, (t - lo->time) / span);
}

Vector3 SafeNormalized(const Vector3& v, const Vector3& fallback) {
    const float len = v.magnitude();
    return len > kTinyLength ? v / len : fallback;
}

} // namespace

void ParticleSystem::Describe(TypeBuilder& b) {
    Renderer::Describe(b);
    b.Field("duration", &ParticleSystem::duration);
    b.Field("looping", &ParticleSystem::looping);
    b.Field("playOnAwake", &ParticleSystem::playOnAwake);
    b.Field("startLifetime", &ParticleSystem::startLifetime);
    b.Field("startSpeed", &ParticleSystem::startSpeed);
    b.Field("startSize", &ParticleSystem::startSize);
    b.Field("startRotation", &ParticleSystem::startRotation);
    b.Field("angularVelocity", &ParticleSystem::angularVelocity);
    b.Field("startColorMin", &ParticleSystem::startColorMin);
    b.Field("startColorMax", &ParticleSystem::startColorMax);
    b.Field("gravityModifier", &ParticleSystem::gravityModifier);
    b.Field("simulationSpace", &ParticleSystem::simulationSpace);
    b.Field("maxParticles", &ParticleSystem::maxParticles);
    b.Field("emissionEnabled", &ParticleSystem::m_emissionEnabled);
    b.Field("rateOverTime", &ParticleSystem::rateOverTime);
    b.Field("bursts", &ParticleSystem::bursts);
    b.Field("emitCountMin", &ParticleSystem::emitCountMin);
    b.Field("emitCountMax", &ParticleSystem::emitCountMax);
    b.Field("shape", &ParticleSystem::shape);
    b.Field("shapeRadius", &ParticleSystem::shapeRadius);
    b.Field("shapeAngle", &ParticleSystem::shapeAngle);
    b.Field("shapeBoxSize", &ParticleSystem::shapeBoxSize);
    b.Field("emitFromShell", &ParticleSystem::emitFromShell);
    b.Field("randomizeDirection", &ParticleSystem::randomizeDirection);
    b.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    b.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
    b.Field("velocityDamping", &ParticleSystem::velocityDamping);
    b.Field("textureSheetTiles", &ParticleSystem::textureSheetTiles);
    b.Field("textureSheetCycles", &ParticleSystem::textureSheetCycles);
    b.Field("renderMode", &ParticleSystem::renderMode);
    b.Field("stopAction", &ParticleSystem::stopAction);
}

ParticleSystem::ParticleSystem() : m_mesh(std::make_shared<Mesh>("ParticleSystem")) {}

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::Awake() {
    // Room for the working size when made, so a pooled effect's first emission allocates nothing.
    if (const size_t room = WorkingRoom(); m_particles.capacity() < room) m_particles.reserve(room);
    if (playOnAwake) Play();
}

void ParticleSystem::LateUpdate() {
    Simulate(Time::deltaTime());
    if (CanSleep()) {
        m_sleptAt = Time::timeAsDouble();
        SetLateUpdateAsleep(true);
    }
}

bool ParticleSystem::CanSleep() const {
    if (!m_particles.empty() || m_paused) return false;
    if (!m_playing) return !m_wasAlive;
    return looping && !m_emissionEnabled && !m_durationDone && m_wasAlive;
}

float ParticleSystem::ClockNow() const {
    if (!lateUpdateAsleep() || !m_playing) return m_time;
    // The scaled time since the frame it fell asleep in (woken before its late update in a frame,
    // the clock also counts that frame's step, so it runs at most a frame ahead).
    const double asleep = Time::timeAsDouble() - m_sleptAt;
    if (!(asleep > 0.0)) return m_time;
    const double dur = Mathf::Max(duration, kMinDuration);
    return static_cast<float>(std::fmod(static_cast<double>(m_time) + asleep, dur));
}

void ParticleSystem::Wake() {
    if (!lateUpdateAsleep()) return;
    m_time = ClockNow();
    SetLateUpdateAsleep(false);
}

float ParticleSystem::time() const { return ClockNow(); }

void ParticleSystem::SetEmissionEnabled(bool enabled) {
    Wake();
    m_emissionEnabled = enabled;
}

Bounds ParticleSystem::bounds() const {
    if (m_particles.empty()) return Bounds(transform() ? transform()->position() : Vector3::Zero(), Vector3::Zero());
    if (m_boundsDirty) ComputeBounds();
    return m_bounds;
}

template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (ParticleSystem* ps : GetComponentsInChildren<ParticleSystem>(true)) f(*ps);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        ps.Wake();
        const bool resume = ps.m_paused && ps.m_playing;
        ps.m_paused = false;
        if (resume || ps.m_playing) return;
        ps.m_playing = true;
        ps.m_time = 0.0f;
        ps.m_rateAccumulator = 0.0;
        ps.m_durationDone = false;
        ps.m_wasAlive = true;
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForEach(withChildren, [clear](ParticleSystem& ps) {
        ps.Wake();
        ps.m_playing = false;
        ps.m_paused = false;
        ps.m_durationDone = false;
        ps.m_time = 0.0f;
        if (clear) ps.m_particles.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        ps.Wake();
        ps.m_paused = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        ps.Wake();
        ps.m_particles.clear();
        ps.UpdateBounds();
        ++ps.m_simVersion;
    });
}

bool ParticleSystem::isEmitting() const { return m_playing && !m_paused && !m_durationDone; }

void ParticleSystem::SetTime(float t) {
    Wake();
    m_time = Mathf::Clamp(t, 0.0f, Mathf::Max(duration, kMinDuration));
}

int ParticleSystem::EffectiveMax() const { return Mathf::Max(maxParticles, 0); }

void ParticleSystem::Emit(int count) {
    Wake();
    EmitMany(Mathf::Min(count, EffectiveMax() - particleCount()));
    if (count > 0) {
        UpdateBounds();
        ++m_simVersion;
        if (!m_particles.empty()) m_wasAlive = true;
    }
}

void ParticleSystem::Emit() {
    const int lo = Mathf::Clamp(Mathf::Min(emitCountMin, emitCountMax), 0, EffectiveMax());
    const int hi = Mathf::Clamp(Mathf::Max(emitCountMin, emitCountMax), 0, EffectiveMax());
    Emit(Random::Range(lo, hi + 1));
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == ParticleSimulationSpace::World ? p.position : transform()->TransformPoint(p.position);
}

size_t ParticleSystem::WorkingRoom() const {
    // The particles a steady emission keeps alive, its bursts and one emission's most, and half
    // as much again for the spread of their lifetimes.
    const float life = Mathf::Max(Mathf::Max(startLifetime.x, startLifetime.y), 0.0f);
    float room = Mathf::Max(rateOverTime, 0.0f) * life + static_cast<float>(Mathf::Max(emitCountMax, 0));
    for (const ParticleBurst& b : bursts) room += static_cast<float>(Mathf::Max(b.count, 0));
    room = Mathf::Min(room * 1.5f + 1.0f, static_cast<float>(EffectiveMax()));
    return room > 0.0f ? static_cast<size_t>(room) : 0;
}

void ParticleSystem::EmitMany(int n) {
    if (n <= 0) return;
    // The first growth makes room for the working size at once, so a system stops growing early.
    const size_t needed = m_particles.size() + static_cast<size_t>(n);
    if (needed > m_particles.capacity())
        m_particles.reserve(std::max({needed, 2 * m_particles.capacity(), WorkingRoom()}));
    const bool world = simulationSpace == ParticleSimulationSpace::World;
    const Matrix4x4 toWorld = world ? transform()->localToWorldMatrix() : Matrix4x4::Identity();
    const Quaternion rotation = world ? transform()->rotation() : Quaternion::Identity();
    for (int i = 0; i < n; ++i) EmitOne(toWorld, rotation);
}

void ParticleSystem::EmitOne(const Matrix4x4& toWorld, const Quaternion& rotation) {
    Random& rng = Random::Global();
    Particle p;
    p.lifetime = Mathf::Max(rng.NextRange(startLifetime.x, startLifetime.y), 0.0f);
    const float speed = rng.NextRange(startSpeed.x, startSpeed.y);
    p.startSize = rng.NextRange(startSize.x, startSize.y);
    p.startColor = Color::Lerp(startColorMin, startColorMax, rng.NextValue());
    p.rotation = rng.NextRange(startRotation.x, startRotation.y);
    p.angularVelocity = rng.NextRange(angularVelocity.x, angularVelocity.y);

    Vector3 pos;
    Vector3 dir = Vector3::Forward();
    switch (shape) {
    case ParticleShape::Sphere:
    case ParticleShape::Hemisphere: {
        Vector3 d = emitFromShell ? rng.NextOnUnitSphere() : rng.NextInsideUnitSphere();
        if (shape == ParticleShape::Hemisphere) d.z = Mathf::Abs(d.z);
        pos = d * shapeRadius;
        dir = d.magnitude() > kTinyLength ? d.normalized() : Vector3::Forward();
        break;
    }
    case ParticleShape::Cone: {
        Vector2 c;
        if (emitFromShell) {
            const float a = rng.NextRange(0.0f, 2.0f * Mathf::PI);
            c = Vector2(std::cos(a), std::sin(a));
        } else {
            c = rng.NextInsideUnitCircle();
        }
        pos = Vector3(c.x * shapeRadius, c.y * shapeRadius, 0.0f);
        const float angle = Mathf::Clamp(shapeAngle, 0.0f, kMaxConeAngle) * Mathf::Deg2Rad;
        dir =
            SafeNormalized(Vector3(c.x * std::sin(angle), c.y * std::sin(angle), std::cos(angle)), Vector3::Forward());
        break;
    }
    case ParticleShape::Box:
        pos = Vector3(rng.NextRange(-0.5f, 0.5f) * shapeBoxSize.x, rng.NextRange(-0.5f, 0.5f) * shapeBoxSize.y,
                      rng.NextRange(-0.5f, 0.5f) * shapeBoxSize.z);
        dir = Vector3::Forward();
        break;
    }
    if (randomizeDirection > 0.0f)
        dir = SafeNormalized(Vector3::Lerp(dir, rng.NextOnUnitSphere(), Mathf::Clamp01(randomizeDirection)), dir);
    if (simulationSpace == ParticleSimulationSpace::World) {
        // As TransformPoint and TransformDirection give them.
        pos = toWorld.MultiplyPoint3x4(pos);
        dir = SafeNormalized(rotation * dir, dir);
    }
    p.position = pos;
    p.velocity = dir * speed;
    m_particles.push_back(p);
    m_lookDirty = true;
}

void ParticleSystem::AdvanceParticles(float dt) {
    if (m_particles.empty()) return;
    Vector3 gravity(0.0f, kGravity * gravityModifier, 0.0f);
    if (simulationSpace == ParticleSimulationSpace::Local && gravityModifier != 0.0f)
        gravity = transform()->InverseTransformDirection(gravity);
    const float damping = velocityDamping > 0.0f ? std::exp(-velocityDamping * dt) : 1.0f;
    // Without gravity or damping the velocity stays as it is.
    const bool accelerates = gravity != Vector3::Zero() || damping != 1.0f;
    size_t kept = 0;
    for (size_t i = 0; i < m_particles.size(); ++i) {
        Particle& p = m_particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        if (accelerates) {
            p.velocity += gravity * dt;
            p.velocity *= damping;
        }
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        if (kept != i) m_particles[kept] = p;
        ++kept;
    }
    m_particles.resize(kept);
    m_lookDirty = true;
}

void ParticleSystem::RefreshLook() const {
    if (!m_lookDirty) return;
    m_lookDirty = false;
    const bool sizeCurve = !sizeOverLifetime.keys.empty();
    for (Particle& p : m_particles) {
        // A particle not yet aged has the look of its birth, whatever its lifetime.
        const float t = p.age > 0.0f ? p.normalizedAge() : 0.0f;
        p.color = p.startColor * EvaluateGradient(colorOverLifetime, t);
        p.size = p.startSize * (sizeCurve ? sizeOverLifetime.Evaluate(t) : 1.0f);
    }
}

void ParticleSystem::FireBursts(float from, float to, bool includeEnd) {
    for (const ParticleBurst& b : bursts)
        if ((b.time >= from && b.time < to) || (includeEnd && b.time == to)) Emit(b.count);
}

void ParticleSystem::AdvanceEmission(float dt) {
    if (m_durationDone) return;
    const float dur = Mathf::Max(duration, kMinDuration);
    const float prev = m_time;
    float next = prev + dt;
    float emitTime = dt;
    if (looping) {
        if (next < dur) {
            if (m_emissionEnabled) FireBursts(prev, next, false);
        } else {
            if (m_emissionEnabled) FireBursts(prev, dur, true);
            float rest = next - dur;
            for (int cycle = 0; rest >= dur; ++cycle) {
                if (cycle >= kMaxCyclesPerFrame) {
                    rest = std::fmod(rest, dur);
                    break;
                }
                if (m_emissionEnabled) FireBursts(0.0f, dur, true);
                rest -= dur;
            }
            if (m_emissionEnabled) FireBursts(0.0f, rest, false);
            next = rest;
        }
    } else if (next >= dur) {
        if (m_emissionEnabled) FireBursts(prev, dur, true);
        emitTime = dur - prev;
        next = dur;
        m_durationDone = true;
    } else if (m_emissionEnabled) {
        FireBursts(prev, next, false);
    }
    m_time = next;
    if (m_emissionEnabled && rateOverTime > 0.0f && emitTime > 0.0f) {
        m_rateAccumulator += static_cast<double>(rateOverTime) * emitTime;
        const double whole = std::floor(m_rateAccumulator + kRateSlack);
        if (whole >= 1.0) {
            m_rateAccumulator -= whole;
            const int room = EffectiveMax() - particleCount();
            const int n = static_cast<int>(std::min(whole, static_cast<double>(Mathf::Max(room, 0))));
            EmitMany(n);
        }
    }
}

void ParticleSystem::Simulate(float dt) {
    Wake();
    if (m_paused) return;
    if (!(dt > 0.0f)) dt = 0.0f;
    const bool hadParticles = !m_particles.empty();
    AdvanceParticles(dt);
    if (m_playing) AdvanceEmission(dt);
    // Without particles before or after there is nothing to bound or build (a playing system that
    // emits nothing, as pooled effects waiting for their next burst do, only runs its clock).
    if (hadParticles || !m_particles.empty()) {
        UpdateBounds();
        ++m_simVersion;
    }
    CheckFinished();
}

void ParticleSystem::CheckFinished() {
    if (m_playing && m_durationDone && m_particles.empty()) {
        m_playing = false;
        m_durationDone = false;
        m_time = 0.0f;
    }
    const bool alive = isAlive();
    const bool finished = m_wasAlive && !alive;
    m_wasAlive = alive;
    if (!finished) return;
    switch (stopAction) {
    case ParticleStopAction::None: break;
    case ParticleStopAction::Disable: gameObject()->SetActive(false); break;
    case ParticleStopAction::Destroy:
        if (World* w = World::CurrentOrNull()) w->Destroy(gameObject());
        break;
    }
}

void ParticleSystem::ComputeBounds() const {
    m_boundsDirty = false;
    if (m_particles.empty()) return; // bounds() answers the object's position
    RefreshLook();
    const bool local = simulationSpace != ParticleSimulationSpace::World;
    const Matrix4x4 toWorld = local ? transform()->localToWorldMatrix() : Matrix4x4::Identity();
    const auto world = [&](const Particle& p) { return local ? toWorld.MultiplyPoint3x4(p.position) : p.position; };
    Vector3 lo = world(m_particles[0]);
    Vector3 hi = lo;
    float reach = 0.0f;
    for (const Particle& p : m_particles) {
        const Vector3 w = world(p);
        lo = Vector3::Min(lo, w);
        hi = Vector3::Max(hi, w);
        reach = Mathf::Max(reach, Mathf::Abs(p.size) * kHalfDiagonal);
    }
    const Vector3 pad(reach, reach, reach);
    m_bounds.SetMinMax(lo - pad, hi + pad);
}

void ParticleSystem::BuildMesh(const Quaternion& viewRotation) {
    Vector3 right = viewRotation * Vector3::Right();
    Vector3 up = viewRotation * Vector3::Up();
    if (renderMode == ParticleRenderMode::HorizontalBillboard) {
        right = Vector3::Right();
        up = Vector3::Forward();
    } else if (renderMode == ParticleRenderMode::VerticalBillboard) {
        const Vector3 fwd = viewRotation * Vector3::Forward();
        const Vector3 flat(fwd.x, 0.0f, fwd.z);
        right = flat.magnitude() > kTinyLength ? Vector3::Cross(Vector3::Up(), flat).normalized()
                                               : SafeNormalized(Vector3(right.x, 0.0f, right.z), Vector3::Right());
        up = Vector3::Up();
    }
    const int tilesX = static_cast<int>(Mathf::Clamp(textureSheetTiles.x, 1.0f, kMaxSheetTiles));
    const int tilesY = static_cast<int>(Mathf::Clamp(textureSheetTiles.y, 1.0f, kMaxSheetTiles));
    const int frames = tilesX * tilesY;

    RefreshLook();
    const size_t n = m_particles.size();
    auto& verts = m_mesh->MutableVertices();
    auto& uvs = m_mesh->MutableUV();
    auto& colors = m_mesh->MutableColors();
    auto& tris = m_mesh->MutableTriangles();
    // The buffers keep room for every particle the system has room for, so they grow with it
    // rather than at each new high of the live count.
    const size_t room = m_particles.capacity();
    if (verts.capacity() < room * kVerticesPerParticle) {
        verts.reserve(room * kVerticesPerParticle);
        uvs.reserve(room * kVerticesPerParticle);
        colors.reserve(room * kVerticesPerParticle);
        tris.reserve(room * kIndicesPerParticle);
    }
    verts.resize(n * kVerticesPerParticle);
    uvs.resize(n * kVerticesPerParticle);
    colors.resize(n * kVerticesPerParticle);
    tris.resize(n * kIndicesPerParticle);
    for (size_t i = 0; i < n; ++i) {
        const Particle& p = m_particles[i];
        const Vector3 c = WorldPosition(p);
        const float half = p.size * 0.5f;
        Vector3 r = right * half;
        Vector3 u = up * half;
        if (p.rotation != 0.0f) {
            const float a = p.rotation * Mathf::Deg2Rad;
            const float cs = std::cos(a), sn = std::sin(a);
            const Vector3 rr = r * cs + u * sn;
            u = u * cs - r * sn;
            r = rr;
        }
        const size_t v = i * kVerticesPerParticle;
        verts[v + 0] = c - r - u;
        verts[v + 1] = c + r - u;
        verts[v + 2] = c + r + u;
        verts[v + 3] = c - r + u;

        int frame = 0;
        if (frames > 1) {
            const float cell = std::floor(p.normalizedAge() * textureSheetCycles * static_cast<float>(frames));
            float wrapped = std::isfinite(cell) ? std::fmod(cell, static_cast<float>(frames)) : 0.0f;
            if (wrapped < 0.0f) wrapped += static_cast<float>(frames);
            frame = Mathf::Clamp(static_cast<int>(wrapped), 0, frames - 1);
        }
        const float u0 = static_cast<float>(frame % tilesX) / static_cast<float>(tilesX);
        const float u1 = static_cast<float>(frame % tilesX + 1) / static_cast<float>(tilesX);
        const float v1 = 1.0f - static_cast<float>(frame / tilesX) / static_cast<float>(tilesY);
        const float v0 = 1.0f - static_cast<float>(frame / tilesX + 1) / static_cast<float>(tilesY);
        uvs[v + 0] = Vector2(u0, v0);
        uvs[v + 1] = Vector2(u1, v0);
        uvs[v + 2] = Vector2(u1, v1);
        uvs[v + 3] = Vector2(u0, v1);
        for (int k = 0; k < kVerticesPerParticle; ++k) colors[v + static_cast<size_t>(k)] = p.color;

        const auto base = static_cast<uint32_t>(v);
        const size_t t = i * kIndicesPerParticle;
        tris[t + 0] = base + 0;
        tris[t + 1] = base + 2;
        tris[t + 2] = base + 1;
        tris[t + 3] = base + 0;
        tris[t + 4] = base + 3;
        tris[t + 5] = base + 2;
    }
    m_mesh->RecalculateBounds();
    m_mesh->MarkChanged();
    m_builtVersion = m_simVersion;
    m_builtRotation = viewRotation;
}

void ParticleSystem::PrepareForDraw(const Camera& camera) {
    const Quaternion rot = camera.transform()->rotation();
    if (m_builtVersion == m_simVersion && m_builtRotation == rot && m_builtVersion != 0) return;
    BuildMesh(rot);
}

const Mesh* ParticleSystem::drawMesh() const { return m_particles.empty() ? nullptr : m_mesh.get(); }

Matrix4x4 ParticleSystem::drawMatrix() const { return Matrix4x4::Identity(); }

} // namespace engine
