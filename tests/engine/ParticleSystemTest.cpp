#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <span>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/render/ParticleAnimTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/TrailRenderer.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct ParticleTest : ::testing::Test {
    ParticleTest() {
        Time::Reset();
        Random::InitState(1234);
    }
    World world;
    GameObject* go = world.CreateGameObject("Fx");
    ParticleSystem* ps = go->AddComponent<ParticleSystem>();

    // A quiet system: no rate, long-lived particles, looping off.
    void Quiet() {
        ps->rateOverTime = 0.0f;
        ps->looping = false;
        ps->duration = 1.0f;
        ps->startLifetime = Vector2(10.0f, 10.0f);
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
};

} // namespace

TEST_F(ParticleTest, BurstEmitsItsCountOnceAndEveryParticleDiesAfterItsLifetime) {
    Quiet();
    ps->startLifetime = Vector2(0.5f, 0.5f);
    ps->bursts = {{0.0f, 25}};
    Step();
    EXPECT_EQ(ps->particleCount(), 25);
    Step(28); // 29 frames: age 0.483 s
    EXPECT_EQ(ps->particleCount(), 25);
    Step(2); // 31 frames: past 0.5 s
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying()); // still inside its 1 s duration
    Step(40);
    EXPECT_EQ(ps->particleCount(), 0) << "a non-looping burst fires once";
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isAlive());
}

TEST_F(ParticleTest, LoopingBurstsFireEveryCycleEvenWithinOneLongFrame) {
    Quiet();
    ps->looping = true;
    ps->duration = 0.25f;
    ps->bursts = {{0.0f, 10}, {0.1f, 1}};
    Step(55); // 0.917 s: cycles starting at 0, .25, .5, .75
    EXPECT_EQ(ps->particleCount(), 44);

    ps->Clear();
    ps->Stop();
    ps->Play();
    ps->Simulate(1.0f); // one frame covering four whole cycles
    EXPECT_EQ(ps->particleCount(), 44);
    EXPECT_NEAR(ps->time(), 0.0f, 1e-5f);
}

TEST_F(ParticleTest, RateOverTimeEmitsTheExpectedCount) {
    Quiet();
    ps->looping = true;
    ps->rateOverTime = 30.0f;
    Step(30);
    EXPECT_EQ(ps->particleCount(), 15);
    Step(30);
    EXPECT_EQ(ps->particleCount(), 30);
    ps->SetEmissionEnabled(false);
    Step(30);
    EXPECT_EQ(ps->particleCount(), 30);
    ps->Emit(3); // explicit emission works with emission off
    EXPECT_EQ(ps->particleCount(), 33);
}

// A pooled effect (looping, emission off, nothing out) sleeps until it is told something; its clock
// has moved on by the time that passed, and every way of telling it wakes it.
TEST_F(ParticleTest, AWaitingSystemSleepsAndAnyControlWakesIt) {
    Quiet();
    ps->looping = true;
    ps->SetEmissionEnabled(false);
    Step();
    EXPECT_TRUE(ps->isSleeping());
    Step(89);
    EXPECT_NEAR(ps->time(), 0.5f, 1e-3f) << "90 frames of a 1 s loop";
    EXPECT_TRUE(ps->isSleeping());

    ps->rateOverTime = 30.0f; // taken up once it is awake
    ps->SetEmissionEnabled(true);
    EXPECT_FALSE(ps->isSleeping());
    Step(30);
    EXPECT_EQ(ps->particleCount(), 15);

    // Stopped and empty, it sleeps again; an emit wakes it and the particles age as before.
    ps->Stop(false, true);
    Step();
    EXPECT_TRUE(ps->isSleeping());
    ps->Emit(2);
    EXPECT_FALSE(ps->isSleeping());
    Step(30);
    ASSERT_EQ(ps->particleCount(), 2);
    EXPECT_NEAR(ps->particles()[0].age, 0.5f, 1e-4f);

    struct Wake {
        const char* what;
        std::function<void()> call;
    };
    const Wake wakes[] = {
        {"Play", [this] { ps->Play(); }},
        {"Pause", [this] { ps->Pause(); }},
        {"Clear", [this] { ps->Clear(); }},
        {"SetTime", [this] { ps->SetTime(0.25f); }},
        {"Simulate", [this] { ps->Simulate(kFrame); }},
    };
    for (const Wake& w : wakes) {
        SCOPED_TRACE(w.what);
        ps->Play();
        ps->Stop(false, true);
        Step();
        ASSERT_TRUE(ps->isSleeping());
        w.call();
        EXPECT_FALSE(ps->isSleeping());
    }
}

