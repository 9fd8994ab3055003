#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Transform;
class TypeBuilder;
} // namespace engine

// The stage geometry manager of a scene (a plain manager, see ManagerInstance): the height at which
// anything standing on the stage is drawn, from its depth,
//     y = TOW_DEF_MIN_Y + TOW_DEF_MAX_Y * ((STAGE_HALF_HEIGHT - z) / STAGE_HEIGHT_Y),
// not clamped outside the stage; tilt calibration; child-distance queries; and the secure-entry
// helpers for vectors and values (several of which read and then delete the entry).
class HelperClass : public engine::Component {
public:
    static constexpr float kDefaultMinY = 0.1f;
    static constexpr float kDefaultMaxY = 0.3f;
    static constexpr float kDefaultStageHeight = 10.0f;

    // The scene's manager; set when it wakes, read null once it is gone.
    static engine::Handle<HelperClass> instance;

    // Height at depth z = STAGE_HALF_HEIGHT.
    float TOW_DEF_MIN_Y = kDefaultMinY;
    // Height gained over the whole stage depth, towards z = -STAGE_HALF_HEIGHT.
    float TOW_DEF_MAX_Y = kDefaultMaxY;
    // Depth of the stage.
    float STAGE_HEIGHT_Y = kDefaultStageHeight;
    // Half the depth; set from STAGE_HEIGHT_Y when the manager wakes, whatever the scene held.
    float STAGE_HALF_HEIGHT = kDefaultStageHeight * 0.5f;

    // A direct child and its squared distance to a position.
    struct CDistPair {
        float m_fDist = 0;
        engine::GameObject* m_GOObj = nullptr;
    };

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;

    // Sets the position's height from its depth.
    void CalcPosY(engine::Vector3& vPos) const;
    // A copy with the height set from its depth.
    engine::Vector3 CalcPosYCopy(const engine::Vector3& vPos) const;
    // Moves the object (world position) to the height its depth gives; depth and side unchanged.
    void CalcPosY(engine::Transform& lTransform) const;
    // The height the object's current depth gives.
    float GetPosY(const engine::Transform& lTransform) const;

    // The rest tilt: the inverse of the shortest rotation turning (0, 0, -1) into the current
    // acceleration reading (or the given one).
    static engine::Quaternion CalibrateAccelerometer();
    static engine::Quaternion CalibrateAccelerometer(const engine::Vector3& acceleration);
    // The reading rotated by the calibration rotation.
    static engine::Vector3 FixAcceleration(const engine::Vector3& acceleration,
                                           const engine::Quaternion& calibrationQuaternion);

    // The direct child of the parent nearest to the position (ties keep the earlier child); null
    // when it has none.
    engine::GameObject* GetClosestObj(const engine::GameObject& goManager, const engine::Vector3& vPos) const;
    // Refills the list with the direct children whose squared distance is below fRange squared.
    void GetObjectsInRange(const engine::GameObject& goManager, std::vector<CDistPair>& vObjList,
                           const engine::Vector3& vPos, float fRange) const;

    // ---- secure entries ----
    // Three secure floats under the name followed by "X", "Y" and "Z".
    static void SaveVectorToPrefs(const engine::Vector3& vVec, const std::string& strPrefName);
    // Reads the three (default 0 each); with bDeleteKeys, then deletes them.
    static void LoadVectorFromPrefs(engine::Vector3& vVec, const std::string& strPrefName, bool bDeleteKeys);
    static void SaveStrToPrefs(const std::string& fValue, const std::string& strPrefName);
    // Reads the secure text (default "") and deletes it.
    static std::string LoadStrFromPrefs(const std::string& strPrefName);
    static void SaveFloatToPrefs(float fValue, const std::string& strPrefName);
    // Reads the secure float (default 0) and deletes it.
    static void LoadFloatFromPrefs(float& fValue, const std::string& strPrefName);
    static float LoadFloatFromPrefs(const std::string& strPrefName);
    static void SaveIntToPrefs(int nValue, const std::string& strPrefName);
    // Reads the secure integer (default 0) and deletes it.
    static void LoadIntFromPrefs(int& nValue, const std::string& strPrefName);
    static int LoadIntFromPrefs(const std::string& strPrefName);
    // A secure integer 1 or 0.
    static void SaveBooleanToPrefs(bool fValue, const std::string& strPrefName);
    // Reads the secure integer (default 0), non-zero is true, and deletes it.
    static void LoadBooleanFrom(bool& fValue, const std::string& strPrefName);
    // The same without deleting.
    static void LoadBooleanFromNoDelete(bool& fValue, const std::string& strPrefName);
};
