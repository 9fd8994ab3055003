#pragma once

// One record of a clip sequence: which clip of the model to play (its index in the model's clip
// list) and at what speed. A speed of 0 or less leaves the clip's own speed as it is. Used by the
// wave carriers' sequences and by the towers' own clip sequences.
class CAnimData {
public:
    CAnimData() = default;
    CAnimData(int nAnimState, float fAnimSpeed) : m_nAnimIndex(nAnimState), m_fAnimSpeed(fAnimSpeed) {}

    int m_nAnimIndex = 0;
    float m_fAnimSpeed = 1.0f;
};