TEST_F(ParticleTest, StopEndsEmissionButParticlesLiveOn) {
    Quiet();
    ps->looping = true;
    ps->rateOverTime = 60.0f;
    ps->startLifetime = Vector2(1.0f, 1.0f);
    Step(30);
    ASSERT_EQ(ps->particleCount(), 30);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    Step(20);
    EXPECT_EQ(ps->particleCount(), 30);
    EXPECT_TRUE(ps->isAlive());
    Step(45);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isAlive());

    ps->Play();
    Step(10);
    EXPECT_EQ(ps->particleCount(), 10);
    ps->Pause();
    const Vector3 before = ps->particles()[0].position;
    Step(10);
    EXPECT_EQ(ps->particleCount(), 10);
    EXPECT_EQ(ps->particles()[0].position, before);
    ps->Stop(false, true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, MaxParticlesCapsEveryKindOfEmission) {
    Quiet();
    ps->maxParticles = 5;
    ps->Emit(20);
    EXPECT_EQ(ps->particleCount(), 5);
    ps->looping = true;
    ps->rateOverTime = 600.0f;
    ps->bursts = {{0.0f, 50}};
    Step(10);
    EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(ParticleTest, EmitWithoutCountUsesTheEmitterRange) {
    Quiet();
    ps->emitCountMin = 3;
    ps->emitCountMax = 6;
    for (int i = 0; i < 20; ++i) {
        ps->Clear();
        ps->Emit();
        EXPECT_GE(ps->particleCount(), 3);
        EXPECT_LE(ps->particleCount(), 6);
    }
}

TEST(ParticleDeterminism, SameSeedGivesSamePositionsAndAnotherSeedDiffers) {
    const auto run = [](uint32_t seed) {
        Time::Reset();
        World world;
        Random::InitState(seed);
        ParticleSystem* ps = world.CreateGameObject("Fx")->AddComponent<ParticleSystem>();
        ps->shape = ParticleShape::Sphere;
        ps->startSpeed = Vector2(1.0f, 3.0f);
        ps->rateOverTime = 20.0f;
        ps->gravityModifier = 0.5f;
        for (int i = 0; i < 40; ++i) world.Step(kFrame);
        std::vector<Vector3> out;
        for (const Particle& p : ps->particles()) out.push_back(p.position);
        return out;
    };
    const auto a = run(7);
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, run(7));
    EXPECT_NE(a, run(8));
}

// Particles draw from the game's generator, so each particle must take the same draws whatever its
// ranges are (a range of one value still takes its draw): otherwise the game's own later draws
// would change with an effect's settings.
TEST(ParticleDraws, EveryParticleTakesTheSameDrawsWhateverItsRanges) {
    struct Case {
        const char* name;
        ParticleShape shape;
        bool shell;
        float randomize;
        ParticleSimulationSpace space;
    };
    const Case cases[] = {
        {"sphere", ParticleShape::Sphere, false, 0.0f, ParticleSimulationSpace::World},
        {"sphere shell", ParticleShape::Sphere, true, 0.0f, ParticleSimulationSpace::Local},
        {"hemisphere", ParticleShape::Hemisphere, false, 0.5f, ParticleSimulationSpace::World},
        {"cone", ParticleShape::Cone, false, 0.0f, ParticleSimulationSpace::Local},
        {"cone shell", ParticleShape::Cone, true, 1.0f, ParticleSimulationSpace::World},
        {"box", ParticleShape::Box, false, 0.0f, ParticleSimulationSpace::Local},
    };
    const auto stateAfter = [](const Case& c, bool fixed) {
        Time::Reset();
        World world;
        Random::InitState(99);
        GameObject* obj = world.CreateGameObject("Fx");
        obj->transform()->SetRotation(Quaternion::Euler(0.0f, 30.0f, 0.0f));
        ParticleSystem* ps = obj->AddComponent<ParticleSystem>();
        ps->rateOverTime = 0.0f;
        ps->shape = c.shape;
        ps->emitFromShell = c.shell;
        ps->randomizeDirection = c.randomize;
        ps->simulationSpace = c.space;
        const Vector2 range = fixed ? Vector2(0.5f, 0.5f) : Vector2(0.25f, 0.75f);
        ps->startLifetime = ps->startSpeed = ps->startSize = ps->startRotation = ps->angularVelocity = range;
        ps->startColorMin = Color(1.0f, 0.5f, 0.25f, 1.0f);
        ps->startColorMax = fixed ? ps->startColorMin : Color::White();
        ps->Emit(50);
        ps->Emit(); // the count's own draw
        return Random::GetState();
    };
    for (const Case& c : cases) EXPECT_EQ(stateAfter(c, true), stateAfter(c, false)) << c.name;
}

