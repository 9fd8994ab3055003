#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/math/SameBits.h"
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

[[gnu::always_inline]] inline Color EvaluateGradient(const std::vector<ParticleColorKey>& keys, float t) {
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

// What Random::NextRange(a, b) gives for a range of one value, whatever it draws.
float FixedRange(float a, float b) { return Mathf::Clamp(a + (b - a) * 0.0f, Mathf::Min(a, b), Mathf::Max(a, b)); }

// A range whose draw cannot change the value (both ends the same finite number).
bool IsFixed(const Vector2& range) { return range.x == range.y && std::isfinite(range.x); }

bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Both zero on some axis: their sum there is a zero whose sign a matrix product may set otherwise.
bool BothZeroOnAnAxis(const Vector3& a, const Vector3& b) {
    return (a.x == 0.0f && b.x == 0.0f) || (a.y == 0.0f && b.y == 0.0f) || (a.z == 0.0f && b.z == 0.0f);
}

// The matrix only moves points: its rotation and scale part is exactly the identity (a zero there
// may be -0, which is all a change of the translations can do to that part).
bool MovesOnly(const Matrix4x4& m) {
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            if (m(row, col) != (row == col ? 1.0f : 0.0f)) return false;
    return true;
}

} // namespace

void ParticleSystem::DrawnRange::Set(const Vector2& range) {
    fixed = IsFixed(range);
    base = fixed ? FixedRange(range.x, range.y) : range.x;
    span = range.y - range.x;
    lo = Mathf::Min(range.x, range.y);
    hi = Mathf::Max(range.x, range.y);
}

void ParticleSystem::Store::Reserve(size_t room) {
    if (room <= m_capacity) return;
    // Whole blocks, their spare slots holding finite numbers (zero-filled here; later whatever a
    // dropped particle left), so the step may run over them. The room itself is what was asked, so
    // that when a system grows does not depend on the blocks.
    constexpr size_t kLine = 64;
    const size_t blocks = (room + kBlockSlots - 1) / kBlockSlots;
    auto data = std::make_unique<float[]>(blocks * kBlockFloats + kLine / sizeof(float));
    auto* first = reinterpret_cast<float*>((reinterpret_cast<uintptr_t>(data.get()) + kLine - 1) & ~(kLine - 1));
    if (m_blocks) std::copy_n(m_blocks, (count + kBlockSlots - 1) / kBlockSlots * kBlockFloats, first);
    m_data = std::move(data);
    m_first = first;
    m_blocks = first;
    m_skipped = 0;
    m_kept = std::make_unique_for_overwrite<uint32_t[]>(room);
    m_capacity = room;
}

void ParticleSystem::Store::SkipBlocks(size_t blocks) {
    m_blocks += blocks * kBlockFloats;
    m_skipped += blocks;
    count -= blocks * kBlockSlots;
    born -= blocks * kBlockSlots;
    dead -= blocks * kBlockSlots;
}

