/*
 * Keeps a running sum and maximum per figure, so memory stays constant however many frames are
 * added, and Line() divides only when asked.
 */
#include "engine/render/RenderStatsTally.h"

#include <algorithm>
#include <cstdio>

namespace engine {

void RenderStatsTally::Figure::Add(int v) {
    sum += v;
    most = std::max(most, v);
}

void RenderStatsTally::Add(const RenderRegistry::Stats& frame) {
    ++m_frames;
    m_drawCalls.Add(frame.drawCalls);
    // The backend's batches field counts draw items, not submissions.
    m_items.Add(frame.batches);
    m_triangles.Add(frame.triangles);
}

std::string RenderStatsTally::Line() const {
    // Dividing by 1 before any frame gives 0.0; 0 / 0 would print as NaN.
    const double n = m_frames > 0 ? static_cast<double>(m_frames) : 1.0;
    char line[256];
    std::snprintf(line, sizeof line,
                  "render frames=%ld draw_calls=%.1f draw_calls_most=%d draw_items=%.1f draw_items_most=%d "
                  "triangles=%.1f triangles_most=%d",
                  m_frames, m_drawCalls.sum / n, m_drawCalls.most, m_items.sum / n, m_items.most, m_triangles.sum / n,
                  m_triangles.most);
    return line;
}

} // namespace engine
