#include "monsters/RNS.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void RNS::Awake() { Init(); }

void RNS::Init() {
    m_vPoints.clear();
    m_vLengths.clear();
    m_fMaxDistance = 0.0f;
    for (engine::Transform* child : transform()->children()) m_vPoints.push_back(child->position());
    for (size_t i = 0; i + 1 < m_vPoints.size(); ++i) {
        const float d = engine::Vector3::Distance(m_vPoints[i], m_vPoints[i + 1]);
        m_vLengths.push_back(d);
        m_fMaxDistance += d;
    }
}

engine::Vector3 RNS::GetPosition(float time) const {
    if (m_vPoints.empty()) return transform()->position();
    if (time <= 0.0f || m_vPoints.size() == 1) return m_vPoints.front();
    if (time >= 1.0f || m_fMaxDistance <= 0.0f) return m_vPoints.back();
    const float s = m_fMaxDistance * time;
    float sum = 0.0f;
    for (size_t i = 0; i < m_vLengths.size(); ++i) {
        const float d = m_vLengths[i];
        if (sum + d >= s || i + 1 == m_vLengths.size()) {
            const float u = d > 0.0f ? (s - sum) / d : 0.0f;
            return engine::Vector3::Lerp(m_vPoints[i], m_vPoints[i + 1], u);
        }
        sum += d;
    }
    return m_vPoints.back();
}
