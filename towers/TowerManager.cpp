/*
 * Keeps the stage's registry of towers, with separate lists for twins and generals, and runs
 * whatever concerns several towers at once: stage events, buffs on arrival, range searches, random
 * picks, mass sales, placing without a drag, and saving. The lists hold handles that may outlive
 * their towers, so most work starts from LiveTowers or LiveTwins, which return filtered copies.
 * Those copies let a tower be sold or killed during a walk while the lists themselves change.
 * Distances are compared squared, with the edge of the range counted as inside.
 */
#include "towers/TowerManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "foundation/GubboPrefs.h"
#include "foundation/ManagerInstance.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "foundation/SoundManager.h"
#include "gui/GUICamera.h"
#include "gui/GUITowerButton.h"
#include "services/KWAchievements.h"
#include "stage/Level.h"
#include "towers/TowerGeneral.h"
#include "towers/TowerPlace.h"
#include "towers/TowerPlaceManager.h"

namespace {

float SqrDistance(const engine::Vector3& a, const engine::Vector3& b) { return (a - b).sqrMagnitude(); }

engine::Vector3 PositionOf(const engine::Component& c) { return c.transform()->position(); }

// A tower counts as gone as soon as its destruction has begun, even while its handle still
// resolves.
template <class T>
bool Live(const engine::Handle<T>& h) {
    const T* t = h.Get();
    return t && !t->IsDestroying();
}

// Removes the first match only and keeps the order of the rest; an item that is not in the list
// changes nothing.
template <class T>
void EraseHandle(std::vector<engine::Handle<T>>& list, const T* item) {
    const auto it =
        std::find_if(list.begin(), list.end(), [item](const engine::Handle<T>& h) { return h.Get() == item; });
    if (it != list.end()) list.erase(it);
}

} // namespace

void TowerManager::Awake() { ManagerInstance::Register(instance, this); }

void TowerManager::Start() { m_bStartFinished = true; }

// The result follows the order in which towers joined, which decides ties in the queries below and
// the numbering of saved towers. Dead handles are skipped, not removed.
std::vector<Tower*> TowerManager::LiveTowers() const {
    std::vector<Tower*> out;
    out.reserve(m_vTowers.size());
    for (const auto& h : m_vTowers)
        if (Live(h)) out.push_back(h.Get());
    return out;
}

std::vector<Tower*> TowerManager::LiveTwins() const {
    std::vector<Tower*> out;
    for (const auto& h : m_vTowersTwin)
        if (Live(h)) out.push_back(h.Get());
    return out;
}

// ---- registry and stage events ----

void TowerManager::EvBuyTower(Tower* coTower) {
    if (!coTower) return;
    // Generals already standing buff the newcomer here. A general that finishes its construction
    // later finds this tower through GetTowersInRange instead.
    CheckMetGeneral(coTower);
    m_vTowers.emplace_back(coTower);
    coTower->transform()->SetParent(transform(), true);
}

void TowerManager::EvSellTower(Tower* coTower) {
    if (!coTower) return;
    EraseHandle(m_vTowers, coTower);
    const bool twin = std::any_of(m_vTowersTwin.begin(), m_vTowersTwin.end(),
                                  [coTower](const engine::Handle<Tower>& h) { return h.Get() == coTower; });
    if (!twin) return;
    // The twins' beams are the twin issue's: every twin is told through its message.
    for (Tower* t : LiveTwins()) t->gameObject()->SendMessage("RemoveConnection", coTower->gameObject());
    // The sold tower leaves the twin list only after the messages, so it is still listed while the
    // others drop their connection to it.
    EraseHandle(m_vTowersTwin, coTower);
}

void TowerManager::SetTowersSleep() {
    for (Tower* t : LiveTowers()) t->GameStatusTowerSleep();
}

void TowerManager::SetTowersWakeUp() {
    for (Tower* t : LiveTowers()) t->GameStatusTowerWakeUp();
}

void TowerManager::EvEndGame() {
    for (Tower* t : LiveTowers()) t->EvEndGame();
}

void TowerManager::RestartStage() {
    // The towers are killed from a copy, and the lists are emptied afterwards, so calls made by a
    // dying tower cannot disturb the walk.
    for (Tower* t : LiveTowers()) t->KillYourself();
    m_vTowers.clear();
    m_vTowersTwin.clear();
    m_vGenerals.clear();
}

