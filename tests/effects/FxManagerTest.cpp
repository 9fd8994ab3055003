/*
 * Checks the effect manager and the small components that end or tidy effects, by stepping a test
 * world frame by frame. The manager tests fill a table of rows, wake the manager so that it builds
 * a child instance from a usable row, then fire or switch that instance by identifier and count
 * its particles. The component tests let time pass and use handles to see in which frame an object
 * disappears. The table must be complete before the wake, and the first row for an identifier
 * wins. The last test swaps the test content for the real content folder.
 */
#include <vector>

#include "effects/EmitterLifeTime.h"
#include "effects/FXTowerSell.h"
#include "effects/LifeTime.h"
#include "effects/NoChildsHarakiri.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "tests/effects/EffectsFixture.h"

namespace {

using effects_test::EffectsTest;
using engine::Vector3;
using Id = FxManager::EFxId;

// A null name leaves _Fx empty, which produces the row without an effect that the bad-row test
// needs. The identifier is stored as a plain int, so an out-of-range value such as 99 can be
// passed through a cast.
FxData Row(const char* templateName, Id id) {
    FxData row;
    if (templateName) row._Fx = std::make_shared<engine::Template>(templateName);
    row._FxId = static_cast<int>(id);
    return row;
}

class FxManagerTest : public EffectsTest {
protected:
    // Set in the constructor, so the root is in place before a test instantiates a template by
    // name.
    FxManagerTest() { world.SetContentRoot(GEMRING_TEST_CONTENT); }
    FxManager* Make(std::vector<FxData> rows) {
        // Created asleep because the instances are built from _Fxs during the wake; rows assigned
        // after Wake would come too late for that.
        FxManager* fx = MakeAsleep<FxManager>("FxManager");
        fx->_Fxs = std::move(rows);
        Wake(fx);
        return fx;
    }
    // Neither the row nor its instance is checked for null, so call this only for an identifier
    // whose row was accepted.
    static engine::ParticleSystem* Root(const FxManager& fx, Id id) {
        return fx.Row(id)->m_GOFx->GetComponent<engine::ParticleSystem>();
    }
};

// One effect has a single shared instance, so a second shot moves it while particles of the first
// are still alive. Those must stay where they were fired, which is why world positions are
// compared.
TEST_F(FxManagerTest, TwoEmitsOfOneEffectInAFrameBurstTwiceWhereTheyWereFired) {
    FxManager* fx = Make({Row("FxTestBurst", Id::RED_FIRE)});
    engine::ParticleSystem* ps = Root(*fx, Id::RED_FIRE);
    Step();
    EXPECT_EQ(ps->particleCount(), 0) << "continuous emission is switched off at wake";

    fx->EmitFx(Id::RED_FIRE, Vector3(1, 0, 0));
    fx->EmitFx(Id::RED_FIRE, Vector3(5, 0, 2));
    EXPECT_TRUE(engine::ApproxEqual(fx->Row(Id::RED_FIRE)->m_GOFx->transform()->position(), Vector3(5, 0, 2)));
    // The root emits 5 per shot, so two shots give 10: indices 0 to 4 belong to the first position
    // and 5 to 9 to the second.
    ASSERT_EQ(ps->particleCount(), 10);
    EXPECT_TRUE(engine::ApproxEqual(ps->WorldPosition(ps->particles()[0]), Vector3(1, 0, 0)));
    EXPECT_TRUE(engine::ApproxEqual(ps->WorldPosition(ps->particles()[9]), Vector3(5, 0, 2)));
    // The row's list holds the root system and its child Sparks; one EmitFx fires both, and Sparks
    // adds 2 per shot, hence 4 below.
    EXPECT_EQ(fx->Row(Id::RED_FIRE)->m_tCoFx.size(), 2u);
    EXPECT_EQ(fx->Row(Id::RED_FIRE)
                  ->m_GOFx->transform()
                  ->Find("Sparks")
                  ->gameObject()
                  ->GetComponent<engine::ParticleSystem>()
                  ->particleCount(),
              4);

    // The particles die out; the instance stays for the next shot.
    Step(effects_test::kFrame, 60);
    EXPECT_EQ(ps->particleCount(), 0);
    ASSERT_TRUE(fx->Row(Id::RED_FIRE)->m_GOFx.IsAlive());
    fx->EmitFx(Id::RED_FIRE, Vector3::Zero());
    // A count of 5 and not 15 shows that the reused instance starts from nothing once the old
    // particles are gone.
    EXPECT_EQ(ps->particleCount(), 5);
}

// The five rows are, in order: no template, a good one, a repeat of its identifier, an identifier
// out of range, and a template name that does not exist. One bad row must not stop the rows after
// it.
TEST_F(FxManagerTest, BadRowsAreLoggedAndSkippedAndMissingIdsDoNothing) {
    // Has to exist before Make, since the row errors are logged during the wake.
    engine::LogCapture cap;
    FxManager* fx = Make({Row(nullptr, Id::RB_FIRE), Row("FxTestBurst", Id::RED_FIRE), Row("FxTestBurst", Id::RED_FIRE),
                          Row("FxTestBurst", static_cast<Id>(99)), Row("NoSuchEffect", Id::BLUE_HIT)});
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "nie ma przypisanego fx"), 1);
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "repeats the identifier RED_FIRE"), 1);
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "99"), 1);
    EXPECT_TRUE(cap.Contains("NoSuchEffect"));
    EXPECT_EQ(fx->transform()->childCount(), 1) << "one instance: the first RED_FIRE row";
    // Row returns a pointer into _Fxs itself, so index 1 proves that the first RED_FIRE row was
    // kept and not the repeat at index 2.
    EXPECT_EQ(fx->Row(Id::RED_FIRE), &fx->_Fxs[1]);

    cap.Clear();
    // NONE has no row and the other two were rejected, so EmitFx logs one error for each of the
    // three.
    for (Id id : {Id::NONE, Id::RB_FIRE, Id::BLUE_HIT}) fx->EmitFx(id, Vector3::Zero());
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "Nie ma takiego FX"), 3);
    cap.Clear();
    // Unlike EmitFx, switching emission for an identifier without an effect is silent in both
    // overloads.
    fx->EnableEmitingFx(Id::RB_FIRE, true);
    fx->EnableEmitingFx(Id::NONE, Vector3(1, 1, 1), true);
    EXPECT_EQ(cap.Errors(), 0);
}

