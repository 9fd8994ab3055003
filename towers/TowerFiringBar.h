#pragma once
#include <memory>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"
#include "towers/Tower.h"

namespace engine {
class Material;
class Texture;
} // namespace engine

class TowerWeapon;

// One firing bar of a tower: a small quad (its own object under the body) showing a sprite sheet of
// rows x columns frames. While the weapon reloads it shows the frame of the reload progress
// (frame = last frame x progress, rounded half to even) from the loading sheet; when reloaded it
// switches to the ready sheet and loops its frames, one every _AnimReadySpeed seconds of logic
// time (without a ready sheet it rests on the last frame). A bar without its object ignores every
// call. A plain record kept in the body's TowerAnimation::_FiringBar list.
class Tower::FiringBar {
public:
    // ---- designer-set ----
    int _NumRows = 1;
    int _NumColumns = 1;
    engine::Handle<engine::GameObject> _FiringBar;
    std::shared_ptr<engine::Texture> _LoadingTexture;
    std::shared_ptr<engine::Texture> _ReadyTexture;
    float _AnimReadySpeed = 0.5f;

    static void DescribeRecord(engine::RecordBuilder<FiringBar>& b);

    // Frame count, cell size, the bar's own material, the ready sheet on its last frame; the bar's
    // object deactivated.
    void Init();
    // Activates or deactivates the bar's object; on activation shows the weapon's progress at once.
    void SetActive(bool bActive, const TowerWeapon* towerWeapon);
    void UpdateOffset(const TowerWeapon* towerWeapon);
    void UpdateOffset(float percent);
    void UpdateLoading(float fPercent);
    void UpdateLoaded();
    // Column n mod columns, row n div columns: the "_MainTex" offset (column x width, row x height).
    void SetFrame(int nFrame);
    // Drops the bar's own material.
    void Release();

    int TotalFrames() const { return m_nTotalFrames; }
    int CurrentFrame() const { return m_nCurrentFrame; }
    bool IsLoading() const { return m_bLoading; }
    engine::Vector2 Offset() const { return m_vOffset; }

private:
    int m_nTotalFrames = 0;
    std::shared_ptr<engine::Material> m_COMaterial;
    float m_fTimer = 0.0f;
    bool m_bLoading = true;
    int m_nCurrentFrame = 0;
    engine::Vector2 m_vOffset;
    engine::Vector2 m_vDeltaOffset;
};
