/*
 * Drives the faders frame by frame and checks state, alpha and what is really drawn: the
 * material's colour or the quad's vertex colours. Frame times are chosen to land inside a fade,
 * where the alpha can be worked out, or just past its end, where it must stop at exactly 0 or 1.
 * Each test builds on the state its earlier steps left, so changing one duration shifts the checks
 * after it.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "effects/FadeIn.h"
#include "effects/FadeInOutItem.h"
#include "effects/FadeInOutObj.h"
#include "effects/FadeInOutTowerIcon.h"
#include "effects/FadeInOutTowerRange.h"
#include "effects/ItemBlinking.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "gui/FastGUITextureC.h"
#include "tests/effects/EffectsFixture.h"

namespace {

using effects_test::EffectsTest;
using State = FadeInOutTowerRange::EState;

// Counts the end-of-fade messages its object receives.
class FadeListener : public engine::Component {
public:
    // Counts rather than flags, so that a message sent twice shows up.
    int fadeInEnds = 0;
    int fadeOutEnds = 0;
    void EvFadeInEnd() { ++fadeInEnds; }
    void EvFadeOutEnd() { ++fadeOutEnds; }
    static void Describe(engine::TypeBuilder& b) {
        b.Message("EvFadeInEnd", &FadeListener::EvFadeInEnd);
        b.Message("EvFadeOutEnd", &FadeListener::EvFadeOutEnd);
    }
};

// Adds a ready-made range disc and a reader for the drawn alpha to the effects fixture.
class FadeTest : public EffectsTest {
protected:
    // The fader is added while the object is inactive, since its renderer must be set before it
    // wakes; a fader that wakes without one logs an error.
    FadeInOutTowerRange* MakeRange() {
        engine::MeshRenderer* disc = MakeRenderer("Range");
        disc->gameObject()->SetActive(false);
        auto* f = disc->gameObject()->AddComponent<FadeInOutTowerRange>();
        f->_COMeshReneder = disc;
        Wake(f);
        return f;
    }
    static float MaterialAlpha(engine::Component* c) {
        return c->GetComponent<engine::MeshRenderer>()->material()->color().a;
    }
};

TEST_F(FadeTest, TowerRangeWakesHiddenAndReversesFromTheCurrentAlpha) {
    FadeInOutTowerRange* f = MakeRange();
    auto* disc = f->GetComponent<engine::MeshRenderer>();
    EXPECT_FALSE(disc->enabled());
    EXPECT_FALSE(f->enabled());
    EXPECT_EQ(MaterialAlpha(f), 0.0f);

    // Fading in at alpha 0.2 (drag times, 0.25 s), then out: from 0.2, at 0 after 0.05 s.
    f->FadeIn();
    EXPECT_TRUE(disc->enabled());
    Step(0.05f);
    EXPECT_NEAR(f->alpha(), 0.2f, 1e-5f);
    // Reversing keeps the alpha: 0.025 s of a 0.25 s fade takes off 0.1, leaving 0.1, and the next
    // 0.03 s runs past the 0.025 s still needed.
    f->FadeOut();
    EXPECT_EQ(f->state(), State::FADE_OUT);
    Step(0.025f);
    EXPECT_NEAR(f->alpha(), 0.1f, 1e-4f);
    Step(0.03f);
    EXPECT_EQ(f->state(), State::HIDE);
    EXPECT_EQ(f->alpha(), 0.0f);
    EXPECT_FALSE(disc->enabled());
    EXPECT_FALSE(f->enabled());

    // Shown, fading out to 0.6, then in again: 1 after a further 0.1 s.
    f->FadeIn();
    Step(0.3f);
    EXPECT_EQ(f->state(), State::ACTIVE);
    f->FadeOut();
    Step(0.1f);
    EXPECT_NEAR(f->alpha(), 0.6f, 1e-5f);
    f->FadeIn();
    // 0.05 s adds 0.2 to the 0.6 reached. The next 0.06 s would overshoot, and the alpha must stop
    // at 1.
    Step(0.05f);
    EXPECT_NEAR(f->alpha(), 0.8f, 1e-4f);
    Step(0.06f);
    EXPECT_EQ(f->state(), State::ACTIVE);
    EXPECT_EQ(MaterialAlpha(f), 1.0f);
}

TEST_F(FadeTest, TowerRangeTimedHoldSwitchAndDropTimes) {
    FadeInOutTowerRange* f = MakeRange();
    f->FadeIn(1.0f);
    Step(0.3f); // shown
    Run(0.5f);
    // Without the restart, the 0.5 s before and the 0.75 s after would add up to more than the 1 s
    // hold, and the disc would already be fading out.
    f->FadeIn(1.0f); // while shown: the hold starts again
    Run(0.75f);
    EXPECT_EQ(f->state(), State::ACTIVE);
    Step(0.3f);
    EXPECT_EQ(f->state(), State::FADE_OUT);
    // A call without a time holds for good: the disc is still shown more than five seconds later.
    f->FadeIn(); // cancels any timeout
    Step(0.3f);
    Run(5.0f);
    EXPECT_EQ(f->state(), State::ACTIVE);

    f->SwitchState();
    EXPECT_EQ(f->state(), State::FADE_OUT);
    Step(0.3f);
    EXPECT_EQ(f->state(), State::HIDE);
    f->SwitchState();
    EXPECT_EQ(f->state(), State::FADE_IN);

    // The drop changes the fade times, not the state: the fade-in under way goes on, while the
    // later fade-out takes 1 s instead of 0.25 s.
    f->EvOnTowerPlace();
    Step(0.26f);
    EXPECT_EQ(f->state(), State::ACTIVE) << "fade-in after the drop: 0.25 s";
    f->FadeOut();
    Run(0.5f);
    EXPECT_NEAR(f->alpha(), 0.5f, 1e-5f) << "fade-out after the drop: 1 s";
    Run(0.51f);
    EXPECT_EQ(f->state(), State::HIDE);
}

// Each incomplete fader must log one error and then put up with calls and frames without logging
// again, which is why the total is checked as well as each message.
TEST_F(FadeTest, FadersWithoutTheirRendererOrQuadsReportAtWake) {
    engine::LogCapture cap;
    auto* range = MakeAsleep<FadeInOutTowerRange>("NoDisc");
    Wake(range);
    range->FadeIn();
    Step(0.5f);
    auto* item = world.CreateGameObject("NoMesh")->AddComponent<FadeInOutItem>();
    item->Activate();
    auto* icon = world.CreateGameObject("Icon")->AddComponent<FadeInOutTowerIcon>();
    icon->StartFadeIn();
    auto* obj = world.CreateGameObject("Quadless")->AddComponent<FadeInOutObj>();
    obj->StartFadeOut();
    Step(0.5f);
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "FadeInOutTowerRange"), 1);
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "FadeInOutItem: no mesh renderer on NoMesh"), 1);
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "\"Price\""), 1);
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "no FastGUITextureC on Quadless"), 1);
    EXPECT_EQ(cap.Errors(), 4);
    EXPECT_EQ(icon->state(), GuiFader::EObjState::HIDE);
}

// Builds a tower icon with one quad and a "Price" child, the parts the fader dims together. The
// object stays inactive until both are in place, because the fader looks for them when it wakes.
class TowerIconTest : public FadeTest {
protected:
    TowerIconTest() {
        engine::GameObject* go = world.CreateGameObject("TowerIcon");
        go->SetActive(false);
        listener = go->AddComponent<FadeListener>();
        quad = go->AddComponent<FastGUITextureC>();
        quad->Wymiary = engine::Vector2(1, 1);
        engine::GameObject* price = world.CreateGameObject("Price", go->transform());
        price->AddComponent<engine::MeshRenderer>();
        icon = go->AddComponent<FadeInOutTowerIcon>();
        icon->_COFastGUI = {engine::Handle<FastGUITextureC>(quad)};
        go->SetActive(true);
        priceRenderer = price->GetComponent<engine::MeshRenderer>();
    }
    float QuadAlpha() const { return quad->mesh()->colors()[0].a; }
    float PriceAlpha() const { return priceRenderer->material()->color().a; }

    FadeListener* listener = nullptr;
    FastGUITextureC* quad = nullptr;
    FadeInOutTowerIcon* icon = nullptr;
    engine::MeshRenderer* priceRenderer = nullptr;
};

TEST_F(TowerIconTest, FadeOutMidFadeInContinuesFromTheCurrentAlpha) {
    icon->StartFadeIn();
    EXPECT_EQ(QuadAlpha(), 0.0f);
    // The icon's fade takes 0.2 s, so 0.05 s gives 0.25, and 0.025 s of fading out takes 0.125 off
    // again.
    Step(0.05f);
    EXPECT_NEAR(icon->alpha(), 0.25f, 1e-5f);
    icon->StartFadeOut();
    Step(0.025f);
    EXPECT_NEAR(QuadAlpha(), 0.125f, 1e-4f);
    EXPECT_NEAR(PriceAlpha(), 0.125f, 1e-4f);
    Step(0.03f);
    EXPECT_EQ(icon->state(), GuiFader::EObjState::HIDE);
    EXPECT_EQ(QuadAlpha(), 0.0f);
    EXPECT_FALSE(icon->enabled()) << "fade-out action ENABLED_FALSE";
    // The extra frames show that the end message is sent once only, and that the interrupted
    // fade-in sent none.
    Step(0.1f, 3);
    EXPECT_EQ(listener->fadeOutEnds, 1);
    EXPECT_EQ(listener->fadeInEnds, 0);

    icon->StartFadeIn();
    Step(0.1f, 3);
    EXPECT_EQ(icon->state(), GuiFader::EObjState::ACTIVE);
    EXPECT_EQ(listener->fadeInEnds, 1);
    EXPECT_TRUE(icon->enabled()) << "it stays on after a fade-in";
    EXPECT_TRUE(icon->Visible());
}

TEST_F(TowerIconTest, DelayedFadeInTurnsTransparentAtOnceThenWaits) {
    icon->ShowObj();
    EXPECT_EQ(QuadAlpha(), 1.0f);
    icon->StartDelayFadeIn(0.5f);
    EXPECT_EQ(QuadAlpha(), 0.0f);
    EXPECT_EQ(PriceAlpha(), 0.0f);
    EXPECT_TRUE(icon->Visible());
    Step(0.25f);
    EXPECT_EQ(icon->state(), GuiFader::EObjState::DELAY_ACTION);
    // The second quarter second uses up the delay exactly, so the fade-in has begun but the quad
    // is still transparent.
    Step(0.25f);
    EXPECT_EQ(icon->state(), GuiFader::EObjState::FADE_IN);
    EXPECT_EQ(QuadAlpha(), 0.0f);
    Step(0.1f);
    EXPECT_NEAR(QuadAlpha(), 0.5f, 1e-5f);

    // With this action, hiding deactivates the whole object instead of only disabling the fader.
    icon->_FadeOutAction = GuiFader::EFadeOutAction::ACTIVE_FALSE;
    icon->HideObj();
    EXPECT_FALSE(icon->gameObject()->activeSelf());
}

TEST_F(FadeTest, ItemFadeHoldsAndRestartsItsHold) {
    engine::MeshRenderer* r = MakeRenderer("Glow");
    r->gameObject()->SetActive(false);
    auto* f = r->gameObject()->AddComponent<FadeInOutItem>();
    Wake(f);
    EXPECT_FALSE(r->enabled());
    f->Activate();
    Run(0.5f);
    // Steps just past the 0.5 s fade-in, so that rounding cannot leave the item a hair short of
    // shown.
    Step(0.01f);
    EXPECT_EQ(f->state(), FadeInOutItem::EState::ACTIVE);
    Run(0.75f);
    f->Activate(); // shown: the hold starts again
    // 1.5 s have passed since the item was shown, but only 0.75 s since the restart; the further
    // 0.3 s ends the hold.
    Run(0.75f);
    EXPECT_EQ(f->state(), FadeInOutItem::EState::ACTIVE);
    Step(0.3f);
    EXPECT_EQ(f->state(), FadeInOutItem::EState::FADE_OUT);
    Step(0.1f);
    f->Activate(); // fading out at 0.8: back in from there
    EXPECT_EQ(f->state(), FadeInOutItem::EState::FADE_IN);
    Step(0.05f);
    EXPECT_NEAR(f->alpha(), 0.9f, 1e-4f);
    // Two seconds cover the 0.05 s of fade-in left, the hold and the 0.5 s fade-out.
    Step(0.1f, 20);
    EXPECT_EQ(f->state(), FadeInOutItem::EState::HIDE);
    EXPECT_FALSE(r->enabled());
}

TEST_F(FadeTest, BlinkingNeverEndsAndFadeInRemovesItself) {
    engine::MeshRenderer* r = MakeRenderer("Blink");
    // Blinking starts by itself, with no call to activate it.
    auto* b = r->gameObject()->AddComponent<ItemBlinking>();
    // 0.5 s in, 1 s held, 0.5 s out: a 2 s cycle, so 7 s is three cycles and a half.
    float lowest = 1.0f, highest = 0.0f;
    int rises = 0; // times the alpha went from below a half to above it
    bool low = true;
    for (int i = 0; i < 100; ++i) {
        Step(0.07f);
        ASSERT_TRUE(r->enabled());
        ASSERT_TRUE(b->enabled());
        const float a = MaterialAlpha(r);
        EXPECT_FLOAT_EQ(a, b->alpha());
        // The first 31 frames, about 2.2 s, are left out so that the low value comes from a later
        // cycle and not from the transparent start.
        if (i > 30) lowest = std::min(lowest, a), highest = std::max(highest, a);
        if (low && a > 0.5f) ++rises;
        low = a < 0.5f;
    }
    EXPECT_NE(b->state(), ItemBlinking::EState::HIDE);
    EXPECT_EQ(highest, 1.0f);
    EXPECT_LT(lowest, 0.1f);
    // 100 frames of 0.07 s make 7 s, and the alpha passes a half on the way up near 0.25, 2.25,
    // 4.25 and 6.25 s.
    EXPECT_EQ(rises, 4) << "the alpha blinks, cycle after cycle";

    engine::MeshRenderer* button = MakeRenderer("Back");
    auto* fade = button->gameObject()->AddComponent<FadeIn>();
    EXPECT_FALSE(button->enabled());
    fade->Activate();
    EXPECT_TRUE(button->enabled());
    EXPECT_EQ(MaterialAlpha(button), 0.0f);
    Run(0.5f);
    EXPECT_NEAR(MaterialAlpha(button), 0.5f, 1e-5f);
    Run(0.6f);
    EXPECT_EQ(MaterialAlpha(button), 1.0f);
    // The component is removed after its 1 s fade, so the fade pointer must not be used from here
    // on; the button itself stays shown.
    EXPECT_EQ(button->GetComponent<FadeIn>(), nullptr) << "gone after its one fade";
}

} // namespace