void ParticleSystem::Store::DropDead(bool rewind) {
    const size_t lead = m_skipped * kBlockSlots;
    if (dead == 0 && (!rewind || lead == 0)) return;
    // Slots are counted from the room's start here: the kept go from `lead` on to `to` on.
    const size_t to = rewind ? 0 : lead;
    const auto slot = [this](size_t i) { return m_first + i / kBlockSlots * kBlockFloats + i % kBlockSlots; };
    const auto move = [&slot](size_t src, size_t dst) {
        const float* s = slot(src);
        float* d = slot(dst);
        for (size_t f = 0; f < kFieldCount; ++f) d[f * kBlockSlots] = s[f * kBlockSlots];
    };
    // The slots kept, in order: each slot is written and counted only when alive (no branch), and
    // the end of the last dead one noted.
    uint32_t* keep = m_kept.get();
    const size_t aged = std::min(born, count);
    size_t kept = 0;
    size_t lastDeadEnd = 0;
    for (size_t i = 0; i < aged; ++i) {
        keep[kept] = static_cast<uint32_t>(i);
        const float* p = Slot(i);
        const bool dies = p[At(kAge)] >= p[At(kLifetime)];
        kept += dies ? 0 : 1;
        lastDeadEnd = dies ? i + 1 : lastDeadEnd;
    }
    const size_t keptBefore = kept;
    kept += count - aged;
    // The kept slots before the first dead one stay where they are (when the run stays); the ones
    // between it and the last dead one are gathered one by one; those after the last dead one move
    // down as a run. Every kept slot moves down or stays, so one forward pass is safe.
    size_t from = 0;
    if (to == lead)
        while (from < keptBefore && keep[from] == from) ++from;
    const size_t tailAt = lastDeadEnd - (aged - keptBefore);
    for (size_t k = from; k < tailAt; ++k) move(lead + keep[k], to + k);
    size_t src = lead + lastDeadEnd;
    size_t dst = to + tailAt;
    const size_t end = lead + count;
    if ((src - dst) % kBlockSlots == 0) {
        // By whole blocks: the slots up to the first block edge one by one, then the blocks as
        // they are (the last one's spare slots too, which hold finite numbers either way).
        for (; src < end && src % kBlockSlots != 0; ++src, ++dst) move(src, dst);
        if (src < end) {
            const size_t blocks = (end - src + kBlockSlots - 1) / kBlockSlots;
            std::memmove(slot(dst), slot(src), blocks * kBlockFloats * sizeof(float));
        }
    } else {
        for (; src < end; ++src, ++dst) move(src, dst);
    }
    count = kept;
    born = keptBefore;
    dead = 0;
    if (rewind) {
        m_blocks = m_first;
        m_skipped = 0;
    }
}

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
    // Room for the working size when made, so a pooled effect's first emission allocates nothing,
    // and twice that, which a steady emission then never outgrows (see EmitMany).
    m_store.Reserve(2 * WorkingRoom());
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
    if (m_store.live() > 0 || m_paused) return false;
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
    if (m_store.live() == 0) return Bounds(transform() ? transform()->position() : Vector3::Zero(), Vector3::Zero());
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
        if (clear) {
            ps.m_store.Empty();
            ps.m_spinning = false;
        }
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
        ps.m_store.Empty();
        ps.m_spinning = false;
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
        if (m_store.live() > 0) m_wasAlive = true;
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

const ParticleSystem::Birth& ParticleSystem::BirthNow() {
    const BirthSettings now{startLifetime, startSpeed,    startSize,  startRotation,     angularVelocity,
                            startColorMin, startColorMax, shapeAngle, randomizeDirection};
    static_assert(sizeof(BirthSettings) == 20 * sizeof(float), "compared as plain bytes");
    Birth& b = m_birth;
    if (b.ready && SameBits(now, b.from)) return b;
    b.from = now;
    b.ready = true;
    b.lifetime.Set(startLifetime);
    b.speed.Set(startSpeed);
    b.size.Set(startSize);
    b.rotation.Set(startRotation);
    b.spin.Set(angularVelocity);
    b.colorFixed = startColorMin == startColorMax && std::isfinite(startColorMin.r) && std::isfinite(startColorMin.g) &&
                   std::isfinite(startColorMin.b) && std::isfinite(startColorMin.a);
    // As Color::LerpUnclamped(min, max, 0) and Color::Lerp(min, max, u) give them.
    b.color = b.colorFixed ? Color::LerpUnclamped(startColorMin, startColorMax, 0.0f) : startColorMin;
    b.colorSpan = Color(startColorMax.r - startColorMin.r, startColorMax.g - startColorMin.g,
                        startColorMax.b - startColorMin.b, startColorMax.a - startColorMin.a);
    const float angle = Mathf::Clamp(shapeAngle, 0.0f, kMaxConeAngle) * Mathf::Deg2Rad;
    b.coneSin = std::sin(angle);
    b.coneCos = std::cos(angle);
    b.blend = Mathf::Clamp01(randomizeDirection);
    return b;
}