TEST_F(FxManagerTest, EmissionSwitchesAdoptionAndCleanUp) {
    FxManager* fx = Make({Row("FxTestBurst", Id::FINGER_COLL_COINS)});
    engine::ParticleSystem* ps = Root(*fx, Id::FINGER_COLL_COINS);
    fx->EnableEmitingFx(Id::FINGER_COLL_COINS, Vector3(3, 0, 3), true);
    EXPECT_TRUE(ps->emissionEnabled());
    EXPECT_TRUE(engine::ApproxEqual(ps->transform()->position(), Vector3(3, 0, 3)));
    Step(0.1f, 3);
    EXPECT_GT(ps->particleCount(), 0) << "continuous emission runs while switched on";
    fx->EnableEmitingFx(Id::FINGER_COLL_COINS, false);
    EXPECT_FALSE(ps->emissionEnabled());

    // An adopted trail outlives its creator and is tidied once it has stopped and died out.
    engine::GameObject* bullet = world.CreateGameObject("Bullet");
    engine::GameObject* trail = world.Instantiate("FxTestBurst", bullet->transform());
    ASSERT_NE(trail, nullptr);
    trail->SetName("Trail");
    // The handle can be tested after the object is gone, while the raw pointer may be used only as
    // long as the handle is alive.
    engine::Handle<engine::GameObject> hTrail = trail;
    // AddFx moves the trail under the manager. Without that it would be destroyed together with
    // its parent, the bullet.
    fx->AddFx(trail);
    world.Destroy(bullet);
    Step();
    ASSERT_TRUE(hTrail);
    ASSERT_EQ(trail->transform()->parent(), fx->transform());
    // The trail is looked up by its object name, so it must have been renamed first. While it
    // still emits, the call leaves it alone.
    fx->CheckParticlesIfActive("Trail");
    Step();
    EXPECT_TRUE(hTrail) << "still emitting";
    fx->EnableEmitingFx(trail, false);
    // Removes the living particles at once, so the next check finds the trail both stopped and
    // empty without waiting for them to die.
    trail->GetComponent<engine::ParticleSystem>()->Clear(true);
    fx->CheckParticlesIfActive("Trail");
    Step();
    EXPECT_FALSE(hTrail);

    fx->RemoveAllFx();
    // The frame lets the old instance go before the children are counted; otherwise it could be
    // counted next to its replacement.
    Step();
    EXPECT_EQ(fx->transform()->childCount(), 1) << "only the rebuilt instance is left";
    ASSERT_NE(fx->Row(Id::FINGER_COLL_COINS), nullptr);
    EXPECT_TRUE(fx->Row(Id::FINGER_COLL_COINS)->m_GOFx.IsAlive());
}

