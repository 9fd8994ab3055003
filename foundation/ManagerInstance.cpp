/*
 * Logs for Register when a newcomer replaces a live manager, keeping Log.h out of the header.
 */
#include "foundation/ManagerInstance.h"

#include "engine/core/Log.h"

void ManagerInstance::WarnDuplicate(const engine::GameObject& newcomer) {
    engine::Log::Info("Warning:  Already an instance of a manager.  Should only be one class " + newcomer.name(),
                      &newcomer);
}
