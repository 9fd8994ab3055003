#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Particle.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/ParticleColorKey.h"
#include "engine/render/Renderer.h"

namespace engine {

// Where particles are born and which way they fly, in the object's local space.
enum class ParticleShape {
    Sphere = 0,     // inside a sphere of shapeRadius (its surface with emitFromShell), outwards
    Hemisphere = 1, // the +z half of that sphere, outwards
    Cone = 2,       // from a disc of shapeRadius in the x-y plane, along +z, opening by shapeAngle
    Box = 3,        // inside a box of shapeBoxSize centred on the object, along +z
};

enum class ParticleSimulationSpace {
    Local = 0, // particles move with the object
    World = 1, // particles stay where they were born
};

// How each particle's quad faces.
enum class ParticleRenderMode {
    Billboard = 0,           // faces the camera
    HorizontalBillboard = 1, // lies flat in the world x-z plane, facing up (+y)
    VerticalBillboard = 2,   // stands upright (world +y) and turns about y towards the camera
};

// What happens once the system has finished (stopped or out of duration) and its last particle
// has died.
enum class ParticleStopAction { None = 0, Disable = 1, Destroy = 2 };

// A particle emitter and its renderer.
//
// Playing: Play() starts (or resumes after Pause) the emission clock `time`, which runs from 0
// to `duration` (and wraps when `looping`). While playing and emissionEnabled(), it emits
// `rateOverTime` particles a second and fires each burst when the clock passes its time (every
// cycle). Stop() ends emission; particles already out live their lives. Emit(n) emits n at once
// whatever the state (the emission settings do not matter). Particles never exceed maxParticles.
//
// The simulation runs in LateUpdate by the scaled frame time: ageing (a particle dies when its
// age reaches its lifetime), gravity (kGravity = -9.81 on world y, times gravityModifier),
// velocity damping (speed times e^(-velocityDamping * dt)), position, rotation, colour
// (start colour times colourOverLifetime) and size (start size times sizeOverLifetime). Then
// this frame's new particles are born, at age 0. Random draws come from the global
// engine::Random in a fixed order, so one seed replays the same particles.
//
// Sleeping: a system that can do nothing until told (no particle out, not paused, and stopped, or
// looping with emission off, as pooled effects waiting for their next Emit are) puts its
// LateUpdate to sleep and costs nothing a frame. Every control call below, SetEmissionEnabled and
// SetTime wake it; a looping clock that slept is moved on by the scaled time that passed (folded
// into the cycle), and time() reads it so while it sleeps. Designer fields changed from code at run
// time take effect once the system is awake.
//
// Drawing: the quads are built in world space (drawMatrix() is the identity) into one mesh, four
// vertices a particle with the particle's colour and its texture-sheet cell as UVs. The backend
// calls PrepareForDraw(camera) for each camera pass, which builds them facing that camera;
// headless code may call BuildMesh with a view rotation. Sizes are world units (the object's
// scale moves local-space particles but does not grow their quads). Once the buffers have grown to the
// largest count seen, building allocates nothing. Particles are drawn in birth order (not
// sorted by depth; additive materials do not care).
//
// Data fields (ranges are [min, max]; a start value is drawn uniformly between them):
//   "duration" (s), "looping", "playOnAwake", "startLifetime" [min, max] (s),
//   "startSpeed" [min, max], "startSize" [min, max], "startRotation" [min, max] (degrees),
//   "angularVelocity" [min, max] (degrees/s), "startColorMin", "startColorMax" (one random mix
//   of the two), "gravityModifier", "simulationSpace" (0 local, 1 world), "maxParticles",
//   "emissionEnabled", "rateOverTime" (per second), "bursts" [{time, count}...],
//   "emitCountMin", "emitCountMax" (what Emit() with no count emits), "shape" (0 sphere,
//   1 hemisphere, 2 cone, 3 box), "shapeRadius", "shapeAngle" (degrees), "shapeBoxSize",
//   "emitFromShell", "randomizeDirection" (0..1: blend of the shape's direction towards a random
//   one), "colorOverLifetime" [{time, color}...] (empty: none), "sizeOverLifetime" (a curve
//   over 0..1 of life; no keys: none), "velocityDamping" (per second), "textureSheetTiles"
//   [x, y] (cells across and down, read left to right from the top row; 1..256 each),
//   "textureSheetCycles" (times the sheet runs over a life), "renderMode" (0 billboard,
//   1 horizontal, 2 vertical), "stopAction" (0 none, 1 disable the object, 2 destroy it), and the
//   Renderer's "material" and "sortingOrder".
class ParticleSystem : public Renderer {
public:
    static constexpr float kGravity = -9.81f;
    static constexpr int kDefaultMaxParticles = 1000;
    static constexpr int kVerticesPerParticle = 4;
    static constexpr int kIndicesPerParticle = 6;

