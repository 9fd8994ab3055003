#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

// Carries a newly bought tower under the finger that bought it until that finger lifts, then
// drops it ("OnDropTower" with true: the tower decides whether it lands on a free place and is
// paid for). It sits on the stage root's object. The tower starts over the icon it came from and
// glides to `OffsetY` pixels above the finger within `_MoveTime` real seconds (the unscaled frame
// time, so fast-forward does not change it); it follows the carrying finger's own position, never
// another finger's. Other fingers are ignored.
class Drag : public engine::Component {
public:
    // ---- designer-set ----
    int OffsetY = 0;
    float _MoveTime = 0.2f;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void OnDestroy() override;

    // Ends a drag in progress (its object is told "KillYourself"), then carries `newOBJ` with
    // finger `nTouchID` from the screen point `vScreenPos`.
    void StartDraging(engine::GameObject* newOBJ, engine::Vector2 vScreenPos, int nTouchID);
    bool IsDragingTower() const { return m_GODragObject.IsAlive(); }
    engine::GameObject* DraggedObject() const { return m_GODragObject.Get(); }
    int TouchID() const { return m_nTouchId; }

    void EvTouchPressed(int nTouchID);
    void EvTouchUp(int nTouchID);

private:
    // The world point of a screen point through the stage camera, on the stage's height.
    static engine::Vector3 ToWorld(const engine::Vector3& screen, bool onStage);

    engine::Handle<engine::GameObject> m_GODragObject;
    engine::Vector3 screenSpace;
    engine::Vector2 m_fDeltaOffset;
    float m_fTimer = 1.0f;
    int m_nTouchId = -1;
};
