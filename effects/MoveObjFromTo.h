#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

// Slides its object in a straight line between two world points over `_MovingTime` seconds of
// frame time, forwards or backwards; a finished move stops and disables the component. Reversing
// keeps the timer, so the object turns back from where it stands.
class MoveObjFromTo : public engine::Component {
public:
    enum class EMovingState { STOP = 0, MOVING_FROM_TO = 1, MOVING_TO_FROM = 2 };

    engine::Vector3 _MoveFrom;
    engine::Vector3 _MoveTo;
    bool _MoveOnLoad = false; // start moving forward at wake
    float _MovingTime = 0.5f;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Update() override;

    // Sets both points and resets the timer, without changing the state.
    void SetFromTo(const engine::Vector3& vFrom, const engine::Vector3& vTo);
    void MoveForward();
    void MoveBackward();
    // The opposite direction: of the last move when stopped, of the current one when moving.
    void MoveBack();
    void Stop();
    void Resume();

    EMovingState movingState() const { return m_eMovingState; }
    float timer() const { return m_fTimer; }

private:
    void Place();
    void Halt();

    EMovingState m_eMovingState = EMovingState::STOP;
    EMovingState m_eLastState = EMovingState::STOP;
    float m_fTimer = 0.0f;
    engine::Vector3 m_vDir;
};
