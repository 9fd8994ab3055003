#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"

namespace engine {
class Material;
class MeshRenderer;
class Transform;
} // namespace engine

class MoveOffsetAnim;
class Tower;

// An indicator a tower template can carry: it fades in (in engine frame time, _BlendSpeed of alpha
// a second) while a monster its tower may hit is within the tower's range, and fades out when none
// is; a tower under construction shows nothing. It stands at the tower's position plus the
// weapon's ShootOffset and moves with every level the tower gains. Its flipbook (MoveOffsetAnim on
// the same object) runs while it shows.
class TowerRBIndicator : public engine::Component {
public:
    enum EState : int { HIDE = 0, FADE_IN = 1, FADE_OUT = 2, ACTIVE = 3 };

    // ---- designer-set ----
    engine::Handle<Tower> _ParentTower;
    float _BlendSpeed = 2.0f;

    static void Describe(engine::TypeBuilder& b);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The tower gained a level: back over its new weapon.
    void EvTowerUpgrade();

    EState State() const { return m_eState; }
    float Blend() const { return m_fBlend; }

private:
    void ApplyAlpha();
    void ShowFlipbook(bool bShow);

    EState m_eState = HIDE;
    float m_fBlend = 0.0f;
    engine::Color m_COCOlor;
    std::shared_ptr<engine::Material> m_COMaterial;
    engine::Handle<engine::MeshRenderer> m_CORenderer;
    engine::Handle<MoveOffsetAnim> m_COAnim;
    engine::Transform* m_COTransform = nullptr;
    engine::Handle<engine::Transform> m_COTransformTowerRange;
};
