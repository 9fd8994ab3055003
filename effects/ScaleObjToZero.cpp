/*
 * Counts a timer down in Update and shrinks by speeds that ComputeRates derives from the time
 * left. Awake fills the timer and runs ComputeRates; a later OnEnable runs it again, so an
 * interrupted shrink gets speeds for what remains. The last step writes 0 outright, since the
 * summed steps need not land on it.
 */
#include "effects/ScaleObjToZero.h"

#include "engine/core/Transform.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "stage/LogicManager.h"

namespace {
// ScaleObjFromZero uses the same suffixes, so the two need different names to keep separate
// entries.
const char* const kKeyX = "SOLocalScaleX";
const char* const kKeyY = "SOLocalScaleY";
const char* const kKeyZ = "SOLocalScaleZ";
const char* const kKeyTimer = "SOTimer";
} // namespace

void ScaleObjToZero::Describe(engine::TypeBuilder& b) {
    b.Field("ScaleObject", &ScaleObjToZero::ScaleObject);
    b.Field("ScaleTime", &ScaleObjToZero::ScaleTime);
    b.Field("ScaleSprite", &ScaleObjToZero::ScaleSprite);
    b.Field("BasicSpriteScale", &ScaleObjToZero::BasicSpriteScale);
}

void ScaleObjToZero::Awake() {
    m_bAwake = true;
    // The timer stays 0 here, so enabling the component later ends the shrink on its first Update.
    if (ScaleTime == 0.0f) {
        SetEnabled(false);
        return;
    }
    m_fTimer = ScaleTime;
    ComputeRates();
}

void ScaleObjToZero::OnEnable() {
    // Until Awake has run the timer does not hold ScaleTime, so speeds cannot be derived yet.
    if (m_bAwake) ComputeRates();
}

void ScaleObjToZero::ComputeRates() {
    // Speeds over the time left; with none left the next step ends the shrink.
    const float left = m_fTimer > 0.0f ? m_fTimer : 0.0f;
    if (ScaleObject) {
        m_vBasicScale = transform()->localScale();
        // A scale of 1 with 2 seconds left gives 0.5 per second. Enabled again at scale 0.25 with
        // 0.5 seconds left, it is 0.25 / 0.5 = 0.5 once more.
        m_vScaleSpeed = left > 0.0f ? m_vBasicScale / left : engine::Vector3::Zero();
    }
    m_fScale = BasicSpriteScale;
    if (ScaleSprite) m_fScaleSpeed = left > 0.0f ? BasicSpriteScale / left : 0.0f;
}

void ScaleObjToZero::Update() {
    const float dt = LogicManager::deltaTime();
    m_fTimer -= dt;
    if (m_fTimer > 0.0f) {
        if (ScaleObject) transform()->SetLocalScale(transform()->localScale() - m_vScaleSpeed * dt);
        if (ScaleSprite) m_fScale -= m_fScaleSpeed * dt;
        return;
    }
    m_fTimer = 0.0f;
    SetEnabled(false);
    if (ScaleObject) transform()->SetLocalScale(engine::Vector3::Zero());
    if (ScaleSprite) m_fScale = 0.0f;
}

void ScaleObjToZero::Save(const std::string& strObjectName) const {
    const engine::Vector3 s = transform()->localScale();
    PlayerPrefsWrapper::SetFloatSecure(strObjectName + kKeyX, s.x);
    PlayerPrefsWrapper::SetFloatSecure(strObjectName + kKeyY, s.y);
    PlayerPrefsWrapper::SetFloatSecure(strObjectName + kKeyZ, s.z);
    PlayerPrefsWrapper::SetFloatSecure(strObjectName + kKeyTimer, m_fTimer);
}

void ScaleObjToZero::Load(const std::string& strObjectName) {
    transform()->SetLocalScale(engine::Vector3(PlayerPrefsWrapper::GetFloatSecure(strObjectName + kKeyX, 0.0f),
                                               PlayerPrefsWrapper::GetFloatSecure(strObjectName + kKeyY, 0.0f),
                                               PlayerPrefsWrapper::GetFloatSecure(strObjectName + kKeyZ, 0.0f)));
    m_fTimer = PlayerPrefsWrapper::GetFloatSecure(strObjectName + kKeyTimer, 0.0f);
    for (const char* k : {kKeyX, kKeyY, kKeyZ, kKeyTimer}) PlayerPrefsWrapper::DeleteKeySecure(strObjectName + k);
}
