#pragma once

// The stage's touch input hub. This first form holds only its on/off switch; the input work
// completes it (touch polling, routing, the back key).
class GameInput {
public:
    GameInput() = delete;

    // Whether touches and the back key are polled.
    static bool IsActive() { return s_bIsActive; }
    static void SetIsActive(bool bActive) { s_bIsActive = bActive; }

private:
    static inline bool s_bIsActive = true;
};
