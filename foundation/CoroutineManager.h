#pragma once
#include <string_view>

#include "engine/core/Routine.h"
#include "foundation/TSingleton.h"

// Hosts routines that span several frames for code that is not a component itself. Reach it as
// `CoroutineManager::singleton()`; its object belongs to the scene that was active when it was
// made, so a scene change ends its routines and the next access makes a new host.
class CoroutineManager : public TSingleton<CoroutineManager> {
public:
    // Starts the routine on the host; it is resumed once per frame until it ends.
    engine::RoutineHandle StartChildCoroutine(engine::Routine childCoroutine, std::string_view name = {});
    // Stops the routine behind the handle.
    void StopChildCoroutine(const engine::RoutineHandle& handle);
    // Stops the routines started under that name.
    void StopChildCoroutine(std::string_view name);
    // Stops every routine running on the host.
    void StopAllChildCoroutines();
};
