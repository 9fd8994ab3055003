/*
 * Sways a strip by rebuilding it every frame through InitGalaz, with an angle taken from the sine
 * of engine time.
 */
#include "effects/Macka.h"

#include <cmath>

#include "engine/core/Time.h"

void Macka::Describe(engine::TypeBuilder& b) {
    MackaBranch::Describe(b);
    b.Field("_KonarWysokosc", &Macka::_KonarWysokosc);
    b.Field("_AnimationCurve", &Macka::_AnimationCurve);
}

void Macka::Awake() {
    CreateMesh(EUVLayout::AlongLength);
    // Computed only here, before the first Build that needs it; later changes to _KonarWysokosc do
    // not alter the height.
    m_fQuadHeight = _KonarWysokosc / static_cast<float>(QuadCount());
    Build(kSwayDegrees * std::sin(engine::Time::time()));
}

void Macka::Update() { Build(kSwayDegrees * std::sin(engine::Time::time())); }

void Macka::Build(float fAngle) {
    const engine::Vector3 v(0.0f, m_fQuadHeight, 0.0f);
    const engine::Vector3 w(-_KonarSzerokosc, 0.0f, 0.0f);
    InitGalaz(0, w, -w, v, w, 0, kBendGrowth, fAngle, _AnimationCurve);
}
