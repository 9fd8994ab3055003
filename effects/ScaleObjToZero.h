#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

// Shrinks a power-up item away once it is switched on: counts ScaleTime (taken at wake) down by
// the logic step time once per frame, shrinking the local scale from its value when enabled to 0
// (ScaleObject) and the sprite scale from BasicSpriteScale to 0 (ScaleSprite); then it disables
// itself with both at 0. Re-enabled midway it shrinks from where it stands over the time left.
class ScaleObjToZero : public engine::Component {
public:
    // ---- designer-set ----
    bool ScaleObject = true;
    float ScaleTime = 0.0f;
    bool ScaleSprite = false;
    float BasicSpriteScale = 1.0f;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // Stores the local scale and timer as secure floats under the name followed by
    // "SOLocalScaleX", "SOLocalScaleY", "SOLocalScaleZ", "SOTimer".
    void Save(const std::string& strObjectName) const;
    // Restores them (0 for a missing key) and deletes the four keys.
    void Load(const std::string& strObjectName);

    float Scale() const { return m_fScale; }
    void SetScale(float f) { m_fScale = f; }
    float timer() const { return m_fTimer; }

private:
    void ComputeRates();

    float m_fScaleSpeed = 0.0f;
    float m_fScale = 0.0f;
    engine::Vector3 m_vBasicScale;
    engine::Vector3 m_vScaleSpeed;
    float m_fTimer = 0.0f;
    bool m_bAwake = false;
};
