#pragma once
#include <filesystem>
#include <functional>
#include <istream>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/AsyncOperation.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonDocument.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/UpdateLists.h"
#include "engine/core/WorldSystem.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

// Where content loading failed: the file, the key inside it, and what was wrong.
struct ContentError {
    std::string file;
    std::string key;
    std::string message;
    std::string ToString() const;
};

// The running game world: every object, the scenes, the frame loop, routines and delayed calls.
// There is one current world; making a World makes it current, destroying it clears that.
// Its code is split by job: World.cpp (the world, the frame, scenes and templates),
// WorldObjects.cpp (objects and components joining the live set), WorldFlush.cpp (the end-of-frame
// flush), with the update lists in UpdateLists and the routines and delayed calls in
// RoutineScheduler.
//
// A frame (Step): the clock advances; systems' BeginFrame (input, triggers); pending components
// join the update lists and Start; Update; due Invokes; routines resume; LateUpdate; the end-of-frame
// flush (destroys, queued scene loads; repeated until nothing is queued); systems' EndFrame (draw,
// sound).
class World {
public:
    static constexpr const char* kKeptSceneName = "DontDestroyOnLoad";

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();

    // The folder holding scenes/, templates/ and the other content.
    void SetContentRoot(std::filesystem::path root) { m_contentRoot = std::move(root); }
    // The content root a new world starts with, and what asset loads use when no world exists:
    // "content" (beside the working folder) until the program sets its own.
    static void SetDefaultContentRoot(std::filesystem::path root);
    static const std::filesystem::path& DefaultContentRoot();
    const std::filesystem::path& ContentRoot() const { return m_contentRoot; }

    // ---- objects ----
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    // Makes a copy of a template (content/templates/NAME.json) named NAME + "(Clone)". Null and an
    // error naming the file and key when the template is missing or bad.
    GameObject* Instantiate(std::string_view templateName, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    GameObject* Instantiate(std::string_view templateName, Transform* parent = nullptr);
    // Copies a live object with its children and fields, named with "(Clone)".
    GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    // Marks for destruction at the end of the frame (after `delay` scaled seconds when given). The
    // object's children go with it.
    void Destroy(GameObject* object, float delay = 0.0f);
    void Destroy(Component* component);
    // Takes an inactive object back from a pool as if it were made now: the object and `component`
    // (one of its components) get new identities (handles taken before read null; the
    // component's instance id is the newest, so it starts after those made before it), and the
    // component starts again when the object is next live. The component must be one that neither
    // updates nor late-updates.
    void Renew(GameObject& object, Component& component);
    // Destroys at once. For tools and tests; gameplay uses Destroy. Asked inside a frame or a
    // flush (an update, a hook of a load) it only marks the object, like Destroy: the frame's own
    // flush frees it, since a flush never runs inside another or in the middle of the updates.
    void DestroyImmediate(GameObject* object);
    void DontDestroyOnLoad(GameObject* object);
    // Disables and destroys every object, as the world's own teardown does (their hooks run, none
    // on a half-destroyed neighbour). The world stays, empty, with its cached content. With
    // `freeMemory` false the objects leave the world after their hooks but their memory is not
    // given back (a process that is ending leaves it to the system); their handles still read them.
    void DestroyAllObjects(bool freeMemory = true);

    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& go : m_objects)
            if (go && !go->IsDestroying() && (includeInactive || go->activeInHierarchy()))
                if (T* t = go->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& go : m_objects)
            if (go && !go->IsDestroying() && (includeInactive || go->activeInHierarchy()))
                for (T* t : go->GetComponents<T>()) out.push_back(t);
        return out;
    }
    size_t objectCount() const { return m_objects.size(); }
    size_t updatingCount() const { return m_lists.updatingCount(); }
    std::vector<GameObject*> AllObjects() const;

    // ---- scenes ----
    // Queues a load by name (content/scenes/NAME.json); it takes effect at the end of the frame.
    void LoadScene(std::string name, LoadSceneMode mode = LoadSceneMode::Single);
    // Reads the scene over a few frames; progress stops at 0.9 while allowSceneActivation is false.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string name, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads at once (start-up, tools, tests). False, with the error logged and returned, when the
    // scene cannot be read; nothing of the current scene is unloaded then.
    bool LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single,
                      ContentError* error = nullptr);
    // The same from a stream (tests): `fileName` names it in errors.
    bool LoadSceneFromStream(std::istream& in, const std::string& sceneName, const std::string& fileName,
                             LoadSceneMode mode = LoadSceneMode::Single, ContentError* error = nullptr);
    Scene* GetActiveScene() const;
    void SetActiveScene(Scene* scene);
    Scene* GetSceneByName(std::string_view name) const;
    void UnloadScene(Scene* scene); // at the end of the frame
    std::vector<Scene*> Scenes() const;
    // Called after a scene has loaded (name, mode).
    std::function<void(Scene&, LoadSceneMode)> sceneLoaded;

    // Reads a template file's JSON (cached for the world's life). Null and the error when missing or
    // malformed.
    const JsonValue* TemplateData(std::string_view name, ContentError* error = nullptr);
    bool HasTemplate(std::string_view name) const;
    // Whether content holds a scene of that name.
    bool HasScene(std::string_view name) const;
    // The names of every template read so far (by a load, a template field or an instantiation).
    std::vector<std::string> TemplateNames() const;
    // How many templates have been read so far (it only grows).
    std::size_t TemplateCount() const { return m_templates.size(); }

    // ---- frames ----
    void Step(float unscaledDeltaTime);
    bool InFrame() const { return m_inFrame; }
    void AddSystem(WorldSystem* system);
    void RemoveSystem(WorldSystem* system);
    // Sends OnApplicationPause / OnApplicationFocus / OnApplicationQuit to every component.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();
    // The program ends after this frame (Application.Quit).
    void Quit() { m_quitRequested = true; }
    bool QuitRequested() const { return m_quitRequested; }

    // ---- routines and delayed calls (used through Component) ----
    RoutineHandle StartRoutine(Component& host, Routine routine, std::string_view name) {
        return m_routines.Start(host, std::move(routine), name);
    }
    void StopRoutine(RoutineHandle handle) { m_routines.Stop(handle); }
    void StopRoutines(const Component& host, std::string_view name) { m_routines.Stop(host, name); }
    void StopAllRoutines(const Component& host) { m_routines.Stop(host, {}); }
    bool IsRoutineRunning(RoutineHandle handle) const { return m_routines.IsRunning(handle); }
    size_t RoutineCount() const { return m_routines.Count(); }
    void AddInvoke(Component& host, std::string_view method, float delay, float repeat) {
        m_routines.AddInvoke(host, method, delay, repeat);
    }
    void CancelInvokes(const Component& host, std::string_view method) { m_routines.CancelInvokes(host, method); }
    bool IsInvoking(const Component& host, std::string_view method) const {
        return m_routines.IsInvoking(host, method);
    }

