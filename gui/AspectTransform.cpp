/*
 * Measures the screen's shape, finds the preset stored for it and applies that to the object's
 * transform. Start uses its own measurement, and Update then follows the aspect shared by
 * CamAspectTransform; both go through SwitchTo, which records the aspect and raises the event.
 * Presets are matched by exact float equality, which works because measured aspects are rounded to
 * the same two decimals as the table's keys.
 */
#include "gui/AspectTransform.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "gui/CamAspectTransform.h"

void AspectTransform::Data::DescribeRecord(engine::RecordBuilder<Data>& b) {
    b.Field("origScale", &Data::origScale);
    b.Field("origPosition", &Data::origPosition);
    b.Field("origRotation", &Data::origRotation);
    b.Field("changeScale", &Data::changeScale);
    b.Field("changePosition", &Data::changePosition);
    b.Field("changeRotation", &Data::changeRotation);
}

// The order must match Table(), because Find pairs the two arrays by index.
const std::array<std::pair<float, const char*>, 11>& AspectTransform::Aspects() {
    static const std::array<std::pair<float, const char*>, 11> aspects{{
        {0.42f, "Aspect_0_42"},
        {0.56f, "Aspect_0_56"},
        {0.62f, "Aspect_0_62"},
        {0.67f, "Aspect_0_67"},
        {0.75f, "Aspect_0_75"},
        {1.33f, "Aspect_1_33"},
        {1.5f, "Aspect_1_50"},
        {1.6f, "Aspect_1_60"},
        {1.67f, "Aspect_1_67"},
        {1.71f, "Aspect_1_71"},
        {1.78f, "Aspect_1_78"},
    }};
    return aspects;
}

// A window of 1920 by 1080 gives 0.5625, scaled to 56.25, rounded to 56 and returned as 0.56. A
// width of zero or less counts as 1, which avoids dividing by zero.
float AspectTransform::MeasureAspect(int width, int height) {
    const float ratio = static_cast<float>(height) / static_cast<float>(width > 0 ? width : 1);
    // nearbyint rounds a half to the even neighbour in the default rounding mode.
    return static_cast<float>(std::nearbyint(static_cast<double>(ratio) * 100.0) / 100.0);
}

float AspectTransform::MeasureScreenAspect() {
    return MeasureAspect(engine::Screen::width(), engine::Screen::height());
}

// The preset fields carry the same data names as the entries of Aspects().
void AspectTransform::Describe(engine::TypeBuilder& b) {
    b.Field("current_aspect", &AspectTransform::current_aspect);
    b.Field("Aspect_0_42", &AspectTransform::Aspect_0_42);
    b.Field("Aspect_0_56", &AspectTransform::Aspect_0_56);
    b.Field("Aspect_0_62", &AspectTransform::Aspect_0_62);
    b.Field("Aspect_0_67", &AspectTransform::Aspect_0_67);
    b.Field("Aspect_0_75", &AspectTransform::Aspect_0_75);
    b.Field("Aspect_1_33", &AspectTransform::Aspect_1_33);
    b.Field("Aspect_1_50", &AspectTransform::Aspect_1_50);
    b.Field("Aspect_1_60", &AspectTransform::Aspect_1_60);
    b.Field("Aspect_1_67", &AspectTransform::Aspect_1_67);
    b.Field("Aspect_1_71", &AspectTransform::Aspect_1_71);
    b.Field("Aspect_1_78", &AspectTransform::Aspect_1_78);
}

std::array<const AspectTransform::Data*, 11> AspectTransform::Table() const {
    return {&Aspect_0_42, &Aspect_0_56, &Aspect_0_62, &Aspect_0_67, &Aspect_0_75, &Aspect_1_33,
            &Aspect_1_50, &Aspect_1_60, &Aspect_1_67, &Aspect_1_71, &Aspect_1_78};
}

const AspectTransform::Data* AspectTransform::Find(float aspect) const {
    const auto table = Table();
    for (size_t i = 0; i < table.size(); ++i)
        if (Aspects()[i].first == aspect) return table[i];
    return nullptr;
}

// If the stored current_aspect already equals the measured one, nothing is applied and no event is
// raised: the object keeps the layout it was loaded with.
void AspectTransform::Start() {
    const float measured = MeasureScreenAspect();
    if (measured != current_aspect) SwitchTo(measured);
}

void AspectTransform::Update() {
    if (CamAspectTransform::_Aspect != current_aspect) SwitchTo(CamAspectTransform::_Aspect);
}

// The aspect is recorded even when no preset exists, say for 2.0; otherwise Update would see a
// difference and raise the event every frame. It is recorded before the event, so a handler
// calling getLocalPos() gets the new preset's position.
void AspectTransform::SwitchTo(float pickedAspect) {
    if (const Data* d = Find(pickedAspect)) SwitchTo(*d);
    current_aspect = pickedAspect;
    EvAspectChanged.Invoke(pickedAspect);
}

// Parts whose flag is off keep their present value, which may come from an earlier preset.
void AspectTransform::SwitchTo(const Data& data) {
    engine::Transform* t = transform();
    if (data.changePosition) t->SetLocalPosition(data.origPosition);
    if (data.changeScale) t->SetLocalScale(data.origScale);
    if (data.changeRotation) t->SetEulerAngles(data.origRotation);
}

// Leaves the change flags as they are, so a saved part takes effect only if its flag is set as
// well.
void AspectTransform::SaveData(Data& data) const {
    const engine::Transform* t = transform();
    data.origPosition = t->localPosition();
    data.origScale = t->localScale();
    data.origRotation = t->localEulerAngles();
}

// Ignores changePosition: the stored position is returned even when switching would not apply it.
engine::Vector3 AspectTransform::getLocalPos() const {
    const Data* d = Find(current_aspect);
    return d ? d->origPosition : engine::Vector3::Zero();
}
