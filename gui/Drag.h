#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"

// Drags a newly made tower with a finger. This first form holds only what the stage root calls;
// the input work completes it (following the finger, dropping on a tower place).
class Drag : public engine::Component {
public:
    // Ends a drag in progress (its object is removed), then drags `newOBJ` with finger `nTouchID`
    // from the screen point `vScreenPos`.
    void StartDraging(engine::GameObject* newOBJ, engine::Vector2 vScreenPos, int nTouchID);
    // Whether an object is being dragged.
    bool IsDragingTower() const { return m_GODragged.IsAlive(); }
    engine::GameObject* DraggedObject() const { return m_GODragged.Get(); }
    int TouchID() const { return m_nTouchID; }

private:
    engine::Handle<engine::GameObject> m_GODragged;
    engine::Vector2 m_vScreenPos;
    int m_nTouchID = -1;
};