TEST_F(FxManagerTest, LifeTimeRemovesItsObjectOnceTheTimeHasPassed) {
    constexpr float kStep = 0.125f; // exact in binary, so the count reaches 0 exactly
    // Hides the Row function of this file inside this test.
    struct Row {
        float lifeTime;
        int framesAlive; // frames after which it is still there (-1: never removed)
    };
    // With 0.5 and steps of 0.125, three frames leave 0.125 and the fourth reaches 0 and removes
    // the object. Zero and negative times mean no limit, so those objects must survive 41 frames.
    for (const Row& r : {Row{0.0f, -1}, Row{0.5f, 3}, Row{-1.0f, -1}}) {
        SCOPED_TRACE(r.lifeTime);
        engine::GameObject* go = world.CreateGameObject("Timed");
        go->AddComponent<LifeTime>()->SetLifeTime(r.lifeTime);
        engine::Handle<engine::GameObject> h = go;
        const int frames = r.framesAlive < 0 ? 40 : r.framesAlive;
        Step(kStep, frames);
        ASSERT_TRUE(h.IsAlive());
        Step(kStep);
        EXPECT_EQ(h.IsAlive(), r.framesAlive < 0);
        // Survivors are removed at once, so they do not run on into the next pass.
        if (h) world.DestroyImmediate(h.Get());
    }
}

TEST_F(FxManagerTest, EmitterLifeTimeStopsEmissionOnceAndKeepsTheObject) {
    engine::GameObject* go = world.Instantiate("FxTestBurst");
    ASSERT_NE(go, nullptr);
    auto* ps = go->GetComponent<engine::ParticleSystem>();
    auto* elt = go->AddComponent<EmitterLifeTime>();
    elt->SetLifeTime(0.25f);
    Step(0.125f, 1);
    EXPECT_TRUE(ps->emissionEnabled());
    Step(0.125f, 1);
    EXPECT_FALSE(ps->emissionEnabled());
    // The time stays at 0 after firing. Emission switched on again by hand is therefore not
    // stopped a second time, until SetLifeTime gives it a new time.
    EXPECT_FLOAT_EQ(elt->lifeTime, 0.0f);
    ps->SetEmissionEnabled(true);
    Step(0.125f, 4);
    EXPECT_TRUE(ps->emissionEnabled()) << "it fires once";
    elt->SetLifeTime(0.125f);
    Step(0.125f, 1);
    EXPECT_FALSE(ps->emissionEnabled());
    EXPECT_TRUE(go->activeSelf());
}

// Frame 1 removes the inactive child while Live has 0.125 left. Frame 2 removes Live, and in frame
// 3 the holder finds no children and removes itself.
TEST_F(FxManagerTest, NoChildsHarakiriTidiesInactiveChildrenThenItself) {
    engine::GameObject* holder = world.CreateGameObject("Holder");
    holder->AddComponent<NoChildsHarakiri>();
    engine::GameObject* idle = world.CreateGameObject("Idle", holder->transform());
    idle->SetActive(false);
    engine::GameObject* live = world.CreateGameObject("Live", holder->transform());
    live->AddComponent<LifeTime>()->SetLifeTime(0.25f);
    engine::Handle<engine::GameObject> hHolder = holder, hIdle = idle, hLive = live;
    Step(0.125f);
    EXPECT_FALSE(hIdle);
    EXPECT_TRUE(hLive && hHolder);
    Step(0.125f);
    EXPECT_FALSE(hLive);
    EXPECT_TRUE(hHolder);
    Step(0.125f);
    EXPECT_FALSE(hHolder) << "the frame after its last child went";
}