// A fixed seed gives the very same particles, bit for bit, and leaves the generator in the same
// state, for every shape, both spaces, ranges of one value and of many, and an emitter whose parent
// turns and scales it or only moves it (with the emitter off the world's axes, or on them, where a
// point there is the sign of a zero). Pinned against the values the simulation has always produced: a change to
// how particles are born or moved that alters a single bit (and so the pictures) or a single draw
// (and so the game's later draws) fails here.
TEST(ParticleDraws, ASeedGivesTheSameParticlesBitForBit) {
    // What the emitter's parent does to it: turns and scales it, or only moves it along the x axis,
    // with the emitter beside it on that axis or off every axis.
    enum class Holder { Turns, MovesOnAxis, MovesOffAxes };
    struct Case {
        const char* name;
        ParticleShape shape;
        bool shell;
        float randomize;
        ParticleSimulationSpace space;
        bool fixedRanges;
        Holder holder;
        uint64_t expected;
    };
    const Case cases[] = {
        {"sphere world", ParticleShape::Sphere, false, 0.0f, ParticleSimulationSpace::World, false, Holder::Turns,
         9156355850526177486ull},
        {"sphere shell local", ParticleShape::Sphere, true, 0.0f, ParticleSimulationSpace::Local, false, Holder::Turns,
         12689730148065833416ull},
        {"sphere world fixed", ParticleShape::Sphere, false, 0.0f, ParticleSimulationSpace::World, true, Holder::Turns,
         8029242791307464621ull},
        {"hemisphere world", ParticleShape::Hemisphere, false, 0.5f, ParticleSimulationSpace::World, false,
         Holder::Turns, 2614747046714225342ull},
        {"cone local", ParticleShape::Cone, false, 0.0f, ParticleSimulationSpace::Local, false, Holder::Turns,
         8243908975957598962ull},
        {"cone shell world", ParticleShape::Cone, true, 1.0f, ParticleSimulationSpace::World, false, Holder::Turns,
         5803853999965236791ull},
        {"cone world fixed", ParticleShape::Cone, false, 0.25f, ParticleSimulationSpace::World, true, Holder::Turns,
         17272180397069099671ull},
        {"box local", ParticleShape::Box, false, 0.0f, ParticleSimulationSpace::Local, false, Holder::Turns,
         13953982059238378838ull},
        {"box world", ParticleShape::Box, false, 0.0f, ParticleSimulationSpace::World, true, Holder::Turns,
         12491452502976482078ull},
        {"sphere world moved", ParticleShape::Sphere, false, 0.0f, ParticleSimulationSpace::World, false,
         Holder::MovesOnAxis, 5426910009079823196ull},
        {"cone world moved", ParticleShape::Cone, false, 0.25f, ParticleSimulationSpace::World, false,
         Holder::MovesOnAxis, 14388780894306860136ull},
        {"box world moved fixed", ParticleShape::Box, false, 0.0f, ParticleSimulationSpace::World, true,
         Holder::MovesOnAxis, 10218210967199946846ull},
        {"sphere world moved off the axes", ParticleShape::Sphere, false, 0.0f, ParticleSimulationSpace::World, false,
         Holder::MovesOffAxes, 11697482223468815719ull},
        {"box world moved off the axes", ParticleShape::Box, false, 0.0f, ParticleSimulationSpace::World, false,
         Holder::MovesOffAxes, 15081654128703894190ull},
    };
    const auto fingerprint = [](const Case& c) {
        Time::Reset();
        World world;
        Random::InitState(4321);
        GameObject* parent = world.CreateGameObject("Holder");
        const bool turns = c.holder == Holder::Turns;
        const float height = turns ? 2.0f : 0.0f;
        const float depth = turns ? 3.0f : 0.0f;
        parent->transform()->SetPosition(Vector3(1.0f, height, depth));
        if (turns) {
            parent->transform()->SetRotation(Quaternion::Euler(10.0f, 30.0f, 0.0f));
            parent->transform()->SetLocalScale(Vector3(1.5f, 1.5f, 1.5f));
        }
        GameObject* obj = world.CreateGameObject("Fx");
        obj->transform()->SetParent(parent->transform(), false);
        obj->transform()->SetLocalPosition(c.holder == Holder::MovesOffAxes ? Vector3(0.5f, 0.25f, -0.75f)
                                                                            : Vector3(0.5f, 0.0f, 0.0f));
        ParticleSystem* ps = obj->AddComponent<ParticleSystem>();
        ps->shape = c.shape;
        ps->emitFromShell = c.shell;
        ps->randomizeDirection = c.randomize;
        ps->simulationSpace = c.space;
        ps->shapeRadius = 0.3f;
        ps->shapeAngle = 35.0f;
        ps->shapeBoxSize = Vector3(0.2f, 0.4f, 0.6f);
        ps->rateOverTime = 45.0f;
        ps->gravityModifier = 0.3f;
        ps->velocityDamping = 2.0f;
        ps->maxParticles = 60;
        if (c.fixedRanges) {
            ps->startLifetime = Vector2(0.4f, 0.4f);
            ps->startSpeed = Vector2(2.0f, 2.0f);
            ps->startSize = Vector2(0.1f, 0.1f);
        } else {
            ps->startLifetime = Vector2(0.15f, 0.6f);
            ps->startSpeed = Vector2(0.2f, 3.0f);
            ps->startSize = Vector2(0.06f, 0.3f);
            ps->startRotation = Vector2(0.0f, 360.0f);
            ps->angularVelocity = Vector2(-90.0f, 90.0f);
            ps->startColorMin = Color(1.0f, 0.5f, 0.25f, 1.0f);
        }
        uint64_t h = 1469598103934665603ull;
        const auto mix = [&h](const void* p, size_t n) {
            for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
        };
        for (int frame = 0; frame < 40; ++frame) {
            if (frame % 7 == 3) ps->Emit(9);
            if (frame == 20) obj->transform()->SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, 45.0f));
            parent->transform()->SetPosition(Vector3(1.0f + 0.1f * static_cast<float>(frame), height, depth));
            world.Step(kFrame);
            for (const Particle& p : ps->particles()) {
                const float f[] = {
                    p.position.x,   p.position.y,   p.position.z,   p.velocity.x, p.velocity.y,      p.velocity.z,
                    p.age,          p.lifetime,     p.startSize,    p.rotation,   p.angularVelocity, p.startColor.r,
                    p.startColor.g, p.startColor.b, p.startColor.a, p.size,       p.color.a};
                mix(f, sizeof(f));
            }
        }
        const Random::State st = Random::GetState();
        mix(st.s.data(), sizeof(st.s));
        return h;
    };
    for (const Case& c : cases) EXPECT_EQ(fingerprint(c), c.expected) << c.name;
}