void ParticleSystem::EmitMany(int n) {
    if (n <= 0) return;
    if (static_cast<size_t>(n) > m_store.room()) {
        // The dead go first (and the kept back to the start of the room, so what was left behind
        // counts again). That moves every particle kept, so the room is kept at twice what is then
        // held (up to twice maxParticles): the next rewind comes after at least as many births as
        // this one moved. What is short grows the room at once to the working size or double, so a
        // system stops growing early.
        m_store.DropDead(true);
        const size_t still = m_store.count + static_cast<size_t>(n);
        const size_t roomy = std::max(still, std::min(2 * still, 2 * static_cast<size_t>(EffectiveMax())));
        if (roomy > m_store.capacity()) m_store.Reserve(std::max({roomy, 2 * m_store.capacity(), WorkingRoom()}));
    }
    const Birth& birth = BirthNow();
    Placement place;
    if (simulationSpace == ParticleSimulationSpace::World) {
        const Transform* t = transform();
        place.world = true;
        place.transform = t;
        // The world rotation, and the rotation and scale part of the world matrix, only change with
        // the shape stamp (a rotation or scale of the object or an ancestor, or a new parent),
        // however the object moves.
        if (t->shapeVersion() != m_birthShapeVersion) {
            m_birthShapeVersion = t->shapeVersion();
            m_birthRotation = t->rotation();
            m_birthTurns = m_birthRotation != Quaternion::Identity();
            m_birthMovesOnly = MovesOnly(t->localToWorldMatrix());
            m_birthParentMovesOnly = t->parent() && MovesOnly(t->parent()->localToWorldMatrix());
        }
        if (m_birthTurns) place.turn = &m_birthRotation;
        // A matrix that only moves points moves them by the world position (its translation, bit
        // for bit), which the object keeps without working out its whole matrix. Births at finite
        // points only: the matrix's zero terms turn an infinite one into NaN.
        const bool finiteShape = shape == ParticleShape::Box ? IsFinite(shapeBoxSize) : std::isfinite(shapeRadius);
        if (m_birthMovesOnly && finiteShape) place.shift = BirthShift(*t);
        if (!m_birthMovesOnly || !finiteShape || !IsFinite(place.shift)) place.toWorld = &t->localToWorldMatrix();
    }
    const auto count = static_cast<size_t>(n);
    switch (shape) {
    case ParticleShape::Sphere: EmitRun<ParticleShape::Sphere>(count, birth, place); break;
    case ParticleShape::Hemisphere: EmitRun<ParticleShape::Hemisphere>(count, birth, place); break;
    case ParticleShape::Cone: EmitRun<ParticleShape::Cone>(count, birth, place); break;
    case ParticleShape::Box: EmitRun<ParticleShape::Box>(count, birth, place); break;
    }
}

Vector3 ParticleSystem::BirthShift(const Transform& t) const {
    // Under a parent whose matrix only moves points, the position that matrix gives the local one
    // is their sum (its other terms add zeros, as in EmitRun), so the parent's matrix, which moved
    // with it, need not be worked out again. Finite values only, as there; where both are zero on
    // an axis the transform gives the sign of that zero.
    const Transform* parent = t.parent();
    if (!parent || !m_birthParentMovesOnly) return t.position();
    const Vector3 at = parent->position();
    const Vector3& local = t.localPosition();
    if (BothZeroOnAnAxis(local, at) || !IsFinite(at) || !IsFinite(local)) return t.position();
    return local + at;
}

