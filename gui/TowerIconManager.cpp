/*
 * Keeps the row of tower icons through three lists of handles: the registered icons, the basic
 * ones and those now in the row. Icons are matched by tower name, so InitAllIcons must run before
 * AddBasicIcon, and the right edge must be set before InitIconsPos shows and places the row.
 * EnableIcon and DisableIcon then change the row and slide its other icons. Save stores the row's
 * icons beyond the basic ones, and Load appends them to the row.
 */
#include "gui/TowerIconManager.h"

#include <algorithm>

#include "effects/FadeInOutTowerIcon.h"
#include "effects/MoveObjFromTo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "gui/GUITowerButton.h"
#include "stage/Level.h"

void TowerIconManager::InitAllIcons(engine::GameObject* goPatrentAllIcons) {
    if (!goPatrentAllIcons) return;
    for (engine::Transform* child : goPatrentAllIcons->transform()->children()) {
        GUITowerButton* icon = child->gameObject()->GetComponent<GUITowerButton>();
        // Hidden before the check, so a child without a GUITowerButton does not stay on screen
        // either.
        child->gameObject()->SetActive(false);
        if (!icon) {
            engine::Log::Error(
                "TowerIconManager: the icon \"" + child->gameObject()->name() + "\" has no GUITowerButton",
                child->gameObject());
            continue;
        }
        m_vAllIcons.emplace_back(icon->TowerName(), icon);
    }
}

GUITowerButton* TowerIconManager::FindIcon(const std::shared_ptr<engine::Template>& tower) const {
    return tower ? FindIconByName(tower->name()) : nullptr;
}

GUITowerButton* TowerIconManager::FindIconByName(const std::string& name) const {
    for (const auto& [tower, icon] : m_vAllIcons)
        if (tower == name && icon) return icon.Get();
    return nullptr;
}

int TowerIconManager::RowIndex(const GUITowerButton* icon) const {
    for (size_t i = 0; i < m_vActiveIcons.size(); ++i)
        if (m_vActiveIcons[i].Get() == icon) return static_cast<int>(i);
    return -1;
}

// Callers run this before taking an index or a count, so that dead icons hold no slot and the
// handles can be used unchecked.
void TowerIconManager::PruneDead() {
    std::erase_if(m_vActiveIcons, [](const auto& h) { return !h.IsAlive(); });
}

void TowerIconManager::Place(GUITowerButton* icon, int i, int n) const {
    engine::Transform* t = icon->transform();
    engine::Vector3 p = t->position();
    p.x = SlotX(i, n);
    t->SetPosition(p);
}

void TowerIconManager::SlideTo(GUITowerButton* icon, int i, int n) const {
    MoveObjFromTo* move = icon->GetComponentInChildren<MoveObjFromTo>(true);
    if (!move) {
        Place(icon, i, n);
        return;
    }
    // The mover may sit on a child, so it travels the icon's distance to its slot instead of to
    // the slot itself: with the icon at x 240, its slot at 190 and the mover at 245, it goes to
    // 195.
    const engine::Vector3 from = move->transform()->position();
    engine::Vector3 to = from;
    to.x += SlotX(i, n) - icon->transform()->position().x;
    move->SetEnabled(true);
    move->SetFromTo(from, to);
    move->MoveForward();
}

void TowerIconManager::AddBasicIcon(const std::shared_ptr<engine::Template>& tower) {
    GUITowerButton* icon = FindIcon(tower);
    if (!icon) {
        engine::Log::Error("TowerIconManager: no icon buys the tower \"" + (tower ? tower->name() : std::string()) +
                           "\"");
        return;
    }
    m_vBasicIcons.emplace_back(icon);
    m_vActiveIcons.emplace_back(icon);
}

void TowerIconManager::InitIconsPos() {
    PruneDead();
    const int n = static_cast<int>(m_vActiveIcons.size());
    for (int i = 0; i < n; ++i) {
        GUITowerButton* icon = m_vActiveIcons[static_cast<size_t>(i)].Get();
        icon->gameObject()->SetActive(true);
        icon->SetEnabledTower(true);
        Place(icon, i, n);
    }
}

void TowerIconManager::EnableIcon(const std::shared_ptr<engine::Template>& tower) {
    GUITowerButton* icon = FindIcon(tower);
    if (!icon) return;
    PruneDead();
    int index = RowIndex(icon);
    // An icon already in the row keeps its place; a new one takes the right end.
    if (index < 0) {
        m_vActiveIcons.emplace_back(icon);
        index = static_cast<int>(m_vActiveIcons.size()) - 1;
    }
    const int n = static_cast<int>(m_vActiveIcons.size());
    icon->gameObject()->SetActive(true);
    icon->SetEnabledTower(true);
    Place(icon, index, n);
    for (FadeInOutTowerIcon* fader : icon->GetComponentsInChildren<FadeInOutTowerIcon>(true)) fader->StartFadeIn();
    // The last slot is the same for any n (right edge - 60), so just the icons before it slide.
    // With the edge at 400, going from 3 to 4 icons takes slot 0 from 240 to 190.
    for (int i = 0; i + 1 < n; ++i) SlideTo(m_vActiveIcons[static_cast<size_t>(i)].Get(), i, n);
}

void TowerIconManager::EnableIcon(const std::string& strGameObjTowerName) {
    for (const auto& [tower, icon] : m_vAllIcons)
        if (tower == strGameObjTowerName && icon) {
            EnableIcon(icon->AvailableTower);
            return;
        }
}

