/*
 * Keeps an object's placement matched to the screen's shape. Awake and Update both go through
 * Measure, which stores the aspect in a static member and calls SwitchTo only when it differs from
 * current_aspect. SwitchTo finds the preset by its index in two parallel tables and copies the
 * flagged parts to the transform and the camera. SaveData goes the other way, from the object to a
 * preset.
 */
#include "gui/CamAspectTransform.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "gui/AspectTransform.h"

void CamAspectTransform::Data::DescribeRecord(engine::RecordBuilder<Data>& b) {
    b.Field("origScale", &Data::origScale);
    b.Field("origPosition", &Data::origPosition);
    b.Field("origRotation", &Data::origRotation);
    b.Field("ortoSize", &Data::ortoSize);
    b.Field("changeScale", &Data::changeScale);
    b.Field("changePosition", &Data::changePosition);
    b.Field("changeRotation", &Data::changeRotation);
    b.Field("changeOrtoSize", &Data::changeOrtoSize);
}

void CamAspectTransform::Describe(engine::TypeBuilder& b) {
    // Measures before the objects that follow it in the same frame.
    b.ExecutionOrder(-50);
    b.Field("_Camera", &CamAspectTransform::_Camera);
    b.Field("current_aspect", &CamAspectTransform::current_aspect);
    b.Field("Aspect_0_42", &CamAspectTransform::Aspect_0_42);
    b.Field("Aspect_0_56", &CamAspectTransform::Aspect_0_56);
    b.Field("Aspect_0_62", &CamAspectTransform::Aspect_0_62);
    b.Field("Aspect_0_67", &CamAspectTransform::Aspect_0_67);
    b.Field("Aspect_0_75", &CamAspectTransform::Aspect_0_75);
    b.Field("Aspect_1_33", &CamAspectTransform::Aspect_1_33);
    b.Field("Aspect_1_50", &CamAspectTransform::Aspect_1_50);
    b.Field("Aspect_1_60", &CamAspectTransform::Aspect_1_60);
    b.Field("Aspect_1_67", &CamAspectTransform::Aspect_1_67);
    b.Field("Aspect_1_71", &CamAspectTransform::Aspect_1_71);
    b.Field("Aspect_1_78", &CamAspectTransform::Aspect_1_78);
}

std::array<const CamAspectTransform::Data*, 11> CamAspectTransform::Table() const {
    // The order must match AspectTransform::Aspects(), because Find pairs the two by index alone;
    // swapping two entries here would apply the wrong preset.
    return {&Aspect_0_42, &Aspect_0_56, &Aspect_0_62, &Aspect_0_67, &Aspect_0_75, &Aspect_1_33,
            &Aspect_1_50, &Aspect_1_60, &Aspect_1_67, &Aspect_1_71, &Aspect_1_78};
}

const CamAspectTransform::Data* CamAspectTransform::Find(float aspect) const {
    const auto table = Table();
    // The match is exact float equality, so the argument has to be a value from that list; a
    // merely close one gives null.
    for (size_t i = 0; i < table.size(); ++i)
        if (AspectTransform::Aspects()[i].first == aspect) return table[i];
    return nullptr;
}

void CamAspectTransform::Measure() {
    _Aspect = AspectTransform::MeasureScreenAspect();
    // current_aspect is a described field, so a stored value equal to the first measurement means
    // no preset is applied on waking.
    if (_Aspect != current_aspect) SwitchTo(_Aspect);
}

void CamAspectTransform::Awake() { Measure(); }
void CamAspectTransform::Update() { Measure(); }

void CamAspectTransform::SwitchTo(float pickedAspect) {
    if (const Data* d = Find(pickedAspect)) SwitchTo(*d);
    // Recorded even when no preset was found; otherwise Measure would repeat the lookup every
    // frame.
    current_aspect = pickedAspect;
}

void CamAspectTransform::SwitchTo(const Data& data) {
    engine::Transform* t = transform();
    // A part whose flag is off keeps its present value, which may come from the preset applied
    // before.
    if (data.changePosition) t->SetLocalPosition(data.origPosition);
    if (data.changeScale) t->SetLocalScale(data.origScale);
    if (data.changeRotation) t->SetEulerAngles(data.origRotation);
    if (data.changeOrtoSize)
        if (engine::Camera* cam = _Camera.Get()) cam->orthographicSize = data.ortoSize;
}

void CamAspectTransform::SaveData(Data& data) const {
    // Values are captured whatever the change flags say, and the flags stay untouched; without a
    // camera ortoSize keeps its old value.
    const engine::Transform* t = transform();
    data.origPosition = t->localPosition();
    data.origScale = t->localScale();
    data.origRotation = t->localEulerAngles();
    if (const engine::Camera* cam = _Camera.Get()) data.ortoSize = cam->orthographicSize;
}
