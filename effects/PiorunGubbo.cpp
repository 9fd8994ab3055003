/*
 * SetEnable starts and ends a bolt, and Update runs it in between: it counts the timer down,
 * draws, then moves the inner control points for the next frame. Ctrls and bujaki are parallel
 * arrays, one drift direction per control point. Awake must have sized them before Losuj fills
 * them.
 */
#include "effects/PiorunGubbo.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/MeshRenderer.h"
#include "monsters/FastRNS.h"

void PiorunGubbo::Describe(engine::TypeBuilder& b) {
    SplineTube::Describe(b);
    b.Field("PunktB", &PiorunGubbo::PunktB);
    b.Field("RandomTimeMin", &PiorunGubbo::RandomTimeMin);
    b.Field("RandomTimeMax", &PiorunGubbo::RandomTimeMax);
    b.Field("RandomMoveSpeed", &PiorunGubbo::RandomMoveSpeed);
}

void PiorunGubbo::Awake() {
    // Clamped before the buffers are sized. At least three points means there is an inner point to
    // drift and that Losuj never divides by zero.
    IloscZgiec = std::clamp(IloscZgiec, kMinControlPoints, kMaxControlPoints);
    m_COMeshRenderer = GetComponent<engine::MeshRenderer>();
    engine::Transform* t = transform();
    t->SetParent(nullptr, false);
    t->SetPosition(engine::Vector3::Zero());
    t->SetRotation(engine::Quaternion::Identity());
    t->SetLocalScale(engine::Vector3::One());
    bujaki.assign(static_cast<size_t>(IloscZgiec), engine::Vector3::Zero());
    MakeBuffers(IloscZgiec);
    spine_step = 1.0f / static_cast<float>(SectionsNumber - 1);
}

void PiorunGubbo::Start() {
    HandMeshToFilter();
    if (FastRNS* spine = Spine.Get()) spine->Init(IloscZgiec);
    SetEnable(false);
}

// Switching on leaves the renderer alone; Update turns it on after drawing. Calling with true
// during a bolt lays a new one and restarts the timer.
void PiorunGubbo::SetEnable(bool bEnable) {
    if (bEnable) {
        SetEnabled(true);
        Losuj();
        timer = engine::Random::Range(RandomTimeMin, RandomTimeMax);
    } else {
        SetEnabled(false);
        if (m_COMeshRenderer) m_COMeshRenderer->SetEnabled(false);
    }
}

void PiorunGubbo::Losuj() {
    const engine::Vector3 a = PositionOf(PunktA);
    const size_t n = Ctrls.size();
    for (size_t i = 0; i < n; ++i) {
        Ctrls[i] = engine::Vector3::Lerp(a, PunktB, static_cast<float>(i) / static_cast<float>(n - 1));
        engine::Vector3 drift = engine::Random::onUnitSphere();
        // The direction is flattened but not normalised again, so its length varies between 0 and
        // 1 and the points drift at different speeds.
        drift.y = 0.0f;
        bujaki[i] = drift;
    }
}

void PiorunGubbo::Update() {
    timer -= engine::Time::deltaTime();
    if (timer > 0.0f) {
        // The first point follows PunktA every frame; the last stays where Losuj put it.
        Ctrls[0] = PositionOf(PunktA);
        spine_step = 1.0f / static_cast<float>(SectionsNumber - 1);
        AnimateAndDraw();
        const size_t n = Ctrls.size();
        // Both ends are left out. The drift grows with the index: with 5 points, the inner ones
        // get factors 0.2, 0.4 and 0.6.
        for (size_t i = 1; i + 1 < n; ++i)
            Ctrls[i] +=
                bujaki[i] * (RandomMoveSpeed * kDriftPerFrame * (static_cast<float>(i) / static_cast<float>(n)));
    } else {
        SetEnable(false);
    }
    // Tested after the branch above, so a bolt that has just expired does not switch its renderer
    // back on.
    if (enabled() && m_COMeshRenderer && !m_COMeshRenderer->enabled()) m_COMeshRenderer->SetEnabled(true);
}
