/*
 * Runs a tower-buy icon: `Start` reads the picture's rectangle and the tower's price, and `Update`
 * eases the shown fill towards the share of the price that the player's money covers. Crossing
 * into affordable switches from the partial picture to the full one, with its effects; falling
 * below switches back. `EvClick` checks the real money, not the eased fill, before it asks the
 * level to create a tower for dragging. The saved picture rectangle is the base for each resize,
 * so it must be taken before the fill first changes the picture.
 */
#include "gui/GUITowerButton.h"

#include <algorithm>
#include <cmath>

#include "effects/FxManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "foundation/SoundManager.h"
#include "gui/FastGUIFadeInOut.h"
#include "gui/FastGUITextureC.h"
#include "gui/GUICamera.h"
#include "stage/GameStatus.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"

namespace {
constexpr float kFillEase = 0.1f;      // the fill moves this share of the way a frame
constexpr float kAffordableAt = 0.99f; // a fill this full turns an affordable icon on
// A fill closer than this to its target jumps onto it; easing alone would only keep shrinking the
// gap.
constexpr float kSnap = 0.01f;
constexpr float kPartialShare = 0.9f; // a partly filled icon shows at most this much
// Bounds the recursion in `FindTowerData`, so templates that name each other in a circle end in a
// null result.
constexpr int kMaxTemplateDepth = 8;

void PlaySound(SoundManager::ESoundID id) {
    if (SoundManager* s = SoundManager::instance.Get()) s->PlaySound(id);
}

// The first object entry (following template nesting) that carries a Tower's cost list.
const engine::JsonValue* FindTowerData(const engine::JsonValue& object, int depth) {
    if (!object.is_object() || depth > kMaxTemplateDepth) return nullptr;
    // The object's own components are searched before its template, so a cost list given on the
    // object wins over an inherited one.
    if (auto c = object.find("components"); c != object.end() && c->is_array())
        for (const auto& comp : *c)
            if (comp.is_object() && comp.contains("TowerCost")) return &comp;
    if (auto t = object.find("template"); t != object.end() && t->is_string())
        if (const engine::JsonValue* data = engine::World::Current().TemplateData(t->text()))
            if (data->contains("object")) return FindTowerData((*data)["object"], depth + 1);
    return nullptr;
}
} // namespace

void GUITowerButton::Describe(engine::TypeBuilder& b) {
    b.Field("AvailableTower", &GUITowerButton::AvailableTower);
    b.Field("_COMeshObjActive", &GUITowerButton::_COMeshObjActive);
    b.Field("_COMeshObjNotActive", &GUITowerButton::_COMeshObjNotActive);
    b.Field("_COFastGUIActive", &GUITowerButton::_COFastGUIActive);
    b.Field("_COMeshCanBuy", &GUITowerButton::_COMeshCanBuy);
    b.Field("_COCanBuyFadeInOut", &GUITowerButton::_COCanBuyFadeInOut);
    b.Field("_BounceSpeed", &GUITowerButton::_BounceSpeed);
    b.Field("_MaxBounceAmplitude", &GUITowerButton::_MaxBounceAmplitude);
    b.Message("EvClick", &GUITowerButton::EvClick);
    b.Message("EvFadeInEnd", &GUITowerButton::EvFadeInEnd);
}

const std::string& GUITowerButton::TowerName() const {
    // A static empty string gives the returned reference something lasting to point to when no
    // tower is set.
    static const std::string kNone;
    return AvailableTower ? AvailableTower->name() : kNone;
}

// The resting scale is saved before any bounce, because `Update` and `EnableBounce` both work from
// it.
void GUITowerButton::Awake() { m_vInitScale = transform()->localScale(); }

// The picture's rectangle is read once every object has woken: a picture named by its atlas cell
// has its rectangle only after its own wake.
void GUITowerButton::TakePicture() {
    if (const FastGUITextureC* pic = _COFastGUIActive.Get()) {
        // x keeps the starting v and y the ending v; `ShowFill` measures back from the end, and
        // the full picture restores the start.
        m_fInitV = engine::Vector2(pic->UvStart.y, pic->UvEnd.y);
        m_fDiffV = pic->UvEnd.y - pic->UvStart.y;
        m_fIconH = pic->Wymiary.y;
    }
}