void TowerManager::UpgradeAllTowers() {
    const std::vector<Tower*> towers = LiveTowers();
    if (towers.empty()) return;
    // The sound plays once for the whole batch, even if every tower then refuses the upgrade.
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlaySound(SoundManager::TOWER_UPGRADE);
    int upgraded = 0;
    // UpgradeTower returns false for a tower that cannot level up now, so the achievement receives
    // the number of real upgrades.
    for (Tower* t : towers)
        if (t->UpgradeTower(true)) ++upgraded;
    if (KWAchievements* achievements = KWAchievements::singleton()) achievements->EvPowerupUpgrade(upgraded);
}

// ---- generals and twins ----

void TowerManager::AddGeneral(TowerGeneral* coGeneral) {
    if (coGeneral) m_vGenerals.emplace_back(coGeneral);
}

void TowerManager::RemoveGeneral(TowerGeneral* coGeneral) { EraseHandle(m_vGenerals, coGeneral); }

void TowerManager::CheckMetGeneral(Tower* coTower) {
    if (!coTower) return;
    // Works on a copy, so the walk stays valid if meeting a general changes the list.
    const std::vector<engine::Handle<TowerGeneral>> generals = m_vGenerals;
    for (const auto& h : generals) {
        TowerGeneral* general = h.Get();
        if (!general || general->IsDestroying()) continue;
        const float reach = general->ReachRange();
        // Comparing squares saves a root: a reach of 3.1 accepts a squared distance up to 9.61.
        if (SqrDistance(PositionOf(*general), PositionOf(*coTower)) <= reach * reach) coTower->EvMetGeneral(general);
    }
}

// A registered tower standing at vPos is part of the result, so callers that search around a tower
// get that tower back too.
std::vector<Tower*> TowerManager::GetTowersInRange(const engine::Vector3& vPos, float fRange) const {
    std::vector<Tower*> out;
    for (Tower* t : LiveTowers())
        if (SqrDistance(vPos, PositionOf(*t)) <= fRange * fRange) out.push_back(t);
    return out;
}

void TowerManager::AddTwinTower(Tower* coTower) {
    if (coTower) m_vTowersTwin.emplace_back(coTower);
}

// Adds to vTowersInRng without clearing it. Two twins connect when their ranges together span the
// gap: ranges 2 and 3 reach a distance of 5. Only active twins are taken.
void TowerManager::GetTwinTowersInRng(std::vector<Tower*>& vTowersInRng, Tower* coTower) {
    if (m_vTowersTwin.size() < 2 || !coTower) return;
    // The tower is taken out for the search so that it cannot be its own neighbour, and put back
    // at the end of the list, which changes the order of the twins.
    EraseHandle(m_vTowersTwin, coTower);
    for (Tower* t : LiveTwins()) {
        const float reach = coTower->Range() + t->Range();
        if (t->IsActive() && SqrDistance(PositionOf(*t), PositionOf(*coTower)) <= reach * reach)
            vTowersInRng.push_back(t);
    }
    m_vTowersTwin.emplace_back(coTower);
}

Tower* TowerManager::GetRandTowerTwin(Tower* coTower) {
    if (m_vTowersTwin.size() < 2 || !coTower) return nullptr;
    EraseHandle(m_vTowersTwin, coTower);
    const std::vector<Tower*> others = LiveTwins();
    // Put back before the empty check, so the early return cannot lose the tower from the list.
    m_vTowersTwin.emplace_back(coTower);
    if (others.empty()) return nullptr;
    // The index relies on Range leaving out its upper bound, here as in the other random picks.
    return others[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(others.size())))];
}

// True when some twin has at least kTwinConnections other twins in reach. Whether a twin is active
// is not asked, unlike in GetTwinTowersInRng.
bool TowerManager::CheckAchiveTwinTowersConnected() const {
    const std::vector<Tower*> twins = LiveTwins();
    const size_t n = twins.size();
    // A twin needs that many others besides itself, so a smaller group cannot qualify.
    if (n < static_cast<size_t>(kTwinConnections) + 1) return false;
    std::vector<int> connections(n, 0);
    // Each pair is visited once and credited to both ends. With A, B and C in mutual reach, A's
    // pass leaves A with 2 and the others with 1 each; B's pass adds the pair B-C and brings both
    // to 2.
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            const float reach = twins[i]->Range() + twins[j]->Range();
            if (SqrDistance(PositionOf(*twins[i]), PositionOf(*twins[j])) <= reach * reach) {
                ++connections[i];
                ++connections[j];
            }
        }
        // Every pair of tower i has been counted once the outer walk has passed it.
        if (connections[i] >= kTwinConnections) return true;
    }
    return false;
}

// ---- tutorials ----

void TowerManager::AllTowersCanBePressed(bool bCanBePressed) {
    for (Tower* t : LiveTowers()) t->SetCanBePressed(bCanBePressed);
}