    static void Describe(TypeBuilder& b);

    ParticleSystem();
    ~ParticleSystem() override;

    // ---- designer settings ----
    // Those every frame's step reads come first, beside the state the step keeps (in the private
    // part that follows), so that a frame touches few of the object's cache lines.
    float duration = 5.0f;
    bool looping = true;
    float gravityModifier = 0.0f;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    float velocityDamping = 0.0f;
    float rateOverTime = 10.0f;
    int maxParticles = kDefaultMaxParticles;
    ParticleStopAction stopAction = ParticleStopAction::None;
    std::vector<ParticleBurst> bursts;

private:
    // The settings a birth's start values come from.
    struct BirthSettings {
        Vector2 lifetime, speed, size, rotation, spin;
        Color colorMin, colorMax;
        float shapeAngle = 0.0f;
        float randomize = 0.0f;
    };
    // A start value's range as a draw uses it: base + span * u, kept inside [lo, hi]; a fixed range
    // (one finite value) gives `base` without the arithmetic but still takes its draw.
    struct DrawnRange {
        float base = 0.0f, span = 0.0f, lo = 0.0f, hi = 0.0f;
        bool fixed = true;
        void Set(const Vector2& range);
    };
    // What every birth shares, worked out again only when a setting it comes from has changed.
    struct Birth {
        BirthSettings from;
        bool ready = false;
        DrawnRange lifetime, speed, size, rotation, spin;
        // The start colour: `color` when fixed, else color + colorSpan * u.
        bool colorFixed = true;
        Color color;
        Color colorSpan;
        float coneSin = 0.0f, coneCos = 1.0f;
        float blend = 0.0f;
    };

    // Where one emission's world-space births go: through the object's world matrix, or, when that
    // matrix only moves points (see EmitMany), by adding the object's world position.
    struct Placement {
        bool world = false;
        const Matrix4x4* toWorld = nullptr; // null: `shift` serves
        Vector3 shift;
        const Transform* transform = nullptr;
        const Quaternion* turn = nullptr; // the world rotation, when it turns
    };
    // The live particles in birth order, in blocks of kBlockSlots slots: a block holds each field
    // of its slots as a run of kBlockSlots floats, the fields the step reads and writes (age,
    // lifetime, position, velocity) in its first two cache lines and the look in the other two, so
    // a step touches only the hot half of each block and a birth writes one block, not a line a
    // field. Grows by doubling (at least to the working room) and keeps its room. The dead are left
    // where they are until they are half the slots, but whole blocks of them at the front are simply
    // left behind.
    class Store {
    public:
        enum Field : size_t {
            kAge,
            kLifetime,
            kPosX,
            kPosY,
            kPosZ,
            kVelX,
            kVelY,
            kVelZ,
            kRotation,
            kSpin,
            kStartSize,
            kColorR,
            kColorG,
            kColorB,
            kColorA,
            kFieldCount
        };
        // Slots a block (four floats a vector register).
        static constexpr size_t kBlockSlots = 4;
        // Floats a block: every field's run and one spare, 256 bytes.
        static constexpr size_t kBlockFloats = (kFieldCount + 1) * kBlockSlots;
        // Slot i's fields: its kAge value, the others kBlockSlots floats apart (see At).
        float* Slot(size_t i) { return m_blocks + i / kBlockSlots * kBlockFloats + i % kBlockSlots; }
        const float* Slot(size_t i) const { return m_blocks + i / kBlockSlots * kBlockFloats + i % kBlockSlots; }
        static constexpr size_t At(Field f) { return f * kBlockSlots; }
        float Get(Field f, size_t i) const { return Slot(i)[At(f)]; }
        // Block b's first float.
        float* Block(size_t b) { return m_blocks + b * kBlockFloats; }
        size_t capacity() const { return m_capacity; }
        // Slots free after the last one in use.
        size_t room() const { return m_capacity - m_skipped * kBlockSlots - count; }
        // Room for `room` particles, those held kept.
        void Reserve(size_t room);
        // Slots in use, in birth order. Those from `born` on were born since the last step and
        // live until it whatever their lifetime; of the others, `dead` hold particles past their
        // lifetime (age only grows, so a dead one stays dead).
        size_t count = 0;
        size_t born = 0;
        size_t dead = 0;
        size_t live() const { return count - dead; }
        bool Alive(size_t i) const {
            const float* p = Slot(i);
            return i >= born || !(p[At(kAge)] >= p[At(kLifetime)]);
        }
        void Empty() {
            count = born = dead = 0;
            m_blocks = m_first;
            m_skipped = 0;
        }
        // Leaves the first `blocks` blocks behind, every slot in them dead and aged: slot 0 is then
        // the one after them, and the room they held comes back at the next DropDead(true).
        void SkipBlocks(size_t blocks);
        // Drops the dead, keeping the order of the rest; with `rewind`, also moves them back to the
        // start of the room.
        void DropDead(bool rewind);

