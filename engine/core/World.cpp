#include "engine/core/World.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

World* g_current = nullptr;
constexpr int kMaxFlushPasses = 64;
constexpr int kAsyncLoadFrames = 3;
constexpr int kSceneFormat = 1;

template <class F>
void Guarded(Component* c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Exception(std::string(hook) + " of " + c->type().name + ": " + e.what(), c->gameObject());
    }
}

bool UpdateOrder(const Component* a, const Component* b);

bool SafeContentName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

} // namespace

std::string ContentError::ToString() const {
    std::string s = file;
    if (!key.empty()) s += (s.empty() ? "" : ": ") + key;
    return s + (s.empty() ? "" : ": ") + message;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (GameObject* g : m_world->AllObjects())
        if (g->m_sceneId == m_id && !g->transform()->parent() && !g->IsDestroying()) out.push_back(g);
    return out;
}

World::World() {
    g_current = this;
    m_contentRoot = GEMRING_CONTENT_DIR;
    Scene* first = NewScene("Untitled");
    m_activeSceneId = first->id();
}

World::~World() {
    // Tear down without calling gameplay hooks on half-destroyed neighbours: disable and destroy
    // every object, then free.
    for (auto& go : m_objects)
        if (go && !go->transform()->parent()) MarkDestroy(go.get());
    Flush();
    for (auto& e : m_routines)
        if (e.coro) e.coro.destroy();
    m_routines.clear();
    for (auto h : m_stoppedFrames)
        if (h) h.destroy();
    m_stoppedFrames.clear();
    if (g_current == this) g_current = nullptr;
}

World& World::Current() {
    if (!g_current) throw std::logic_error("no world exists");
    return *g_current;
}

World* World::CurrentOrNull() { return g_current; }

Scene* World::NewScene(const std::string& name) {
    m_scenes.push_back(std::make_unique<Scene>(*this, m_nextSceneId++, name));
    return m_scenes.back().get();
}

// ---------------------------------------------------------------------------------------------
// objects

GameObject* World::NewObject(std::string name, Transform* parent, uint32_t sceneId) {
    auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = go.get();
    raw->m_world = this;
    raw->m_sceneId = sceneId;
    raw->m_worldIndex = m_objects.size();
    m_objects.push_back(std::move(go));
    auto t = std::make_unique<Transform>();
    raw->m_transform = t.get();
    raw->Attach(std::move(t), &TypeOf<Transform>());
    if (parent) {
        raw->m_transform->m_parent = parent;
        parent->m_children.push_back(raw->m_transform);
        raw->m_sceneId = parent->gameObject()->m_sceneId;
        raw->m_activeInHierarchy = parent->gameObject()->activeInHierarchy();
    }
    return raw;
}

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    return NewObject(std::move(name), parent, m_activeSceneId);
}

std::vector<GameObject*> World::AllObjects() const {
    std::vector<GameObject*> out;
    out.reserve(m_objects.size());
    for (const auto& g : m_objects)
        if (g) out.push_back(g.get());
    return out;
}

void World::Register(Component* c) {
    c->m_sequence = m_nextSequence++;
    m_pendingAdd.push_back(c);
    if (m_assembling == 0 && c->m_gameObject->activeInHierarchy()) {
        AwakeComponent(c);
        if (c->m_enabled && !c->IsDestroying()) SetComponentLive(c, true);
    }
}

void World::AwakeComponent(Component* c) {
    if (c->m_awoken) return;
    c->m_awoken = true;
    Guarded(c, "Awake", [&] { c->Awake(); });
}

void World::SetComponentLive(Component* c, bool live) {
    if (live && !c->m_enabledCalled) {
        c->m_enabledCalled = true;
        // A component not yet on the lists joins the start list when it joins them.
        if (!c->m_started && c->m_onUpdateList &&
            std::find(m_pendingStart.begin(), m_pendingStart.end(), c) == m_pendingStart.end())
            m_pendingStart.push_back(c);
        Guarded(c, "OnEnable", [&] { c->OnEnable(); });
    } else if (!live && c->m_enabledCalled) {
        c->m_enabledCalled = false;
        Guarded(c, "OnDisable", [&] { c->OnDisable(); });
    }
}

