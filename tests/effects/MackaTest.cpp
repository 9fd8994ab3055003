/*
 * Checks the geometry of bending strips and the show and hide motion of the two selectors built on
 * them. A strip is created asleep, given its curves and, for a ribbon, its path, and then woken,
 * because waking already uses them. From there the tests call Build directly or switch the
 * selector with SetShowMacka and step frames, then read the vertices, state and timer. Vertices
 * come in pairs, left and right edge, one pair for each cross-section from base to tip.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "effects/Macka.h"
#include "effects/Macka2Selector.h"
#include "effects/MackaSelector.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "monsters/RNS.h"
#include "tests/effects/Effects2Fixture.h"

namespace effects2_test {
namespace {

using engine::Vector3;

class MackaTest : public Effects2Test {
protected:
    template <class T>
    T* MakeStrip(const std::string& name) {
        // The strip comes back still asleep, with its mesh filter and renderer already added. The
        // caller sets the curves and then calls Wake, during which Macka puts its mesh into the
        // filter.
        T* strip = MakeAsleep<T>(name);
        strip->gameObject()->template AddComponent<engine::MeshFilter>();
        strip->gameObject()->template AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
            std::make_shared<engine::Material>("strip"));
        return strip;
    }
    // A path with `count` nodes along x, under its own object.
    RNS* MakePath(int count) {
        engine::GameObject* go = world().CreateGameObject("Path");
        // Kept inactive while the nodes are added, so that RNS wakes with all its children in
        // place.
        go->SetActive(false);
        for (int i = 0; i < count; ++i) {
            engine::GameObject* node = world().CreateGameObject("N" + std::to_string(i), go->transform());
            node->transform()->SetPosition(Vector3(static_cast<float>(i), 0.0f, 0.0f));
        }
        RNS* path = go->AddComponent<RNS>();
        go->SetActive(true);
        return path;
    }
    Macka2Selector* MakeRibbon(RNS* path) {
        auto* ribbon = MakeStrip<Macka2Selector>("Ribbon");
        ribbon->_Path = path;
        ribbon->_ShowTimeCurve = Linear();
        ribbon->_ShapeCurve = Constant(1.0f);
        Wake(ribbon);
        Step(); // starts
        return ribbon;
    }
    // The middle of cross-section k, from the two edge vertices 2k and 2k + 1. Valid k runs from 0
    // to the quad count, since n quads have n + 1 cross-sections.
    static Vector3 Centre(const std::vector<Vector3>& v, int k) { return (v[2 * k] + v[2 * k + 1]) * 0.5f; }
};

TEST_F(MackaTest, StripLayoutSixQuads) {
    auto* macka = MakeStrip<Macka>("Macka");
    macka->_AnimationCurve = Constant(1.0f);
    Wake(macka);

    const engine::Mesh& mesh = *macka->gameObject()->GetComponent<engine::MeshFilter>()->sharedMesh();
    // Six quads have seven cross-sections of two vertices, so 14, and two triangles each, so 36
    // indices.
    ASSERT_EQ(mesh.vertexCount(), 14);
    const auto& t = mesh.triangles();
    ASSERT_EQ(t.size(), 36u);
    EXPECT_EQ((std::vector<uint32_t>{t[0], t[1], t[2]}), (std::vector<uint32_t>{2, 1, 0}));
    // The last quad starts at vertex 10, so its triangles are the first quad's pattern shifted by
    // 10. The winding must be the same along the whole strip.
    EXPECT_EQ((std::vector<uint32_t>(t.end() - 6, t.end())), (std::vector<uint32_t>{12, 11, 10, 11, 12, 13}));
    // The texture repeats four times from base to tip.
    EXPECT_EQ(mesh.uv()[1], engine::Vector2(1.0f, 0.0f));
    EXPECT_EQ(mesh.uv()[13], engine::Vector2(1.0f, 4.0f));
}

// A quad count from data is bounded both ways: below 1 is 1, a huge one (which would ask for
// gigabytes) the most a strip has.
TEST_F(MackaTest, TheQuadCountFromDataIsBounded) {
    struct Row {
        int quads;
        int used;
    };
    // Covers both sides and the limit itself. Zero and -9 become 1, the maximum passes unchanged,
    // and 1 << 30 is cut down before any vertices are allocated.
    for (const Row& r : {Row{0, 1}, Row{-9, 1}, Row{MackaBranch::kMaxQuads, MackaBranch::kMaxQuads},
                         Row{1 << 30, MackaBranch::kMaxQuads}}) {
        SCOPED_TRACE(r.quads);
        engine::LogCapture cap;
        auto* macka = MakeStrip<Macka>("Macka");
        macka->_AnimationCurve = Constant(1.0f);
        macka->_KonarLiczbaQuadow = r.quads;
        Wake(macka);
        EXPECT_EQ(macka->QuadCount(), r.used);
        // A warning is expected only when the value had to be changed; the maximum itself is legal
        // and stays silent.
        EXPECT_EQ(cap.Count(engine::LogLevel::Warning, "_KonarLiczbaQuadow"), r.quads == r.used ? 0 : 1);
        const engine::Mesh& mesh = *macka->gameObject()->GetComponent<engine::MeshFilter>()->sharedMesh();
        EXPECT_EQ(mesh.vertexCount(), 2 * r.used + 2);
        macka->gameObject()->SetActive(false);
    }
}

TEST_F(MackaTest, StraightStripIsInLocalCoordinatesAndBendGrowsTowardsTip) {
    auto* macka = MakeStrip<Macka>("Macka");
    macka->_AnimationCurve = Constant(1.0f);
    macka->transform()->SetPosition(Vector3(10.0f, 3.0f, 5.0f));
    Wake(macka);

    // No sway: cross-sections one step apart up local y, edges at the half-width, whatever the
    // object's world position.
    macka->Build(0.0f);
    // A reference to the strip's own buffer, so after the second Build below it shows the bent
    // strip.
    const auto& v = macka->Vertices();
    for (int k = 0; k <= 6; ++k) {
        const float y = static_cast<float>(k) * macka->m_fQuadHeight;
        EXPECT_NEAR(v[2 * k].x, -2.0f, 1e-5f) << k;
        EXPECT_NEAR(v[2 * k + 1].x, 2.0f, 1e-5f) << k;
        EXPECT_NEAR(v[2 * k].y, y, 1e-5f) << k;
        EXPECT_NEAR(v[2 * k].z, 0.0f, 1e-5f) << k;
    }

    // With a sway the first segment stands straight and each later one turns 1.2 times further.
    constexpr float kAngle = 10.0f;
    macka->Build(kAngle);
    // For 10 degrees the segments stand at 0, 10, 22 and 36.4: the turn added after each one is
    // 10, then 12, then 14.4. The check comes before the addition, which leaves the first segment
    // at 0.
    float expected = 0.0f;
    float turn = kAngle;
    for (int k = 1; k <= 4; ++k) {
        const Vector3 d = Centre(v, k) - Centre(v, k - 1);
        // The angle from local up in degrees. Its sign is dropped below, so the test fixes the
        // amount of bend and not the side.
        const float angle = std::atan2(-d.x, d.y) * 57.29578f;
        EXPECT_NEAR(std::fabs(angle), expected, 1e-3f) << "segment " << k;
        expected += turn;
        turn *= 1.2f;
    }
}

TEST_F(MackaTest, SelectorGrowsToItsTargetAndWithoutOneStaysFlat) {
    auto* target = world().CreateGameObject("Target");
    target->transform()->SetPosition(Vector3(0.0f, 0.0f, 3.0f)); // only the distance counts
    for (bool withTarget : {true, false}) {
        auto* sel = MakeStrip<MackaSelector>(withTarget ? "WithTarget" : "NoTarget");
        if (withTarget) sel->_MoveToPos = target->transform();
        sel->_ShowTimeCurve = Linear();
        sel->_ShapeCurve = Constant(1.0f);
        // Without bounce the strip stands straight, so the height of its tip equals the distance
        // to the target exactly.
        sel->_MinBounceAmplitude = sel->_MaxBounceAmplitude = 0.0f;
        Wake(sel);
        // A hidden selector keeps itself disabled; SetShowMacka(true) is what enables it.
        EXPECT_FALSE(sel->enabled());
        sel->SetShowMacka(true);
        Step(150); // past the 2 s growth
        EXPECT_EQ(sel->State(), MackaSelector::ACTIVE);
        // Vertices 12 and 13 are the last pair of the default six quads. The target lies 3 away
        // along z, yet the strip grows 3 along its own y.
        const float tipY = (sel->Vertices()[12].y + sel->Vertices()[13].y) * 0.5f;
        EXPECT_NEAR(tipY, withTarget ? 3.0f : 0.0f, 1e-4f) << sel->name();
    }
}

// Reversing the motion continues from the same fraction; calls in the wrong state change
// nothing. Both selectors follow the same rules.
template <class T>
void CheckReversal(T* sel, const std::function<void(int)>& step) {
    // Different times make the conversion visible: a timer copied over without scaling would give
    // 1.0 where 0.1 is expected.
    sel->_ShowTime = 2.0f;
    sel->_HideTime = 0.2f;
    // Ignored: false while hidden.
    sel->SetShowMacka(false);
    EXPECT_EQ(sel->State(), T::HIDE);
    EXPECT_FALSE(sel->enabled());

    sel->SetShowMacka(true);
    EXPECT_TRUE(sel->enabled());
    step(60); // 1 s of 2 s
    EXPECT_NEAR(sel->m_fTimer, 1.0f, 1e-4f);
    sel->SetShowMacka(true); // ignored while showing
    EXPECT_NEAR(sel->m_fTimer, 1.0f, 1e-4f);
    EXPECT_EQ(sel->State(), T::SHOWING);

    sel->SetShowMacka(false);
    EXPECT_EQ(sel->State(), T::HIDING);
    // Shown for 1 s of 2 s is a fraction of 0.5, and half of the 0.2 s hide time is 0.1. Turning
    // back converts 0.1 of 0.2 into 1.0 of 2 again.
    EXPECT_NEAR(sel->m_fTimer, 0.1f, 1e-5f);
    EXPECT_FLOAT_EQ(sel->m_fBounceSpeed, sel->_BounceSpeedHiding);
    sel->SetShowMacka(false); // ignored while hiding
    EXPECT_NEAR(sel->m_fTimer, 0.1f, 1e-5f);

    sel->SetShowMacka(true);
    EXPECT_EQ(sel->State(), T::SHOWING);
    EXPECT_NEAR(sel->m_fTimer, 1.0f, 1e-4f);
    // 150 frames are 2.5 s, well past the remaining second.
    step(150);
    EXPECT_EQ(sel->State(), T::ACTIVE);
    sel->SetShowMacka(true); // ignored while shown
    EXPECT_EQ(sel->State(), T::ACTIVE);

    sel->SetShowMacka(false);
    // Half a second is more than the hide time, so the selector is hidden and has disabled itself
    // again.
    step(30);
    EXPECT_EQ(sel->State(), T::HIDE);
    EXPECT_FALSE(sel->enabled());
}

TEST_F(MackaTest, ReversalKeepsTheFraction) {
    // CheckReversal is a free function and cannot step the fixture's world itself, so it is handed
    // this.
    auto step = [this](int n) { Step(n); };
    auto* sel = MakeStrip<MackaSelector>("Selector");
    sel->_ShowTimeCurve = Linear();
    Wake(sel);
    CheckReversal(sel, step);

    Macka2Selector* ribbon = MakeRibbon(MakePath(4));
    CheckReversal(ribbon, step);
}

TEST_F(MackaTest, ReversalWithZeroTimesStaysFinite) {
    auto* sel = MakeStrip<MackaSelector>("Instant");
    sel->_ShowTimeCurve = Linear();
    // With both times at 0, a fraction taken as timer over time would be 0 / 0. One such value
    // would spread from the timer into the vertices, so both are checked.
    sel->_ShowTime = 0.0f;
    sel->_HideTime = 0.0f;
    Wake(sel);
    sel->SetShowMacka(true);
    sel->SetShowMacka(false);
    sel->SetShowMacka(true);
    Step(2);
    EXPECT_EQ(sel->State(), MackaSelector::ACTIVE);
    EXPECT_TRUE(std::isfinite(sel->m_fTimer));
    for (const Vector3& v : sel->Vertices()) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
}

TEST_F(MackaTest, EverySecondNodeFromTheLastWaves) {
    struct Case {
        int nodes;
        std::vector<int> waving;
    };
    // Counting back from the last node in twos gives 6, 4, 2 of seven nodes and 5, 3, 1 of six.
    // Node 0 stays still in both cases, although the odd count would reach it next.
    for (const Case& c : {Case{7, {6, 4, 2}}, Case{6, {5, 3, 1}}}) {
        RNS* path = MakePath(c.nodes);
        Macka2Selector* ribbon = MakeRibbon(path);
        EXPECT_FALSE(ribbon->enabled());
        ribbon->_BounceAmplitude = 0.5f;
        ribbon->SetShowMacka(true);
        Step();
        // Neighbouring nodes are offset by this much, about 3.59 for seven nodes and 4.19 for six,
        // so the spacing of the wave depends on the node count.
        const float phase = 25.132742f / static_cast<float>(c.nodes);
        for (int i = 0; i < c.nodes; ++i) {
            const bool waves = std::find(c.waving.begin(), c.waving.end(), i) != c.waving.end();
            // One frame has passed since showing began, so the wave's time is kFrame. A node that
            // does not wave must stay at height 0.
            const float expected = waves ? std::sin(kFrame + static_cast<float>(i) * phase) * 0.5f : 0.0f;
            EXPECT_NEAR(path->transform()->GetChild(i)->position().y, expected, 1e-5f)
                << c.nodes << " nodes, node " << i;
        }
        // The ribbon follows the rebuilt path; its texture is revealed by the fraction shown.
        EXPECT_NEAR(Centre(ribbon->Vertices(), ribbon->QuadCount()).y, path->GetPosition(1.0f).y, 1e-4f);
        const auto& material = ribbon->GetComponent<engine::Renderer>()->material();
        // The offset runs from -1 when nothing is shown to 0 when the whole ribbon is.
        EXPECT_NEAR(material->mainTextureOffset().x, ribbon->m_fCurrentSplinePos - 1.0f, 1e-6f);
        path->gameObject()->SetActive(false);
        ribbon->gameObject()->SetActive(false);
    }
}

TEST_F(MackaTest, RibbonWithoutNodesIsReportedAndDrawsNothing) {
    engine::LogCapture cap;
    engine::GameObject* empty = world().CreateGameObject("EmptyPath");
    RNS* path = empty->AddComponent<RNS>();
    Macka2Selector* ribbon = MakeRibbon(path);
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "has no nodes"), 1);
    // With no path the later SetShowMacka(true) is ignored: the ribbon stays disabled and its
    // filter never receives a mesh.
    EXPECT_FALSE(ribbon->HasPath());
    ribbon->SetShowMacka(true);
    Step(5);
    EXPECT_EQ(ribbon->gameObject()->GetComponent<engine::MeshFilter>()->sharedMesh(), nullptr);
    EXPECT_FALSE(ribbon->enabled());
}

} // namespace
} // namespace effects2_test