template <ParticleShape kShape>
void ParticleSystem::EmitRun(size_t n, const Birth& birth, const Placement& place) {
    // The generator is worked on in a copy for the run (kept in registers) and written back after.
    Random& global = Random::Global();
    Random rng = global;
    // Random::NextRange(a, b) for a start value; a fixed range still takes its draw: particles
    // share the generator with the game, whose draws must come out the same whatever the ranges.
    const auto draw = [&rng](const DrawnRange& r) {
        if (r.fixed) {
            static_cast<void>(rng.NextUInt());
            return r.base;
        }
        return Mathf::Clamp(r.base + r.span * rng.NextValue(), r.lo, r.hi);
    };
    const bool shell = emitFromShell;
    const float radius = shapeRadius;
    const Vector3 box = shapeBoxSize;
    const bool randomize = randomizeDirection > 0.0f;
    Store& st = m_store;
    const size_t at = st.count;
    bool spinning = false;
    for (size_t i = 0; i < n; ++i) {
        // The draws in this order, one each, whatever the ranges.
        const float lifetime = Mathf::Max(draw(birth.lifetime), 0.0f);
        const float speed = draw(birth.speed);
        const float size = draw(birth.size);
        Color color = birth.color;
        if (birth.colorFixed) {
            static_cast<void>(rng.NextUInt());
        } else {
            const float u = rng.NextValue();
            color = Color(birth.color.r + birth.colorSpan.r * u, birth.color.g + birth.colorSpan.g * u,
                          birth.color.b + birth.colorSpan.b * u, birth.color.a + birth.colorSpan.a * u);
        }
        const float rotation = draw(birth.rotation);
        const float spin = draw(birth.spin);

        Vector3 pos;
        Vector3 dir = Vector3::Forward();
        if constexpr (kShape == ParticleShape::Sphere || kShape == ParticleShape::Hemisphere) {
            Vector3 d = shell ? rng.NextOnUnitSphere() : rng.NextInsideUnitSphere();
            if constexpr (kShape == ParticleShape::Hemisphere) d.z = Mathf::Abs(d.z);
            pos = d * radius;
            // Vector3::normalized, with the length already at hand.
            const float len = d.magnitude();
            if (len > kTinyLength) dir = len > Vector3::kNormalizeEpsilon ? d / len : Vector3::Zero();
        } else if constexpr (kShape == ParticleShape::Cone) {
            Vector2 c;
            if (shell) {
                const float a = rng.NextRange(0.0f, 2.0f * Mathf::PI);
                c = Vector2(std::cos(a), std::sin(a));
            } else {
                c = rng.NextInsideUnitCircle();
            }
            pos = Vector3(c.x * radius, c.y * radius, 0.0f);
            dir = SafeNormalized(Vector3(c.x * birth.coneSin, c.y * birth.coneSin, birth.coneCos), Vector3::Forward());
        } else {
            // One draw a statement, z first, so a seed replays the same with any compiler.
            const float z = rng.NextRange(-0.5f, 0.5f) * box.z;
            const float y = rng.NextRange(-0.5f, 0.5f) * box.y;
            pos = Vector3(rng.NextRange(-0.5f, 0.5f) * box.x, y, z);
        }
        if (randomize) dir = SafeNormalized(Vector3::Lerp(dir, rng.NextOnUnitSphere(), birth.blend), dir);
        if (place.world) {
            // As TransformPoint and TransformDirection give them.
            if (place.toWorld) {
                pos = place.toWorld->MultiplyPoint3x4(pos);
            } else {
                // MultiplyPoint3x4 under a matrix that only moves points: its terms with a zero
                // factor add a zero, which changes nothing unless the sum is zero itself (the point
                // and the shift both zero on an axis), when the zero's sign comes from the matrix.
                const Vector3& s = place.shift;
                pos = BothZeroOnAnAxis(pos, s) ? place.transform->localToWorldMatrix().MultiplyPoint3x4(pos) : pos + s;
            }
            dir = SafeNormalized(place.turn ? *place.turn * dir : dir, dir);
        }
        const Vector3 velocity = dir * speed;
        float* p = st.Slot(at + i);
        p[Store::At(Store::kPosX)] = pos.x;
        p[Store::At(Store::kPosY)] = pos.y;
        p[Store::At(Store::kPosZ)] = pos.z;
        p[Store::At(Store::kVelX)] = velocity.x;
        p[Store::At(Store::kVelY)] = velocity.y;
        p[Store::At(Store::kVelZ)] = velocity.z;
        p[Store::At(Store::kAge)] = 0.0f;
        p[Store::At(Store::kLifetime)] = lifetime;
        p[Store::At(Store::kRotation)] = rotation;
        p[Store::At(Store::kSpin)] = spin;
        p[Store::At(Store::kStartSize)] = size;
        p[Store::At(Store::kColorR)] = color.r;
        p[Store::At(Store::kColorG)] = color.g;
        p[Store::At(Store::kColorB)] = color.b;
        p[Store::At(Store::kColorA)] = color.a;
        spinning |= spin != 0.0f;
    }
    st.count += n;
    if (spinning) m_spinning = true;
    global = rng;
}

