/*
 * Owns the one store behind a static pointer, created on first use when nobody has installed one.
 */
#include "engine/prefs/Preferences.h"

#include <utility>

#include "engine/prefs/MemoryPreferenceStore.h"

namespace engine {

std::unique_ptr<PreferenceStore> Preferences::s_store;

PreferenceStore& Preferences::Get() {
    if (!s_store) s_store = std::make_unique<MemoryPreferenceStore>();
    return *s_store;
}

void Preferences::Install(std::unique_ptr<PreferenceStore> store) { s_store = std::move(store); }

// Moving from the pointer leaves it null, which Get() relies on.
std::unique_ptr<PreferenceStore> Preferences::Uninstall() { return std::move(s_store); }

} // namespace engine
