/*
 * Drives a sprite-sheet bar that shows reload progress and then a looping ready animation. Init
 * measures the sheet and takes the material, after which UpdateOffset is the entry point: it
 * switches between the loading and ready states and hands over to UpdateLoading or UpdateLoaded.
 * Both pick a frame and leave the texture offset to SetFrame, which depends on the cell size
 * worked out in Init.
 */
#include "towers/TowerFiringBar.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "stage/LogicManager.h"
#include "towers/TowerWeapon.h"

void Tower::FiringBar::DescribeRecord(engine::RecordBuilder<FiringBar>& b) {
    b.Field("_NumRows", &FiringBar::_NumRows);
    b.Field("_NumColumns", &FiringBar::_NumColumns);
    b.Field("_FiringBar", &FiringBar::_FiringBar);
    b.Field("_LoadingTexture", &FiringBar::_LoadingTexture);
    b.Field("_ReadyTexture", &FiringBar::_ReadyTexture);
    b.Field("_AnimReadySpeed", &FiringBar::_AnimReadySpeed);
}

void Tower::FiringBar::Init() {
    engine::GameObject* bar = _FiringBar.Get();
    if (!bar) return;
    const int rows = std::max(1, _NumRows);
    const int columns = std::max(1, _NumColumns);
    // This is the index of the last frame, not the count: 2 rows of 4 columns give 7.
    m_nTotalFrames = rows * columns - 1;
    m_vOffset = engine::Vector2();
    m_vDeltaOffset = engine::Vector2(1.0f / static_cast<float>(columns), 1.0f / static_cast<float>(rows));
    if (engine::MeshRenderer* r = bar->GetComponent<engine::MeshRenderer>()) m_COMaterial = r->material();
    if (m_COMaterial && _ReadyTexture) m_COMaterial->SetMainTexture(_ReadyTexture);
    // Starting as ready makes the first progress below 1 count as a change, which puts the loading
    // sheet on the material.
    m_bLoading = false;
    m_fTimer = 0.0f;
    SetFrame(m_nTotalFrames);
    bar->SetActive(false);
}

void Tower::FiringBar::SetFrame(int nFrame) {
    const int columns = std::max(1, _NumColumns);
    m_nCurrentFrame = nFrame;
    // With 4 columns and 2 rows, frame 5 is column 1, row 1, so the offset is (0.25, 0.5).
    const int column = nFrame % columns;
    const int row = nFrame / columns;
    m_vOffset =
        engine::Vector2(static_cast<float>(column) * m_vDeltaOffset.x, static_cast<float>(row) * m_vDeltaOffset.y);
    if (m_COMaterial) m_COMaterial->SetMainTextureOffset(m_vOffset);
}

void Tower::FiringBar::SetActive(bool bActive, const TowerWeapon* towerWeapon) {
    engine::GameObject* bar = _FiringBar.Get();
    if (!bar) return;
    bar->SetActive(bActive);
    if (bActive) UpdateOffset(towerWeapon);
}

void Tower::FiringBar::UpdateOffset(const TowerWeapon* towerWeapon) {
    if (towerWeapon) UpdateOffset(towerWeapon->TimeToShootPercent());
}

void Tower::FiringBar::UpdateOffset(float percent) {
    if (!_FiringBar) return;
    // The sheet is swapped only when the state changes; repeated calls in the same state just move
    // the frame.
    if (percent >= 1.0f && m_bLoading) {
        m_bLoading = false;
        if (m_COMaterial && _ReadyTexture) m_COMaterial->SetMainTexture(_ReadyTexture);
        SetFrame(m_nTotalFrames);
        m_fTimer = 0.0f;
    } else if (percent < 1.0f && !m_bLoading) {
        m_bLoading = true;
        if (m_COMaterial && _LoadingTexture) m_COMaterial->SetMainTexture(_LoadingTexture);
        SetFrame(0);
    }
    if (m_bLoading) UpdateLoading(percent);
    else if (_ReadyTexture) UpdateLoaded();
}

void Tower::FiringBar::UpdateLoading(float fPercent) {
    // With last frame 7, progress 0.4 gives 2.8 and shows frame 3. The clamp holds progress
    // outside 0..1 to the sheet's ends.
    const int frame =
        std::clamp(engine::Mathf::RoundToInt(static_cast<float>(m_nTotalFrames) * fPercent), 0, m_nTotalFrames);
    if (frame != m_nCurrentFrame) SetFrame(frame);
}

void Tower::FiringBar::UpdateLoaded() {
    m_fTimer += LogicManager::deltaTime();
    if (m_fTimer < _AnimReadySpeed) return;
    // Time beyond the interval is dropped, so a long update still advances a single frame.
    m_fTimer = 0.0f;
    SetFrame(m_nCurrentFrame >= m_nTotalFrames ? 0 : m_nCurrentFrame + 1);
}

void Tower::FiringBar::Release() { m_COMaterial.reset(); }