void World::ActivateTree(GameObject* go) {
    if (m_assembling > 0) return;
    const size_t count = go->m_components.size();
    for (size_t i = 0; i < count && i < go->m_components.size(); ++i) {
        Component* c = go->m_components[i].get();
        if (c->IsDestroying() || !go->activeInHierarchy()) continue;
        AwakeComponent(c);
        if (c->m_enabled && go->activeInHierarchy()) SetComponentLive(c, true);
    }
}

void World::DeactivateTree(GameObject* go) {
    for (auto& cp : go->m_components) {
        Component* c = cp.get();
        SetComponentLive(c, false);
        StopAllRoutines(*c);
    }
}

GameObject* World::InstantiateTemplate(std::string_view templateName, Transform* parent, const Vector3* position,
                                       const Quaternion* rotation) {
    ContentError err;
    const nlohmann::json* data = TemplateData(templateName, &err);
    if (!data) {
        Log::Error("Instantiate: " + err.ToString());
        return nullptr;
    }
    SceneLoader loader(*this, err.file, parent ? parent->gameObject()->m_sceneId : m_activeSceneId);
    GameObject* go = loader.Build((*data)["object"], parent, "object");
    if (!go) {
        Log::Error("Instantiate: " + loader.error().ToString());
        loader.Abort();
        return nullptr;
    }
    go->SetName(go->name() + "(Clone)");
    if (position) go->transform()->SetPosition(*position);
    if (rotation) go->transform()->SetRotation(*rotation);
    loader.ReadFields();
    loader.Activate();
    return go;
}

GameObject* World::Instantiate(std::string_view templateName, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    return InstantiateTemplate(templateName, parent, &position, &rotation);
}

GameObject* World::Instantiate(std::string_view templateName, Transform* parent) {
    return InstantiateTemplate(templateName, parent, nullptr, nullptr);
}

GameObject* World::Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    SceneLoader loader(*this, "copy of " + original.Path(), parent ? parent->gameObject()->m_sceneId : m_activeSceneId);
    GameObject* go = loader.Clone(original, parent);
    go->SetName(original.name() + "(Clone)");
    go->transform()->SetPosition(position);
    go->transform()->SetRotation(rotation);
    loader.ReadFields();
    loader.Activate();
    return go;
}

void World::MarkDestroy(GameObject* go) {
    if (go->m_destroying) return;
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->m_destroying = true;
        for (auto& c : g->m_components) c->m_destroying = true;
        for (Transform* t : g->m_transform->children()) stack.push_back(t->gameObject());
    }
    m_destroyQueue.push_back(go);
}

void World::Destroy(GameObject* object, float delay) {
    if (!object) return;
    if (delay > 0.0f) {
        m_delayedDestroys.push_back(DelayedDestroy{Handle<GameObject>(object), Time::timeAsDouble() + delay});
        return;
    }
    MarkDestroy(object);
}

void World::Destroy(Component* component) {
    if (!component || component->m_destroying) return;
    if (component == component->gameObject()->transform()) {
        Log::Error("a Transform cannot be destroyed on its own; destroy the object", component->gameObject());
        return;
    }
    component->m_destroying = true;
    m_componentDestroyQueue.push_back(component);
}

void World::DestroyImmediate(GameObject* object) {
    if (!object) return;
    MarkDestroy(object);
    if (m_inFrame || m_flushing) return;
    FlushOnce();
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object->transform()->root()->gameObject();
    if (m_keptSceneId == 0) {
        Scene* kept = NewScene(kKeptSceneName);
        m_keptSceneId = kept->id();
    }
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->m_sceneId = m_keptSceneId;
        for (Transform* t : g->m_transform->children()) stack.push_back(t->gameObject());
    }
}

GameObject* World::Find(std::string_view nameOrPath) const {
    const size_t slash = nameOrPath.find('/');
    for (const auto& g : m_objects) {
        if (!g || g->IsDestroying() || !g->activeInHierarchy()) continue;
        if (slash == std::string_view::npos) {
            if (g->name() == nameOrPath) return g.get();
        } else if (!g->transform()->parent() && g->name() == nameOrPath.substr(0, slash)) {
            if (Transform* t = g->transform()->Find(nameOrPath.substr(slash + 1)))
                if (t->gameObject()->activeInHierarchy()) return t->gameObject();
        }
    }
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (const auto& g : m_objects)
        if (g && !g->IsDestroying() && g->activeInHierarchy() && g->tag() == tag) return g.get();
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& g : m_objects)
        if (g && !g->IsDestroying() && g->activeInHierarchy() && g->tag() == tag) out.push_back(g.get());
    return out;
}

