#pragma once
#include "engine/core/FieldCodec.h"
#include "engine/math/Vector3.h"

// One flight of a monster (thrown by a launcher or a tornado); all zero when made.
struct CMonsterFlyData {
    float m_fDistance = 0.0f;    // length of the flight
    float m_fFlyTime = 0.0f;     // seconds left
    float m_fInitFlyTime = 0.0f; // whole flight time
    float m_fMaxZ = 0.0f;        // height of the arc
    float m_fSpeed = 0.0f;       // ground speed
    engine::Vector3 m_vDestPos;  // landing point
    engine::Vector3 m_vDir;      // unit direction of the flight

    static void DescribeRecord(engine::RecordBuilder<CMonsterFlyData>& b) {
        b.Field("m_fDistance", &CMonsterFlyData::m_fDistance);
        b.Field("m_fFlyTime", &CMonsterFlyData::m_fFlyTime);
        b.Field("m_fInitFlyTime", &CMonsterFlyData::m_fInitFlyTime);
        b.Field("m_fMaxZ", &CMonsterFlyData::m_fMaxZ);
        b.Field("m_fSpeed", &CMonsterFlyData::m_fSpeed);
        b.Field("m_vDestPos", &CMonsterFlyData::m_vDestPos);
        b.Field("m_vDir", &CMonsterFlyData::m_vDir);
    }
};
