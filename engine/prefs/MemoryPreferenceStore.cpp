/*
 * Reports success without storing anything, so a save has no failure path.
 */
#include "engine/prefs/MemoryPreferenceStore.h"

namespace engine {

bool MemoryPreferenceStore::WriteChanges(const ChangeSet&) { return true; }

} // namespace engine
