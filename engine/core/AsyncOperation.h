#pragma once
#include <functional>

namespace engine {

// Progress of work that spans frames (an asynchronous scene load). Progress runs from 0 to 1;
// done is set once the work has taken effect.
class AsyncOperation {
public:
    float progress() const { return m_progress; }
    bool isDone() const { return m_done; }
    // While false, a scene load stops at 0.9 and waits; set it true to let the scene activate.
    bool allowSceneActivation = true;

    void SetProgress(float p) { m_progress = p; }
    void Complete();
    // Called once when the operation completes.
    std::function<void()> completed;

private:
    float m_progress = 0.0f;
    bool m_done = false;
};

} // namespace engine
