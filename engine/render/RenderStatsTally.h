#pragma once
#include <string>

#include "engine/render/RenderRegistry.h"

namespace engine {

// Sums the backend's statistics over the frames of a run, for the line a run prints at its end:
// per frame, the mean and the most of draw calls, draw items (pieces of geometry drawn) and
// triangles.
class RenderStatsTally {
public:
    // Counts one drawn frame.
    void Add(const RenderRegistry::Stats& frame);

    long frames() const { return m_frames; }
    // "render frames=N draw_calls=MEAN draw_calls_most=M draw_items=... draw_items_most=...
    // triangles=... triangles_most=..." (means with one decimal; all zero before any frame).
    std::string Line() const;

private:
    struct Figure {
        double sum = 0.0;
        int most = 0;
        void Add(int v);
    };
    long m_frames = 0;
    Figure m_drawCalls, m_items, m_triangles;
};

} // namespace engine
