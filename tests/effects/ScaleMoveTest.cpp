/*
 * Checks how components that scale, move or rotate an object behave over time, including what
 * happens when they are disabled, reversed, saved or given no time. Most tests make a component
 * asleep, set its fields and then wake it, because waking is when the set-up reads them. Time then
 * passes either through Step, which runs whole engine frames, or through a direct MyUpdate call
 * with a chosen step. The tests compare the transform and the component's own scale, timer or
 * state with values worked out by hand, partway and at the end.
 */
#include <cmath>
#include <vector>

#include "effects/MoveObjFromTo.h"
#include "effects/RotateWithDamping.h"
#include "effects/ScaleInOut.h"
#include "effects/ScaleObjFromZero.h"
#include "effects/ScaleObjToZero.h"
#include "effects/ScaleShake.h"
#include "effects/ScaleToZero.h"
#include "engine/core/Transform.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "tests/effects/EffectsFixture.h"

namespace {

using effects_test::EffectsTest;
using engine::Vector3;

class ScaleMoveTest : public EffectsTest {};

// The growth is linear in time: 0.2 s of a 0.5 s ScaleTime is 40 % of BasicSpriteScale 2, so 0.8.
// The third call brings the total to 0.6 s, past the end, and has to stop at 2.0 instead of
// reaching 2.4.
TEST_F(ScaleMoveTest, GrowFromZeroStepsLinearlyAndEndsExactlyOnFullSize) {
    ScaleObjFromZero* s = MakeAsleep<ScaleObjFromZero>("Monster");
    s->ScaleTime = 0.5f;
    s->ScaleObject = true;
    s->ScaleSprite = true;
    s->BasicSpriteScale = 2.0f;
    Wake(s);
    EXPECT_EQ(s->transform()->localScale(), Vector3::Zero());
    EXPECT_EQ(s->Scale(), 0.0f);
    const std::vector<float> expected = {0.8f, 1.6f, 2.0f}; // 40 %, 80 %, exactly 100 %
    for (float e : expected) {
        // MyUpdate gets its step as an argument, so this test needs no LogicManager in the world.
        s->MyUpdate(0.2f);
        EXPECT_NEAR(s->transform()->localScale().x, e, 1e-5f);
        EXPECT_NEAR(s->Scale(), e, 1e-5f);
    }
    // Compared exactly, unlike the steps above: the last step has to store the full size itself,
    // not a sum that carries rounding error.
    EXPECT_EQ(s->transform()->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(s->Scale(), 2.0f);
    EXPECT_FALSE(s->enabled());
}

TEST_F(ScaleMoveTest, GrowFromZeroFollowsTheLogicClockWhileEnabled) {
    engine::GameObject* clock = world.CreateGameObject("Clock");
    clock->AddComponent<LogicManager>();
    ScaleObjFromZero* s = MakeAsleep<ScaleObjFromZero>("Item");
    s->ScaleTime = 0.5f;
    s->ScaleObject = true;
    Wake(s);
    // Two frames of 0.125 s are half of ScaleTime. Both numbers are exact in binary, so the frame
    // times add up without rounding.
    Step(0.125f, 2);
    EXPECT_NEAR(s->transform()->localScale().x, 0.5f, 1e-5f);
    s->SetEnabled(false);
    // These two frames would finish the growth if they still reached the component.
    Step(0.125f, 2);
    EXPECT_NEAR(s->transform()->localScale().x, 0.5f, 1e-5f) << "a disabled animator is not stepped";
    // Enabling again continues from the half already reached, so the 0.25 s that follow are enough
    // to finish. A restart from zero would end at 0.5 here.
    s->SetEnabled(true);
    Step(0.125f, 2);
    EXPECT_EQ(s->transform()->localScale(), Vector3::One());
    EXPECT_FALSE(s->enabled());
}

TEST_F(ScaleMoveTest, GrowFromZeroWithoutTimeShowsFullSize) {
    ScaleObjFromZero* s = MakeAsleep<ScaleObjFromZero>("Item");
    s->ScaleTime = 0.0f;
    s->ScaleObject = true;
    s->ScaleSprite = true;
    s->BasicSpriteScale = 1.5f;
    // No frame runs between waking and the checks, so the set-up alone has to show the full size
    // and switch the component off.
    Wake(s);
    EXPECT_EQ(s->transform()->localScale(), Vector3(1.5f, 1.5f, 1.5f));
    EXPECT_EQ(s->Scale(), 1.5f);
    EXPECT_FALSE(s->enabled());
}

TEST_F(ScaleMoveTest, GrowFromZeroSaveLoadAndReset) {
    ScaleObjFromZero* s = MakeAsleep<ScaleObjFromZero>("Monster");
    s->ScaleTime = 1.0f;
    s->ScaleObject = true;
    s->ScaleSprite = true;
    Wake(s);
    s->MyUpdate(0.25f);
    // At this point 0.25 of the 1 s has passed, so the saved state is scale 0.25 with 0.75 s on
    // the timer, which counts down.
    s->Save("M7");
    EXPECT_TRUE(PlayerPrefsWrapper::HasKeySecure("M7SOTimer"));

    ScaleObjFromZero* t = MakeAsleep<ScaleObjFromZero>("Restored");
    t->ScaleTime = 1.0f;
    t->ScaleObject = true;
    t->ScaleSprite = true;
    Wake(t);
    // Load comes after Wake here, so it has to replace the zero scale that the set-up has just
    // applied.
    t->Load("M7");
    EXPECT_TRUE(t->wasLoad());
    EXPECT_NEAR(t->transform()->localScale().y, 0.25f, 1e-5f);
    EXPECT_NEAR(t->timer(), 0.75f, 1e-5f);
    EXPECT_NEAR(t->Scale(), 0.25f, 1e-5f);
    // Loading uses the save up: the five keys under the prefix are gone afterwards, so a second
    // Load of "M7" would find nothing.
    for (const char* k : {"SOLocalScaleX", "SOLocalScaleY", "SOLocalScaleZ", "SOTimer", "SOScale"})
        EXPECT_FALSE(PlayerPrefsWrapper::HasKeySecure(std::string("M7") + k)) << k;

    // Loaded before it wakes: the set-up keeps the restored scale instead of starting from 0.
    s->Save("M8");
    ScaleObjFromZero* u = MakeAsleep<ScaleObjFromZero>("Early");
    u->ScaleTime = 1.0f;
    u->ScaleObject = true;
    u->Load("M8");
    Wake(u);
    EXPECT_NEAR(u->transform()->localScale().x, 0.25f, 1e-5f);

    ScaleObjFromZero* tmpl = MakeAsleep<ScaleObjFromZero>("Template");
    tmpl->ScaleTime = 0.5f;
    tmpl->ScaleObject = true;
    // ResetData takes its times from the template, not from the target: the timer becomes 0.5
    // although this component was set to 1.0. It also clears the loaded mark and puts the scale
    // back to zero.
    t->ResetData(*tmpl);
    EXPECT_FALSE(t->wasLoad());
    EXPECT_EQ(t->transform()->localScale(), Vector3::Zero());
    EXPECT_NEAR(t->timer(), 0.5f, 1e-6f);
}

TEST_F(ScaleMoveTest, ShrinkToZeroReenabledHalfwayShrinksOverTheTimeLeft) {
    // The shrink reads the step time the clock worked out in the frame before.
    engine::GameObject* clock = world.CreateGameObject("Clock");
    clock->AddComponent<LogicManager>();
    Step(0.25f);
    ScaleObjToZero* s = MakeAsleep<ScaleObjToZero>("Item");
    s->ScaleTime = 1.0f;
    s->ScaleSprite = true;
    s->transform()->SetLocalScale(Vector3(2, 2, 2));
    // Disabled before it wakes, so the shrink starts at the SetEnabled(true) below and not at
    // Wake.
    s->SetEnabled(false);
    Wake(s);
    s->SetEnabled(true);
    // Half of the 1 s passes: the object goes from 2 to 1, and the sprite scale from 1 to 0.5.
    Step(0.25f, 2);
    EXPECT_NEAR(s->transform()->localScale().x, 1.0f, 1e-5f);
    EXPECT_NEAR(s->Scale(), 0.5f, 1e-5f);
    s->SetEnabled(false);
    // Time spent disabled does not count against the 0.5 s that are left.
    Step(0.25f, 2);
    s->SetEnabled(true); // from 1.0 over the 0.5 s left
    Step(0.25f);
    // The object goes from 1.0 to 0.5 in half of the remaining time. The sprite scale starts again
    // at 1 and also reads 0.5; had it continued from 0.5 it would read 0.25.
    EXPECT_NEAR(s->transform()->localScale().x, 0.5f, 1e-5f);
    EXPECT_NEAR(s->Scale(), 0.5f, 1e-5f) << "the sprite scale starts again from BasicSpriteScale";
    Step(0.25f);
    EXPECT_EQ(s->transform()->localScale(), Vector3::Zero());
    EXPECT_EQ(s->Scale(), 0.0f);
    EXPECT_FALSE(s->enabled());
}

TEST_F(ScaleMoveTest, ScaleShakePopsWobblesAndHides) {
    ScaleShake* s = MakeAsleep<ScaleShake>("Icon");
    s->m_bInitScale = true;
    Wake(s);
    int ended = 0;
    // The callback needs an object and a member function, so this small struct passes the hits on
    // to the local count.
    struct Counter {
        int* n;
        void Hit() { ++*n; }
    } counter{&ended};
    s->EventEndHiding += engine::Callback<>(&counter, &Counter::Hit);
    Step(0.01f);
    EXPECT_EQ(s->transform()->localScale(), Vector3::Zero());
    s->StartShowing();
    // Eleven frames of 0.01 s take the icon through the pop and into the shaking state.
    Step(0.01f, 11);
    EXPECT_EQ(s->getState(), ScaleShake::eHEAD_STATE::HEAD_STATE_SHAKING);
    float hi = 0.0f, lo = 10.0f;
    // Records the largest and smallest scale over about one second of shaking. The peaks can fall
    // between two frames, so they are compared below with a tolerance of 0.02.
    for (int i = 0; i < 101; ++i) {
        Step(0.01f);
        hi = std::max(hi, s->transform()->localScale().x);
        lo = std::min(lo, s->transform()->localScale().x);
    }
    EXPECT_NEAR(hi, 1.44f, 0.02f);
    EXPECT_NEAR(lo, 0.69f, 0.02f);
    EXPECT_EQ(s->getState(), ScaleShake::eHEAD_STATE::HEAD_STATE_SHOW);
    EXPECT_FLOAT_EQ(s->transform()->localScale().x, 1.0f);
    s->StartHiding();
    Step(0.01f, 15);
    EXPECT_EQ(s->getState(), ScaleShake::eHEAD_STATE::HEAD_STATE_HIDE);
    EXPECT_EQ(s->transform()->localScale(), Vector3::Zero());
    EXPECT_EQ(ended, 1);
}

// Reversing keeps the size, not the time. At half size with a 1.0 s out-time, 0.5 s remain,
// although just 0.25 s were spent growing.
TEST_F(ScaleMoveTest, ScaleInOutReversesKeepingTheReachedFraction) {
    ScaleInOut* s = MakeAsleep<ScaleInOut>("Pic");
    s->_ScaleInTime = 0.5f;
    s->_ScaleOutTime = 1.0f;
    s->_ScaleOutAction = ScaleInOut::EScaleOutAction::HIDE;
    s->transform()->SetLocalScale(Vector3(2, 2, 2));
    Wake(s);
    // Waking takes the scale of 2 as the full size and hides the object; the later value of 1.0 at
    // half time depends on it.
    EXPECT_EQ(s->transform()->localScale(), Vector3::Zero());
    s->SetVisible(true);
    Step(0.125f, 2);
    EXPECT_NEAR(s->transform()->localScale().x, 1.0f, 1e-5f);
    s->SetVisible(false);
    EXPECT_EQ(s->state(), ScaleInOut::EState::SCALE_OUT);
    EXPECT_NEAR(s->timer(), 0.5f, 1e-6f) << "half the out-time left";
    Step(0.25f);
    EXPECT_NEAR(s->transform()->localScale().x, 0.5f, 1e-5f);
    Step(0.25f);
    EXPECT_EQ(s->state(), ScaleInOut::EState::HIDE);
    EXPECT_FALSE(s->gameObject()->activeSelf()) << "out-action HIDE deactivates the object";
    // The object is inactive by now, so SetVisible has to activate it before it can scale in
    // again.
    s->SetVisible(true);
    EXPECT_TRUE(s->gameObject()->activeSelf());
    EXPECT_EQ(s->state(), ScaleInOut::EState::SCALE_IN);
}

// The speed comes from the start scale, not from _TimeScale: a scale of 4 loses 4 per second,
// giving 3.0 after 0.25 s and 2.5 after 0.375 s. _TimeScale decides when it ends, so at 0.5 s the
// scale goes to zero instead of to 2.0.
TEST_F(ScaleMoveTest, ScaleToZeroLosesItsStartScalePerSecondThenActs) {
    struct Row {
        float time;
        ScaleToZero::EAction action;
    };
    for (const Row& r : {Row{0.5f, ScaleToZero::EAction::COMPONENT_DISABLE}, Row{0.0f, ScaleToZero::EAction::DESTROY},
                         Row{0.5f, ScaleToZero::EAction::OBJECT_DEACTIVATE}}) {
        engine::GameObject* go = world.CreateGameObject("Shrink");
        go->transform()->SetLocalScale(Vector3(4, 4, 4));
        auto* s = go->AddComponent<ScaleToZero>();
        s->_TimeScale = r.time;
        s->_EndAction = r.action;
        // The handle turns false once the object is destroyed, which a raw pointer cannot show.
        // The DESTROY row therefore leaves the loop before go or s is used again.
        engine::Handle<engine::GameObject> h = go;
        Step(0.25f);
        if (r.time == 0.0f) {
            EXPECT_FALSE(h) << "no time: the end action at start";
            continue;
        }
        EXPECT_NEAR(go->transform()->localScale().x, 3.0f, 1e-5f);
        Step(0.125f);
        EXPECT_NEAR(go->transform()->localScale().x, 2.5f, 1e-5f) << "half its size after 0.375 s";
        Step(0.125f);
        EXPECT_EQ(go->transform()->localScale(), Vector3::Zero());
        if (r.action == ScaleToZero::EAction::COMPONENT_DISABLE) EXPECT_FALSE(s->enabled());
        else EXPECT_FALSE(go->activeSelf());
    }
}

// Four units in 1 s: after 0.5 s the object is at 2, and the way back takes the same 0.5 s, not
// the full _MovingTime.
TEST_F(ScaleMoveTest, MoveBackHalfwayReturnsInTheTimeTravelled) {
    MoveObjFromTo* m = MakeAsleep<MoveObjFromTo>("Icon");
    m->_MovingTime = 1.0f;
    Wake(m);
    EXPECT_FALSE(m->enabled());
    m->SetFromTo(Vector3(0, 0, 0), Vector3(4, 0, 0));
    m->MoveForward();
    Step(0.25f, 2);
    EXPECT_NEAR(m->transform()->position().x, 2.0f, 1e-5f);
    m->MoveBack();
    Step(0.25f);
    EXPECT_NEAR(m->transform()->position().x, 1.0f, 1e-5f);
    Step(0.25f);
    EXPECT_NEAR(m->transform()->position().x, 0.0f, 1e-5f);
    EXPECT_EQ(m->movingState(), MoveObjFromTo::EMovingState::STOP);
    EXPECT_FALSE(m->enabled());
    m->MoveBack(); // after a move back, forwards again
    // 1.5 s is longer than the move takes, so this also checks that the object stays at the
    // target.
    Step(0.5f, 3);
    EXPECT_NEAR(m->transform()->position().x, 4.0f, 1e-5f);
}

// The loss is taken from the current speed, not the starting one: 10, 9.85, then 9.70225. A fixed
// loss of 0.15 would give 9.70, which the tolerance of 1e-4 tells apart.
TEST_F(ScaleMoveTest, RotateWithDampingLosesOneAndAHalfPercentAFrame) {
    engine::GameObject* go = world.CreateGameObject("Spinner");
    auto* r = go->AddComponent<RotateWithDamping>();
    Step();
    EXPECT_NEAR(r->currentSpeed(), 10.0f * (1.0f - 0.015f), 1e-4f);
    Step();
    EXPECT_NEAR(r->currentSpeed(), 10.0f * 0.985f * 0.985f, 1e-4f);
}

} // namespace
