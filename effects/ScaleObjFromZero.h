#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

// Grows a gameplay object (a monster, a power-up item) from nothing when it is created: its local
// scale (with ScaleObject) and a sprite scale value its owner draws with (with ScaleSprite), from 0
// to BasicSpriteScale over ScaleTime seconds of logic time, linearly, ending exactly on the full
// value at the step where the time runs out; then it disables itself. It steps on the logic clock
// (LogicManager::EventLogicUpdate) while enabled; MyUpdate advances it whether enabled or not.
// With ScaleTime 0 the object shows at full scale at once.
class ScaleObjFromZero : public engine::Component {
public:
    // ---- designer-set ----
    float ScaleTime = 1.0f;
    bool ScaleObject = false;
    bool ScaleSprite = false;
    float BasicSpriteScale = 1.0f;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void OnDestroy() override;

    // Advances growing by fDeltaTime seconds.
    void MyUpdate(float fDeltaTime);
    // Takes the four designer values from a template's animator, clears the sprite scale, the timer
    // and the loaded mark, and sets up again (growing from 0).
    void ResetData(const ScaleObjFromZero& coScaleObj);
    // Stores the local scale, timer and sprite scale as secure floats under the name followed by
    // "SOLocalScaleX", "SOLocalScaleY", "SOLocalScaleZ", "SOTimer", "SOScale".
    void Save(const std::string& strMonsterName) const;
    // Restores them (0 for a missing key), marks the state as loaded (set-up then keeps it) and
    // deletes the five keys.
    void Load(const std::string& strMonsterName);

    // Done with for good by its owner, kept for the owner's next life instead of destroyed: it
    // stops stepping (leaves the logic clock's list) and is disabled; owners look past a retired
    // animator as past a destroyed one.
    void Retire();
    bool Retired() const { return m_bRetired; }
    // A retired animator made again as a new one would be: its own state cleared, on the logic
    // clock's list again (at its end, where a new one joins), enabled, then ResetData.
    void Renew(const ScaleObjFromZero& coScaleObj);

    float Scale() const { return m_fScale; }
    void SetScale(float f) { m_fScale = f; }
    float timer() const { return m_fTimer; }
    bool wasLoad() const { return m_bWasLoad; }

private:
    void SetUp();
    void EvLogicUpdate();

    engine::Vector3 m_vBasicScale;
    engine::Vector3 m_vScaleSpeed;
    float m_fScaleSpeed = 0.0f;
    float m_fScale = 0.0f;
    float m_fTimer = 0.0f;
    bool m_bWasLoad = false;
    bool m_bRetired = false;
};
