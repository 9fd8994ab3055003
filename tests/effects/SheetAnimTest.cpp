/*
 * Checks components that show one cell of a texture sheet at a time by setting the material's
 * offset. A cell's offset is its column and row divided by the number of columns and rows, and the
 * tests compare that offset or the component's frame number after known amounts of time. The clip
 * player gets most of the tests, covering loop counts, end actions and bad data; the others cover
 * simpler steppers, the time scale and pausing. Its clips are built by MakeClip and usually
 * started by Make, which already runs the first frame.
 */
#include <set>
#include <vector>

#include "effects/MoveMaterialOffset.h"
#include "effects/MoveOffsetAnim.h"
#include "effects/OXT_SpriteAnimations.h"
#include "effects/SetFrame4.h"
#include "effects/TowerRBTrail.h"
#include "engine/render/Animation.h"
#include "engine/render/AnimationClip.h"
#include "stage/GameStatus.h"
#include "tests/effects/EffectsFixture.h"

namespace {

using effects_test::EffectsTest;
using engine::Vector2;
using Clip = OXT_SpriteAnimations::FrameClipData;
using End = OXT_SpriteAnimations::EAnimEndAction;

// Frames are cell numbers in the sheet. Equal minimum and maximum loops give a fixed loop count,
// which most tests need to predict the order.
Clip MakeClip(std::vector<int> frames, int minLoops, int maxLoops, float frameTime = 0.1f) {
    Clip c;
    c._Frames = std::move(frames);
    c._MinLoops = minLoops;
    c._MaxLoops = maxLoops;
    c._FrameTime = frameTime;
    return c;
}

class SheetAnimTest : public EffectsTest {
protected:
    // Frames step once per engine frame of 0.15 s with a 0.1 s frame time.
    static constexpr float kTick = 0.15f;

    // Returns with the first frame of the first clip showing and nothing advanced yet, so a test's
    // next Step leads to the second frame. Logging from the start happens in here, so a capture
    // must exist before the call.
    OXT_SpriteAnimations* Make(int fx, int fy, std::vector<Clip> clips, End end) {
        engine::MeshRenderer* r = MakeRenderer("Sheet");
        r->gameObject()->SetActive(false);
        auto* a = r->gameObject()->AddComponent<OXT_SpriteAnimations>();
        a->_FramesX = fx;
        a->_FramesY = fy;
        a->_Clips = std::move(clips);
        a->_EndAnimAction = end;
        Wake(a);
        Step(kTick); // starts
        return a;
    }
    static Vector2 Offset(engine::Component* c) {
        return c->GetComponent<engine::MeshRenderer>()->material()->mainTextureOffset();
    }
};

TEST_F(SheetAnimTest, FramesOfAFourByTwoSheet) {
    auto* a = Make(4, 2, {MakeClip({0, 1, 2, 3, 4, 5, 6, 7}, 1, 1)}, End::LOOP);
    EXPECT_TRUE(engine::ApproxEqual(a->GetComponent<engine::MeshRenderer>()->material()->mainTextureScale(),
                                    Vector2(0.25f, 0.5f)));
    // Starts at cell 1 because Make already shows cell 0. Cell 5, for example, is column 1 of row
    // 1: (1 / 4, 1 / 2).
    const std::vector<Vector2> want = {{0.25f, 0},    {0.5f, 0},    {0.75f, 0},   {0, 0.5f},
                                       {0.25f, 0.5f}, {0.5f, 0.5f}, {0.75f, 0.5f}};
    for (const Vector2& w : want) {
        Step(kTick);
        EXPECT_TRUE(engine::ApproxEqual(Offset(a), w)) << a->_CurrentFrame;
    }
    EXPECT_TRUE(engine::ApproxEqual(a->FrameOffset(0), Vector2(0, 0)));
}

// Reaching the last frame counts one loop and wrapping to the first counts another. With 2 loops,
// arriving at 2 makes one and the wrap to 0 makes two, so 9 follows; with 3 the count is full at
// the second arrival at 2. A count of 0 leaves the clip at once.
TEST_F(SheetAnimTest, LoopCountingCountsArrivalAtTheEndAndTheWrap) {
    struct Row {
        int loops;
        std::vector<int> shown; // frames after the clip's first, then the next clip's first
    };
    const std::vector<Row> rows = {
        {0, {9}},
        {1, {1, 2, 9}},
        {2, {1, 2, 0, 9}},
        {3, {1, 2, 0, 1, 2, 9}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.loops);
        auto* a = Make(4, 4, {MakeClip({0, 1, 2}, row.loops, row.loops), MakeClip({9}, 1, 1)}, End::LOOP);
        EXPECT_EQ(a->_CurrentFrame, 0);
        std::vector<int> shown;
        // The limit of ten frames ends the test with a failure, not a hang, if the clip is never
        // left.
        while (a->_ClipIndex == 0 && shown.size() < 10) {
            Step(kTick);
            shown.push_back(a->_CurrentFrame);
        }
        EXPECT_EQ(shown, row.shown);
        world.DestroyImmediate(a->gameObject());
    }
}

TEST_F(SheetAnimTest, DrawnLoopCountExcludesTheUpperBound) {
    auto* a = Make(2, 1, {MakeClip({0, 1}, 2, 4)}, End::LOOP);
    std::set<int> seen;
    // With a single clip that starts over, 400 frames give many draws, so both possible counts
    // turn up. A 4 would show that the upper bound is included.
    for (int i = 0; i < 400; ++i) {
        Step(kTick);
        seen.insert(a->_Clips[0]._Loops);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3}));
}