// Particles of mixed lifetimes die out of birth order; the rest keep it, and what is counted,
// listed, bounded and drawn is exactly the particles still alive.
TEST_F(ParticleTest, MixedLifetimesLeaveTheLivingInBirthOrder) {
    ps->looping = true;
    ps->rateOverTime = 120.0f;
    ps->startLifetime = Vector2(0.05f, 0.6f);
    ps->startSpeed = Vector2(1.0f, 2.0f);
    ps->velocityDamping = 1.0f;
    ps->gravityModifier = 0.3f;
    ps->angularVelocity = Vector2(-90.0f, 90.0f);
    ps->startSize = Vector2(0.1f, 0.1f);
    GameObject* camGo = world.CreateGameObject("Camera");
    Camera* cam = camGo->AddComponent<Camera>();
    for (int frame = 0; frame < 90; ++frame) {
        Step();
        const std::vector<Particle>& list = ps->particles();
        ASSERT_EQ(static_cast<int>(list.size()), ps->particleCount()) << frame;
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_LT(list[i].age, list[i].lifetime) << frame;
            if (i > 0) {
                EXPECT_GE(list[i - 1].age, list[i].age) << "birth order, frame " << frame;
            }
            EXPECT_TRUE(ps->bounds().Contains(ps->WorldPosition(list[i]))) << frame;
        }
        if (frame % 10 == 0) {
            ps->PrepareForDraw(*cam);
            ASSERT_NE(ps->drawMesh(), nullptr);
            EXPECT_EQ(ps->drawMesh()->vertexCount(),
                      static_cast<int>(list.size()) * ParticleSystem::kVerticesPerParticle);
        }
    }
    EXPECT_GT(ps->particleCount(), 20);
    ps->Stop();
    Step(40); // past the longest lifetime
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_EQ(ps->drawMesh(), nullptr);
}