void TowerIconManager::DisableIcon(const std::shared_ptr<engine::Template>& tower) {
    GUITowerButton* icon = FindIcon(tower);
    // Pruned before the search, as removing dead handles later would shift the index k.
    PruneDead();
    const int k = icon ? RowIndex(icon) : -1;
    if (k < 0) return;
    icon->SetEnabledTower(false);
    for (FadeInOutTowerIcon* fader : icon->GetComponentsInChildren<FadeInOutTowerIcon>(true)) fader->StartFadeOut();
    m_vActiveIcons.erase(m_vActiveIcons.begin() + k);
    const int n = static_cast<int>(m_vActiveIcons.size());
    // Icons right of the gap already stand where the shorter row wants them: with the edge at 400,
    // the fourth of 4 is at 340, as is the third of 3. Those left of the gap move by 50.
    for (int i = 0; i < k; ++i) SlideTo(m_vActiveIcons[static_cast<size_t>(i)].Get(), i, n);
}

void TowerIconManager::DisableIcon(const std::string& strGameObjTowerName) {
    for (const auto& h : m_vActiveIcons)
        if (GUITowerButton* icon = h.Get(); icon && icon->TowerName() == strGameObjTowerName) {
            // Erases from the list this loop walks, so the return right after it is required.
            DisableIcon(icon->AvailableTower);
            return;
        }
}

void TowerIconManager::LockTower(const std::shared_ptr<engine::Template>& tower, bool bLock) {
    if (!tower) return;
    // Just icons now in the row are reached; one that joins later is not locked by this call.
    for (const auto& h : m_vActiveIcons)
        if (GUITowerButton* icon = h.Get(); icon && icon->TowerName() == tower->name()) {
            icon->Locked(bLock);
            return;
        }
}

void TowerIconManager::BounceTower(const std::shared_ptr<engine::Template>& tower, bool bBounce) {
    if (!tower) return;
    for (const auto& h : m_vActiveIcons)
        if (GUITowerButton* icon = h.Get(); icon && icon->TowerName() == tower->name()) {
            icon->EnableBounce(bBounce);
            return;
        }
}

void TowerIconManager::LockTowers(bool bLock) {
    for (const auto& h : m_vActiveIcons)
        if (GUITowerButton* icon = h.Get()) icon->Locked(bLock);
}

std::vector<GUITowerButton*> TowerIconManager::GetActiveTowers() const {
    std::vector<GUITowerButton*> out;
    for (const auto& h : m_vActiveIcons)
        if (GUITowerButton* icon = h.Get()) out.push_back(icon);
    return out;
}

std::shared_ptr<engine::Template> TowerIconManager::GetActiveTower(const std::string& strTowerName) const {
    const GUITowerButton* icon = FindIconByName(strTowerName);
    return icon ? icon->AvailableTower : nullptr;
}

std::shared_ptr<engine::Template> TowerIconManager::GetTowerPrefab(const std::string& strTowerName) const {
    std::shared_ptr<engine::Template> t = GetActiveTower(strTowerName);
    if (!t) engine::Log::Error("Nie znaleziono wiezy o podanej nazwie = " + strTowerName);
    return t;
}

void TowerIconManager::Restart() {
    // The old row is reset and hidden while the list still names it; the basic icons are shown
    // again by InitIconsPos below.
    for (const auto& h : m_vActiveIcons) {
        GUITowerButton* icon = h.Get();
        if (!icon) continue;
        for (FadeInOutTowerIcon* fader : icon->GetComponentsInChildren<FadeInOutTowerIcon>(true))
            if (fader->enabled()) fader->ShowObj();
        // A slide still under way would go on moving the icon after it is placed.
        if (MoveObjFromTo* move = icon->GetComponentInChildren<MoveObjFromTo>(true)) move->SetEnabled(false);
        icon->gameObject()->SetActive(false);
    }
    m_vActiveIcons = m_vBasicIcons;
    InitIconsPos();
}

void TowerIconManager::Save() const {
    int c = 0;
    for (const auto& h : m_vActiveIcons) {
        const GUITowerButton* icon = h.Get();
        if (!icon) continue;
        const bool basic =
            std::any_of(m_vBasicIcons.begin(), m_vBasicIcons.end(), [icon](const auto& b) { return b.Get() == icon; });
        if (basic) continue;
        // c advances just for saved icons, so the keys have no gaps: a row of two basic icons and
        // two added ones gives numbers 0 and 1 and a count of 2. Names left from a longer save lie
        // past the count and are not read.
        PlayerPrefsWrapper::SetStringSecure(kKeyActiTower + std::to_string(c), icon->gameObject()->name());
        ++c;
    }
    PlayerPrefsWrapper::SetIntSecure(kKeyNumActiTowers, c);
}

void TowerIconManager::Load() {
    // A count from storage is bounded by the icons there are.
    const int n =
        std::min(PlayerPrefsWrapper::GetIntSecure(kKeyNumActiTowers, 0), static_cast<int>(m_vAllIcons.size()));
    if (n <= 0) return;
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i)
        names.push_back(PlayerPrefsWrapper::GetStringSecure(kKeyActiTower + std::to_string(i), ""));
    // Walks the registered icons, so the added ones follow registration order, not the saved
    // order.
    for (const auto& [tower, h] : m_vAllIcons) {
        GUITowerButton* icon = h.Get();
        if (!icon) continue;
        auto it = std::find(names.begin(), names.end(), icon->gameObject()->name());
        if (it == names.end()) continue;
        m_vActiveIcons.emplace_back(icon);
        // Each saved name is used up by one icon.
        names.erase(it);
    }
    InitIconsPos();
}

void TowerIconManager::SynchroAvailableTowers() const {
    Level* level = Level::instance.Get();
    if (!level) return;
    // t is a reference, so the level's own list is changed; entries with no registered match stay.
    for (auto& t : level->m_tAvailableTowers)
        if (t)
            if (std::shared_ptr<engine::Template> mine = GetActiveTower(t->name())) t = mine;
}
