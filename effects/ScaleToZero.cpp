/*
 * Shrinks its object step by step in Update while a countdown runs, then hands over to End, which
 * sets the scale to zero and carries out the chosen action.
 */
#include "effects/ScaleToZero.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

void ScaleToZero::Describe(engine::TypeBuilder& b) {
    b.Field("_TimeScale", &ScaleToZero::_TimeScale);
    b.Field("_EndAction", &ScaleToZero::_EndAction);
}

void ScaleToZero::Start() {
    if (_TimeScale > 0.0f) {
        m_vBaseScale = transform()->localScale();
        m_fTimer = _TimeScale;
    } else {
        End();
    }
}

void ScaleToZero::Update() {
    const float dt = engine::Time::deltaTime();
    m_fTimer -= dt;
    if (m_fTimer > 0.0f) transform()->SetLocalScale(transform()->localScale() - m_vBaseScale * dt);
    else End();
}

void ScaleToZero::End() {
    transform()->SetLocalScale(engine::Vector3::Zero());
    switch (_EndAction) {
    // The component stays enabled here, so each later Update finds the timer used up and runs End
    // again, holding the scale at zero.
    case EAction::NOTHING: break;
    case EAction::COMPONENT_DISABLE: SetEnabled(false); break;
    case EAction::DESTROY: engine::World::Current().Destroy(gameObject()); break;
    case EAction::OBJECT_DEACTIVATE: gameObject()->SetActive(false); break;
    }
}