template <bool kAccelerates>
size_t ParticleSystem::Step(float* blocks, size_t count, Vector3 pull, float damping, float dt) {
    using S = Store;
    const float gx = pull.x, gy = pull.y, gz = pull.z;
    // Counted in 32-bit lanes beside the floats (exact: a system holds far fewer than 2^31).
    int32_t dead = 0;
    for (size_t b = 0; b < count; ++b) {
        float* __restrict k = blocks + b * S::kBlockFloats;
        for (size_t j = 0; j < S::kBlockSlots; ++j) {
            const float a = k[S::At(S::kAge) + j] + dt;
            k[S::At(S::kAge) + j] = a;
            dead += a >= k[S::At(S::kLifetime) + j] ? 1 : 0;
            float x = k[S::At(S::kVelX) + j], y = k[S::At(S::kVelY) + j], z = k[S::At(S::kVelZ) + j];
            if constexpr (kAccelerates) {
                x = (x + gx) * damping;
                y = (y + gy) * damping;
                z = (z + gz) * damping;
                k[S::At(S::kVelX) + j] = x;
                k[S::At(S::kVelY) + j] = y;
                k[S::At(S::kVelZ) + j] = z;
            }
            k[S::At(S::kPosX) + j] += x * dt;
            k[S::At(S::kPosY) + j] += y * dt;
            k[S::At(S::kPosZ) + j] += z * dt;
        }
    }
    return static_cast<size_t>(dead);
}

void ParticleSystem::Turn(float* blocks, size_t count, float dt) {
    using S = Store;
    for (size_t b = 0; b < count; ++b) {
        float* __restrict k = blocks + b * S::kBlockFloats;
        for (size_t j = 0; j < S::kBlockSlots; ++j) k[S::At(S::kRotation) + j] += k[S::At(S::kSpin) + j] * dt;
    }
}

void ParticleSystem::AdvanceParticles(float dt) {
    Store& st = m_store;
    const size_t n = st.count;
    if (st.live() == 0) {
        st.Empty();
        m_spinning = false;
        return;
    }
    Vector3 gravity(0.0f, kGravity * gravityModifier, 0.0f);
    if (simulationSpace == ParticleSimulationSpace::Local && gravityModifier != 0.0f)
        gravity = transform()->InverseTransformDirection(gravity);
    // The damping factor for this step (the same step and rate as last time give the same factor).
    if (velocityDamping != m_dampingRate || dt != m_dampingStep) {
        m_dampingRate = velocityDamping;
        m_dampingStep = dt;
        m_damping = velocityDamping > 0.0f ? std::exp(-velocityDamping * dt) : 1.0f;
    }
    const float damping = m_damping;
    // Without gravity or damping the velocity stays as it is.
    const bool accelerates = gravity != Vector3::Zero() || damping != 1.0f;
    // Dead slots move on too, and so do the spare slots that fill the last block: nothing reads
    // them, and the loops run whole blocks without a tail.
    const size_t blocks = (n + Store::kBlockSlots - 1) / Store::kBlockSlots;
    float* first = st.Block(0);
    size_t dead = accelerates ? Step<true>(first, blocks, gravity * dt, damping, dt)
                              : Step<false>(first, blocks, gravity * dt, damping, dt);
    for (size_t i = n; i < blocks * Store::kBlockSlots; ++i) {
        const float* p = st.Slot(i);
        dead -= p[Store::At(Store::kAge)] >= p[Store::At(Store::kLifetime)] ? 1 : 0;
    }
    st.dead = dead;
    if (m_spinning) Turn(first, blocks, dt);
    st.born = n;
    // Whole blocks of the dead at the front are left behind; the rest of the dead are dropped once
    // they are half the slots.
    if (st.dead >= Store::kBlockSlots) {
        size_t gone = 0;
        for (; (gone + 1) * Store::kBlockSlots <= n; ++gone) {
            const float* k = st.Block(gone);
            bool all = true;
            for (size_t j = 0; j < Store::kBlockSlots; ++j)
                all &= k[Store::At(Store::kAge) + j] >= k[Store::At(Store::kLifetime) + j];
            if (!all) break;
        }
        if (gone > 0) st.SkipBlocks(gone);
    }
    if (2 * st.dead >= st.count) st.DropDead(false);
    if (st.count == 0) m_spinning = false;
}