// The values follow one line over 2 s: scale is 1 + 0.05 t and alpha is 1 - 0.5 t. At 0.5 s that
// is 1.025 and 0.75, at 1.5 s it is 1.075 and 0.25, and at 2 s the object ends.
TEST_F(FxManagerTest, SoldTowerEffectGrowsFadesAndEnds) {
    engine::GameObject* go = world.Instantiate("FxTestSellEffect", Vector3(4, 0, 1), engine::Quaternion::Identity());
    ASSERT_NE(go, nullptr);
    engine::Handle<engine::GameObject> h = go;
    Run(0.5f);
    EXPECT_TRUE(engine::ApproxEqual(go->transform()->position(), Vector3(3, 0, 1))) << "centred on the quad";
    auto mesh = go->transform()->Find("Quad")->gameObject()->GetComponent<engine::MeshFilter>()->sharedMesh();
    ASSERT_TRUE(mesh);
    EXPECT_NEAR(go->transform()->localScale().y, 1.025f, 1e-4f);
    EXPECT_NEAR(mesh->colors()[0].a, 0.75f, 1e-4f);
    Run(1.0f);
    EXPECT_NEAR(go->transform()->localScale().y, 1.075f, 1e-4f);
    EXPECT_NEAR(mesh->colors()[3].a, 0.25f, 1e-4f);
    // The fade changes alpha and leaves the red channel at full strength.
    EXPECT_FLOAT_EQ(mesh->colors()[3].r, 1.0f);
    EXPECT_TRUE(h);
    Run(0.5f);
    EXPECT_FALSE(h);
}

// The effect table the stages use: every identifier fires a real effect.
TEST_F(FxManagerTest, ContentTableFiresEveryEffect) {
    // Replaces the test content set by the fixture's constructor, so it must come before
    // Instantiate.
    world.SetContentRoot(GEMRING_CONTENT_DIR);
    engine::LogCapture cap;
    engine::GameObject* go = world.Instantiate("FxManager");
    ASSERT_NE(go, nullptr);
    FxManager* fx = go->GetComponent<FxManager>();
    ASSERT_NE(fx, nullptr);
    fx->EmitFx(Id::NONE, Vector3::Zero());
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "Nie ma takiego FX"), 1) << "NONE stays without an effect";
    cap.Clear();
    for (int i = 1; i < FxManager::kFxIdCount; ++i) {
        const Id id = static_cast<Id>(i);
        SCOPED_TRACE(FxManager::Name(id));
        const FxData* row = fx->Row(id);
        ASSERT_NE(row, nullptr);
        ASSERT_FALSE(row->m_tCoFx.empty());
        fx->EmitFx(id, Vector3(static_cast<float>(i), 0, 0));
        // Summed over the row's systems with no frame in between, so the particles must exist as
        // soon as EmitFx returns. The total has to reach 3; a single system may have fewer.
        int particles = 0;
        for (const auto& ps : row->m_tCoFx) {
            particles += ps->particleCount();
            EXPECT_NE(ps->sharedMaterial(), nullptr);
            EXPECT_GT(ps->startLifetime.x, 0.0f);
            EXPECT_LE(ps->startLifetime.y, 5.0f);
        }
        EXPECT_GE(particles, 3);
    }
    // Runs the fired effects for a while, so that errors raised during their updates are captured
    // too.
    Step(effects_test::kFrame, 30);
    EXPECT_EQ(cap.Errors(), 0) << (cap.Entries().empty() ? "" : cap.Entries().front().message);
    EXPECT_TRUE(world.HasTemplate("FxTowerSold"));
}

} // namespace