    private:
        // The first block in use, m_skipped blocks after m_first.
        float* m_blocks = nullptr;
        size_t m_capacity = 0;
        size_t m_skipped = 0;
        // The first block of the room, m_data rounded up to a cache line.
        float* m_first = nullptr;
        std::unique_ptr<float[]> m_data;
        // Scratch for DropDead: the slots kept.
        std::unique_ptr<uint32_t[]> m_kept;
    };
    // The state every frame's step reads and writes.
    Store m_store;
    double m_rateAccumulator = 0.0;
    // Counts the simulation's changes (for the mesh build).
    uint64_t m_simVersion = 0;
    float m_time = 0.0f;
    // The damping factor of the last step, and the rate and step it was worked out for.
    float m_damping = 1.0f;
    float m_dampingRate = 0.0f;
    float m_dampingStep = 0.0f;
    bool m_playing = false;
    bool m_paused = false;
    bool m_durationDone = false; // a non-looping system ran past its duration
    bool m_wasAlive = false;
    bool m_emissionEnabled = true;
    // Some live particle turns (its spin is not 0): only then do rotations advance.
    bool m_spinning = false;
    mutable bool m_boundsDirty = false;

public:
    bool playOnAwake = true;
    Vector2 startLifetime = Vector2(5.0f, 5.0f);
    Vector2 startSpeed = Vector2(5.0f, 5.0f);
    Vector2 startSize = Vector2(1.0f, 1.0f);
    Vector2 startRotation = Vector2(0.0f, 0.0f);
    Vector2 angularVelocity = Vector2(0.0f, 0.0f);
    Color startColorMin = Color::White();
    Color startColorMax = Color::White();

    int emitCountMin = 1;
    int emitCountMax = 1;

    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 1.0f;
    float shapeAngle = 25.0f;
    Vector3 shapeBoxSize = Vector3::One();
    bool emitFromShell = false;
    float randomizeDirection = 0.0f;

private:
    // What an emission reads besides the settings above, beside them.
    Birth m_birth;
    // For world-space births, as of the transform's shape stamp: the object's world rotation, and
    // whether its world matrix only moves points (its rotation and scale part is the identity).
    Quaternion m_birthRotation;
    bool m_birthTurns = false;
    bool m_birthMovesOnly = false;
    // The parent's world matrix only moves points too.
    bool m_birthParentMovesOnly = false;
    uint64_t m_birthShapeVersion = 0;

public:
    std::vector<ParticleColorKey> colorOverLifetime;
    AnimationCurve sizeOverLifetime;
    Vector2 textureSheetTiles = Vector2(1.0f, 1.0f);
    float textureSheetCycles = 1.0f;
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;

    // ---- control ----
    // Starts playing (from time 0 unless paused, when it resumes). With `withChildren`, also
    // every ParticleSystem in the children.
    void Play(bool withChildren = false);
    // Stops emitting; particles already out live on, unless `clear` removes them too.
    void Stop(bool withChildren = false, bool clear = false);
    // Freezes everything (the clock and the particles) until Play.
    void Pause(bool withChildren = false);
    // Removes every particle (the playing state is kept).
    void Clear(bool withChildren = false);
    // Emits `count` particles now (fewer when maxParticles is reached), whatever the state.
    void Emit(int count);
    // Emits one burst of emitCountMin..emitCountMax particles (both ends included).
    void Emit();
    // Advances the simulation by dt seconds as a frame would (what LateUpdate does with the
    // scaled frame time). For tools and prewarming.
    void Simulate(float dt);
    // Emission by the rate and the bursts (designer field "emissionEnabled", on by default).
    bool emissionEnabled() const { return m_emissionEnabled; }
    void SetEmissionEnabled(bool enabled);

