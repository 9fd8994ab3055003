/*
 * Runs the life of a world: its scenes, the frame loop, and the scene and template files its
 * objects are built from. Step drives a frame in a fixed order through the registered systems, the
 * update lists and the routines, then a flush carries out queued destroys. Scene loads asked for
 * during play wait in a queue; ProcessPendingLoads hands them to LoadSceneNow, which parses the
 * file and passes it to PerformLoad, the path a stream load ends in too. Scenes are tracked by id,
 * and unloading first marks a scene and its objects, with the scene itself dropped later.
 * Templates are parsed once and then answered from memory.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/core/DataFile.h"
#include "engine/core/HookCall.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// The world made last. A destructor clears it only if it still points at that world, so an older
// world going away does not unset a newer one.
World* g_current = nullptr;
// A function-local static is built on first use, so the root can be set or read during static
// initialization elsewhere.
std::filesystem::path& DefaultRoot() {
    static std::filesystem::path root = "content";
    return root;
}
constexpr int kAsyncLoadFrames = 3;
constexpr int kSceneFormat = 1;

// The "format" value of a scene or template names the format this world reads (any number equal
// to it).
bool IsFormat(const JsonValue& v) { return v.is_number() && v.get<double>() == kSceneFormat; }

// Keeps a content name to one path component, so joining it to a folder cannot leave that folder.
// The test for ".." is a plain substring match: "level.1" passes, "a..b" is refused.
bool SafeContentName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

} // namespace

// Joins the parts that are present with ": ". File "a.json", key "format" and message "bad" give
// "a.json: format: bad"; with no file and no key the message stands alone.
std::string ContentError::ToString() const {
    std::string s = file;
    if (!key.empty()) s += (s.empty() ? "" : ": ") + key;
    return s + (s.empty() ? "" : ": ") + message;
}

// Scans the objects of the whole world, so the cost grows with the world and not with this scene.
// Objects already being destroyed are left out.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (GameObject* g : m_world->AllObjects())
        if (g->m_sceneId == m_id && !g->transform()->parent() && !g->IsDestroying()) out.push_back(g);
    return out;
}

// Takes over as the current world and copies the default content root, so a later
// SetDefaultContentRoot does not move this world. The "Untitled" scene gives it an active scene
// before anything is loaded.
World::World() {
    g_current = this;
    m_contentRoot = DefaultContentRoot();
    Scene* first = NewScene("Untitled");
    m_activeSceneId = first->id();
}

// Objects go first, while g_current is still set, so code that runs during their teardown can
// still reach the world.
World::~World() {
    DestroyAllObjects();
    if (g_current == this) g_current = nullptr;
}

void World::DestroyAllObjects(bool freeMemory) {
    // Tear down without calling gameplay hooks on half-destroyed neighbours: disable and destroy
    // every object, then free.
    for (auto& go : m_objects)
        if (go && !go->transform()->parent()) MarkDestroy(go.get());
    // Holds for this one Flush and is reset right after, so later flushes free memory as usual.
    m_leaveMemory = !freeMemory;
    Flush();
    m_leaveMemory = false;
}

World& World::Current() {
    if (!g_current) throw std::logic_error("no world exists");
    return *g_current;
}

World* World::CurrentOrNull() { return g_current; }

void World::SetDefaultContentRoot(std::filesystem::path root) { DefaultRoot() = std::move(root); }

const std::filesystem::path& World::DefaultContentRoot() { return DefaultRoot(); }

// Ids come from a counter and are not handed out twice, so a stored id cannot come to mean a newer
// scene. Scenes are held by unique_ptr, so the returned pointer survives growth of the list; the
// world keeps ownership.
Scene* World::NewScene(const std::string& name) {
    m_scenes.push_back(std::make_unique<Scene>(*this, m_nextSceneId++, name));
    return m_scenes.back().get();
}

// ---------------------------------------------------------------------------------------------

// ---------------------------------------------------------------------------------------------
// frames

void World::Step(float unscaledDeltaTime) {
    m_inFrame = true;
    Time::BeginFrame(unscaledDeltaTime);
    // The systems as they stand when each pass begins (a system may add or remove systems).
    m_stepSystems.assign(m_systems.begin(), m_systems.end());
    // Walks the copy, so AddSystem and RemoveSystem may be called from inside a system. One
    // removed during this pass still gets its call and must stay alive until the pass ends.
    for (WorldSystem* s : m_stepSystems) s->BeginFrame();
    // Join has to come before RunStarts: it queues the Start of newly listed live components. A
    // component added between frames is thus listed, started and updated within one Step.
    m_lists.Join();
    m_lists.RunStarts();
    m_lists.RunUpdates(false);
    // Invokes and routines run between the two passes, so LateUpdate sees what they changed this
    // frame.
    m_routines.RunInvokes();
    m_routines.ResumeAll();
    m_lists.RunUpdates(true);
    Flush();
    // Lists what was added during the frame. The Start of these components stays queued until the
    // next RunStarts.
    m_lists.Join();
    m_inFrame = false;
    // Copied again because the frame may have changed the systems. EndFrame runs with m_inFrame
    // already off.
    m_stepSystems.assign(m_systems.begin(), m_systems.end());
    for (WorldSystem* s : m_stepSystems) s->EndFrame();
}

// Adding a system twice does nothing. The stable sort keeps systems of equal order() in the order
// they were added.
void World::AddSystem(WorldSystem* system) {
    if (std::find(m_systems.begin(), m_systems.end(), system) != m_systems.end()) return;
    m_systems.push_back(system);
    std::stable_sort(m_systems.begin(), m_systems.end(),
                     [](const WorldSystem* a, const WorldSystem* b) { return a->order() < b->order(); });
}

void World::RemoveSystem(WorldSystem* system) {
    m_systems.erase(std::remove(m_systems.begin(), m_systems.end(), system), m_systems.end());
}

// Reaches disabled components as well: having woken and not being destroyed is all that counts.
void World::SendApplicationPause(bool paused) {
    for (GameObject* g : AllObjects())
        for (auto& c : g->m_components)
            if (c->m_awoken && !c->m_destroying)
                CallHook(c.get(), "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
}

void World::SendApplicationFocus(bool focused) {
    for (GameObject* g : AllObjects())
        for (auto& c : g->m_components)
            if (c->m_awoken && !c->m_destroying)
                CallHook(c.get(), "OnApplicationFocus", [&] { c->OnApplicationFocus(focused); });
}

// Sends the hook and nothing more; no object is destroyed here.
void World::SendApplicationQuit() {
    for (GameObject* g : AllObjects())
        for (auto& c : g->m_components)
            if (c->m_awoken && !c->m_destroying)
                CallHook(c.get(), "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
}

// ---------------------------------------------------------------------------------------------

// ---------------------------------------------------------------------------------------------
// scenes

bool World::ReadSceneFile(const std::string& name, JsonDocument& out, ContentError& error) const {
    std::filesystem::path path = m_contentRoot / "scenes" / (name + ".json");
    // Set before the checks, so a failure names its file. LoadSceneNow also uses it after a
    // success, to label errors found while building.
    error.file = path.string();
    if (!SafeContentName(name)) {
        error.message = "bad scene name '" + name + "'";
        return false;
    }
    std::string why;
    if (!DataFile::ReadJson(path, out, why)) {
        // Matches the exact wording DataFile gives for a missing file; if that text changes, this
        // message and the one in TemplateData fall back to the raw reason.
        error.message = why == "no such file" ? "no scene '" + name + "'" : why;
        return false;
    }
    return true;
}

bool World::LoadSceneNow(const std::string& name, LoadSceneMode mode, ContentError* error) {
    JsonDocument data;
    ContentError err;
    if (!ReadSceneFile(name, data, err)) {
        Log::Error("LoadScene: " + err.ToString());
        if (error) *error = err;
        return false;
    }
    return PerformLoad(data.root(), name, err.file, mode, error);
}

// Opens no file: fileName just labels errors, so neither name goes through SafeContentName.
bool World::LoadSceneFromStream(std::istream& in, const std::string& sceneName, const std::string& fileName,
                                LoadSceneMode mode, ContentError* error) {
    JsonDocument data;
    std::string why;
    if (!DataFile::ReadJson(in, data, why)) {
        ContentError err{fileName, "", why};
        Log::Error("LoadScene: " + err.ToString());
        if (error) *error = err;
        return false;
    }
    return PerformLoad(data.root(), sceneName, fileName, mode, error);
}

// Works in stages: check the document, build the objects, clear out old scenes for a Single load,
// then fill in fields and activate. The document checks come before NewScene, so a malformed one
// leaves the world as it was.
bool World::PerformLoad(const JsonValue& data, const std::string& sceneName, const std::string& fileName,
                        LoadSceneMode mode, ContentError* error) {
    auto fail = [&](const ContentError& e) {
        Log::Error("LoadScene: " + e.ToString());
        if (error) *error = e;
        return false;
    };
    if (!data.is_object()) return fail({fileName, "", "expected a JSON object"});
    if (!IsFormat(data["format"])) return fail({fileName, "format", "expected format " + std::to_string(kSceneFormat)});
    if (data.contains("objects") && !data["objects"].is_array()) return fail({fileName, "objects", "expected a list"});

    Scene* scene = NewScene(sceneName);
    const uint32_t sceneId = scene->id();
    {
        SceneLoader loader(*this, fileName, sceneId);
        if (data.contains("objects")) {
            const auto& objects = data["objects"];
            // The old scenes are still untouched here, so a failed build takes back just the new
            // scene and play goes on in the old one.
            for (size_t i = 0; i < objects.size(); ++i) {
                if (!loader.Build(objects[i], nullptr, "objects[" + std::to_string(i) + "]")) {
                    ContentError e = loader.error();
                    loader.Abort();
                    m_scenes.erase(std::remove_if(m_scenes.begin(), m_scenes.end(),
                                                  [&](const auto& s) { return s->id() == sceneId; }),
                                   m_scenes.end());
                    return fail(e);
                }
            }
        }
        if (mode == LoadSceneMode::Single) {
            // UnloadNow only marks the scenes; erasing them here would break this loop, so that
            // waits until after activation.
            for (auto& s : m_scenes)
                if (s->id() != sceneId && s->id() != m_keptSceneId) UnloadNow(s.get());
            // Run the old scene's destroys before the new one wakes, also when this load runs in
            // the frame's flush (nothing of the new scene has woken yet, so this is safe).
            std::vector<GameObject*> pendingNew;
            // Put back after the loop, so an outer flush finds its flag as it left it. The loop
            // repeats because one round of destroys can queue more.
            const bool flushing = std::exchange(m_flushing, false);
            while (!m_destroyQueue.empty() || !m_componentDestroyQueue.empty()) FlushOnce();
            m_flushing = flushing;
            // Switched before activation, so hooks of the new scene already find it active with
            // level time reset. An additive load changes neither.
            m_activeSceneId = sceneId;
            Time::ResetLevelTime();
        }
        // Fields are read once all objects exist and before any wakes, so hooks find their
        // components filled in.
        loader.ReadFields();
        loader.Activate();
    }
    m_scenes.erase(std::remove_if(m_scenes.begin(), m_scenes.end(), [&](const auto& s) { return !s->m_loaded; }),
                   m_scenes.end());
    // Names can repeat, so a match by id overrides this lookup by name. If neither finds a scene,
    // sceneLoaded is not called.
    Scene* loaded = GetSceneByName(sceneName);
    for (auto& s : m_scenes)
        if (s->id() == sceneId) loaded = s.get();
    if (sceneLoaded && loaded) sceneLoaded(*loaded, mode);
    return true;
}

// Leaves the Scene in m_scenes with m_loaded off, which hides it from GetSceneByName until it is
// erased. Null and the kept scene are ignored.
void World::UnloadNow(Scene* scene) {
    if (!scene || scene->id() == m_keptSceneId) return;
    scene->m_loaded = false;
    for (auto& g : m_objects)
        if (g && g->m_sceneId == scene->id() && !g->transform()->parent()) MarkDestroy(g.get());
}

// Nothing loads during this call. With no operation attached, the request skips the waiting steps
// and runs at the next ProcessPendingLoads.
void World::LoadScene(std::string name, LoadSceneMode mode) {
    m_pendingLoads.push_back(PendingLoad{std::move(name), mode, nullptr, kAsyncLoadFrames});
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(std::string name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    m_pendingLoads.push_back(PendingLoad{std::move(name), mode, op, 0});
    return op;
}

void World::ProcessPendingLoads() {
    std::vector<PendingLoad> loads;
    // Taken out first, so a load requested by a hook during this call goes on the emptied queue
    // and waits for the next one.
    loads.swap(m_pendingLoads);
    std::vector<PendingLoad> waiting;
    for (PendingLoad& l : loads) {
        if (l.op) {
            // One step of progress per frame; stop short of done until activation is allowed.
            if (l.framesWaited < kAsyncLoadFrames) {
                ++l.framesWaited;
                // With three waiting frames progress reads 0.3, 0.6, 0.9; the file is read and
                // built in one go on the fourth call at the earliest. The min keeps rounding from
                // passing 0.9.
                l.op->SetProgress(std::min(0.9f, 0.9f * static_cast<float>(l.framesWaited) / kAsyncLoadFrames));
                waiting.push_back(std::move(l));
                continue;
            }
            if (!l.op->allowSceneActivation) {
                waiting.push_back(std::move(l));
                continue;
            }
        }
        ContentError err;
        bool ok = LoadSceneNow(l.name, l.mode, &err);
        if (l.op) {
            if (!ok) Log::Error("LoadSceneAsync: " + l.name + " failed: " + err.ToString());
            // Completed after a failure too, so whoever waits on the operation is released; the
            // failure itself goes to the log.
            l.op->Complete();
        }
    }
    // Loads still waiting go behind any requested during this call.
    for (auto& w : waiting) m_pendingLoads.push_back(std::move(w));
}

// Null when the active scene has been dropped and no other was made active.
Scene* World::GetActiveScene() const {
    for (const auto& s : m_scenes)
        if (s->id() == m_activeSceneId) return s.get();
    return nullptr;
}

void World::SetActiveScene(Scene* scene) {
    if (scene) m_activeSceneId = scene->id();
}

Scene* World::GetSceneByName(std::string_view name) const {
    for (const auto& s : m_scenes)
        if (s->name() == name && s->m_loaded) return s.get();
    return nullptr;
}

void World::UnloadScene(Scene* scene) {
    // Queues the id, not the pointer, so the entry does not dangle if the scene goes away first.
    if (scene) m_unloadQueue.push_back(scene->id());
}

std::vector<Scene*> World::Scenes() const {
    std::vector<Scene*> out;
    for (const auto& s : m_scenes) out.push_back(s.get());
    return out;
}

// Asks whether a scene file exists, not whether it parses or is loaded.
bool World::HasScene(std::string_view name) const {
    return SafeContentName(name) && DataFile::IsRegularFile(m_contentRoot / "scenes" / (std::string(name) + ".json"));
}

std::vector<std::string> World::TemplateNames() const {
    std::vector<std::string> names;
    names.reserve(m_templates.size());
    for (const auto& [name, data] : m_templates) names.push_back(name);
    return names;
}

// A template already in memory counts even if its file is gone.
bool World::HasTemplate(std::string_view name) const {
    if (m_templates.count(std::string(name))) return true;
    return SafeContentName(name) &&
           DataFile::IsRegularFile(m_contentRoot / "templates" / (std::string(name) + ".json"));
}

// Returns the parsed document, or null on failure. A caller passing `error` gets the file path on
// success too, with key and message empty, to label problems it finds later. Failures are not
// remembered, so the next call reads the file again.
const JsonValue* World::TemplateData(std::string_view name, ContentError* error) {
    auto it = m_templates.find(name);
    // A template read before costs a lookup (the file name is made only for a caller that asks).
    if (it != m_templates.end() && !error) return &it->second.root();
    // Put together as text: asked for by every build of a template.
    constexpr std::string_view kFolder = "templates/", kExtension = ".json";
    const std::string& root = m_contentRoot.native();
    ContentError err;
    err.file.reserve(root.size() + 1 + kFolder.size() + name.size() + kExtension.size());
    err.file = root;
    if (!err.file.empty() && err.file.back() != '/') err.file += '/';
    err.file.append(kFolder).append(name).append(kExtension);
    if (it != m_templates.end()) {
        *error = err;
        return &it->second.root();
    }
    auto fail = [&](std::string key, std::string msg) -> const JsonValue* {
        err.key = std::move(key);
        err.message = std::move(msg);
        if (error) *error = err;
        return nullptr;
    };
    if (!SafeContentName(name)) return fail("", "bad template name '" + std::string(name) + "'");
    JsonDocument data(m_templateArena);
    if (std::string why; !DataFile::ReadJson(err.file.c_str(), data, why))
        return fail("", why == "no such file" ? "no template '" + std::string(name) + "'" : why);
    if (!IsFormat(data.root()["format"])) return fail("format", "expected format " + std::to_string(kSceneFormat));
    if (!data.root()["object"].is_object()) return fail("object", "expected an object entry");
    if (error) *error = err;
    // Stored only after the checks above, so later lookups need not repeat them.
    auto [pos, ok] = m_templates.emplace(std::string(name), std::move(data));
    return &pos->second.root();
}

} // namespace engine