// Bursts of every size with lifetimes from under a frame to many frames: the dead go out in
// drops of every shape (gaps of any length, tails moved by any amount, the store growing between),
// and each step leaves exactly the particles that were alive, in the same order, each with its own
// values moved on by one step.
TEST_F(ParticleTest, DroppingTheDeadKeepsEveryOtherParticleWholeAndInOrder) {
    Quiet();
    ps->maxParticles = 5000;
    ps->startSpeed = Vector2(0.5f, 2.0f);
    ps->startSize = Vector2(0.1f, 0.5f);
    ps->startRotation = Vector2(0.0f, 360.0f);
    ps->angularVelocity = Vector2(-90.0f, 90.0f);
    ps->startColorMin = Color(0.2f, 0.3f, 0.4f, 0.5f);
    const auto expectSame = [](const std::vector<Particle>& got, const std::vector<Particle>& want, size_t n,
                               const char* when, int frame) {
        for (size_t i = 0; i < n; ++i) {
            const Particle& a = got[i];
            const Particle& e = want[i];
            const float g[] = {a.age,        a.lifetime,     a.startSize,    a.rotation,     a.angularVelocity,
                               a.position.x, a.position.y,   a.position.z,   a.velocity.x,   a.velocity.y,
                               a.velocity.z, a.startColor.r, a.startColor.g, a.startColor.b, a.startColor.a};
            const float w[] = {e.age,        e.lifetime,     e.startSize,    e.rotation,     e.angularVelocity,
                               e.position.x, e.position.y,   e.position.z,   e.velocity.x,   e.velocity.y,
                               e.velocity.z, e.startColor.r, e.startColor.g, e.startColor.b, e.startColor.a};
            for (size_t f = 0; f < std::size(g); ++f)
                ASSERT_EQ(g[f], w[f]) << when << ", frame " << frame << ", particle " << i << ", value " << f;
        }
    };
    struct Burst {
        int count;
        Vector2 lifetime;
    };
    // First a long-lived particle, a run that dies at once and a long-lived run after it, so that
    // the first step drops a gap that leaves the tail off the block edges.
    const Burst opening[] = {{1, Vector2(1.0f, 1.0f)}, {13, Vector2(0.001f, 0.001f)}, {10, Vector2(1.0f, 1.0f)}};
    for (int frame = 0; frame < 300; ++frame) {
        // An emission keeps every particle there was and adds its own after them. A lull now and
        // then lets the dead pile up to be dropped by a step rather than to make room.
        const std::vector<Particle> held = ps->particles();
        const Burst usual{frame % 50 < 40 ? 1 + frame * 7 % 23 : 0, Vector2(0.01f, 0.5f)};
        size_t count = 0;
        for (const Burst& b : frame == 0 ? std::span<const Burst>(opening) : std::span<const Burst>(&usual, 1)) {
            ps->startLifetime = b.lifetime;
            ps->Emit(b.count);
            count += static_cast<size_t>(b.count);
        }
        const std::vector<Particle> before = ps->particles();
        ASSERT_EQ(before.size(), held.size() + count) << frame;
        expectSame(before, held, held.size(), "emitting", frame);
        // A step keeps exactly the particles still alive after it.
        Step();
        const float dt = Time::deltaTime();
        std::vector<Particle> expected;
        for (Particle p : before) {
            p.age += dt;
            if (p.age >= p.lifetime) continue;
            p.position += p.velocity * dt;
            p.rotation += p.angularVelocity * dt;
            expected.push_back(p);
        }
        const std::vector<Particle>& after = ps->particles();
        ASSERT_EQ(after.size(), expected.size()) << frame;
        expectSame(after, expected, after.size(), "stepping", frame);
    }
}