    // Playing: from Play until Stop, or until a non-looping system has run its duration and its
    // particles have died. False while paused.
    bool isPlaying() const { return m_playing && !m_paused; }
    bool isPaused() const { return m_paused; }
    bool isStopped() const { return !m_playing && !m_paused && m_store.live() == 0; }
    // Playing and still in its duration: new particles come from the rate and the bursts.
    bool isEmitting() const;
    // Playing or with live particles.
    bool isAlive() const { return m_playing || m_store.live() > 0; }
    // Asleep until told something (see the class comment).
    bool isSleeping() const { return lateUpdateAsleep(); }
    int particleCount() const { return static_cast<int>(m_store.live()); }
    // The live particles in birth order, their colour and size as of their age. A copy made when
    // asked (for tools and tests; the simulation keeps its particles field by field), valid until
    // the next call or change.
    const std::vector<Particle>& particles() const;
    // Seconds into the current cycle of the duration.
    float time() const;
    void SetTime(float t);

    // Particle position in world space.
    Vector3 WorldPosition(const Particle& p) const;

    // ---- drawing ----
    // Builds the quads facing a view with this rotation (its right and up vectors span the quad).
    void BuildMesh(const Quaternion& viewRotation);
    void PrepareForDraw(const Camera& camera) override;
    const Mesh* drawMesh() const override;
    Matrix4x4 drawMatrix() const override;
    // World-space box around every particle (with its size) as the simulation left them; without
    // particles, the object's position. Worked out when first asked after a change, so a system
    // nobody asks costs nothing for it.
    Bounds localBounds() const override { return bounds(); }
    Bounds bounds() const override;

    void Awake() override;
    void LateUpdate() override;

private:
    // The particles it is likely to hold at once, at most maxParticles.
    size_t WorkingRoom() const;
    // Emits n particles (the caller keeps to maxParticles); the transform is read once for all.
    void EmitMany(int n);
    // The shared birth values for the current settings.
    const Birth& BirthNow();
    // The object's world position, bit for bit as Transform::position() gives it.
    Vector3 BirthShift(const Transform& t) const;
    // n particles with the shape's own draws, at the store's end (the caller has made room).
    template <ParticleShape kShape>
    void EmitRun(size_t n, const Birth& birth, const Placement& place);
    void AdvanceParticles(float dt);
    // One step of the first `count` blocks: each slot ages by dt, then v = (v + pull) * damping when
    // accelerating, then p += v * dt. Returns how many of those slots are then at or past their
    // lifetime.
    template <bool kAccelerates>
    static size_t Step(float* blocks, size_t count, Vector3 pull, float damping, float dt);
    // rotation += spin * dt in the first `count` blocks.
    static void Turn(float* blocks, size_t count, float dt);
    void AdvanceEmission(float dt);
    void FireBursts(float from, float to, bool includeEnd);
    // The particles changed: bounds() works the box out again when next asked.
    void UpdateBounds() { m_boundsDirty = true; }
    void ComputeBounds() const;
    // Particle i's normalized age for its look (0 before it has aged), and its colour and size then.
    float LookTime(size_t i) const;
    Color LookColor(size_t i, float t) const;
    float LookSize(size_t i, float t) const;
    void CheckFinished();
    int EffectiveMax() const;
    template <class F>
    void ForEach(bool withChildren, F&& f);
    // Whether the system can do nothing until it is told to.
    bool CanSleep() const;
    // Back to the late update, with a looping clock moved on by the time asleep.
    void Wake();
    // The clock moved on by the scaled time asleep (the clock itself while awake).
    float ClockNow() const;

    // What particles() hands out.
    mutable std::vector<Particle> m_view;
    std::shared_ptr<Mesh> m_mesh;
    mutable Bounds m_bounds;
    double m_sleptAt = 0.0; // scaled time, this frame's included, when it fell asleep
    // The last build, to skip rebuilding for a second camera with the same view.
    uint64_t m_builtVersion = 0;
    Quaternion m_builtRotation;
};

} // namespace engine
