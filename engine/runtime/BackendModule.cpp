/*
 * Turns a shared object on disk into a Backend. Candidates lists absolute paths, and
 * CreateDesktopBackend takes each through a file check, dlopen, dlsym and the entry call; the
 * first to pass all four wins. Each place that fails adds its reason to one error text, joined by
 * "; ", and the next is tried.
 */
#include "engine/runtime/BackendModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace engine {

namespace {

// The places the module may be opened from, in order: only absolute paths, so the loader never
// searches for it.
std::vector<std::filesystem::path> Candidates() {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // A failed link read only leaves this place out. For a program at /opt/game/run the candidate
    // is /opt/game/libgemring_sdl.so.
    if (!ec && self.is_absolute()) out.push_back(self.parent_path() / BackendModule::kFileName);
#ifdef GEMRING_BACKEND_MODULE_PATH
    const std::filesystem::path built(GEMRING_BACKEND_MODULE_PATH);
    // A build path equal to the first candidate is skipped, so one failure is not reported twice.
    if (built.is_absolute() && (out.empty() || out.front() != built)) out.push_back(built);
#endif
    return out;
}

} // namespace

std::unique_ptr<Backend> BackendModule::CreateDesktopBackend(std::string& error) {
    error.clear();
    const std::vector<std::filesystem::path> places = Candidates();
    if (places.empty()) {
        error = "the program's own folder is unknown";
        return nullptr;
    }
    for (const std::filesystem::path& place : places) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(place, ec)) {
            error += (error.empty() ? "" : "; ") + place.string() + ": no such file";
            continue;
        }
        // Bound now, so a module that does not fit this program fails here and not mid-run.
        void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            // dlerror clears its message when read, so it is called once and the result kept.
            const char* why = dlerror();
            error += (error.empty() ? "" : "; ") + place.string() + ": " + (why ? why : "cannot be opened");
            continue;
        }
        auto entry = reinterpret_cast<EntryPoint>(dlsym(module, kEntryPoint));
        if (!entry) {
            error += (error.empty() ? "" : "; ") + place.string() + ": no " + kEntryPoint;
            continue;
        }
        std::unique_ptr<Backend> backend(entry(kInterfaceVersion));
        if (!backend) {
            error += (error.empty() ? "" : "; ") + place.string() + ": built for another version of the program";
            continue;
        }
        // Reasons from earlier places are dropped: a non-null result comes with an empty error.
        error.clear();
        return backend;
    }
    return nullptr;
}

} // namespace engine