TEST_F(ParticleTest, LifetimeModulesShapeColourSizeAndMotion) {
    Quiet();
    ps->startLifetime = Vector2(1.0f, 1.0f);
    ps->startSpeed = Vector2(0.0f, 0.0f);
    ps->startColorMin = ps->startColorMax = Color(1.0f, 0.0f, 0.0f, 1.0f);
    ps->colorOverLifetime = {{0.0f, Color::White()}, {1.0f, Color(1.0f, 1.0f, 1.0f, 0.0f)}};
    ps->sizeOverLifetime = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    ps->startSize = Vector2(2.0f, 2.0f);
    ps->gravityModifier = 1.0f;
    ps->shape = ParticleShape::Box;
    ps->shapeBoxSize = Vector3::Zero();
    ps->Emit(1);
    ps->Simulate(0.5f);
    ASSERT_EQ(ps->particleCount(), 1);
    const Particle& p = ps->particles()[0];
    EXPECT_NEAR(p.color.a, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(p.color.g, 0.0f);
    EXPECT_NEAR(p.size, 1.0f, 1e-4f);
    EXPECT_NEAR(p.velocity.y, ParticleSystem::kGravity * 0.5f, 1e-4f);

    // Damping: e^-2 of the speed is left after a second at damping 2.
    ps->Clear();
    ps->gravityModifier = 0.0f;
    ps->velocityDamping = 2.0f;
    ps->startSpeed = Vector2(10.0f, 10.0f);
    ps->startLifetime = Vector2(5.0f, 5.0f);
    ps->Emit(1);
    for (int i = 0; i < 60; ++i) ps->Simulate(kFrame);
    EXPECT_NEAR(ps->particles()[0].velocity.magnitude(), 10.0f * std::exp(-2.0f), 1e-3f);
}

// The look (colour and size by age) is read as of the particle's age whenever it is read: at birth
// the start of the lifetime curves, also for a particle with no lifetime; after ageing, its age's;
// and the bounds grow with the size.
TEST_F(ParticleTest, TheLookReadFollowsTheAgeFromBirthOn) {
    Quiet();
    ps->startSpeed = Vector2(0.0f, 0.0f);
    ps->shape = ParticleShape::Box;
    ps->shapeBoxSize = Vector3::Zero();
    ps->colorOverLifetime = {{0.0f, Color(1.0f, 1.0f, 1.0f, 0.25f)}, {1.0f, Color(1.0f, 1.0f, 1.0f, 1.0f)}};
    ps->sizeOverLifetime = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 3.0f);
    struct Case {
        float lifetime;
        float age;
        float alpha;
        float size;
    };
    for (const Case& c : {Case{2.0f, 0.0f, 0.25f, 1.0f}, Case{0.0f, 0.0f, 0.25f, 1.0f}, Case{2.0f, 1.0f, 0.625f, 2.0f},
                          Case{2.0f, 1.5f, 0.8125f, 2.5f}}) {
        ps->Clear();
        ps->startLifetime = Vector2(c.lifetime, c.lifetime);
        ps->Emit(1);
        if (c.age > 0.0f) ps->Simulate(c.age);
        ASSERT_EQ(ps->particleCount(), 1) << c.lifetime << " " << c.age;
        EXPECT_NEAR(ps->particles()[0].color.a, c.alpha, 1e-5f) << c.lifetime << " " << c.age;
        EXPECT_NEAR(ps->particles()[0].size, c.size, 1e-5f) << c.lifetime << " " << c.age;
        EXPECT_NEAR(ps->bounds().extents.x, c.size * 0.70710678f, 1e-4f) << c.lifetime << " " << c.age;
    }
}

TEST_F(ParticleTest, ShapesEmitWhereAndWhichWayTheySay) {
    Quiet();
    ps->startSpeed = Vector2(1.0f, 1.0f);
    ps->shape = ParticleShape::Cone;
    ps->shapeRadius = 0.5f;
    ps->shapeAngle = 30.0f;
    ps->Emit(200);
    for (const Particle& p : ps->particles()) {
        EXPECT_LE(Vector2(p.position.x, p.position.y).magnitude(), 0.5f + 1e-5f);
        EXPECT_FLOAT_EQ(p.position.z, 0.0f);
        EXPECT_GE(p.velocity.z, std::cos(30.0f * Mathf::Deg2Rad) - 1e-4f);
    }
    ps->Clear();
    ps->shape = ParticleShape::Sphere;
    ps->emitFromShell = true;
    ps->shapeRadius = 2.0f;
    ps->Emit(200);
    for (const Particle& p : ps->particles()) {
        EXPECT_NEAR(p.position.magnitude(), 2.0f, 1e-4f);
        EXPECT_NEAR(Vector3::Dot(p.position.normalized(), p.velocity), 1.0f, 1e-4f) << "outwards";
    }
}

// Births reuse what they share from one emission to the next: a setting changed between emissions,
// a turn of the object or of its parent, and a stop and play must all show in the next particles.
TEST_F(ParticleTest, ASettingOrATurnChangedBetweenEmissionsShowsInTheNextParticles) {
    Quiet();
    GameObject* holder = world.CreateGameObject("Holder");
    go->transform()->SetParent(holder->transform(), false);
    ps->simulationSpace = ParticleSimulationSpace::World;
    ps->shape = ParticleShape::Cone;
    ps->shapeRadius = 0.0f;
    ps->shapeAngle = 0.0f;
    ps->startSpeed = Vector2(2.0f, 2.0f);
    const auto newest = [this] { return ps->particles().back(); };
    const auto expectVelocity = [&](const Vector3& v, const char* what) {
        const Vector3 got = newest().velocity;
        EXPECT_NEAR(got.x, v.x, 1e-5f) << what;
        EXPECT_NEAR(got.y, v.y, 1e-5f) << what;
        EXPECT_NEAR(got.z, v.z, 1e-5f) << what;
    };
    ps->Emit(1);
    expectVelocity(Vector3(0, 0, 2), "as set");

    ps->startSpeed = Vector2(3.0f, 3.0f);
    ps->startLifetime = Vector2(4.0f, 4.0f);
    ps->startColorMin = ps->startColorMax = Color(0.0f, 1.0f, 0.0f, 1.0f);
    ps->Emit(1);
    expectVelocity(Vector3(0, 0, 3), "a new speed");
    EXPECT_FLOAT_EQ(newest().lifetime, 4.0f);
    EXPECT_EQ(newest().startColor, Color(0.0f, 1.0f, 0.0f, 1.0f));

    ps->startSpeed = Vector2(1.0f, 5.0f);
    ps->Emit(1);
    EXPECT_GE(newest().velocity.z, 1.0f);
    EXPECT_LE(newest().velocity.z, 5.0f);
    ps->startSpeed = Vector2(3.0f, 3.0f);

    go->transform()->SetLocalRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    ps->Emit(1);
    expectVelocity(Vector3(3, 0, 0), "the object turned");
    holder->transform()->SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    ps->Emit(1);
    expectVelocity(Vector3(0, 0, -3), "its parent turned too");
    holder->transform()->SetPosition(Vector3(4.0f, 0.0f, 0.0f));
    ps->Emit(1);
    expectVelocity(Vector3(0, 0, -3), "moved, not turned");
    EXPECT_EQ(newest().position, Vector3(4.0f, 0.0f, 0.0f));
    go->transform()->SetParent(nullptr, true);
    holder->transform()->SetRotation(Quaternion::Identity());
    ps->Emit(1);
    expectVelocity(Vector3(0, 0, -3), "unparented, its own turn kept");

    ps->Stop(false, true);
    ps->startSpeed = Vector2(1.0f, 1.0f);
    ps->Play();
    ps->Emit(1);
    ASSERT_EQ(ps->particleCount(), 1);
    expectVelocity(Vector3(0, 0, -1), "stopped, changed and played");
}

