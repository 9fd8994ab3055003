/*
 * Keeps one spot of the board in step with its free flag: drop, sale and load all go through
 * SetVisible, which switches the object and the flag together. SetIsFree touches the flag alone,
 * so Save records a locked place as taken and Load then brings it back hidden. An added text has
 * its own handles, apart from the place's mesh.
 */
#include "towers/TowerPlace.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "stage/StageHeight.h"

namespace {
constexpr const char* kFreeSuffix = "Free";
} // namespace

void TowerPlace::Start() {
    m_MeshRenderer = GetComponentInChildren<engine::MeshRenderer>(true);
    StageHeight::CalcPosY(*transform());
}

engine::MeshRenderer* TowerPlace::MeshRenderer() const { return m_MeshRenderer.Get(); }

void TowerPlace::SetVisible(bool bVisible) {
    gameObject()->SetActive(bVisible);
    m_bIsFree = bVisible;
}

void TowerPlace::OnDropTower() { SetVisible(false); }

// The old text goes first, so a place carries one text at most; a null template leaves the old one
// standing.
void TowerPlace::AddText(const std::shared_ptr<engine::Template>& goInitText, const engine::Vector3& vOffset) {
    if (!goInitText) return;
    RemoveText();
    engine::GameObject* text = engine::World::Current().Instantiate(goInitText->name(), transform());
    if (!text) return;
    text->transform()->SetLocalPosition(vOffset);
    m_GOText = text;
    m_TextMeshRenderer = text->GetComponentInChildren<engine::MeshRenderer>(true);
}

void TowerPlace::RemoveText() {
    if (engine::GameObject* text = m_GOText.Get()) engine::World::Current().Destroy(text);
    m_GOText.Reset();
    m_TextMeshRenderer.Reset();
}

void TowerPlace::SetBlend(const engine::Color& coColor) {
    // The handle is empty until Start, so a tint that comes earlier looks the mesh up itself.
    if (!m_MeshRenderer) m_MeshRenderer = GetComponentInChildren<engine::MeshRenderer>(true);
    if (engine::MeshRenderer* r = m_MeshRenderer.Get()) r->material()->SetColor(coColor);
}

void TowerPlace::SetTextBlend(const engine::Color& coColor) {
    if (engine::MeshRenderer* r = m_TextMeshRenderer.Get()) r->material()->SetColor(coColor);
}

void TowerPlace::Save(const std::string& strName) const {
    PlayerPrefsWrapper::SetIntSecure(strName + kFreeSuffix, m_bIsFree ? 1 : 0);
}

void TowerPlace::Load(const std::string& strName) {
    const std::string key = strName + kFreeSuffix;
    SetVisible(PlayerPrefsWrapper::GetIntSecure(key, 0) != 0);
    // Reading uses the key up: a second Load finds the default 0 and hides the place.
    PlayerPrefsWrapper::DeleteKeySecure(key);
}
