#pragma once
#include <memory>

#include "engine/prefs/PreferenceStore.h"

namespace engine {

// The program's preference store. app/ installs the file-backed store at start, and saves and
// uninstalls it before exiting (a store left installed is destroyed during static destruction,
// unsaved); tests install memory stores. Main thread only.
class Preferences {
public:
    Preferences() = delete;

    // The installed store. When none is installed, a new MemoryPreferenceStore is installed first,
    // so this never fails.
    static PreferenceStore& Get();
    // Makes `store` the installed store, destroying the previous one (without saving it). A null
    // store uninstalls.
    static void Install(std::unique_ptr<PreferenceStore> store);
    // Removes the installed store and hands it back (null when none was installed); the next
    // Get() installs a fresh memory store.
    static std::unique_ptr<PreferenceStore> Uninstall();

private:
    static std::unique_ptr<PreferenceStore> s_store;
};

} // namespace engine