private:
    friend class GameObject;
    friend class Component;
    friend class SceneLoader;

    struct DelayedDestroy {
        Handle<GameObject> object;
        double due = 0;
    };
    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op;
        int framesWaited = 0;
    };

    GameObject* NewObject(std::string name, Transform* parent, uint32_t sceneId);
    GameObject* InstantiateTemplate(std::string_view templateName, Transform* parent, const Vector3* position,
                                    const Quaternion* rotation);
    void Register(Component* c); // a new component: wakes if live, joins the lists next
    void AwakeComponent(Component* c);
    void SetComponentLive(Component* c, bool live); // OnEnable / OnDisable bookkeeping
    void NoteAwake(Component* c);                   // its late update woke from sleep
    void ActivateTree(GameObject* go);              // wake and enable what became active
    void DeactivateTree(GameObject* go);
    void MarkDestroy(GameObject* go);
    // The end-of-frame flush: passes until nothing is queued; each pass marks the delayed destroys
    // that are due, unloads the scenes asked for, destroys what is queued and runs queued loads.
    void Flush();
    bool FlushOnce(); // one pass; true when it did something or left something queued
    void MarkDueDestroys();
    bool UnloadQueuedScenes();
    void DestroyQueued();
    void CallDestroyHooks(GameObject* go); // OnDisable and OnDestroy, children first
    void CallDestroyHooks(Component* c);
    // Everything leaving this pass: off the update lists, routines ended.
    void DetachLeaving(const std::vector<GameObject*>& objects, const std::vector<Component*>& lone);
    // Off their objects and parents, and freed.
    void FreeLeaving(const std::vector<GameObject*>& doomed, const std::vector<GameObject*>& objects,
                     const std::vector<Component*>& lone);
    void ProcessPendingLoads();
    bool PerformLoad(const JsonValue& data, const std::string& sceneName, const std::string& fileName,
                     LoadSceneMode mode, ContentError* error);
    void UnloadNow(Scene* scene);
    Scene* NewScene(const std::string& name);
    bool ReadSceneFile(const std::string& name, JsonDocument& out, ContentError& error) const;

    std::filesystem::path m_contentRoot;
    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<std::unique_ptr<Scene>> m_scenes;
    uint32_t m_nextSceneId = 1;
    uint32_t m_activeSceneId = 0;
    uint32_t m_keptSceneId = 0;

    std::vector<GameObject*> m_destroyQueue;
    std::vector<Component*> m_componentDestroyQueue;
    // Working lists of the destroy path, kept between frames so that destroying allocates nothing
    // once they have grown.
    struct DestroyScratch {
        std::vector<GameObject*> roots;
        std::vector<Component*> lone;
        std::vector<GameObject*> doomed;
        std::vector<GameObject*> leaving;
        std::vector<GameObject*> walk;
        std::vector<GameObject*> hookChildren;
        std::vector<GameObject*> marking;
        std::vector<const Transform*> leavingRoots;
        std::vector<Transform*> parents;
    };
    DestroyScratch m_destroyScratch;
    std::vector<DelayedDestroy> m_delayedDestroys;
    std::vector<uint32_t> m_unloadQueue;
    std::vector<PendingLoad> m_pendingLoads;
    int m_assembling = 0; // >0 while a load builds objects: Awake waits

    std::vector<WorldSystem*> m_systems;
    std::vector<WorldSystem*> m_stepSystems; // the systems a frame pass walks
    // The templates read, packed in one arena (declared first: it outlives them).
    JsonArena m_templateArena;
    std::map<std::string, JsonDocument, std::less<>> m_templates;
    // Templates that have been built and had every field read without an error.
    std::set<std::string, std::less<>> m_cleanTemplates;
    bool m_inFrame = false;
    // A flush is running: another may not start inside it (a hook that asks is refused).
    bool m_flushing = false;
    bool m_leaveMemory = false; // DestroyAllObjects(false) is running
    bool m_quitRequested = false;
    UpdateLists m_lists;
    RoutineScheduler m_routines; // destroyed first: routine frames go before the objects they saw
};

} // namespace engine
