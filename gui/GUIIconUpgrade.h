#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class AudioSource;
class GameObject;
class MeshRenderer;
class TextMesh;
} // namespace engine
class ProgressRing;
class ScaleShake;
class Tower;

// The icon a bought upgrade leaves over its tower: the price of the level being bought and a ring
// of its progress. It pops out when the tower leaves its upgrade and removes itself once hidden;
// it removes itself at once when the tower is gone.
class GUIIconUpgrade : public engine::Component {
public:
    enum class EStatus { UPGRADING = 0, HIDING = 1, DESTROYED = 2 };

    // ---- designer-set ----
    engine::Handle<ScaleShake> _ScaleShake;
    engine::Handle<engine::GameObject> _TextUpgradePrice;
    engine::Handle<engine::MeshRenderer> _MeshObjActive;
    engine::Handle<engine::MeshRenderer> _MeshObjNotActive;
    engine::Handle<engine::MeshRenderer> _MeshUpgradeProgress;
    engine::Handle<ProgressRing> _ProgressRing;
    engine::Handle<engine::AudioSource> _SfxPressed;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void onClickTower(Tower* tower);
    void InitIcon();
    void UpdateUpgradeProgress();
    void onUnselectTower();
    void onSellTower(Tower* /*tower*/) { onUnselectTower(); }
    void Restart() { onUnselectTower(); }
    void PlaySoundUpgrade();
    void EvClick() {}
    void EventEndHiding();

    EStatus Status() const { return m_eStatus; }
    Tower* COTower() const;
    engine::TextMesh* PriceText() const;

private:
    void SetRing(bool on);

    engine::Handle<engine::TextMesh> m_COTextUpgradePrice;
    engine::Handle<Tower> m_COTower;
    bool m_bHasTower = false;
    EStatus m_eStatus = EStatus::UPGRADING;
};
