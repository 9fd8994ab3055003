#pragma once

// One slow of a monster: a speed factor (1 = no slow) and the seconds it still lasts.
class CObjSlowData {
public:
    CObjSlowData() = default;
    CObjSlowData(float fSlow, float fSlowTime) : m_fSlow(fSlow), m_fSlowTime(fSlowTime) {}

    float m_fSlow = 1.0f;
    float m_fSlowTime = 0.0f;
};