// Looks the price and type up in the template's data, so no tower has to be created. On each early
// return the price keeps its default of 0.
void GUITowerButton::ReadTower() {
    if (!AvailableTower) {
        engine::Log::Error("Nie wybrano wiezy w przycisku GUI (" + gameObject()->Path() + ")", gameObject());
        return;
    }
    const engine::JsonValue* data = engine::World::Current().TemplateData(AvailableTower->name());
    const engine::JsonValue* tower = data && data->contains("object") ? FindTowerData((*data)["object"], 0) : nullptr;
    if (!tower) {
        engine::Log::Error("GUITowerButton " + gameObject()->Path() + ": the template \"" + AvailableTower->name() +
                               "\" carries no Tower with a TowerCost",
                           gameObject());
        return;
    }
    const engine::JsonValue& cost = (*tower)["TowerCost"];
    // Only the first entry, the cost at level 0, is used, and a negative cost counts as 0.
    if (cost.is_array() && !cost.empty() && cost[0].is_number()) m_nTowerValue = std::max(0, cost[0].get<int>());
    if (auto t = tower->find("m_eTowerType"); t != tower->end() && t->is_number_integer())
        m_eTowerType = static_cast<Tower::ETowerType>(t->get<int>());
}

void GUITowerButton::Start() {
    TakePicture();
    // Has to come before the price text below, which prints the value read here.
    ReadTower();
    // A price text on the icon shows the tower's price.
    if (engine::Transform* price = transform()->FindDeep(kPriceChild))
        if (auto* text = price->gameObject()->GetComponent<engine::TextMesh>())
            text->SetText(std::to_string(m_nTowerValue));
    if (transform()->childCount() == 0)
        engine::Log::Error("Tower button nie dziecka z obrazkiem nieaktywnej wiezy (" + gameObject()->Path() + ")",
                           gameObject());
    // The icon starts as affordable, with the grey picture hidden to match; if money is short, the
    // first `Update` that sees it brings the grey back.
    m_fPercent = m_fDestPercent = 1.0f;
    if (engine::MeshRenderer* grey = _COMeshObjNotActive.Get()) grey->SetEnabled(false);
    m_bNotActiveShown = false;
}

// Gives the affordable share of the price, from 0 to 1: 30 of 120 is 0.25. The clamp returns
// exactly 1 once the money suffices, which the equality test in `Update` depends on. With no game
// status the money counts as 0.
float GUITowerButton::MoneyShare() const {
    const GameStatus* status = GameStatus::instance.Get();
    if (m_nTowerValue <= 0) return 1.0f; // a free tower is always affordable
    const float money = status ? status->CurrentMoney() : 0.0f;
    return std::clamp(money / static_cast<float>(m_nTowerValue), 0.0f, 1.0f);
}

void GUITowerButton::ShowFill(float fFill) {
    FastGUITextureC* pic = _COFastGUIActive.Get();
    if (!pic) return;
    // The end v stays put while the start moves, so the picture is uncovered from the bottom. With
    // v from 0.2 to 0.6, height 80 and fill 0.5, the start becomes 0.6 - 0.9 * 0.5 * 0.4 = 0.42
    // and the height 36.
    pic->UvStart.y = m_fInitV.y - kPartialShare * fFill * m_fDiffV;
    pic->Wymiary.y = m_fIconH * fFill * kPartialShare;
    pic->UpdateUVs();
    pic->UpdateSize();
}

