/*
 * Emits an effect at a point moving along a spline. Awake looks up the spline, Start drops it when
 * it has no length, and a null m_CORNS then keeps Update idle.
 */
#include "effects/WalkInThePath.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "monsters/RNS.h"

void WalkInThePath::Describe(engine::TypeBuilder& b) {
    b.Field("_Path", &WalkInThePath::_Path);
    b.Field("_Speed", &WalkInThePath::_Speed);
    b.Field("_FxID", &WalkInThePath::_FxID);
    b.Field("_Loop", &WalkInThePath::_Loop);
}

void WalkInThePath::Awake() {
    engine::GameObject* path = _Path.Get();
    m_CORNS = path ? path->GetComponent<RNS>() : nullptr;
}

void WalkInThePath::Start() {
    if (!m_CORNS || !(m_CORNS->MaxDistance() > 0.0f)) {
        engine::Log::Error("WalkInThePath on " + gameObject()->Path() +
                               (m_CORNS ? ": the path has no length" : ": _Path carries no RNS") + "; nothing walks",
                           gameObject());
        m_CORNS = nullptr;
    }
}

void WalkInThePath::Update() {
    if (!m_CORNS) return;
    const float length = m_CORNS->MaxDistance();
    if (!(length > 0.0f)) return;
    // m_fPos is a fraction of the path, not a distance: speed 10 over length 50 in a 0.1 s frame
    // adds 0.02. The length is read again each frame and checked above, which keeps the division
    // valid.
    m_fPos += _Speed * engine::Time::deltaTime() / length;
    if (m_fPos > 1.0f) {
        m_fPos = 0.0f;
        if (!_Loop) SetEnabled(false);
    }
    if (FxManager* fx = FxManager::instance.Get()) fx->EmitFx(_FxID, m_CORNS->GetPosition(m_fPos));
}