// ---------------------------------------------------------------------------------------------
// frames

namespace {
bool UpdateOrder(const Component* a, const Component* b) {
    if (a->type().executionOrder != b->type().executionOrder)
        return a->type().executionOrder < b->type().executionOrder;
    return a->GetInstanceID() < b->GetInstanceID();
}
} // namespace

void World::FlushPendingComponents() {
    if (m_pendingAdd.empty()) return;
    std::vector<Component*> adds;
    adds.swap(m_pendingAdd);
    std::vector<Component*> upd, late;
    for (Component* c : adds) {
        if (c->IsDestroying()) continue;
        c->m_onUpdateList = true;
        if (c->type().hasUpdate) upd.push_back(c);
        if (c->type().hasLateUpdate) late.push_back(c);
        if (!c->m_started && c->m_enabledCalled &&
            std::find(m_pendingStart.begin(), m_pendingStart.end(), c) == m_pendingStart.end())
            m_pendingStart.push_back(c);
    }
    auto merge = [](std::vector<Component*>& list, std::vector<Component*>& more) {
        if (more.empty()) return;
        std::stable_sort(more.begin(), more.end(), UpdateOrder);
        size_t mid = list.size();
        list.insert(list.end(), more.begin(), more.end());
        std::inplace_merge(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(mid), list.end(), UpdateOrder);
    };
    merge(m_update, upd);
    merge(m_lateUpdate, late);
}

void World::RunStarts() {
    // Starts may add components; those start next frame.
    std::vector<Component*> starting;
    starting.swap(m_pendingStart);
    std::sort(starting.begin(), starting.end(), UpdateOrder);
    for (Component* c : starting) {
        if (c->IsDestroying() || c->m_started) continue;
        if (!c->isActiveAndEnabled()) continue; // joins again when it becomes live
        c->m_started = true;
        Guarded(c, "Start", [&] { c->Start(); });
    }
}

void World::RunUpdates(bool late) {
    std::vector<Component*>& list = late ? m_lateUpdate : m_update;
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c->m_started || c->m_destroying || !c->m_enabled || !c->m_gameObject->m_activeInHierarchy) continue;
        if (late) Guarded(c, "LateUpdate", [&] { c->LateUpdate(); });
        else Guarded(c, "Update", [&] { c->Update(); });
    }
}

void World::Step(float unscaledDeltaTime) {
    m_inFrame = true;
    Time::BeginFrame(unscaledDeltaTime);
    std::vector<WorldSystem*> systems = m_systems;
    for (WorldSystem* s : systems) s->BeginFrame();
    FlushPendingComponents();
    RunStarts();
    RunUpdates(false);
    RunInvokes();
    RunRoutines();
    RunUpdates(true);
    Flush();
    FlushPendingComponents();
    m_inFrame = false;
    systems = m_systems;
    for (WorldSystem* s : systems) s->EndFrame();
}

void World::AddSystem(WorldSystem* system) {
    if (std::find(m_systems.begin(), m_systems.end(), system) != m_systems.end()) return;
    m_systems.push_back(system);
    std::stable_sort(m_systems.begin(), m_systems.end(),
                     [](const WorldSystem* a, const WorldSystem* b) { return a->order() < b->order(); });
}

void World::RemoveSystem(WorldSystem* system) {
    m_systems.erase(std::remove(m_systems.begin(), m_systems.end(), system), m_systems.end());
}

