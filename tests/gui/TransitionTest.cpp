// The show and hide transitions: each kind's visibility, timing, callbacks and what it does at
// the end of hiding, as a table; reversals; curves; a duration of 0.
#include "GuiFixture.h"

#include "engine/core/ComponentType.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "gui/DialogBounceScaleInOut.h"
#include "gui/DialogFadeInOut.h"
#include "gui/DialogLocalMoveFromTo.h"
#include "gui/DialogMoveFromTo.h"
#include "gui/DialogMoveFromToLinear.h"
#include "gui/DialogPressBounceScaleInOut.h"
#include "gui/DialogScaleInOut.h"

using namespace gui_test;
using engine::Vector3;
using Phase = DialogInOutTimed::Phase;

namespace {

// Seconds. At the 60 frames a second the step counts below assume, this is 30 frames, so 15 steps
// land half-way and 31 are safely past the end.
constexpr float kT = 0.5f;

// What differs between the kinds; timing and callback counts are expected to be the same for all
// of them.
struct Kind {
    const char* type;
    // What Visible() answers while the hiding still runs.
    bool visibleWhileHiding;
    // Whether the end of hiding switches the object off. Waking hidden is separate: there all
    // kinds start inactive, even those with false here.
    bool inactiveAfterHide;
};
const Kind kKinds[] = {
    {"DialogScaleInOut", false, false},
    {"DialogBounceScaleInOut", true, true},
    {"DialogPressBounceScaleInOut", false, true},
    {"DialogFadeInOut", true, true},
    {"DialogMoveFromTo", true, false},
    {"DialogMoveFromToLinear", true, false},
    {"DialogLocalMoveFromTo", true, false},
};

// The two counters are shared by all transitions a test makes, so a test that loops over kinds
// must zero them for each row.
class TransitionTest : public GuiTest {
protected:
    // A transition of the named kind on a fresh object with a renderer (for the fade), moving from
    // (0, -100, 0) to (0, 100, 0); woken and started, so it sits in its first state (hidden).
    DialogInOutTimed* Make(const std::string& type, float duration = kT) {
        engine::GameObject* go = world.CreateGameObject(type);
        // Kept inactive while it is assembled, so that waking already finds the duration,
        // renderer, end points and callbacks in place.
        go->SetActive(false);
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Mesh::Quad());
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->SetSharedMaterial(std::make_shared<engine::Material>("m"));
        // The cast is unchecked: the name must be that of a DialogInOutTimed kind.
        auto* t = static_cast<DialogInOutTimed*>(go->AddComponent(type));
        // The duration sits in a different field per family. These casts also match derived
        // classes, so one branch can serve several kinds.
        if (auto* s = dynamic_cast<DialogScaleInOut*>(t)) s->_FadeInOutTime = duration;
        if (auto* f = dynamic_cast<DialogFadeInOut*>(t)) {
            f->_FadeInOutTime = duration;
            f->_Renderers.emplace_back(r);
        }
        if (auto* m = dynamic_cast<DialogMoveFromTo*>(t)) {
            m->_MoveTime = duration;
            m->_PositionFrom = Vector3(0, -100, 0);
            m->_PositionTo = Vector3(0, 100, 0);
        }
        t->_EvShowingEnd += engine::Callback<>::Bind(&shown, [this] { ++shown; });
        t->_EvHidingEnd += engine::Callback<>::Bind(&hidden, [this] { ++hidden; });
        go->SetActive(true);
        Step(); // the kinds that take their first state at start
        return t;
    }
    void HoldMouse() { input.events().MouseDown(Pixel(0, 0)); }

    int shown = 0;
    int hidden = 0;
};

