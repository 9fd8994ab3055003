/*
 * Forwards the child-routine calls to the routine functions this host inherits, which lets code
 * outside any component start and stop routines here.
 */
#include "foundation/CoroutineManager.h"

engine::RoutineHandle CoroutineManager::StartChildCoroutine(engine::Routine childCoroutine, std::string_view name) {
    return StartCoroutine(std::move(childCoroutine), name);
}

void CoroutineManager::StopChildCoroutine(const engine::RoutineHandle& handle) { StopCoroutine(handle); }

void CoroutineManager::StopChildCoroutine(std::string_view name) { StopCoroutine(name); }

void CoroutineManager::StopAllChildCoroutines() { StopAllCoroutines(); }