TEST_F(ParticleTest, WorldSpaceParticlesStayBehindAndLocalOnesFollowTheObject) {
    Quiet();
    ps->startSpeed = Vector2(0.0f, 0.0f);
    ps->shape = ParticleShape::Box;
    ps->shapeBoxSize = Vector3::Zero();
    go->transform()->SetPosition(Vector3(1, 0, 0));
    ps->Emit(1);
    go->transform()->SetPosition(Vector3(5, 0, 0));
    EXPECT_EQ(ps->WorldPosition(ps->particles()[0]), Vector3(5, 0, 0));

    ps->Clear();
    ps->simulationSpace = ParticleSimulationSpace::World;
    ps->Emit(1);
    go->transform()->SetPosition(Vector3(9, 0, 0));
    EXPECT_EQ(ps->WorldPosition(ps->particles()[0]), Vector3(5, 0, 0));
    Step();
    EXPECT_TRUE(ps->bounds().Contains(Vector3(5, 0, 0)));
}

TEST_F(ParticleTest, MeshHoldsCameraFacingQuadsWithColourAndSheetCellsWithoutRegrowing) {
    Quiet();
    ps->startSpeed = Vector2(0.0f, 0.0f);
    ps->shape = ParticleShape::Box;
    ps->shapeBoxSize = Vector3::Zero();
    ps->startSize = Vector2(2.0f, 2.0f);
    ps->startColorMin = ps->startColorMax = Color(0.2f, 0.4f, 0.6f, 0.8f);
    ps->textureSheetTiles = Vector2(2.0f, 2.0f);
    ps->startLifetime = Vector2(1.0f, 1.0f);
    ps->Emit(3);
    ps->Simulate(0.3f); // frame 1 of 4: second cell of the top row
    ps->BuildMesh(Quaternion::Identity());
    const Mesh& m = *ps->drawMesh();
    ASSERT_EQ(m.vertexCount(), 12);
    ASSERT_EQ(m.triangles().size(), 18u);
    EXPECT_EQ(m.vertices()[0], Vector3(-1, -1, 0));
    EXPECT_EQ(m.vertices()[2], Vector3(1, 1, 0));
    EXPECT_EQ(m.colors()[5], Color(0.2f, 0.4f, 0.6f, 0.8f));
    EXPECT_EQ(m.uv()[0], Vector2(0.5f, 0.5f));
    EXPECT_EQ(m.uv()[2], Vector2(1.0f, 1.0f));
    // Wound like Mesh::Quad: the first triangle's normal points back at the viewer (-z).
    const Vector3 a = m.vertices()[m.triangles()[0]], b = m.vertices()[m.triangles()[1]],
                  c = m.vertices()[m.triangles()[2]];
    EXPECT_LT(Vector3::Cross(b - a, c - a).z, 0.0f);

    // A camera turned 90 degrees about y: quads span its right (-z world... +z for this turn).
    ps->BuildMesh(Quaternion::Euler(0, 90, 0));
    EXPECT_NEAR(ps->drawMesh()->vertices()[0].x, 0.0f, 1e-5f);

    // Once warm, rebuilding with the same count reuses the buffers.
    const Vector3* data = ps->drawMesh()->vertices().data();
    for (int i = 0; i < 5; ++i) {
        ps->Simulate(0.01f);
        ps->BuildMesh(Quaternion::Identity());
    }
    EXPECT_EQ(ps->drawMesh()->vertices().data(), data);

    ps->Clear();
    EXPECT_EQ(ps->drawMesh(), nullptr);
}