TEST_F(TransitionTest, EveryKindShowsAndHidesInItsTime) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.type);
        shown = hidden = 0;
        // This kind turns to hiding as soon as no finger is down, so the press must come before it
        // is shown.
        if (std::string(k.type) == "DialogPressBounceScaleInOut") HoldMouse();
        DialogInOutTimed* t = Make(k.type);
        EXPECT_EQ(t->phase(), Phase::Hidden);
        EXPECT_FALSE(t->gameObject()->activeSelf()) << "hidden on wake, inactive";
        EXPECT_FALSE(t->Visible());

        t->Visible(true);
        EXPECT_TRUE(t->gameObject()->activeSelf());
        EXPECT_TRUE(t->Visible());
        EXPECT_FALSE(t->IsActive());
        Step(15); // 0.25 s
        EXPECT_EQ(t->phase(), Phase::Showing);
        Step(16);
        EXPECT_EQ(t->phase(), Phase::Shown);
        EXPECT_TRUE(t->IsActive());
        EXPECT_EQ(shown, 1);
        t->Visible(true); // no change, no callback
        Step();
        EXPECT_EQ(shown, 1);

        t->Visible(false);
        EXPECT_EQ(t->Visible(), k.visibleWhileHiding);
        EXPECT_FALSE(t->IsActive());
        Step(31);
        EXPECT_EQ(t->phase(), Phase::Hidden);
        EXPECT_EQ(hidden, 1);
        // The flag is negated: a kind with inactiveAfterHide false must still be active here,
        // though hidden.
        EXPECT_EQ(t->gameObject()->activeSelf(), !k.inactiveAfterHide);
        t->Visible(false);
        EXPECT_EQ(hidden, 1);
        // Released for each kind, pressed or not, so that no press leaks into the next row.
        input.events().MouseUp(Pixel(0, 0));
        Step();
    }
}

TEST_F(TransitionTest, AFrameLongerThanTheDurationFinishesInThatFrameAndZeroFinishesAtOnce) {
    DialogInOutTimed* t = Make("DialogScaleInOut");
    t->Visible(true);
    Step(1, 0.3f); // the clock takes at most a third of a second a frame
    // One frame of 0.3 s leaves 0.2 s to go; the second brings the total to 0.6 s, past the 0.5 s
    // duration, and the callback still comes once.
    Step(1, 0.3f);
    EXPECT_EQ(t->phase(), Phase::Shown);
    EXPECT_EQ(shown, 1);

    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.type);
        shown = hidden = 0;
        if (std::string(k.type) == "DialogPressBounceScaleInOut") HoldMouse();
        DialogInOutTimed* z = Make(k.type, 0.0f);
        z->Visible(true);
        // No Step in between: with a duration of 0 the phase and the callback must both be done
        // inside the Visible call.
        EXPECT_EQ(z->phase(), Phase::Shown);
        EXPECT_EQ(shown, 1);
        z->Visible(false);
        EXPECT_EQ(z->phase(), Phase::Hidden);
        EXPECT_EQ(hidden, 1);
        input.events().MouseUp(Pixel(0, 0));
        Step();
    }
}

TEST_F(TransitionTest, AReversedScaleShrinksFromWhereItIs) {
    auto* t = static_cast<DialogScaleInOut*>(Make("DialogScaleInOut"));
    t->Visible(true);
    Step(15);
    EXPECT_NEAR(t->transform()->localScale().x, 0.5f, 0.01f);
    t->Visible(false);
    // 6 frames are 0.1 s, a fifth of the duration, so 0.5 falls to 0.3. Shrinking from full size
    // would give 0.8 instead. The hiding is turned round before its end, which is why its callback
    // count stays 0.
    Step(6);
    EXPECT_NEAR(t->transform()->localScale().x, 0.3f, 0.01f);
    t->Visible(true); // grows again from there
    Step(6);
    EXPECT_NEAR(t->transform()->localScale().x, 0.5f, 0.01f);
    EXPECT_EQ(hidden, 0);
}

TEST_F(TransitionTest, ABounceHiddenWhileItOvershootsShrinksFromTheOvershoot) {
    auto* t = static_cast<DialogBounceScaleInOut*>(Make("DialogBounceScaleInOut"));
    t->_BounceAnim = engine::AnimationCurve::Linear(0.0f, 0.0f, 0.5f, 1.2f); // 1.2 from half-way
    t->Visible(true);
    Step(21); // 0.35 s: t / T = 0.7, the curve is past its end: 1.2
    EXPECT_NEAR(t->transform()->localScale().x, 1.2f, 0.01f);
    t->Visible(false);
    // 1.2 * 0.5 s = 0.6 s, longer than the duration itself. Left at 0.35 s, the timer would make
    // the scale jump from 1.2 to 0.7.
    EXPECT_NEAR(t->Timer(), 0.6f, 0.01f) << "the timer is rewritten to curve(t / T) * T";
    Step(3);
    // 3 frames take 0.05 s off the timer: 0.55 / 0.5 = 1.1. Hiding follows the timer directly; the
    // curve would still give 1.2 there.
    EXPECT_NEAR(t->transform()->localScale().x, 1.1f, 0.02f);
}

