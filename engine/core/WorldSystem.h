#pragma once

namespace engine {

// A part of the engine that takes part in every frame: input, physics triggers, audio, drawing.
// BeginFrame runs after the clock advanced and before anything starts or updates; EndFrame runs
// after the end-of-frame flush. Systems run in ascending `order`, then in the order added.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void BeginFrame() {}
    virtual void EndFrame() {}
    virtual int order() const { return 0; }
};

} // namespace engine
