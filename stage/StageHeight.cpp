/*
 * Works out a height from depth in one place: the Vector3 overload of CalcPosY does the sum, and
 * the forms that take or return a position go through it.
 */
#include "stage/StageHeight.h"

#include "engine/core/Transform.h"
#include "foundation/HelperClass.h"

void StageHeight::CalcPosY(engine::Vector3& vPos) {
    if (const HelperClass* helper = HelperClass::instance.Get()) {
        helper->CalcPosY(vPos);
        return;
    }
    // The maximum is a span added to the minimum, not a ceiling: z = kHalfHeight gives
    // kDefaultMinY, z = 0 adds half of kDefaultMaxY, and z = -kHalfHeight adds all of it.
    constexpr float kHalfHeight = HelperClass::kDefaultStageHeight * 0.5f;
    vPos.y = HelperClass::kDefaultMinY +
             HelperClass::kDefaultMaxY * ((kHalfHeight - vPos.z) / HelperClass::kDefaultStageHeight);
}

engine::Vector3 StageHeight::WithPosY(engine::Vector3 vPos) {
    CalcPosY(vPos);
    return vPos;
}

void StageHeight::CalcPosY(engine::Transform& lTransform) { lTransform.SetPosition(WithPosY(lTransform.position())); }

float StageHeight::MinY() {
    const HelperClass* helper = HelperClass::instance.Get();
    return helper ? helper->TOW_DEF_MIN_Y : HelperClass::kDefaultMinY;
}

float StageHeight::MaxY() {
    const HelperClass* helper = HelperClass::instance.Get();
    return helper ? helper->TOW_DEF_MAX_Y : HelperClass::kDefaultMaxY;
}
