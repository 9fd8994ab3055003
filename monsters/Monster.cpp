#include "monsters/Monster.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "monsters/RNS.h"

void Monster::Describe(engine::TypeBuilder& b) {
    b.Field("MonsterType", &Monster::MonsterType, MONSTER_RED);
}

void Monster::SetSpline(RNS* spline) {
    m_COSpline = spline;
    m_fSplinePos = 0.0f;
}

engine::Vector3 Monster::Position() const { return transform()->position(); }

void Monster::SetPosition(const engine::Vector3& v) { transform()->SetPosition(v); }