void GUITowerButton::Update() {
    // A disabled button freezes entirely, its bounce included.
    if (!m_bEnabled) return;
    m_fDestPercent = MoneyShare();
    if (m_fPercent != m_fDestPercent) {
        m_fPercent += (m_fDestPercent - m_fPercent) * kFillEase;
        // Both tests are needed: a fill near full may still be heading for a lower target. Setting
        // it to exactly 1 ends the easing, so the sound and sparkle come once per crossing.
        if (m_fPercent >= kAffordableAt && m_fDestPercent == 1.0f) {
            m_fPercent = 1.0f;
            PlaySound(SoundManager::STAGE_MENU_TOWER_JUST_ACTIVE);
            // The object's position is the picture's left corner, so half the width moves the
            // sparkle to its middle.
            const float halfWidth = _COFastGUIActive ? _COFastGUIActive->Wymiary.x / 2.0f : 0.0f;
            if (FxManager* fx = FxManager::instance.Get())
                fx->EmitFx(FxManager::FX_TOWER_AVAILABLE, transform()->position() + engine::Vector3(halfWidth, 0, 0));
            if (engine::MeshRenderer* grey = _COMeshObjNotActive.Get()) grey->SetEnabled(false);
            m_bNotActiveShown = false;
            if (FastGUIFadeInOut* glow = _COCanBuyFadeInOut.Get()) glow->Visible(true);
            if (FastGUITextureC* pic = _COFastGUIActive.Get()) {
                // Undoes what `ShowFill` did: the saved start and height bring back the whole
                // picture, without the 0.9 limit.
                pic->UvStart.y = m_fInitV.x;
                pic->Wymiary.y = m_fIconH;
                pic->UpdateUVs();
                pic->UpdateSize();
            }
        } else {
            // The flag makes the switch to grey happen once per shortage, not on each easing
            // frame.
            if (!m_bNotActiveShown) {
                if (engine::MeshRenderer* grey = _COMeshObjNotActive.Get()) grey->SetEnabled(true);
                m_bNotActiveShown = true;
                if (FastGUIFadeInOut* glow = _COCanBuyFadeInOut.Get()) glow->Visible(false);
            }
            if (std::fabs(m_fPercent - m_fDestPercent) < kSnap) m_fPercent = m_fDestPercent;
            // A second easing step in the same frame: from 0.5 towards 1 the fill goes to 0.55
            // above and to 0.595 here.
            m_fPercent += (m_fDestPercent - m_fPercent) * kFillEase;
            ShowFill(m_fPercent);
        }
    }
    if (m_bEnableBounce) {
        m_fTimerBounce += engine::Time::deltaTime() * _BounceSpeed;
        // Scaled from the resting size, not the current one, so the bounce can't drift; an
        // amplitude of 0.1 swings between 0.9 and 1.1.
        transform()->SetLocalScale(m_vInitScale * (1.0f + _MaxBounceAmplitude * std::sin(m_fTimerBounce)));
    }
}

void GUITowerButton::EnableBounce(bool bBounce) {
    m_bEnableBounce = bBounce;
    if (!bBounce) {
        // Starting again from a sine of zero lets the next bounce begin at the resting size
        // without a jump.
        m_fTimerBounce = 0.0f;
        transform()->SetLocalScale(m_vInitScale);
    }
}

void GUITowerButton::EvClick(int nTouchID) {
    const GameStatus* status = GameStatus::instance.Get();
    const float money = status ? status->CurrentMoney() : 0.0f;
    // A refusal the player can understand gets a sound; the checks further down return silently.
    if (m_bLocked || !m_bEnabled || money < static_cast<float>(m_nTowerValue)) {
        PlaySound(SoundManager::STAGE_MENU_TOWER_NOT_ACTIVE);
        return;
    }
    Level* level = Level::instance.Get();
    if (LogicManager::speedUp() < 1 || !level || level->StageState() != Level::MODE_NORMAL) return;
    const GUICamera* gui = GUICamera::instance.Get();
    const engine::Camera* cam = gui ? gui->COGUICamera() : nullptr;
    if (!cam) return;
    const FastGUITextureC* pic = _COFastGUIActive.Get();
    // Uses the saved full height, because the picture's own height may still be reduced while the
    // fill catches up with the money.
    const engine::Vector3 half =
        pic ? engine::Vector3(pic->Wymiary.x / 2.0f, m_fIconH / 2.0f, 0.0f) : engine::Vector3();
    // The level is given a point in screen pixels, so the picture's centre is projected through
    // the GUI camera first.
    const engine::Vector3 screen = cam->WorldToScreenPoint(transform()->position() + half);
    level->CreateTowerToDrag(AvailableTower, engine::Vector2(screen.x, screen.y), nTouchID);
    PlaySound(SoundManager::STAGE_MENU_TOWER_ACTIVE);
}

void GUITowerButton::EvFadeInEnd() {
    m_bEnabled = true;
    FastGUIFadeInOut* glow = _COCanBuyFadeInOut.Get();
    if (!glow) return;
    // The highlight is set straight from the current money, since the eased fill may lag behind
    // it.
    if (MoneyShare() >= 1.0f) glow->ShowObj();
    else glow->HideObj();
}
