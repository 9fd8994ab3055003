/*
 * Keeps one process-wide clock that the static getters read and BeginFrame moves on. BeginFrame
 * turns a raw frame length into a capped, scaled delta and adds to two running totals, one scaled
 * and one not. The totals are doubles, so small steps still count after a long run, and the float
 * getters narrow them on the way out.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

namespace {

constexpr float kDefaultFixedDelta = 0.02f;
constexpr float kMaximumDelta = 1.0f / 3.0f;

struct Clock {
    float delta = 0.0f;
    float unscaledDelta = 0.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double levelLoadTime = 0.0;
    int64_t frame = 0;
    float scale = 1.0f;        // in force this frame
    float pendingScale = 1.0f; // as last written
    float fixedDelta = kDefaultFixedDelta;
    int targetFps = -1;
};

Clock& C() {
    static Clock c;
    return c;
}

} // namespace

float Time::deltaTime() { return C().delta; }
float Time::unscaledDeltaTime() { return C().unscaledDelta; }
float Time::time() { return static_cast<float>(C().time); }
double Time::timeAsDouble() { return C().time; }
float Time::unscaledTime() { return static_cast<float>(C().unscaledTime); }
double Time::unscaledTimeAsDouble() { return C().unscaledTime; }
float Time::timeSinceLevelLoad() { return static_cast<float>(C().time - C().levelLoadTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(C().unscaledTime); }
int64_t Time::frameCount() { return C().frame; }
float Time::timeScale() { return C().pendingScale; }
void Time::SetTimeScale(float scale) { C().pendingScale = std::max(0.0f, scale); }
float Time::fixedDeltaTime() { return C().fixedDelta; }
void Time::SetFixedDeltaTime(float dt) {
    // Zero, negative and NaN steps fail this test, and the previous step stays in force.
    if (dt > 0.0f) C().fixedDelta = dt;
}
int Time::targetFrameRate() { return C().targetFps; }
void Time::SetTargetFrameRate(int fps) { C().targetFps = fps; }
float Time::maximumDeltaTime() { return kMaximumDelta; }

void Time::BeginFrame(float unscaledDelta) {
    Clock& c = C();
    c.scale = c.pendingScale;
    c.unscaledDelta = std::max(0.0f, unscaledDelta);
    // The cap comes before the scale: a 0.5 s frame at scale 2 gives min(0.5, 1/3) * 2, about
    // 0.667, while unscaledTime still gains the full 0.5.
    c.delta = std::min(c.unscaledDelta, kMaximumDelta) * c.scale;
    c.time += c.delta;
    c.unscaledTime += c.unscaledDelta;
    ++c.frame;
}

void Time::ResetLevelTime() { C().levelLoadTime = C().time; }

void Time::Reset() { C() = Clock{}; }

} // namespace engine
