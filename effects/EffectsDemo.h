#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

// Drives the effects showcase scene: every logic draw it queues a field of atlas sprites (coins
// turning over their shadows, bobbing gems, power-up items, monsters stepping through their walk
// frames and stunned looks) into the scene's sprite drawer, and every `_BurstInterval` seconds it
// fires the next effect of the registry on a circle around the middle; every `_SoldInterval` seconds
// it plays the sold-tower effect. Nothing of the game uses it.
class EffectsDemo : public engine::Component {
public:
    int _Sprites = 240;           // sprites queued a frame
    float _BurstInterval = 0.5f;  // seconds between effects
    float _BurstRadius = 3.0f;    // circle the effects are fired on
    float _FieldHalfWidth = 7.0f; // the sprite field spans +-this in x
    float _FieldHalfDepth = 4.0f; // and in z
    float _SoldInterval = 3.0f;   // seconds between sold-tower effects
    engine::Vector3 _SoldPosition{5.5f, 0.5f, -2.5f};

    static void Describe(engine::TypeBuilder& b);
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void EvLogicDraw();

    float m_fBurstTimer = 0.0f;
    float m_fSoldTimer = 0.0f;
    int m_nNextFx = 1;
    bool m_bSubscribed = false;
};
