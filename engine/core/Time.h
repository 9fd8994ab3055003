#pragma once
#include <cstdint>

namespace engine {

// The frame clock. The world advances it once per frame; everything reads it through these
// statics. A time-scale write takes effect from the next frame: the current frame's deltaTime
// keeps the scale it began with, while timeScale() reads back the value written.
class Time {
public:
    static float deltaTime(); // this frame's time, scaled
    static float unscaledDeltaTime();
    static float time(); // scaled time since start, at the beginning of this frame
    static double timeAsDouble();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    static float timeSinceLevelLoad();
    static float realtimeSinceStartup(); // unscaled, same as unscaledTime in a fixed-step run
    static int64_t frameCount();
    static float timeScale();
    static void SetTimeScale(float scale); // negative values are taken as 0
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float dt);
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static float maximumDeltaTime();

    // Driven by the world: starts a frame that lasted `unscaledDelta` seconds.
    static void BeginFrame(float unscaledDelta);
    // Called when a single scene load takes effect.
    static void ResetLevelTime();
    // Back to the state of a fresh run (tests, a new world).
    static void Reset();
};

} // namespace engine
