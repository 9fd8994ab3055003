/*
 * Works out how high an object on the stage is drawn from its depth, corrects tilt readings,
 * searches the direct children of an object, and puts values into the secure preferences and takes
 * them back. Every height ends in the CalcPosY that takes a vector; the transform overload, the
 * copying form and GetPosY just feed it. That formula reads STAGE_HALF_HEIGHT, which Awake
 * derives, so heights belong after Awake. The tilt and preference methods are static and need no
 * manager in the scene.
 */
#include "foundation/HelperClass.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "foundation/ManagerInstance.h"
#include "foundation/PlayerPrefsWrapper.h"

engine::Handle<HelperClass> HelperClass::instance;

void HelperClass::Describe(engine::TypeBuilder& b) {
    b.Field("TOW_DEF_MIN_Y", &HelperClass::TOW_DEF_MIN_Y);
    b.Field("TOW_DEF_MAX_Y", &HelperClass::TOW_DEF_MAX_Y);
    b.Field("STAGE_HEIGHT_Y", &HelperClass::STAGE_HEIGHT_Y);
    b.Field("STAGE_HALF_HEIGHT", &HelperClass::STAGE_HALF_HEIGHT);
}

void HelperClass::Awake() {
    ManagerInstance::Register(instance, this);
    // Derived once, here: code that changes STAGE_HEIGHT_Y later must set the half again, or
    // CalcPosY mixes old and new sizes.
    STAGE_HALF_HEIGHT = STAGE_HEIGHT_Y * 0.5f;
}

void HelperClass::CalcPosY(engine::Vector3& vPos) const {
    // With the defaults (0.1, 0.3, depth 10) z = 5 gives 0.1, z = 0 gives 0.1 + 0.3 * 0.5 = 0.25
    // and z = -5 gives 0.4, so TOW_DEF_MAX_Y is a gain added to the minimum, not the top height.
    // STAGE_HEIGHT_Y must not be zero.
    vPos.y = TOW_DEF_MIN_Y + TOW_DEF_MAX_Y * ((STAGE_HALF_HEIGHT - vPos.z) / STAGE_HEIGHT_Y);
}

engine::Vector3 HelperClass::CalcPosYCopy(const engine::Vector3& vPos) const {
    engine::Vector3 v = vPos;
    CalcPosY(v);
    return v;
}

void HelperClass::CalcPosY(engine::Transform& lTransform) const {
    engine::Vector3 p = lTransform.position();
    CalcPosY(p);
    lTransform.SetPosition(p);
}

float HelperClass::GetPosY(const engine::Transform& lTransform) const { return CalcPosYCopy(lTransform.position()).y; }

engine::Quaternion HelperClass::CalibrateAccelerometer() {
    return CalibrateAccelerometer(engine::Input::acceleration());
}

engine::Quaternion HelperClass::CalibrateAccelerometer(const engine::Vector3& acceleration) {
    const engine::Quaternion rotate = engine::Quaternion::FromToRotation(engine::Vector3(0, 0, -1), acceleration);
    // The inverse undoes the rest tilt: a device held at (0, -1, 0) while calibrating has that
    // same reading turned back to (0, 0, -1) by FixAcceleration.
    return engine::Quaternion::Inverse(rotate);
}

engine::Vector3 HelperClass::FixAcceleration(const engine::Vector3& acceleration,
                                             const engine::Quaternion& calibrationQuaternion) {
    return calibrationQuaternion * acceleration;
}

engine::GameObject* HelperClass::GetClosestObj(const engine::GameObject& goManager, const engine::Vector3& vPos) const {
    const auto& children = goManager.transform()->children();
    if (children.empty()) return nullptr;
    engine::Transform* best = children.front();
    // Squared distances order the children just as real ones would, without a square root per
    // child.
    float bestDist = (best->position() - vPos).sqrMagnitude();
    for (size_t i = 1; i < children.size(); ++i) {
        const float d = (children[i]->position() - vPos).sqrMagnitude();
        if (d < bestDist) {
            bestDist = d;
            best = children[i];
        }
    }
    return best->gameObject();
}