void TowerManager::AllTowersCreateTutorial(const std::shared_ptr<engine::Template>& goTutorial) {
    const std::vector<Tower*> towers = LiveTowers();
    // Only the tower that joined first among the living gets the tutorial, while the deletion
    // below goes to all of them.
    if (!towers.empty()) towers.front()->CreateTutorial(goTutorial);
}

void TowerManager::AllTowersDeleteTutorial() {
    for (Tower* t : LiveTowers()) t->DeleteTutorial();
}

// ---- queries ----

float TowerManager::GetAllTowersValue() const {
    float total = 0.0f;
    for (const Tower* t : LiveTowers()) total += static_cast<float>(t->TotalCost());
    return total;
}

void TowerManager::ResetTowerCounterKills() {
    for (Tower* t : LiveTowers()) t->SetCounterMonsterKilled(0);
}

Tower* TowerManager::GetTowerTheKiller() const {
    Tower* best = nullptr;
    // Towers that cannot be upgraded are passed over, and the strict comparison keeps the earlier
    // tower on a tie. The result is null when no tower qualifies.
    for (Tower* t : LiveTowers())
        if (t->IsUpgradeable() && (!best || t->CounterMonsterKilled() > best->CounterMonsterKilled())) best = t;
    return best;
}

// Unlike the overload without a type, this one reads no kill counter: it picks at random among the
// upgradeable towers of the type.
Tower* TowerManager::GetTowerTheKiller(Tower::ETowerType eTowerType) const {
    std::vector<Tower*> candidates;
    for (Tower* t : LiveTowers())
        if (t->TowerType() == eTowerType && t->IsUpgradeable()) candidates.push_back(t);
    if (candidates.empty()) return nullptr;
    return candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

Tower* TowerManager::GetTowerThePussy() const {
    Tower* best = nullptr;
    // Compares the total kills rather than the counter that ResetTowerCounterKills sets to 0, and
    // includes towers that cannot be upgraded. A tie keeps the earlier tower.
    for (Tower* t : LiveTowers())
        if (!best || t->TotalMonstersKilled() < best->TotalMonstersKilled()) best = t;
    return best;
}

Tower* TowerManager::GetRandTower() const {
    const std::vector<Tower*> towers = LiveTowers();
    if (towers.empty()) return nullptr;
    return towers[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(towers.size())))];
}

Tower* TowerManager::GetRandTower(Tower::ETowerType eType) const {
    std::vector<Tower*> candidates;
    for (Tower* t : LiveTowers())
        if (t->TowerType() == eType) candidates.push_back(t);
    if (candidates.empty()) return nullptr;
    return candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

Tower* TowerManager::GetTowerByPlace(const std::string& strTowerPlaceName) const {
    for (Tower* t : LiveTowers())
        if (t->TowerPlaceName() == strTowerPlaceName) return t;
    return nullptr;
}

TowerPlace* TowerManager::GetRandTowerPlace() const {
    const TowerPlaceManager* places = TowerPlaceManager::instance.Get();
    // A missing place manager counts as no free places, so the call below has a valid index from 0
    // to free - 1.
    const int free = places ? places->NumFreePlaces() : 0;
    if (free <= 0) return nullptr;
    return places->GetFreeTowerPlace(engine::Random::Range(0, free));
}

std::shared_ptr<engine::Template> TowerManager::GetTower(const std::string& strPrefabTower) const {
    const GUICamera* gui = GUICamera::instance.Get();
    return gui ? gui->GetTowerPrefab(strPrefabTower) : nullptr;
}

void TowerManager::SellAllTypeTowers(Tower::ETowerType eTowerType) {
    const std::vector<Tower*> towers = LiveTowers();
    // Sells the latest arrivals first. Each sale may shorten m_vTowers, but the walk uses its own
    // copy.
    for (size_t i = towers.size(); i-- > 0;)
        if (towers[i]->TowerType() == eTowerType) towers[i]->SellTower();
}

void TowerManager::SellAllTowers() {
    const std::vector<Tower*> towers = LiveTowers();
    for (size_t i = towers.size(); i-- > 0;) towers[i]->SellTower();
}

// ---- placement without a drag ----

bool TowerManager::PlaceTowerOnPlace(const std::shared_ptr<engine::Template>& goPrefabTower, TowerPlace* coTowerPlace) {
    if (!coTowerPlace || !goPrefabTower) return false;
    engine::GameObject* go = engine::World::Current().Instantiate(
        goPrefabTower->name(), coTowerPlace->transform()->position(), engine::Quaternion::Identity());
    Tower* tower = go ? go->GetComponent<Tower>() : nullptr;
    if (!tower || !tower->IsValid()) {
        if (go && !tower) {
            engine::Log::Error("TowerManager: the template \"" + goPrefabTower->name() + "\" has no Tower", go);
            // An instance without a Tower component would stay in the world with nothing to manage
            // it, so it is removed.
            engine::World::Current().Destroy(go);
        }
        return false;
    }
    tower->SetPrefabName(goPrefabTower->name());
    PlaceTower(coTowerPlace, tower);
    return true;
}

bool TowerManager::PlaceTowerOnRandPlace(const std::shared_ptr<engine::Template>& goPrefabTower) {
    TowerPlace* place = GetRandTowerPlace();
    return place && PlaceTowerOnPlace(goPrefabTower, place);
}

// Places nothing when there is no HUD, no free place or no active tower icon. The template comes
// from the chosen icon, so the choice is limited to the towers the HUD has active.
void TowerManager::PlaceRandTowerOnRandPlace() {
    const GUICamera* gui = GUICamera::instance.Get();
    TowerPlace* place = GetRandTowerPlace();
    if (!gui || !place) return;
    const std::vector<GUITowerButton*> icons = gui->GetActiveTowers();
    if (icons.empty()) return;
    PlaceTowerOnPlace(
        icons[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(icons.size())))]->AvailableTower, place);
}

