#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

class MoveMaterialOffset;

// A spaceship that crosses the sky now and then: it waits `_WaitTime` seconds of frame time,
// then jumps to its initial position shifted by a random 0.._RangeX along x and flies
// `_MoveDistance` along the x axis turned by `_AngleDir` degrees about y, `_Speed` per frame (not
// per second), with the object's material scroller (MoveMaterialOffset) running only while it
// flies.
class SpaceKiwiMove : public engine::Component {
public:
    enum EState { WAITING = 0, MOVING = 1 };

    // ---- designer-set ----
    float _AngleDir = 30.0f;
    float _MoveDistance = 5.0f;
    float _WaitTime = 8.0f;
    float _RangeX = 3.0f;
    float _Speed = 0.1f;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Update() override;

    EState State() const { return m_eState; }
    const engine::Vector3& Destination() const { return m_vDestination; }

private:
    void SetScroller(bool bOn);

    EState m_eState = WAITING;
    float m_fTimer = 0.0f;
    engine::Vector3 m_vDirection;
    engine::Vector3 m_vInitialPos;
    engine::Vector3 m_vStart;
    engine::Vector3 m_vDestination;
    MoveMaterialOffset* m_COScroller = nullptr;
};
