/*
 * Advances a column and row counter by frame time and turns them into a texture offset. Awake
 * checks the sheet, asks the subclass for its material through TargetMaterial and works out the
 * cell size; Update relies on all of that and runs only once `m_bReady` is set. Only the offset is
 * written, so the texture scale stays as the material has it.
 */
#include "effects/CellOffsetAnim.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"

void CellOffsetAnim::Describe(engine::TypeBuilder& b) {
    b.Field("_AnimSpeed", &CellOffsetAnim::_AnimSpeed);
    b.Field("_NumColumns", &CellOffsetAnim::_NumColumns);
    b.Field("_NumRows", &CellOffsetAnim::_NumRows);
}

void CellOffsetAnim::Awake() {
    if (_NumColumns <= 0 || _NumRows <= 0) {
        engine::Log::Error(std::string(animatorName()) + ": " + gameObject()->Path() + " has a sheet of " +
                               std::to_string(_NumColumns) + " x " + std::to_string(_NumRows) + " cells; it stays idle",
                           gameObject());
        return;
    }
    m_material = TargetMaterial();
    if (!m_material) {
        engine::Log::Error(std::string(animatorName()) + ": no material to animate on " + gameObject()->Path(),
                           gameObject());
        return;
    }
    m_fCellW = 1.0f / static_cast<float>(_NumColumns);
    m_fCellH = 1.0f / static_cast<float>(_NumRows);
    m_bReady = true;
}

void CellOffsetAnim::Update() {
    if (!m_bReady) return;
    // The timer counts cells, not seconds: at speed 4 and 0.1 s frames it goes 0.4, 0.8, 1.2, then
    // steps and keeps 0.2.
    m_fTimer += engine::Time::deltaTime() * _AnimSpeed;
    if (m_fTimer < 1.0f) return;
    m_fTimer -= 1.0f;
    if (++m_nColumn >= _NumColumns) {
        m_nColumn = 0;
        if (++m_nRow >= _NumRows) m_nRow = 0;
    }
    // Nothing is written before the first step, so the first offset set on a 4 x 2 sheet is (0.25,
    // 0), not (0, 0).
    m_material->SetMainTextureOffset(
        engine::Vector2(m_fCellW * static_cast<float>(m_nColumn), m_fCellH * static_cast<float>(m_nRow)));
}
