/*
 * Turns the designer values into linear speeds in SetUp, then adds speed times step time until a
 * countdown runs out. Awake runs SetUp before joining the static logic event, whose handler passes
 * the step time to MyUpdate. Retire and Renew leave and rejoin that event, so one instance can
 * serve several lives; m_bRetired records that it has left. Save and Load carry a half-grown state
 * through PlayerPrefsWrapper.
 */
#include "effects/ScaleObjFromZero.h"

#include "engine/core/Callback.h"
#include "engine/core/Transform.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "stage/LogicManager.h"

namespace {
const char* const kKeyX = "SOLocalScaleX";
const char* const kKeyY = "SOLocalScaleY";
const char* const kKeyZ = "SOLocalScaleZ";
const char* const kKeyTimer = "SOTimer";
const char* const kKeyScale = "SOScale";
} // namespace

void ScaleObjFromZero::Describe(engine::TypeBuilder& b) {
    b.Field("ScaleTime", &ScaleObjFromZero::ScaleTime);
    b.Field("ScaleObject", &ScaleObjFromZero::ScaleObject);
    b.Field("ScaleSprite", &ScaleObjFromZero::ScaleSprite);
    b.Field("BasicSpriteScale", &ScaleObjFromZero::BasicSpriteScale);
}

void ScaleObjFromZero::Awake() {
    SetUp();
    LogicManager::EventLogicUpdate += engine::Callback<>(this, &ScaleObjFromZero::EvLogicUpdate);
}

void ScaleObjFromZero::OnDestroy() {
    // Retire has already left the event, so only an instance still subscribed removes itself.
    if (!m_bRetired) LogicManager::EventLogicUpdate -= engine::Callback<>(this, &ScaleObjFromZero::EvLogicUpdate);
}

void ScaleObjFromZero::Retire() {
    if (m_bRetired) return;
    LogicManager::EventLogicUpdate -= engine::Callback<>(this, &ScaleObjFromZero::EvLogicUpdate);
    SetEnabled(false);
    m_bRetired = true;
}

void ScaleObjFromZero::Renew(const ScaleObjFromZero& coScaleObj) {
    if (m_bRetired) {
        // SetUp writes a speed only for a mode that is switched on, so old speeds are cleared in
        // case the new template uses fewer modes.
        m_vScaleSpeed = engine::Vector3();
        m_fScaleSpeed = 0.0f;
        LogicManager::EventLogicUpdate += engine::Callback<>(this, &ScaleObjFromZero::EvLogicUpdate);
        m_bRetired = false;
    }
    // Enabling comes before ResetData because SetUp disables the component again when ScaleTime is
    // not above 0.
    SetEnabled(true);
    ResetData(coScaleObj);
}

void ScaleObjFromZero::SetUp() {
    m_vBasicScale = engine::Vector3(BasicSpriteScale, BasicSpriteScale, BasicSpriteScale);
    if (ScaleTime > 0.0f) {
        m_fTimer = ScaleTime;
        // With BasicSpriteScale 1 and ScaleTime 0.5 the speed is 2 per second. Steps of 0.2 give
        // 0.4, then 0.8; the third takes the timer below 0, so MyUpdate sets exactly 1 instead of
        // 1.2.
        if (ScaleObject) m_vScaleSpeed = m_vBasicScale / m_fTimer;
        // Without ScaleSprite the owner reads the full sprite scale from the start; with it the
        // value drops to 0 below, unless a state was loaded.
        m_fScale = BasicSpriteScale;
        if (ScaleSprite) m_fScaleSpeed = BasicSpriteScale / m_fTimer;
        if (!m_bWasLoad) {
            if (ScaleObject) transform()->SetLocalScale(engine::Vector3::Zero());
            if (ScaleSprite) m_fScale = 0.0f;
        }
        return;
    }
    // Nothing to grow: show the object at its full size.
    m_fTimer = 0.0f;
    m_fScale = BasicSpriteScale;
    if (ScaleObject && !m_bWasLoad) transform()->SetLocalScale(m_vBasicScale);
    SetEnabled(false);
}

void ScaleObjFromZero::EvLogicUpdate() {
    // The subscription stays in place while the component is disabled, so the check is made here.
    if (enabled()) MyUpdate(LogicManager::deltaTime());
}

void ScaleObjFromZero::MyUpdate(float fDeltaTime) {
    m_fTimer -= fDeltaTime;
    if (m_fTimer > 0.0f) {
        if (ScaleObject) transform()->SetLocalScale(transform()->localScale() + m_vScaleSpeed * fDeltaTime);
        if (ScaleSprite) m_fScale += m_fScaleSpeed * fDeltaTime;
        return;
    }
    m_fTimer = 0.0f;
    SetEnabled(false);
    if (ScaleObject) transform()->SetLocalScale(m_vBasicScale);
    if (ScaleSprite) m_fScale = BasicSpriteScale;
}

void ScaleObjFromZero::ResetData(const ScaleObjFromZero& coScaleObj) {
    ScaleTime = coScaleObj.ScaleTime;
    ScaleObject = coScaleObj.ScaleObject;
    ScaleSprite = coScaleObj.ScaleSprite;
    BasicSpriteScale = coScaleObj.BasicSpriteScale;
    m_fScale = 0.0f;
    m_fTimer = 0.0f;
    // Must be cleared before SetUp, which otherwise skips putting the scales back to 0.
    m_bWasLoad = false;
    SetUp();
}

void ScaleObjFromZero::Save(const std::string& strMonsterName) const {
    const engine::Vector3 s = transform()->localScale();
    PlayerPrefsWrapper::SetFloatSecure(strMonsterName + kKeyX, s.x);
    PlayerPrefsWrapper::SetFloatSecure(strMonsterName + kKeyY, s.y);
    PlayerPrefsWrapper::SetFloatSecure(strMonsterName + kKeyZ, s.z);
    PlayerPrefsWrapper::SetFloatSecure(strMonsterName + kKeyTimer, m_fTimer);
    PlayerPrefsWrapper::SetFloatSecure(strMonsterName + kKeyScale, m_fScale);
}

void ScaleObjFromZero::Load(const std::string& strMonsterName) {
    m_bWasLoad = true;
    transform()->SetLocalScale(engine::Vector3(PlayerPrefsWrapper::GetFloatSecure(strMonsterName + kKeyX, 0.0f),
                                               PlayerPrefsWrapper::GetFloatSecure(strMonsterName + kKeyY, 0.0f),
                                               PlayerPrefsWrapper::GetFloatSecure(strMonsterName + kKeyZ, 0.0f)));
    // With the keys missing the timer is 0, and a MyUpdate from there goes straight to the full
    // scale.
    m_fTimer = PlayerPrefsWrapper::GetFloatSecure(strMonsterName + kKeyTimer, 0.0f);
    m_fScale = PlayerPrefsWrapper::GetFloatSecure(strMonsterName + kKeyScale, 0.0f);
    for (const char* k : {kKeyX, kKeyY, kKeyZ, kKeyTimer, kKeyScale})
        PlayerPrefsWrapper::DeleteKeySecure(strMonsterName + k);
}