TEST_F(SheetAnimTest, EndActionsAfterTheLastClip) {
    auto* d = Make(4, 4, {MakeClip({0, 1}, 1, 1), MakeClip({4, 5}, 1, 1)}, End::DISABLE);
    // Four frames are enough: 1, 4, 5 and then the end action. The other two check that nothing
    // changes afterwards.
    Step(kTick, 6);
    EXPECT_FALSE(d->enabled());
    EXPECT_EQ(d->_CurrentFrame, 4) << "the first frame of the last clip";
    EXPECT_TRUE(engine::ApproxEqual(Offset(d), Vector2(0, 0.25f)));
    d->Play();
    EXPECT_FALSE(d->enabled()) << "Play does not switch it back on";

    auto* n = Make(4, 4, {MakeClip({0, 1}, 1, 1), MakeClip({4, 5}, 1, 1)}, End::NOTHING);
    Step(kTick, 6);
    // This end action goes back to the first clip and stops playing by clearing _Autoplay, but
    // leaves the component enabled, so Play can start it again.
    EXPECT_FALSE(n->_Autoplay);
    EXPECT_EQ(n->_CurrentFrame, 0);
    EXPECT_EQ(n->_ClipIndex, 0);
    Step(kTick, 3);
    EXPECT_EQ(n->_CurrentFrame, 0) << "stays while not playing";
    n->Play();
    Step(kTick);
    EXPECT_EQ(n->_CurrentFrame, 1);
}

TEST_F(SheetAnimTest, ALateFrameAdvancesOneFrameOnly) {
    auto* a = Make(4, 1, {MakeClip({0, 1, 2, 3}, 5, 5)}, End::LOOP);
    // One second is ten frame times, yet the animation moves on by one cell and does not catch up.
    Step(1.0f);
    EXPECT_EQ(a->_CurrentFrame, 1);
    Step(1.0f);
    EXPECT_EQ(a->_CurrentFrame, 2);
}

TEST_F(SheetAnimTest, EmptyClipsWarnAndStayIdle) {
    engine::LogCapture cap;
    // Three kinds of unusable set-up: no clips, a clip without frames, and a sheet with no
    // columns. The first two give the warning and the third the error, and three further frames
    // must not repeat them.
    auto* a = Make(2, 2, {}, End::LOOP);
    auto* b = Make(2, 2, {MakeClip({}, 1, 1)}, End::LOOP);
    auto* c = Make(0, 2, {MakeClip({0, 1}, 1, 1)}, End::LOOP);
    Step(kTick, 3);
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning, "Uzupelnij klatki animacji!"), 2);
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "0 x 2"), 1);
    EXPECT_TRUE(a->idle() && b->idle() && c->idle());
    EXPECT_EQ(c->_CurrentFrame, 0);
}

// The position in the clip is a data field too: one outside the clip is reported and the clip
// starts at its first frame, never reading outside its frame list.
TEST_F(SheetAnimTest, AFrameIndexFromDataOutsideTheClipStartsItOver) {
    // Covers both sides of the valid range 0 to 2, including 3, which is just past the last index.
    for (int index : {-7, -1, 3, 40}) {
        SCOPED_TRACE(index);
        engine::LogCapture cap;
        engine::MeshRenderer* r = MakeRenderer("Sheet");
        r->gameObject()->SetActive(false);
        auto* a = r->gameObject()->AddComponent<OXT_SpriteAnimations>();
        a->_FramesX = 4;
        a->_FramesY = 1;
        a->_Clips = {MakeClip({2, 3, 1}, 5, 5)};
        // Has to be set before the component wakes, which is why this test does not use Make.
        a->_CurrentFrameIndex = index;
        Wake(a);
        Step(kTick);
        EXPECT_EQ(cap.Count(engine::LogLevel::Warning, "_CurrentFrameIndex"), 1);
        EXPECT_EQ(a->_CurrentFrameIndex, 0);
        // The clip lists cells 2, 3, 1. Starting over shows 2 first, so the next frames give 3, 1,
        // then 2 after the wrap.
        for (int expected : {3, 1, 2, 3}) {
            Step(kTick);
            EXPECT_EQ(a->_CurrentFrame, expected);
        }
    }
}

