/*
 * Fills a text mesh with its localized text and rescales the characters so that the text fits a
 * box. A language change reaches UpdateText through the base class, which either fits at once or
 * leaves m_bUpdateScale set for OnEnable to settle. The fit is relative to the mesh's current size
 * and bounds, so the text must be in the mesh before it is measured.
 */
#include "foundation/LocalizationTextMesh.h"

#include <algorithm>

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"

void LocalizationTextMesh::Describe(engine::TypeBuilder& b) {
    LocalizationTextMeshBase::Describe(b);
    b.Field("_MaxCharacterSize", &LocalizationTextMesh::_MaxCharacterSize);
    b.Field("_MaxSize", &LocalizationTextMesh::_MaxSize);
}

void LocalizationTextMesh::OnEnable() {
    if (!m_bUpdateScale) return;
    m_bUpdateScale = false;
    UpdateCharacterSize();
}

void LocalizationTextMesh::SetText(const std::string& strText) {
    LocalizationTextMeshBase::SetText(strText);
    UpdateCharacterSize();
}

void LocalizationTextMesh::UpdateText() {
    if (!UpdateTextOnLanguageChange) return;
    engine::TextMesh* mesh = m_COTextMesh.Get();
    if (!mesh) return;
    mesh->SetText(LocalizedText());
    // Empty text has nothing to measure, so a fit still owed from an earlier text is dropped too.
    if (mesh->text().empty()) {
        m_bUpdateScale = false;
        return;
    }
    if (gameObject()->activeInHierarchy()) UpdateCharacterSize();
    else m_bUpdateScale = true;
}

void LocalizationTextMesh::UpdateCharacterSize() {
    m_bUpdateScale = false;
    engine::TextMesh* mesh = m_COTextMesh.Get();
    if (!mesh) return;
    mesh->SetCharacterSize(FitCharacterSize(mesh->characterSize(), mesh->bounds().size(), _MaxSize, _MaxCharacterSize));
}

float LocalizationTextMesh::FitCharacterSize(float fCharacterSize, const engine::Vector3& vBoundsSize,
                                             const engine::Vector3& vMaxSize, float fMaxCharacterSize) {
    // Guards the divisions below; written negated so that a NaN extent also returns the size
    // unchanged.
    if (!(vBoundsSize.x > 0.0f) || !(vBoundsSize.y > 0.0f)) return fCharacterSize;
    // The tighter axis decides: text 4 x 1 in a 2 x 2 box gives min(0.5, 2) = 0.5, so size 1
    // becomes 0.5.
    const float factor = std::min(vMaxSize.x / vBoundsSize.x, vMaxSize.y / vBoundsSize.y);
    return std::min(fCharacterSize * factor, fMaxCharacterSize);
}
