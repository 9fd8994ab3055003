// The aspect presets: measuring the screen, choosing the preset for each window shape, applying
// only what a preset says.
#include "GuiFixture.h"

#include "gui/AspectTransform.h"
#include "gui/CamAspectTransform.h"

using namespace gui_test;
using engine::Vector3;

namespace {

// The measured aspect is static and outlives a test, so it is set back to 0 on both sides: no test
// starts with a value left by another or leaves one behind.
class AspectTest : public GuiTest {
protected:
    AspectTest() { CamAspectTransform::_Aspect = 0.0f; }
    ~AspectTest() override { CamAspectTransform::_Aspect = 0.0f; }
};

TEST_F(AspectTest, EachWindowShapeChoosesItsPreset) {
    struct Row {
        int width, height;
        float aspect;
        const char* preset; // null: none
    };
    // The aspect is height divided by width, rounded to two places: 720 / 1280 = 0.5625 gives
    // 0.56, and 1080 / 2560 and 1440 / 3440 both give 0.42. The exact half 800 / 1280 = 0.625 goes
    // to 0.62. 800 x 480 gives 0.6, which has no preset.
    const Row rows[] = {
        {1280, 720, 0.56f, "Aspect_0_56"},  {1920, 1080, 0.56f, "Aspect_0_56"}, {1920, 1200, 0.62f, "Aspect_0_62"},
        {1280, 800, 0.62f, "Aspect_0_62"},  {1024, 768, 0.75f, "Aspect_0_75"},  {960, 640, 0.67f, "Aspect_0_67"},
        {2560, 1080, 0.42f, "Aspect_0_42"}, {3440, 1440, 0.42f, "Aspect_0_42"}, {1080, 1920, 1.78f, "Aspect_1_78"},
        {600, 1024, 1.71f, "Aspect_1_71"},  {600, 1000, 1.67f, "Aspect_1_67"},  {800, 480, 0.6f, nullptr},
    };
    // This component does the measuring that the AspectTransform objects follow from frame to
    // frame.
    GuiCamera()->gameObject()->AddComponent<CamAspectTransform>();
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.width) + " x " + std::to_string(r.height));
        EXPECT_FLOAT_EQ(AspectTransform::MeasureAspect(r.width, r.height), r.aspect);
        engine::Screen::SetResolution(r.width, r.height);
        engine::GameObject* go = world.CreateGameObject("Laid out");
        // Kept inactive until the presets and the listener are in place, so that its start does
        // not run on empty presets.
        go->SetActive(false);
        // A position no preset uses, which shows that the object was left alone when no preset
        // fits.
        go->transform()->SetLocalPosition(Vector3(1, 2, 3));
        auto* at = go->AddComponent<AspectTransform>();
        // Every preset moves the object to a place of its own number.
        float i = 0.0f;
        for (auto* d : {&at->Aspect_0_42, &at->Aspect_0_56, &at->Aspect_0_62, &at->Aspect_0_67, &at->Aspect_0_75,
                        &at->Aspect_1_33, &at->Aspect_1_50, &at->Aspect_1_60, &at->Aspect_1_67, &at->Aspect_1_71,
                        &at->Aspect_1_78}) {
            d->changePosition = true;
            d->origPosition = Vector3(i, 0, 0);
            i += 1.0f;
        }
        // No window can have a negative aspect, so -1 left here would mean the event was not
        // raised.
        float heard = -1.0f;
        at->EvAspectChanged += engine::Callback<float>::Bind(&heard, [&heard](float a) { heard = a; });
        go->SetActive(true);
        Step();
        const AspectTransform::Data* expected = nullptr;
        // Looks up the preset by its name and compares addresses, so that a wrong choice shows
        // even if two presets held equal values.
        for (size_t k = 0; k < AspectTransform::Aspects().size(); ++k)
            if (r.preset && std::string(AspectTransform::Aspects()[k].second) == r.preset)
                expected = at->Find(AspectTransform::Aspects()[k].first);
        EXPECT_EQ(at->Find(r.aspect), expected);
        EXPECT_EQ(go->transform()->localPosition(), expected ? expected->origPosition : Vector3(1, 2, 3));
        EXPECT_FLOAT_EQ(at->current_aspect, r.aspect);
        EXPECT_FLOAT_EQ(heard, r.aspect);
        // The object goes before the next row changes the resolution, and before the variable its
        // listener writes to leaves scope.
        world.Destroy(go);
        Step();
    }
}

TEST_F(AspectTest, APresetAppliesOnlyWhatItsFlagsSay) {
    engine::GameObject* go = world.CreateGameObject("Icon");
    go->transform()->SetLocalScale(Vector3(2, 2, 2));
    auto* at = go->AddComponent<AspectTransform>();
    AspectTransform::Data d;
    d.changePosition = true;
    d.origPosition = Vector3(5, 6, 0);
    // Scale and rotation get values but their flags stay off, so SwitchTo must ignore them.
    d.origScale = Vector3(9, 9, 9);
    d.origRotation = Vector3(0, 0, 45);
    at->SwitchTo(d);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(5, 6, 0));
    EXPECT_EQ(go->transform()->localScale(), Vector3(2, 2, 2));
    EXPECT_NEAR(go->transform()->eulerAngles().z, 0.0f, 0.01f);
}

TEST_F(AspectTest, TheCameraPresetFollowsAWindowResizeAndSetsTheOrthographicSize) {
    engine::Camera* cam = GuiCamera();
    auto* cat = cam->gameObject()->AddComponent<CamAspectTransform>();
    cat->_Camera = cam;
    cat->Aspect_0_75.changeOrtoSize = true;
    cat->Aspect_0_75.ortoSize = 480.0f;
    engine::GameObject* follower = world.CreateGameObject("Follower");
    auto* at = follower->AddComponent<AspectTransform>();
    at->Aspect_0_75.changePosition = true;
    at->Aspect_0_75.origPosition = Vector3(-480, 0, 0);
    // The starting window measures 0.56, whose camera preset has no flag set, so the orthographic
    // size stays as it was.
    Step();
    EXPECT_FLOAT_EQ(CamAspectTransform::_Aspect, 0.56f);
    EXPECT_FLOAT_EQ(cam->orthographicSize, kGuiHalfHeight);
    engine::Screen::SetResolution(1024, 768);
    // One step has to be enough for both: the camera measures the new window, and the follower
    // takes its preset from that value in the same frame.
    Step();
    EXPECT_FLOAT_EQ(CamAspectTransform::_Aspect, 0.75f);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 480.0f);
    EXPECT_EQ(follower->transform()->localPosition(), Vector3(-480, 0, 0)) << "in the same frame";
}

TEST_F(AspectTest, WithoutACameraMeasuringTheAspectStaysWhereItWas) {
    engine::GameObject* go = world.CreateGameObject("Alone");
    go->transform()->SetLocalPosition(Vector3(7, 7, 7));
    auto* at = go->AddComponent<AspectTransform>();
    at->Aspect_0_56.changePosition = true;
    // Two frames, so that the object both starts and then follows the shared aspect at least once.
    Step(2);
    // Its start measured 0.56 and applied the preset; every frame after follows the unmeasured 0.
    EXPECT_FLOAT_EQ(at->current_aspect, 0.0f);
    // The 0.56 preset was switched on without a position, so it moved the object from (7, 7, 7) to
    // the default zero. The aspect 0 has no preset and leaves it there.
    EXPECT_EQ(go->transform()->localPosition(), Vector3::Zero());
}

} // namespace
