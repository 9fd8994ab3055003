/*
 * Awake draws the fixed offsets and sizes the buffers, and from then on each Update lays the
 * control points anew before drawing, so the tube follows both objects within the same frame.
 */
#include "effects/RosnacaMacka.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/MeshRenderer.h"
#include "monsters/FastRNS.h"

void RosnacaMacka::Describe(engine::TypeBuilder& b) {
    SplineTube::Describe(b);
    b.Field("PunktB", &RosnacaMacka::PunktB);
    b.Field("Grow", &RosnacaMacka::Grow);
}

void RosnacaMacka::Awake() {
    m_COMeshRenderer = GetComponent<engine::MeshRenderer>();
    // Overrides any other count, since Rands has exactly this many entries.
    IloscZgiec = kControlPoints;
    for (engine::Vector3& r : Rands) r = engine::Random::insideUnitSphere() * kRandsRadius;
    // Only Rands[2] keeps its offset; zero at both ends pins the tube to its two objects.
    Rands[0] = Rands[1] = Rands[3] = engine::Vector3::Zero();
    MakeBuffers(kControlPoints);
}

void RosnacaMacka::Start() {
    HandMeshToFilter();
    if (FastRNS* spine = Spine.Get()) spine->Init(kControlPoints);
    Losuj();
}

void RosnacaMacka::Losuj() {
    // The points lie at 0, 1/3, 2/3 and 1 of the way.
    const engine::Vector3 a = PositionOf(PunktA);
    const engine::Vector3 b = PositionOf(PunktB);
    for (int i = 0; i < kControlPoints; ++i)
        Ctrls[static_cast<size_t>(i)] =
            engine::Vector3::Lerp(a, b, static_cast<float>(i) / static_cast<float>(kControlPoints - 1)) +
            Rands[static_cast<size_t>(i)];
}

void RosnacaMacka::Update() {
    Losuj();
    AnimateAndDraw();
}