TEST_F(TransitionTest, ThePressBounceHidesInTheFirstFrameWithoutAFinger) {
    HoldMouse();
    DialogInOutTimed* t = Make("DialogPressBounceScaleInOut");
    t->Visible(true);
    Step(5);
    EXPECT_EQ(t->phase(), Phase::Showing);
    input.events().MouseUp(Pixel(0, 0));
    // Only 7 of the 30 showing frames have passed, so it is the release that starts the hiding,
    // not the end of the show.
    Step(2);
    EXPECT_EQ(t->phase(), Phase::Hiding);
}

TEST_F(TransitionTest, TheFadeWritesTheAlphaOfItsOwnMaterialCopies) {
    auto* t = static_cast<DialogFadeInOut*>(Make("DialogFadeInOut"));
    t->_MaxBlend = 0.8f;
    auto* r = t->GetComponent<engine::MeshRenderer>();
    t->Visible(true);
    Step(15);
    // Half-way through, the alpha is half of _MaxBlend: 0.5 * 0.8 = 0.4.
    EXPECT_NEAR(r->sharedMaterial()->color().a, 0.4f, 0.02f);
    EXPECT_TRUE(r->hasMaterialInstance());
    // Called in the middle of the fade, it jumps straight to the full _MaxBlend.
    t->SetVisible(true);
    EXPECT_FLOAT_EQ(r->sharedMaterial()->color().a, 0.8f);
    EXPECT_EQ(shown, 0) << "SetVisible raises no callback";
}

TEST_F(TransitionTest, TheMovesFollowTheirCurves) {
    auto* m = static_cast<DialogMoveFromTo*>(Make("DialogMoveFromTo"));
    // The curve's end value decides where this kind stops: -100 + 200 * 0.5 = 0, short of
    // _PositionTo.
    m->_Anim = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.5f); // half-way at the end
    m->Visible(true);
    Step(31);
    EXPECT_NEAR(m->transform()->position().y, 0.0f, 0.01f);

    auto* linear = static_cast<DialogMoveFromToLinear*>(Make("DialogMoveFromToLinear"));
    linear->_Anim = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.5f);
    linear->Visible(true);
    Step(15);
    // Half the time gives 0.25 on the curve, so y is about -50.
    EXPECT_NEAR(linear->transform()->position().y, -100.0f + 200.0f * 0.25f, 1.0f);
    Step(16);
    EXPECT_NEAR(linear->transform()->position().y, 100.0f, 0.01f) << "the shown end is the target itself";

    engine::GameObject* parent = world.CreateGameObject("Parent");
    parent->transform()->SetPosition(Vector3(1000, 0, 0));
    auto* local = static_cast<DialogLocalMoveFromTo*>(Make("DialogLocalMoveFromTo"));
    // With false the local position is kept, so the parent's 1000 shows up in the world x. A move
    // that wrote world positions would leave x at 0.
    local->transform()->SetParent(parent->transform(), false);
    local->SetVisible(true);
    EXPECT_NEAR(local->transform()->position().x, 1000.0f, 0.01f);
    EXPECT_NEAR(local->transform()->localPosition().y, 100.0f, 0.01f);
}

TEST_F(TransitionTest, ResetOfThePlainScaleOnlyWritesTheLog) {
    DialogInOutTimed* t = Make("DialogScaleInOut");
    t->SetVisible(true);
    // Capturing starts after SetVisible, so the message found can only come from Reset.
    engine::LogCapture capture;
    t->Reset();
    EXPECT_TRUE(capture.Contains("Metoda niezdefiniowana"));
    EXPECT_EQ(t->phase(), Phase::Shown);
    // The fade is the contrast: its Reset really does return it to hidden.
    DialogInOutTimed* f = Make("DialogFadeInOut");
    f->SetVisible(true);
    f->Reset();
    EXPECT_EQ(f->phase(), Phase::Hidden);
}

} // namespace
