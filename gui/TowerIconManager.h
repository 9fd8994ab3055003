#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Template.h"

namespace engine {
class GameObject;
}
class GUITowerButton;

// The row of tower-buy icons at the top right of the HUD, owned by the GUI root. It knows every
// icon of the GUI scene (keyed by the tower template it buys, in the order the icons were
// registered), the stage's own icons (the basic row after a start or restart) and the icons now
// in the row, left to right. The row is right-aligned at the screen's right edge R (GUI world
// units): icon i of n stands at x = R - 50 n + 50 i - 10, its y and z as the scene placed it.
// Icons join (research, a sold coin dropper) with a fade-in while the others slide left, and
// leave with a fade-out while the ones before slide right.
class TowerIconManager {
public:
    static constexpr float ICON_SIZE = 50.0f;
    static constexpr float ICON_OFFSET_FROM_RIGHT = 10.0f;
    static constexpr const char* kKeyActiTower = "ActiTower";
    static constexpr const char* kKeyNumActiTowers = "NumActiTowers";

    // The screen's right edge in GUI world units.
    void SetRightEdge(float fRight) { m_fRight = fRight; }
    float RightEdge() const { return m_fRight; }
    // The x of slot i in a row of n icons.
    float SlotX(int i, int n) const {
        return m_fRight - ICON_SIZE * static_cast<float>(n) + ICON_SIZE * static_cast<float>(i) -
               ICON_OFFSET_FROM_RIGHT;
    }

    // Registers every child's icon (deactivated) under its template.
    void InitAllIcons(engine::GameObject* goPatrentAllIcons);
    void AddBasicIcon(const std::shared_ptr<engine::Template>& tower);
    // Shows every icon of the row at its slot at once.
    void InitIconsPos();
    void EnableIcon(const std::shared_ptr<engine::Template>& tower);
    void EnableIcon(const std::string& strGameObjTowerName);
    void DisableIcon(const std::shared_ptr<engine::Template>& tower);
    void DisableIcon(const std::string& strGameObjTowerName);
    void LockTower(const std::shared_ptr<engine::Template>& tower, bool bLock);
    void BounceTower(const std::shared_ptr<engine::Template>& tower, bool bBounce);
    void LockTowers(bool bLock);
    // The icons now in the row, left to right (live ones).
    std::vector<GUITowerButton*> GetActiveTowers() const;
    // The template of the first registered icon whose tower has that name, or none (GetTowerPrefab
    // also logs).
    std::shared_ptr<engine::Template> GetActiveTower(const std::string& strTowerName) const;
    std::shared_ptr<engine::Template> GetTowerPrefab(const std::string& strTowerName) const;
    // Back to the basic row.
    void Restart();
    void Save() const;
    void Load();
    // The stage root's available towers replaced by the registered templates of the same names.
    void SynchroAvailableTowers() const;

    int NumRegistered() const { return static_cast<int>(m_vAllIcons.size()); }

private:
    GUITowerButton* FindIcon(const std::shared_ptr<engine::Template>& tower) const;
    GUITowerButton* FindIconByName(const std::string& name) const;
    int RowIndex(const GUITowerButton* icon) const;
    void Place(GUITowerButton* icon, int i, int n) const;
    void SlideTo(GUITowerButton* icon, int i, int n) const;
    void PruneDead();

    std::vector<std::pair<std::string, engine::Handle<GUITowerButton>>> m_vAllIcons;
    std::vector<engine::Handle<GUITowerButton>> m_vBasicIcons;
    std::vector<engine::Handle<GUITowerButton>> m_vActiveIcons;
    float m_fRight = 0.0f;
};