void HelperClass::GetObjectsInRange(const engine::GameObject& goManager, std::vector<CDistPair>& vObjList,
                                    const engine::Vector3& vPos, float fRange) const {
    vObjList.clear();
    // Both sides are squared, so fRange 3 is compared as 9, and a child exactly 3 away is left
    // out. The stored m_fDist stays squared too (4 for a child 2 away), and the list follows child
    // order, not distance.
    const float rangeSq = fRange * fRange;
    for (engine::Transform* child : goManager.transform()->children()) {
        const float d = (child->position() - vPos).sqrMagnitude();
        if (d < rangeSq) vObjList.push_back(CDistPair{d, child->gameObject()});
    }
}

// ---- secure entries ----

void HelperClass::SaveVectorToPrefs(const engine::Vector3& vVec, const std::string& strPrefName) {
    PlayerPrefsWrapper::SetFloatSecure(strPrefName + "X", vVec.x);
    PlayerPrefsWrapper::SetFloatSecure(strPrefName + "Y", vVec.y);
    PlayerPrefsWrapper::SetFloatSecure(strPrefName + "Z", vVec.z);
}

void HelperClass::LoadVectorFromPrefs(engine::Vector3& vVec, const std::string& strPrefName, bool bDeleteKeys) {
    // An absent part reads as 0, so the caller can't tell a missing vector from a stored zero one.
    vVec.x = PlayerPrefsWrapper::GetFloatSecure(strPrefName + "X", 0);
    vVec.y = PlayerPrefsWrapper::GetFloatSecure(strPrefName + "Y", 0);
    vVec.z = PlayerPrefsWrapper::GetFloatSecure(strPrefName + "Z", 0);
    if (bDeleteKeys) {
        PlayerPrefsWrapper::DeleteKeySecure(strPrefName + "X");
        PlayerPrefsWrapper::DeleteKeySecure(strPrefName + "Y");
        PlayerPrefsWrapper::DeleteKeySecure(strPrefName + "Z");
    }
}

void HelperClass::SaveStrToPrefs(const std::string& fValue, const std::string& strPrefName) {
    PlayerPrefsWrapper::SetStringSecure(strPrefName, fValue);
}

std::string HelperClass::LoadStrFromPrefs(const std::string& strPrefName) {
    std::string v = PlayerPrefsWrapper::GetStringSecure(strPrefName, "");
    // The value is taken before its entry goes, so a second load gets the default. The float and
    // integer loaders follow the same order.
    PlayerPrefsWrapper::DeleteKeySecure(strPrefName);
    return v;
}

void HelperClass::SaveFloatToPrefs(float fValue, const std::string& strPrefName) {
    PlayerPrefsWrapper::SetFloatSecure(strPrefName, fValue);
}

void HelperClass::LoadFloatFromPrefs(float& fValue, const std::string& strPrefName) {
    // Goes through the returning overload, so this form uses up the entry as well.
    fValue = LoadFloatFromPrefs(strPrefName);
}

float HelperClass::LoadFloatFromPrefs(const std::string& strPrefName) {
    const float v = PlayerPrefsWrapper::GetFloatSecure(strPrefName, 0);
    PlayerPrefsWrapper::DeleteKeySecure(strPrefName);
    return v;
}

void HelperClass::SaveIntToPrefs(int nValue, const std::string& strPrefName) {
    PlayerPrefsWrapper::SetIntSecure(strPrefName, nValue);
}

void HelperClass::LoadIntFromPrefs(int& nValue, const std::string& strPrefName) {
    nValue = LoadIntFromPrefs(strPrefName);
}

int HelperClass::LoadIntFromPrefs(const std::string& strPrefName) {
    const int v = PlayerPrefsWrapper::GetIntSecure(strPrefName, 0);
    PlayerPrefsWrapper::DeleteKeySecure(strPrefName);
    return v;
}

void HelperClass::SaveBooleanToPrefs(bool fValue, const std::string& strPrefName) {
    PlayerPrefsWrapper::SetIntSecure(strPrefName, fValue ? 1 : 0);
}

void HelperClass::LoadBooleanFrom(bool& fValue, const std::string& strPrefName) {
    // Shares the non-zero test with the variant that keeps the entry, then removes it.
    LoadBooleanFromNoDelete(fValue, strPrefName);
    PlayerPrefsWrapper::DeleteKeySecure(strPrefName);
}

void HelperClass::LoadBooleanFromNoDelete(bool& fValue, const std::string& strPrefName) {
    fValue = PlayerPrefsWrapper::GetIntSecure(strPrefName, 0) != 0;
}
