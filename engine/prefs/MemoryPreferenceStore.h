#pragma once
#include "engine/prefs/PreferenceStore.h"

namespace engine {

// A preference store that lives only in memory, for tests and runs that must not touch the
// user's files. Save() always succeeds and only clears the pending changes.
class MemoryPreferenceStore : public PreferenceStore {
public:
    MemoryPreferenceStore() = default;

protected:
    bool WriteChanges(const ChangeSet& changes) override;
};

} // namespace engine
