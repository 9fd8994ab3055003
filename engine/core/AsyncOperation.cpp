/*
 * Completes an operation once, setting its state before the callback can read it.
 */
#include "engine/core/AsyncOperation.h"

namespace engine {

void AsyncOperation::Complete() {
    if (m_done) return;
    m_progress = 1.0f;
    m_done = true;
    if (completed) completed();
}

} // namespace engine