TEST_F(ParticleTest, StopActionDestroysTheObjectOnceTheLastParticleDies) {
    Quiet();
    ps->startLifetime = Vector2(0.1f, 0.1f);
    ps->duration = 0.05f;
    ps->bursts = {{0.0f, 3}};
    ps->stopAction = ParticleStopAction::Destroy;
    Handle<GameObject> h(go);
    Step(3);
    EXPECT_TRUE(h.IsAlive());
    Step(10);
    EXPECT_FALSE(h.Get());
}

TEST_F(ParticleTest, FieldsLoadFromSceneData) {
    RegisterAnimationAndParticleTypes();
    std::istringstream in(R"({"format":1,"objects":[{"name":"Spark","components":[{"type":"ParticleSystem",
        "playOnAwake":false,"looping":false,"duration":2,"startLifetime":[0.5,1.5],"startColorMin":"#FF0000",
        "bursts":[{"time":0.1,"count":7}],"shape":3,"shapeBoxSize":[1,2,3],"simulationSpace":1,
        "colorOverLifetime":[{"time":0,"color":[1,1,1,1]},{"time":1,"color":[1,1,1,0]}],
        "sizeOverLifetime":[[0,1],[1,0]],"textureSheetTiles":[4,2],"maxParticles":50}]}]})");
    LogCapture cap;
    ASSERT_TRUE(world.LoadSceneFromStream(in, "S", "s.json"));
    EXPECT_EQ(cap.Errors(), 0);
    auto* loaded = world.Find("Spark")->GetComponent<ParticleSystem>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(loaded->isPlaying());
    EXPECT_EQ(loaded->startLifetime, Vector2(0.5f, 1.5f));
    ASSERT_EQ(loaded->bursts.size(), 1u);
    EXPECT_EQ(loaded->bursts[0].count, 7);
    EXPECT_EQ(loaded->shape, ParticleShape::Box);
    EXPECT_EQ(loaded->simulationSpace, ParticleSimulationSpace::World);
    EXPECT_EQ(loaded->colorOverLifetime.size(), 2u);
    EXPECT_EQ(loaded->sizeOverLifetime.length(), 2);
    EXPECT_EQ(loaded->maxParticles, 50);

    // A copy carries the fields.
    GameObject* copy = world.Instantiate(*world.Find("Spark"), Vector3::Zero(), Quaternion::Identity());
    EXPECT_EQ(copy->GetComponent<ParticleSystem>()->bursts[0].time, 0.1f);
}

TEST_F(ParticleTest, ParticlesAndTrailsDrawThroughTheRegistryFacingTheCamera) {
    Quiet();
    ps->startSpeed = Vector2(0.0f, 0.0f);
    ps->shape = ParticleShape::Box;
    ps->shapeBoxSize = Vector3::Zero();
    GameObject* camGo = world.CreateGameObject("Cam");
    camGo->transform()->SetPosition(Vector3(0, 10, 0));
    camGo->transform()->SetEulerAngles(Vector3(90, 0, 0)); // looking straight down
    Camera* cam = camGo->AddComponent<Camera>();
    GameObject* bullet = world.CreateGameObject("Bullet");
    bullet->AddComponent<TrailRenderer>();
    for (int i = 0; i < 3; ++i) {
        bullet->transform()->Translate(Vector3(1, 0, 0));
        Step();
    }
    ps->Emit(2);

    const auto items = RenderRegistry::CollectDrawItems(*cam);
    const auto find = [&](const Renderer* r) {
        for (const auto& item : items)
            if (item.renderer == r) return &item;
        return static_cast<const RenderRegistry::DrawItem*>(nullptr);
    };
    const auto* particles = find(ps);
    ASSERT_NE(particles, nullptr);
    EXPECT_TRUE(particles->matrix.isIdentity());
    ASSERT_EQ(particles->mesh->vertexCount(), 8);
    for (const Vector3& v : particles->mesh->vertices())
        EXPECT_NEAR(v.y, 0.0f, 1e-4f) << "flat to a camera looking down";
    const auto* trail = find(bullet->GetComponent<TrailRenderer>());
    ASSERT_NE(trail, nullptr);
    EXPECT_GE(trail->mesh->vertexCount(), 4);
    for (const Vector3& v : trail->mesh->vertices()) EXPECT_NEAR(v.y, 0.0f, 1e-4f);
}
