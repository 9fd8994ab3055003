#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FieldCodec.h"
#include "engine/core/JsonValue.h"
#include "engine/core/World.h"

namespace engine {

// Builds object trees from data: the entries of a scene file, a template, or a copy of a live
// object. Objects are made first, then every component's fields are read (so references can name
// any object of the load), then the new objects wake and enable, all before any of them starts.
//
// An object entry:
//   { "name": "Coin", "tag": "Untagged", "layer": 13, "active": true,
//     "position": [x, y, z], "rotation": [ex, ey, ez] (Euler degrees), "scale": [x, y, z] or s,
//     "template": "Name" (start from a template, then apply this entry on top),
//     "components": [ { "type": "Coin", "enabled": true, "_Value": 5, ... } ],
//     "children": [ ...entries... ] }
// Children nest at most 32 levels deep (counting those a template brings), templates inside
// templates at most 16.
class SceneLoader : public FieldContext {
public:
    SceneLoader(World& world, std::string fileName, uint32_t sceneId);
    ~SceneLoader() override;

    // Builds one entry (and its children) under `parent`. Null, with error() set, on failure.
    GameObject* Build(const JsonValue& entry, Transform* parent, const std::string& key);
    // Copies a live object's tree under `parent`.
    GameObject* Clone(const GameObject& original, Transform* parent);
    // Reads the fields of everything built. Bad values keep their defaults and are logged.
    void ReadFields();
    // Wakes and enables what was built, in hierarchy order.
    void Activate();
    // Frees everything built (nothing of it has woken).
    void Abort();

    // Builds the template's tree as an instantiation would, reads its fields (their errors are
    // logged as usual), then frees it without waking anything. False, with the first error (a
    // failed build, else the first bad field), when the template is broken.
    // A template this world has already built cleanly passes at once.
    static bool CheckTemplate(World& world, const std::string& name, ContentError& error);
    // Tells the loader that it builds the named template (Build learns of those an entry names).
    // Only a name the world has not yet marked clean is kept, so building a template again during
    // play copies nothing.
    void NoteTemplate(std::string_view name) {
        if (!m_world.m_cleanTemplates.contains(name)) m_templatesBuilt.emplace_back(name);
    }

    const ContentError& error() const { return m_error; }
    const std::vector<GameObject*>& roots() const { return m_roots; }

    GameObject* FindObject(const std::string& path) override;

private:
    // A component's field data, read once every object of the load exists: the entry in the
    // loaded document (which outlives the loader), or, for a copy, data written from the original.
    struct PendingFields {
        Handle<Component> component;
        const JsonValue* data;
        nlohmann::json owned;
        std::string key;
    };
    // `depth` counts templates inside templates, `level` the children levels of this build.
    GameObject* BuildInto(const JsonValue& entry, Transform* parent, const std::string& key, int depth, int level,
                          GameObject* existing);
    bool Fail(const std::string& key, const std::string& message);
    GameObject* CloneInto(const GameObject& original, Transform* parent);

    World& m_world;
    std::string m_file;
    uint32_t m_sceneId;
    std::vector<GameObject*> m_roots;
    std::vector<GameObject*> m_created;
    std::vector<PendingFields> m_fields;
    ContentError m_error;
    bool m_failed = false;
    ContentError m_firstFieldError; // set by ReadFields when a field could not be read
    // The templates of this load: once everything is built and read without an error, the world
    // knows them as sound.
    std::vector<std::string> m_templatesBuilt;
    // For copies: paths inside the original map to the copy.
    std::string m_cloneSourcePath;
    GameObject* m_cloneRoot = nullptr;
};

} // namespace engine