void World::SendApplicationPause(bool paused) {
    for (GameObject* g : AllObjects())
        for (auto& c : g->m_components)
            if (c->m_awoken && !c->m_destroying)
                Guarded(c.get(), "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
}

void World::SendApplicationFocus(bool focused) {
    for (GameObject* g : AllObjects())
        for (auto& c : g->m_components)
            if (c->m_awoken && !c->m_destroying)
                Guarded(c.get(), "OnApplicationFocus", [&] { c->OnApplicationFocus(focused); });
}

void World::SendApplicationQuit() {
    for (GameObject* g : AllObjects())
        for (auto& c : g->m_components)
            if (c->m_awoken && !c->m_destroying) Guarded(c.get(), "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
}

// ---------------------------------------------------------------------------------------------
// end of frame

void World::Flush() {
    for (int pass = 0; pass < kMaxFlushPasses; ++pass)
        if (!FlushOnce()) return;
    Log::Error("end-of-frame flush did not settle: objects keep destroying or loading others");
}

void World::FreeObject(GameObject* go) {
    // Children first, so each hook still sees its parent.
    const auto children = go->m_transform->children();
    for (Transform* t : children) FreeObject(t->gameObject());
    for (auto& c : go->m_components) {
        if (c->m_enabledCalled) {
            c->m_enabledCalled = false;
            Guarded(c.get(), "OnDisable", [&] { c->OnDisable(); });
        }
    }
    for (auto& c : go->m_components)
        if (c->m_awoken) Guarded(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
}

bool World::FlushOnce() {
    if (m_flushing) {
        Log::Error("World: a flush was asked for inside a flush; refused (the running flush goes on)");
        return false;
    }
    m_flushing = true;
    struct EndOfFlush {
        bool& flag;
        ~EndOfFlush() { flag = false; }
    } endOfFlush{m_flushing};
    bool worked = false;
    if (!m_delayedDestroys.empty()) {
        const double now = Time::timeAsDouble();
        std::vector<DelayedDestroy> keep;
        for (auto& d : m_delayedDestroys) {
            if (d.due <= now) {
                if (GameObject* g = d.object.Get()) MarkDestroy(g);
            } else {
                keep.push_back(d);
            }
        }
        m_delayedDestroys.swap(keep);
    }
    if (!m_unloadQueue.empty()) {
        std::vector<uint32_t> ids;
        ids.swap(m_unloadQueue);
        for (uint32_t id : ids)
            for (auto& s : m_scenes)
                if (s->id() == id) UnloadNow(s.get());
        worked = true;
    }
    if (!m_destroyQueue.empty() || !m_componentDestroyQueue.empty()) {
        worked = true;
        std::vector<GameObject*> roots;
        roots.swap(m_destroyQueue);
        std::vector<Component*> comps;
        comps.swap(m_componentDestroyQueue);
        // Drop roots that sit inside another root of this pass.
        std::vector<GameObject*> doomed;
        for (GameObject* r : roots) {
            bool inner = false;
            for (GameObject* o : roots)
                if (o != r && r->transform()->IsChildOf(o->transform())) inner = true;
            if (!inner) doomed.push_back(r);
        }
        for (GameObject* r : doomed) FreeObject(r);
        for (Component* c : comps) {
            if (c->m_gameObject->m_destroying) continue; // goes with its object
            if (c->m_enabledCalled) {
                c->m_enabledCalled = false;
                Guarded(c, "OnDisable", [&] { c->OnDisable(); });
            }
            if (c->m_awoken) Guarded(c, "OnDestroy", [&] { c->OnDestroy(); });
        }
        // Every component going away now: off the lists, routines and calls.
        auto dead = [](Component* c) { return c->m_destroying; };
        std::vector<Component*> leaving;
        std::vector<GameObject*> leavingObjects;
        for (GameObject* r : doomed) {
            std::vector<GameObject*> stack{r};
            while (!stack.empty()) {
                GameObject* g = stack.back();
                stack.pop_back();
                leavingObjects.push_back(g);
                for (auto& c : g->m_components) leaving.push_back(c.get());
                for (Transform* t : g->m_transform->children()) stack.push_back(t->gameObject());
            }
        }
        for (Component* c : comps)
            if (!c->m_gameObject->m_destroying) leaving.push_back(c);
        for (Component* c : leaving) {
            StopAllRoutines(*c);
            c->m_destroying = true;
        }
        auto erase = [&](std::vector<Component*>& v) { v.erase(std::remove_if(v.begin(), v.end(), dead), v.end()); };
        erase(m_update);
        erase(m_lateUpdate);
        erase(m_pendingAdd);
        erase(m_pendingStart);
        // Routines of leaving hosts end now.
        for (auto it = m_routines.begin(); it != m_routines.end();) {
            Component* h = it->host.Get();
            if (!h || h->m_destroying) {
                if (it->coro) it->coro.destroy();
                it = m_routines.erase(it);
            } else {
                ++it;
            }
        }
        for (Component* c : comps) {
            if (c->m_gameObject->m_destroying) continue;
            auto& v = c->m_gameObject->m_components;
            v.erase(std::remove_if(v.begin(), v.end(), [c](const auto& p) { return p.get() == c; }), v.end());
        }
        for (GameObject* r : doomed)
            if (Transform* p = r->transform()->parent()) p->RemoveChild(r->transform());
        for (GameObject* g : leavingObjects) m_objects[g->m_worldIndex].reset();
        m_objects.erase(std::remove(m_objects.begin(), m_objects.end(), nullptr), m_objects.end());
        for (size_t i = 0; i < m_objects.size(); ++i) m_objects[i]->m_worldIndex = i;
    }
    if (!m_pendingLoads.empty()) {
        ProcessPendingLoads();
        worked = worked || !m_destroyQueue.empty();
    }
    return worked || !m_destroyQueue.empty() || !m_componentDestroyQueue.empty() || !m_unloadQueue.empty();
}

// ---------------------------------------------------------------------------------------------
// scenes

bool World::ReadSceneFile(const std::string& name, nlohmann::json& out, ContentError& error) const {
    std::filesystem::path path = m_contentRoot / "scenes" / (name + ".json");
    error.file = path.string();
    if (!SafeContentName(name)) {
        error.message = "bad scene name '" + name + "'";
        return false;
    }
    std::ifstream in(path);
    if (!in) {
        error.message = "no scene '" + name + "'";
        return false;
    }
    try {
        out = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        error.message = std::string("malformed JSON: ") + e.what();
        return false;
    }
    return true;
}

bool World::LoadSceneNow(const std::string& name, LoadSceneMode mode, ContentError* error) {
    nlohmann::json data;
    ContentError err;
    if (!ReadSceneFile(name, data, err)) {
        Log::Error("LoadScene: " + err.ToString());
        if (error) *error = err;
        return false;
    }
    return PerformLoad(data, name, err.file, mode, error);
}

bool World::LoadSceneFromStream(std::istream& in, const std::string& sceneName, const std::string& fileName,
                                LoadSceneMode mode, ContentError* error) {
    nlohmann::json data;
    try {
        data = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        ContentError err{fileName, "", std::string("malformed JSON: ") + e.what()};
        Log::Error("LoadScene: " + err.ToString());
        if (error) *error = err;
        return false;
    }
    return PerformLoad(data, sceneName, fileName, mode, error);
}

bool World::PerformLoad(const nlohmann::json& data, const std::string& sceneName, const std::string& fileName,
                        LoadSceneMode mode, ContentError* error) {
    auto fail = [&](const ContentError& e) {
        Log::Error("LoadScene: " + e.ToString());
        if (error) *error = e;
        return false;
    };
    if (!data.is_object()) return fail({fileName, "", "expected a JSON object"});
    if (!data.contains("format") || data["format"] != kSceneFormat)
        return fail({fileName, "format", "expected format " + std::to_string(kSceneFormat)});
    if (data.contains("objects") && !data["objects"].is_array()) return fail({fileName, "objects", "expected a list"});

    Scene* scene = NewScene(sceneName);
    const uint32_t sceneId = scene->id();
    {
        SceneLoader loader(*this, fileName, sceneId);
        if (data.contains("objects")) {
            const auto& objects = data["objects"];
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
            for (auto& s : m_scenes)
                if (s->id() != sceneId && s->id() != m_keptSceneId) UnloadNow(s.get());
            // Run the old scene's destroys before the new one wakes, also when this load runs in
            // the frame's flush (nothing of the new scene has woken yet, so this is safe).
            std::vector<GameObject*> pendingNew;
            const bool flushing = std::exchange(m_flushing, false);
            while (!m_destroyQueue.empty() || !m_componentDestroyQueue.empty()) FlushOnce();
            m_flushing = flushing;
            m_activeSceneId = sceneId;
            Time::ResetLevelTime();
        }
        loader.ReadFields();
        loader.Activate();
    }
    m_scenes.erase(std::remove_if(m_scenes.begin(), m_scenes.end(), [&](const auto& s) { return !s->m_loaded; }),
                   m_scenes.end());
    Scene* loaded = GetSceneByName(sceneName);
    for (auto& s : m_scenes)
        if (s->id() == sceneId) loaded = s.get();
    if (sceneLoaded && loaded) sceneLoaded(*loaded, mode);
    return true;
}

void World::UnloadNow(Scene* scene) {
    if (!scene || scene->id() == m_keptSceneId) return;
    scene->m_loaded = false;
    for (auto& g : m_objects)
        if (g && g->m_sceneId == scene->id() && !g->transform()->parent()) MarkDestroy(g.get());
}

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
    loads.swap(m_pendingLoads);
    std::vector<PendingLoad> waiting;
    for (PendingLoad& l : loads) {
        if (l.op) {
            // One step of progress per frame; stop short of done until activation is allowed.
            if (l.framesWaited < kAsyncLoadFrames) {
                ++l.framesWaited;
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
            if (!ok) Log::Error("LoadSceneAsync: " + l.name + " failed");
            l.op->Complete();
        }
    }
    for (auto& w : waiting) m_pendingLoads.push_back(std::move(w));
}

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
    if (scene) m_unloadQueue.push_back(scene->id());
}

std::vector<Scene*> World::Scenes() const {
    std::vector<Scene*> out;
    for (const auto& s : m_scenes) out.push_back(s.get());
    return out;
}

bool World::HasTemplate(std::string_view name) const {
    if (m_templates.count(std::string(name))) return true;
    return SafeContentName(name) &&
           std::filesystem::exists(m_contentRoot / "templates" / (std::string(name) + ".json"));
}

const nlohmann::json* World::TemplateData(std::string_view name, ContentError* error) {
    auto it = m_templates.find(name);
    if (it != m_templates.end()) return &it->second;
    std::filesystem::path path = m_contentRoot / "templates" / (std::string(name) + ".json");
    ContentError err{path.string(), "", ""};
    auto fail = [&](std::string key, std::string msg) -> const nlohmann::json* {
        err.key = std::move(key);
        err.message = std::move(msg);
        if (error) *error = err;
        return nullptr;
    };
    if (!SafeContentName(name)) return fail("", "bad template name '" + std::string(name) + "'");
    std::ifstream in(path);
    if (!in) return fail("", "no template '" + std::string(name) + "'");
    nlohmann::json data;
    try {
        data = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        return fail("", std::string("malformed JSON: ") + e.what());
    }
    if (!data.is_object() || !data.contains("format") || data["format"] != kSceneFormat)
        return fail("format", "expected format " + std::to_string(kSceneFormat));
    if (!data.contains("object") || !data["object"].is_object()) return fail("object", "expected an object entry");
    if (error) *error = err;
    auto [pos, ok] = m_templates.emplace(std::string(name), std::move(data));
    return &pos->second;
}

// ---------------------------------------------------------------------------------------------
// routines and delayed calls

RoutineHandle World::StartRoutine(Component& host, Routine routine, std::string_view name) {
    if (!routine.valid()) return {};
    if (host.IsDestroying() || !host.gameObject()->activeInHierarchy()) {
        Log::Warning("StartCoroutine on an inactive or destroyed object is ignored", host.gameObject());
        return {};
    }
    RoutineEntry e;
    e.id = m_nextRoutineId++;
    e.host = Handle<Component>(&host);
    e.name = std::string(name);
    e.coro = routine.Release();
    m_routines.push_back(std::move(e));
    RoutineHandle h{m_routines.back().id};
    // Run at once up to the first wait.
    for (auto& r : m_routines)
        if (r.id == h.id) {
            ResumeRoutine(r);
            break;
        }
    return h;
}

void World::ResumeRoutine(RoutineEntry& entry) {
    Routine::HandleType coro = entry.coro;
    const uint64_t id = entry.id;
    Component* host = entry.host.Get();
    coro.promise().ready = nullptr;
    Routine::HandleType outer = m_runningFrame;
    m_runningFrame = coro;
    coro.resume(); // may start or stop other routines: `entry` may move
    m_runningFrame = outer;
    ReleaseStoppedFrames();
    if (coro.promise().error) {
        try {
            std::rethrow_exception(coro.promise().error);
        } catch (const std::exception& ex) {
            Log::Exception(std::string("routine ") + ": " + ex.what(), host ? host->gameObject() : nullptr);
        } catch (...) {
            Log::Exception("routine threw", host ? host->gameObject() : nullptr);
        }
        coro.promise().error = nullptr;
    }
    if (coro.done()) {
        for (auto& r : m_routines)
            if (r.id == id && r.coro == coro) {
                r.coro.destroy();
                r.coro = {};
                r.id = 0;
            }
    }
}

void World::RunRoutines() {
    const size_t count = m_routines.size();
    for (size_t i = 0; i < count && i < m_routines.size(); ++i) {
        RoutineEntry& e = m_routines[i];
        if (e.id == 0 || !e.coro) continue;
        Component* h = e.host.Get();
        if (!h || h->IsDestroying() || !h->gameObject()->activeInHierarchy()) {
            e.coro.destroy();
            e.coro = {};
            e.id = 0;
            continue;
        }
        auto& ready = e.coro.promise().ready;
        if (ready && !ready()) continue;
        ResumeRoutine(m_routines[i]);
    }
    m_routines.erase(
        std::remove_if(m_routines.begin(), m_routines.end(), [](const RoutineEntry& e) { return e.id == 0; }),
        m_routines.end());
}

void World::StopRoutine(RoutineHandle handle) {
    for (auto& e : m_routines)
        if (e.id == handle.id && e.id != 0) {
            // Ended now; its frame is freed with the next pass (it may be the one running).
            e.id = 0;
            m_stoppedFrames.push_back(e.coro);
            e.coro = {};
        }
    ReleaseStoppedFrames();
}

void World::StopRoutines(const Component& host, std::string_view name) {
    for (auto& e : m_routines)
        if (e.id != 0 && e.host.Get() == &host && (name.empty() || e.name == name)) {
            e.id = 0;
            m_stoppedFrames.push_back(e.coro);
            e.coro = {};
        }
    ReleaseStoppedFrames();
}

void World::StopAllRoutines(const Component& host) { StopRoutines(host, {}); }

void World::ReleaseStoppedFrames() {
    // A routine stopping itself is still on the stack: free only frames that are suspended.
    std::vector<Routine::HandleType> keep;
    for (auto h : m_stoppedFrames) {
        if (!h) continue;
        if (h == m_runningFrame) keep.push_back(h);
        else h.destroy();
    }
    m_stoppedFrames.swap(keep);
}

bool World::IsRoutineRunning(RoutineHandle handle) const {
    if (handle.id == 0) return false;
    for (const auto& e : m_routines)
        if (e.id == handle.id) return true;
    return false;
}

size_t World::RoutineCount() const {
    size_t n = 0;
    for (const auto& e : m_routines)
        if (e.id != 0) ++n;
    return n;
}

void World::AddInvoke(Component& host, std::string_view method, float delay, float repeat) {
    if (!host.type().FindMessage(method)) {
        Log::Error("Invoke: " + host.type().name + " has no method '" + std::string(method) + "'", host.gameObject());
        return;
    }
    m_invokes.push_back(InvokeEntry{Handle<Component>(&host), std::string(method),
                                    Time::timeAsDouble() + std::max(0.0f, delay), repeat, false});
}

void World::CancelInvokes(const Component& host, std::string_view method) {
    for (auto& i : m_invokes)
        if (i.host.Get() == &host && (method.empty() || i.method == method)) i.cancelled = true;
}

bool World::IsInvoking(const Component& host, std::string_view method) const {
    for (const auto& i : m_invokes)
        if (!i.cancelled && i.host.Get() == &host && (method.empty() || i.method == method)) return true;
    return false;
}

void World::RunInvokes() {
    const double now = Time::timeAsDouble();
    const size_t count = m_invokes.size();
    for (size_t i = 0; i < count && i < m_invokes.size(); ++i) {
        if (m_invokes[i].cancelled || m_invokes[i].due > now) continue;
        Component* c = m_invokes[i].host.Get();
        if (!c || c->IsDestroying()) {
            m_invokes[i].cancelled = true;
            continue;
        }
        if (!c->isActiveAndEnabled() && m_invokes[i].repeat < 0) {
            // Like the engine the game came from, a plain Invoke still fires on a disabled component.
        }
        std::string method = m_invokes[i].method;
        if (m_invokes[i].repeat > 0) m_invokes[i].due += m_invokes[i].repeat;
        else m_invokes[i].cancelled = true;
        const MessageInfo* m = c->type().FindMessage(method);
        std::string error;
        if (m)
            Guarded(c, "Invoke", [&] {
                if (!m->call(c, MessageArg{}, error)) Log::Error("Invoke " + method + ": " + error, c->gameObject());
            });
    }
    m_invokes.erase(
        std::remove_if(m_invokes.begin(), m_invokes.end(), [](const InvokeEntry& e) { return e.cancelled; }),
        m_invokes.end());
}

} // namespace engine