TEST_F(SheetAnimTest, MoveOffsetAnimWalksEveryCellInTurn) {
    engine::MeshRenderer* r = MakeRenderer("Indicator");
    r->gameObject()->SetActive(false);
    auto* m = r->gameObject()->AddComponent<MoveOffsetAnim>();
    m->_NumColumns = 3;
    m->_NumRows = 2;
    Wake(m);
    // The first frame already moves to column 1. The column advances first and the row follows
    // when it wraps; after the sixth cell both return to 0.
    const std::vector<Vector2> want = {{1.0f / 3, 0},    {2.0f / 3, 0}, {0, 0.5f},    {1.0f / 3, 0.5f},
                                       {2.0f / 3, 0.5f}, {0, 0},        {1.0f / 3, 0}};
    for (const Vector2& w : want) {
        Step(0.25f); // 4 cells a second
        EXPECT_TRUE(engine::ApproxEqual(Offset(m), w, 1e-5f)) << m->column() << "," << m->row();
    }
    // One second is worth four cells at this speed, but the column moves only from 1 to 2.
    Step(1.0f);
    EXPECT_EQ(m->column(), 2) << "one cell a frame at most";
}

TEST_F(SheetAnimTest, TowerTrailRunsItsRowsOnceAndKeepsTheLast) {
    engine::MeshRenderer* r = MakeRenderer("Trail");
    r->gameObject()->SetActive(false);
    auto* t = r->gameObject()->AddComponent<TowerRBTrail>();
    t->_NumRows = 4;
    Wake(t);
    Run(0.75f);
    EXPECT_EQ(Offset(t).y, 0.0f) << "the material's own offset at first";
    // One row a second, each a quarter of the texture downwards. Four rows allow three moves, so
    // -0.75 stays instead of wrapping to 0.
    const std::vector<float> want = {-0.25f, -0.5f, -0.75f, -0.75f, -0.75f};
    Run(0.25f);
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(Offset(t).y, want[i], 1e-5f) << "after " << i + 1 << " s";
        Run(1.0f);
    }
}

TEST_F(SheetAnimTest, MaterialOffsetStepsByTheTimeScale) {
    engine::MeshRenderer* r = MakeRenderer("Planet");
    auto* m = r->gameObject()->AddComponent<MoveMaterialOffset>();
    m->_ShiftTime = 0.25f;
    m->_Offset = Vector2(0.25f, 0.0f);
    // The frames still last 0.25 s each, but no scaled time passes.
    engine::Time::SetTimeScale(0.0f);
    Step(0.25f, 8);
    EXPECT_EQ(Offset(m), Vector2(0, 0)) << "no step at time scale 0";
    engine::Time::SetTimeScale(0.5f);
    Step(0.25f, 2); // 0.125 s of scaled time a frame: one step of half the offset
    EXPECT_NEAR(Offset(m).x, 0.125f, 1e-6f);
    // Seven more steps of 0.125 bring the sum to 1.0, which wraps to 0.
    Step(0.25f, 14);
    EXPECT_NEAR(Offset(m).x, 0.0f, 1e-6f) << "eight half steps wrap to 0";
    // The time scale is set through a static call, so it is put back for whatever runs next.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(SheetAnimTest, SetFrame4PicksCellsAndFreezesItsClipsWhilePaused) {
    engine::MeshRenderer* r = MakeRenderer("Blob");
    r->gameObject()->SetActive(false);
    auto* anim = r->gameObject()->AddComponent<engine::Animation>();
    auto* f = r->gameObject()->AddComponent<SetFrame4>();
    f->_Renderer = r;
    Wake(f);
    // The clips and their speeds are added after waking, so the speeds restored later cannot be
    // ones read during the set-up.
    for (const char* name : {"walk", "die"}) {
        auto clip = std::make_shared<engine::AnimationClip>(name);
        clip->SetLength(1.0f);
        anim->AddClip(clip);
    }
    anim->GetState("walk")->SetSpeed(1.5f);
    anim->GetState("die")->SetSpeed(0.5f);

    // The cell number gives column and row in a 2 by 2 sheet: 1 is (0.5, 0), 2 is (0, 0.5) and 3
    // is (0.5, 0.5). Sending by name also checks that the messages are registered.
    f->gameObject()->SendMessage("Frame1");
    EXPECT_EQ(Offset(f), Vector2(0.5f, 0));
    f->gameObject()->SendMessage("Frame3");
    EXPECT_EQ(Offset(f), Vector2(0.5f, 0.5f));
    f->Frame2();
    EXPECT_EQ(Offset(f), Vector2(0, 0.5f));

    GameStatus::EventGamePaused.Invoke(true);
    // A second pause finds the speeds already at 0. It must not store those, or resuming would
    // leave both clips frozen.
    GameStatus::EventGamePaused.Invoke(true);
    EXPECT_EQ(anim->GetState("walk")->speed(), 0.0f);
    EXPECT_EQ(anim->GetState("die")->speed(), 0.0f);
    GameStatus::EventGamePaused.Invoke(false);
    EXPECT_EQ(anim->GetState("walk")->speed(), 1.5f) << "each clip keeps its own speed";
    EXPECT_EQ(anim->GetState("die")->speed(), 0.5f);

    world.DestroyImmediate(f->gameObject());
    GameStatus::EventGamePaused.Invoke(true); // unsubscribed: nothing to reach
}

} // namespace