float ParticleSystem::LookTime(size_t i) const {
    // A particle not yet aged has the look of its birth, whatever its lifetime.
    const float age = m_store.Get(Store::kAge, i);
    const float life = m_store.Get(Store::kLifetime, i);
    return age > 0.0f ? (life > 0.0f ? age / life : 1.0f) : 0.0f;
}

Color ParticleSystem::LookColor(size_t i, float t) const {
    const Color start(m_store.Get(Store::kColorR, i), m_store.Get(Store::kColorG, i), m_store.Get(Store::kColorB, i),
                      m_store.Get(Store::kColorA, i));
    return start * EvaluateGradient(colorOverLifetime, t);
}

float ParticleSystem::LookSize(size_t i, float t) const {
    return m_store.Get(Store::kStartSize, i) * (sizeOverLifetime.keys.empty() ? 1.0f : sizeOverLifetime.Evaluate(t));
}

const std::vector<Particle>& ParticleSystem::particles() const {
    m_view.clear();
    const Store& st = m_store;
    for (size_t i = 0; i < st.count; ++i) {
        Particle p;
        if (!st.Alive(i)) continue;
        p.age = st.Get(Store::kAge, i);
        p.lifetime = st.Get(Store::kLifetime, i);
        p.position = Vector3(st.Get(Store::kPosX, i), st.Get(Store::kPosY, i), st.Get(Store::kPosZ, i));
        p.velocity = Vector3(st.Get(Store::kVelX, i), st.Get(Store::kVelY, i), st.Get(Store::kVelZ, i));
        p.startSize = st.Get(Store::kStartSize, i);
        p.startColor = Color(st.Get(Store::kColorR, i), st.Get(Store::kColorG, i), st.Get(Store::kColorB, i),
                             st.Get(Store::kColorA, i));
        p.rotation = st.Get(Store::kRotation, i);
        p.angularVelocity = st.Get(Store::kSpin, i);
        const float t = LookTime(i);
        p.color = LookColor(i, t);
        p.size = LookSize(i, t);
        m_view.push_back(p);
    }
    return m_view;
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
    // Bursts are looked for only when there are any.
    const bool bursting = m_emissionEnabled && !bursts.empty();
    if (looping) {
        if (next < dur) {
            if (bursting) FireBursts(prev, next, false);
        } else {
            if (bursting) FireBursts(prev, dur, true);
            float rest = next - dur;
            for (int cycle = 0; rest >= dur; ++cycle) {
                if (cycle >= kMaxCyclesPerFrame) {
                    rest = std::fmod(rest, dur);
                    break;
                }
                if (bursting) FireBursts(0.0f, dur, true);
                rest -= dur;
            }
            if (bursting) FireBursts(0.0f, rest, false);
            next = rest;
        }
    } else if (next >= dur) {
        if (bursting) FireBursts(prev, dur, true);
        emitTime = dur - prev;
        next = dur;
        m_durationDone = true;
    } else if (bursting) {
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
    const bool hadParticles = m_store.live() > 0;
    AdvanceParticles(dt);
    if (m_playing) AdvanceEmission(dt);
    // Without particles before or after there is nothing to bound or build (a playing system that
    // emits nothing, as pooled effects waiting for their next burst do, only runs its clock).
    if (hadParticles || m_store.live() > 0) {
        UpdateBounds();
        ++m_simVersion;
    }
    CheckFinished();
}

void ParticleSystem::CheckFinished() {
    if (m_playing && m_durationDone && m_store.live() == 0) {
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
    if (m_store.live() == 0) return; // bounds() answers the object's position
    const Store& st = m_store;
    const bool local = simulationSpace != ParticleSimulationSpace::World;
    const Matrix4x4 toWorld = local ? transform()->localToWorldMatrix() : Matrix4x4::Identity();
    const auto world = [&](size_t i) {
        const Vector3 p(st.Get(Store::kPosX, i), st.Get(Store::kPosY, i), st.Get(Store::kPosZ, i));
        return local ? toWorld.MultiplyPoint3x4(p) : p;
    };
    bool first = true;
    Vector3 lo, hi;
    float reach = 0.0f;
    for (size_t i = 0; i < st.count; ++i) {
        if (!st.Alive(i)) continue;
        const Vector3 w = world(i);
        lo = first ? w : Vector3::Min(lo, w);
        hi = first ? w : Vector3::Max(hi, w);
        first = false;
        reach = Mathf::Max(reach, Mathf::Abs(LookSize(i, LookTime(i))) * kHalfDiagonal);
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

    const Store& st = m_store;
    const size_t n = st.live();
    auto& verts = m_mesh->MutableVertices();
    auto& uvs = m_mesh->MutableUV();
    auto& colors = m_mesh->MutableColors();
    auto& tris = m_mesh->MutableTriangles();
    // The buffers keep room for every particle the system has room for, so they grow with it
    // rather than at each new high of the live count.
    const size_t room = st.capacity();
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
    const bool local = simulationSpace != ParticleSimulationSpace::World;
    const Matrix4x4 toWorld = local ? transform()->localToWorldMatrix() : Matrix4x4::Identity();
    const size_t slots = st.count;
    const size_t born = st.born;
    const bool sizeCurve = !sizeOverLifetime.keys.empty();
    size_t i = 0;
    for (size_t slot = 0; slot < slots; ++slot) {
        const float* p = st.Slot(slot);
        const auto field = [p](Store::Field f) { return p[Store::At(f)]; };
        const float age = field(Store::kAge);
        const float lifetime = field(Store::kLifetime);
        if (slot < born && age >= lifetime) continue; // dead (see Store::Alive)
        const Vector3 at(field(Store::kPosX), field(Store::kPosY), field(Store::kPosZ));
        const Vector3 c = local ? toWorld.MultiplyPoint3x4(at) : at;
        // As LookTime, LookSize and LookColor give them.
        const float lookTime = age > 0.0f ? (lifetime > 0.0f ? age / lifetime : 1.0f) : 0.0f;
        const float half = field(Store::kStartSize) * (sizeCurve ? sizeOverLifetime.Evaluate(lookTime) : 1.0f) * 0.5f;
        const Color color =
            Color(field(Store::kColorR), field(Store::kColorG), field(Store::kColorB), field(Store::kColorA)) *
            EvaluateGradient(colorOverLifetime, lookTime);
        const float rotation = field(Store::kRotation);
        Vector3 r = right * half;
        Vector3 u = up * half;
        if (rotation != 0.0f) {
            const float a = rotation * Mathf::Deg2Rad;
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
            const float normalizedAge = lifetime > 0.0f ? age / lifetime : 1.0f;
            const float cell = std::floor(normalizedAge * textureSheetCycles * static_cast<float>(frames));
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
        for (int k = 0; k < kVerticesPerParticle; ++k) colors[v + static_cast<size_t>(k)] = color;

        const auto base = static_cast<uint32_t>(v);
        const size_t t = i * kIndicesPerParticle;
        tris[t + 0] = base + 0;
        tris[t + 1] = base + 2;
        tris[t + 2] = base + 1;
        tris[t + 3] = base + 0;
        tris[t + 4] = base + 3;
        tris[t + 5] = base + 2;
        ++i;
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

const Mesh* ParticleSystem::drawMesh() const { return m_store.live() == 0 ? nullptr : m_mesh.get(); }

Matrix4x4 ParticleSystem::drawMatrix() const { return Matrix4x4::Identity(); }

} // namespace engine
