#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"

namespace engine {
class AudioSource;
class GameObject;
class MeshRenderer;
class TextMesh;
} // namespace engine
class DialogInOut;
class ProgressRing;
class Tower;

// The tower menu's upgrade button: the price of the next level (or "ID_M_8" at the top level) and
// a ring of the kills made towards the next free level, with an active picture exactly when the
// level can be bought now (refreshed every frame while shown, so it follows the money). A tap on
// the active picture buys the level; the menu then closes and the button leaves an upgrade icon
// (`_IconUpgrade`, a GUIIconUpgrade) over the tower that shows the bought level's progress.
class GUIButtonUpgrade : public engine::Component {
public:
    static constexpr const char* kTopLevelTextId = "ID_M_8";
    static constexpr float kIconDepth = 5.0f; // the icon sits in front of the button

    static inline engine::Handle<GUIButtonUpgrade> instance;

    // ---- designer-set ----
    engine::Handle<DialogInOut> _ScaleShake; // show/hide transition, on the button's own object
    std::shared_ptr<engine::Template> _IconUpgrade;
    engine::Handle<engine::AudioSource> _SfxClick;
    engine::Handle<engine::GameObject> _TextUpgradePrice;
    engine::Handle<engine::MeshRenderer> _MeshObjActive;
    engine::Handle<engine::MeshRenderer> _MeshObjNotActive;
    engine::Handle<engine::MeshRenderer> _MeshUpgradeProgress;
    engine::Handle<ProgressRing> _ProgressRing;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Start() override;
    void Update() override;

    void onClickTower(Tower* tower);
    void onUnselectTower();
    void CreateUpgradeIcon(Tower* coTower);
    void onSellTower(Tower* tower);
    void EvClick();
    void Restart();
    void EvEndShowing();
    void EventEndHiding();
    // Refreshes the look for an active tower (see the class comment).
    void InitIcon();
    // The look during a bought level: active picture and ring on, ring = the level's progress.
    void UpdateUpgradeProgress();

    Tower* COTower() const;
    void COTower(Tower* tower);
    bool Locked() const { return m_bLocked; }
    void Locked(bool bLocked) { m_bLocked = bLocked; }
    bool UpdatingStatus() const { return m_bUpdateStatus; }
    engine::TextMesh* PriceText() const;

private:
    engine::GameObject* MakeIcon(Tower* tower, const engine::Vector3& scale);
    void SetRing(bool on);

    engine::Handle<engine::TextMesh> m_COTextUpgradePrice;
    engine::Handle<Tower> m_COTower;
    bool m_bUpdateStatus = false;
    bool m_bLocked = false;
};