// Runs a drag and its drop in one go, so a tower placed by code goes through the same steps as one
// the player drags.
void TowerManager::PlaceTower(TowerPlace* coTowerPlace, Tower* coTower) {
    if (!coTower || !coTower->IsValid()) return;
    // Called directly because the drag and the drop follow within this same call and need a
    // started tower.
    coTower->Start();
    coTower->SetIsLoaded(true);
    // The number passed is one past the present count, allowing for the tower being placed.
    coTower->StartDraging(NumTowers() + 1);
    coTower->DropTowerOnTowerPlace(coTowerPlace);
}

// ---- mid-stage save ----

void TowerManager::SaveGame() const {
    const std::vector<Tower*> towers = LiveTowers();
    PlayerPrefsWrapper::SetIntSecure(kKeyNumTowers, static_cast<int>(towers.size()));
    // Living towers are numbered without gaps: three towers use the suffixes 0, 1 and 2, the same
    // ones Load walks through.
    for (size_t i = 0; i < towers.size(); ++i) towers[i]->Save(kKeyTower + std::to_string(i));
}

void TowerManager::Load() {
    int count = PlayerPrefsWrapper::GetIntSecure(kKeyNumTowers, 0);
    // The count is removed as soon as it is read, so a second Load without a new save finds 0 and
    // restores nothing.
    PlayerPrefsWrapper::DeleteKeySecure(kKeyNumTowers);
    // Checked before the loop, so a damaged count cannot start a long run of failed reads. Exactly
    // kMaxSavedTowers is still accepted.
    if (count < 0 || count > kMaxSavedTowers) {
        engine::Log::Error("TowerManager: \"" + std::string(kKeyNumTowers) + "\" holds " + std::to_string(count) +
                               ", outside 0.." + std::to_string(kMaxSavedTowers) + "; no tower is restored",
                           gameObject());
        return;
    }
    const Level* level = Level::instance.Get();
    for (int i = 0; i < count; ++i) {
        const std::string key = kKeyTower + std::to_string(i);
        // A record that cannot be used costs only its own tower; the loop goes on with the next
        // number.
        const std::optional<Tower::PrivateData> record = GubboPrefs::LoadObject<Tower::PrivateData>(key);
        if (!record) {
            engine::Log::Error("TowerManager: the saved tower \"" + key + "\" is missing or unreadable; it is left out",
                               gameObject());
            continue;
        }
        // No level, an unknown template name and a failed instantiation all end as a null tower,
        // so one check below handles them together.
        const std::shared_ptr<engine::Template> prefab =
            level ? level->GetTowerPrefab(record->m_strPrefabName) : nullptr;
        engine::GameObject* go = prefab ? engine::World::Current().Instantiate(prefab->name(), transform()) : nullptr;
        Tower* tower = go ? go->GetComponent<Tower>() : nullptr;
        if (!tower || !tower->IsValid()) {
            engine::Log::Error("TowerManager: the saved tower \"" + key + "\" names the template \"" +
                                   record->m_strPrefabName + "\", which this stage cannot make; it is left out",
                               gameObject());
            // The instance may exist and still lack a valid tower; it is destroyed so that no
            // half-made object stays in the stage.
            if (go) engine::World::Current().Destroy(go);
            continue;
        }
        // The basic setup comes first, so that the saved values are applied to a prepared tower
        // and are not overwritten by its starting state.
        tower->InitStart();
        tower->Load(*record);
    }
}
