#include "gui/Drag.h"

#include "engine/core/World.h"

void Drag::StartDraging(engine::GameObject* newOBJ, engine::Vector2 vScreenPos, int nTouchID) {
    if (engine::GameObject* old = m_GODragged.Get(); old && old != newOBJ) engine::World::Current().Destroy(old);
    m_GODragged = newOBJ;
    m_vScreenPos = vScreenPos;
    m_nTouchID = nTouchID;
}
