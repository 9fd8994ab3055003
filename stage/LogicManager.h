#pragma once
#include "engine/core/Component.h"
#include "foundation/Delegate.h"

// The logic clock of a stage. Every frame it settles the speed factor, works out the logic step
// time, runs as many logic sub-steps as the speed factor (each updates all monsters, then raises
// EventLogicUpdate and EventLogicLateUpdate), then draws the monsters and raises EventLogicDraw
// once. After every update of the frame it carries out a stage restart requested during the frame,
// once however often it was requested.
//
// All state is class-wide, so the speed factor, its time scale and a pending restart outlive the
// stage scene. The speed factor is never below 1.
class LogicManager : public engine::Component {
public:
    using delegateVoid = Delegate<>;

    static constexpr float kInitialDeltaTime = 0.01666f;
    static constexpr int kMinSpeedUp = 1;

    // Raised once per logic sub-step.
    static inline delegateVoid EventLogicUpdate;
    // Raised once per logic sub-step, after EventLogicUpdate.
    static inline delegateVoid EventLogicLateUpdate;
    // Raised once per frame, after the sub-steps.
    static inline delegateVoid EventLogicDraw;

    // The step time of one logic sub-step this frame, seconds: the engine's frame time (already
    // scaled by the time scale) divided by the speed factor in force before this frame's change.
    static float deltaTime() { return m_fDeltaTime; }
    // The speed factor in force: sub-steps per frame.
    static int speedUp() { return m_nSpeedUp; }
    // The wanted speed factor (at least 1), applied by the next clock frame, which also sets the
    // engine's time scale to it. A read right after a write still gives the factor in force.
    static void SetSpeedUp(int nSpeedUp);
    // The restart request: when set at the end of a frame, the clock clears it and restarts the
    // running stage (Level::EvRestartStage).
    static bool RestartStage() { return m_bRestartStage; }
    static void SetRestartStage(bool bRestart) { m_bRestartStage = bRestart; }
    // The serial number of the event raise in progress, or of the last one: each raise of the
    // three events takes the next number (from 1). Lets a listener list of its own keep the rule
    // that a listener joining during a raise is first called by the next one.
    static unsigned long long RaiseSerial() { return m_nRaiseSerial; }
    // True while one of the three events is being raised.
    static bool IsRaising() { return m_bRaising; }

    // Back to the state of a fresh run: step time, factors and request reset, listeners dropped.
    // For tests and a new world.
    static void ResetClock();

    // The clock's late update runs after every other component's.
    static constexpr int kExecutionOrder = 10000;
    static void Describe(engine::TypeBuilder& b);

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    static inline float m_fDeltaTime = kInitialDeltaTime;
    static inline int m_nSpeedUp = 1;
    static inline int m_nDestSpeedUp = 1;
    static inline bool m_bRestartStage = false;
    static inline unsigned long long m_nRaiseSerial = 0;
    static inline bool m_bRaising = false;

    static void Raise(const delegateVoid& event);
};
