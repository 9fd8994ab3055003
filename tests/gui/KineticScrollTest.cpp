// The kinetic scrollers: dragging, coasting, springing back at the bounds, and page snapping.
#include "GuiFixture.h"

#include "gui/KineticPageScroll.h"
#include "gui/KineticScroll.h"

using namespace gui_test;
using engine::Vector2;

namespace {

constexpr int kFinger = 4;

class KineticScrollTest : public GuiTest {
protected:
    template <class T>
    T* MakeScroller() {
        engine::GameObject* parent = world.CreateGameObject("List");
        engine::GameObject* target = world.CreateGameObject("Content", parent->transform());
        target->transform()->SetLocalPosition(engine::Vector3(0, 10, 0));
        engine::GameObject* go = world.CreateGameObject("Scroller");
        go->SetActive(false);
        T* s = go->AddComponent<T>();
        s->Target = target->transform();
        s->Sensetivity = 10.0f; // a drag of the whole screen height moves 10 units
        go->SetActive(true);
        return s;
    }
    // One frame: the finger's events forwarded as a dialog would, then the scroller's update.
    template <class T>
    void Frame(T* s) {
        Step();
        const engine::Touch* t = nullptr;
        for (const engine::Touch& x : input.touches())
            if (x.fingerId == kFinger) t = &x;
        if (t && t->phase == engine::TouchPhase::Began) s->EvBtnDown(kFinger);
        else if (t && (t->phase == engine::TouchPhase::Ended)) s->EvBtnUp(kFinger);
        else if (t) s->EvBtnPressed(kFinger);
        s->UpdateScroll();
    }
    // Drags the finger up by dy pixels a frame for `frames` frames (after a down and a first held
    // frame), then lifts it.
    template <class T>
    void Drag(T* s, float dy, int frames) {
        Vector2 p(600, 300);
        input.events().TouchDown(kFinger, p);
        Frame(s);
        Frame(s); // the first held frame only stops the scroller
        for (int i = 0; i < frames; ++i) {
            p.y += dy;
            input.events().TouchMove(kFinger, p);
            Frame(s);
        }
        input.events().TouchUp(kFinger, p);
        Frame(s);
    }
};

TEST_F(KineticScrollTest, ADragMovesTheTargetAlongItsUpAxisAndCoastsAfterTheLift) {
    auto* s = MakeScroller<KineticScroll>();
    s->MaxScroll = 5.0f;
    s->Friction = 2.0f;
    Drag(s, 7.2f, 5); // 5 x 0.1 units
    EXPECT_EQ(s->state(), KineticScrollBase::State::Auto);
    const float atLift = s->CurrentScroll();
    EXPECT_NEAR(atLift, 0.5f, 0.11f);
    for (int i = 0; i < 30; ++i) Frame(s);
    EXPECT_GT(s->CurrentScroll(), atLift + 0.5f) << "it coasts on";
    EXPECT_LE(s->CurrentScroll(), 5.0f);
    EXPECT_FLOAT_EQ(s->Target->localPosition().y, 10.0f + s->CurrentScroll());
}

TEST_F(KineticScrollTest, ADownAndUpWithoutAHeldFrameDoesNotMove) {
    auto* s = MakeScroller<KineticScroll>();
    input.events().TouchDown(kFinger, Vector2(10, 10));
    Frame(s);
    input.events().TouchUp(kFinger, Vector2(10, 10));
    Frame(s);
    EXPECT_EQ(s->state(), KineticScrollBase::State::Steady);
    EXPECT_FLOAT_EQ(s->CurrentScroll(), 0.0f);
}

TEST_F(KineticScrollTest, PastABoundItSpringsBackOrNeverLeavesIt) {
    auto* spring = MakeScroller<KineticScroll>();
    spring->MaxScroll = 1.0f;
    spring->ReturnSpeed = 5.0f;
    Drag(spring, -14.4f, 5); // 1 unit below 0
    EXPECT_LT(spring->CurrentScroll(), -0.5f);
    for (int i = 0; i < 120; ++i) Frame(spring);
    EXPECT_NEAR(spring->CurrentScroll(), 0.0f, 0.01f);

    auto* hard = MakeScroller<KineticScroll>();
    hard->MaxScroll = 1.0f;
    hard->ReturnSpeed = -1.0f;
    Drag(hard, 28.8f, 5); // would be 2 units past 0
    EXPECT_FLOAT_EQ(hard->CurrentScroll(), 1.0f);
}

TEST_F(KineticScrollTest, ScrollChangedOnlyForARealChange) {
    auto* s = MakeScroller<KineticScroll>();
    int changes = 0;
    s->ScrollChanged +=
        engine::Callback<KineticScrollBase*, float>::Bind(&changes, [&](KineticScrollBase*, float) { ++changes; });
    s->CurrentScroll(0.0f);
    EXPECT_EQ(changes, 0);
    s->CurrentScroll(0.3f);
    EXPECT_EQ(changes, 1);
}

TEST_F(KineticScrollTest, ThePageScrollerSnapsToTheNearerPageWithinItsPages) {
    struct Row {
        float dragPixelsPerFrame;
        int frames;
        int page;
    };
    // Pages 20 units apart; one pixel is one unit (a sensitivity of the screen height), so 5 frames
    // of 2 pixels end exactly half-way.
    const Row rows[] = {{2.0f, 5, 1}, {2.0f, 4, 0}, {2.0f, 60, 3}, {-2.0f, 10, 0}};
    for (const Row& r : rows) {
        auto* s = MakeScroller<KineticPageScroll>();
        s->Sensetivity = 720.0f;
        s->PagesCount = 4;
        s->PageWidth = 20.0f;
        Drag(s, r.dragPixelsPerFrame, r.frames);
        EXPECT_EQ(s->CurrentPage, r.page) << r.frames << " frames of " << r.dragPixelsPerFrame;
        for (int i = 0; i < 300; ++i) Frame(s);
        EXPECT_NEAR(s->CurrentScroll(), 20.0f * static_cast<float>(r.page), 0.01f);
    }
}

} // namespace
