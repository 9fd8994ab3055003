/*
 * Turns JSON entries, or a live object, into game objects in separate steps. Build or Clone makes
 * the objects and components and queues the component fields; ReadFields then fills them in once
 * the whole tree exists; Activate works out which objects are active and wakes them. Abort
 * destroys what was made instead, and is the step to take after a failed Build. CheckTemplate runs
 * the same steps as a trial, without Activate. FindObject resolves a path to an object, looking
 * among the objects of this loader before the rest of the world.
 */
#include "engine/core/SceneLoader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Stops a template that leads back to itself. A chain of 16 templates builds and a 17th fails; the
// count is carried into children, so a template that contains itself as a child is caught too.
constexpr int kMaxTemplateDepth = 16;
// How deep one build's tree of children may go, templates' children included.
constexpr int kMaxChildDepth = 32;

// The values of an object entry's keys, found in one walk over the entry.
struct EntryKeys {
    // These point into the entry and are valid only while it lives. Null means the key is absent,
    // and BuildInto then leaves that property as the template or the new object has it.
    const JsonValue* name = nullptr;
    const JsonValue* tag = nullptr;
    const JsonValue* layer = nullptr;
    const JsonValue* active = nullptr;
    const JsonValue* position = nullptr;
    const JsonValue* rotation = nullptr;
    const JsonValue* scale = nullptr;
    const JsonValue* templateName = nullptr;
    const JsonValue* components = nullptr;
    const JsonValue* children = nullptr;
    bool unknown = false; // a key that is none of these

    EntryKeys() = default;
    explicit EntryKeys(const JsonValue& entry) {
        for (auto it = entry.begin(); it != entry.end(); ++it)
            if (const JsonValue** slot = Slot(it.key())) *slot = &it.value();
            else unknown = true;
    }

    // Asks a throwaway probe, so that the list of keys is written down only in Slot.
    static bool Known(std::string_view k) {
        EntryKeys probe;
        return probe.Slot(k) != nullptr;
    }

    // Gives the member that holds the key's value, or null for an unknown key. Keys are sorted by
    // length first, so a new key must go under the case of its own length: "rotation" has 8
    // letters and would never match under another case.
    const JsonValue** Slot(std::string_view k) {
        switch (k.size()) {
        case 3: return k == "tag" ? &tag : nullptr;
        case 4: return k == "name" ? &name : nullptr;
        case 5: return k == "layer" ? &layer : k == "scale" ? &scale : nullptr;
        case 6: return k == "active" ? &active : nullptr;
        case 8:
            return k == "position"   ? &position
                   : k == "rotation" ? &rotation
                   : k == "template" ? &templateName
                   : k == "children" ? &children
                                     : nullptr;
        case 10: return k == "components" ? &components : nullptr;
        default: return nullptr;
        }
    }
};

// True when the value is a whole number in [0, count).
bool IsIndexBelow(const JsonValue& v, int count) {
    // Unsigned values are compared as unsigned, since one above the signed 64-bit range could read
    // as negative. With a count of 32, 31 passes, 32 and -1 fail, and so does 3.0, which is not
    // stored as an integer.
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() < static_cast<std::uint64_t>(count);
    if (v.is_number_integer()) return v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() < count;
    return false;
}

// `key` + `part` + "[i]" + `tail` (in parentheses when `inParentheses`): the key of an entry in a
// list (made for every entry, so in one allocation).
std::string ListKey(const std::string& key, std::string_view part, std::size_t i, std::string_view tail = {},
                    bool inParentheses = false) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, i).ptr;
    std::string out;
    // The 4 covers two brackets and two parentheses. Key "object", part ".components", index 0 and
    // tail "Transform" give "object.components[0](Transform)", 31 characters.
    out.reserve(key.size() + part.size() + static_cast<std::size_t>(end - digits) + tail.size() + 4);
    out.append(key).append(part).append(1, '[').append(digits, end).append(1, ']');
    if (inParentheses) out.append(1, '(').append(tail).append(1, ')');
    else out.append(tail);
    return out;
}

} // namespace

SceneLoader::SceneLoader(World& world, std::string fileName, uint32_t sceneId)
    : m_world(world), m_file(std::move(fileName)), m_sceneId(sceneId) {
    ++m_world.m_assembling;
}

SceneLoader::~SceneLoader() {
    if (m_world.m_assembling > 0) --m_world.m_assembling;
}

// Keeps the first error only, as later ones tend to follow from it. m_failed stays set, so further
// calls to Build return null at once. The false result lets callers that return bool fail in one
// statement.
bool SceneLoader::Fail(const std::string& key, const std::string& message) {
    if (!m_failed) {
        m_failed = true;
        m_error = ContentError{m_file, key, message};
    }
    return false;
}

// Returns null on failure, but objects made up to then still exist and are listed in m_created
// until Abort destroys them. Only a complete tree becomes a root that Activate will wake.
GameObject* SceneLoader::Build(const JsonValue& entry, Transform* parent, const std::string& key) {
    GameObject* go = BuildInto(entry, parent, key, 0, 0, nullptr);
    if (m_failed) return nullptr;
    if (go) m_roots.push_back(go);
    return go;
}

// Builds one entry and, by recursion, its template and children. `depth` counts templates and
// `level` counts children; `existing` is an object the entry adds to instead of making a new one.
GameObject* SceneLoader::BuildInto(const JsonValue& entry, Transform* parent, const std::string& key, int depth,
                                   int level, GameObject* existing) {
    if (m_failed) return nullptr;
    // Level 0 is the entry given to Build, so level 32 is the deepest that is accepted.
    if (level > kMaxChildDepth) {
        Fail(key, "children nest deeper than " + std::to_string(kMaxChildDepth) + " levels");
        return nullptr;
    }
    if (!entry.is_object()) {
        Fail(key, "expected an object entry");
        return nullptr;
    }
    const EntryKeys keys(entry);
    GameObject* go = existing;
    if (const JsonValue* t = keys.templateName) {
        if (!t->is_string()) {
            Fail(key + ".template", "expected a template name");
            return nullptr;
        }
        if (depth >= kMaxTemplateDepth) {
            Fail(key + ".template", "templates nest deeper than " + std::to_string(kMaxTemplateDepth));
            return nullptr;
        }
        ContentError te;
        const JsonValue* data = m_world.TemplateData(t->text(), &te);
        if (!data) {
            Fail(key + ".template", te.file.empty() ? te.message : te.ToString());
            return nullptr;
        }
        // Noted so that ReadFields can add the name to m_cleanTemplates if the load has no errors.
        NoteTemplate(t->text());
        // Errors inside the template carry both places: entry "object.children[0]" with template
        // "Lamp" gives the key "object.children[0]<Lamp>".
        std::string templateKey;
        templateKey.reserve(key.size() + t->text().size() + 2);
        templateKey.append(key).append(1, '<').append(t->text()).append(1, '>');
        // The template's object is built first, under the same parent and at the same level, and
        // the keys of this entry are then laid over it. An entry without a template skips this and
        // starts from `existing` or a new object.
        go = BuildInto((*data)["object"], parent, templateKey, depth + 1, level, nullptr);
        if (!go) return nullptr;
    }
    if (!go) {
        // A child joins the scene of its parent; m_sceneId counts only for objects without one.
        go = m_world.NewObject("GameObject", parent, parent ? parent->gameObject()->m_sceneId : m_sceneId);
        m_created.push_back(go);
    }

    // The second walk over the keys is made only when the first one met an unknown key. Such keys
    // are warned about and do not fail the build.
    if (keys.unknown)
        for (auto it = entry.begin(); it != entry.end(); ++it)
            if (!EntryKeys::Known(it.key()))
                Log::Warning(m_file + ": " + key + ": unknown key '" + std::string(it.key()) + "'");

    std::string err;
    if (const JsonValue* v = keys.name) {
        if (!v->is_string()) return Fail(key + ".name", "expected a text"), nullptr;
        go->SetName(std::string(v->text()));
    }
    if (const JsonValue* v = keys.tag) {
        if (!v->is_string()) return Fail(key + ".tag", "expected a text"), nullptr;
        go->SetTag(std::string(v->text()));
    }
    if (const JsonValue* v = keys.layer) {
        if (!IsIndexBelow(*v, GameObject::kLayerCount)) return Fail(key + ".layer", "expected a layer 0..31"), nullptr;
        go->SetLayer(v->get<int>());
    }
    if (const JsonValue* v = keys.position) {
        Vector3 p;
        if (!CodecFor<Vector3>().Read(*v, &p, nullptr, err)) return Fail(key + ".position", err), nullptr;
        go->transform()->SetLocalPosition(p);
    }
    if (const JsonValue* v = keys.rotation) {
        Quaternion q;
        if (!CodecFor<Quaternion>().Read(*v, &q, nullptr, err)) return Fail(key + ".rotation", err), nullptr;
        go->transform()->SetLocalRotation(q);
    }
    if (const JsonValue* v = keys.scale) {
        Vector3 s;
        // A single number scales all axes alike: 2 becomes (2, 2, 2).
        if (v->is_number()) {
            const double d = v->get<double>();
            // Checked before the cast, because converting a double outside the float range is
            // undefined. The negated comparison also turns away NaN, for which every comparison is
            // false.
            if (!(std::fabs(d) <= std::numeric_limits<float>::max()))
                return Fail(key + ".scale", "number out of range"), nullptr;
            const auto f = static_cast<float>(d);
            s = Vector3(f, f, f);
        } else if (!CodecFor<Vector3>().Read(*v, &s, nullptr, err)) {
            return Fail(key + ".scale", err), nullptr;
        }
        go->transform()->SetLocalScale(s);
    }
    if (const JsonValue* v = keys.components) {
        if (!v->is_array()) return Fail(key + ".components", "expected a list"), nullptr;
        for (size_t i = 0; i < v->size(); ++i) {
            const JsonValue& ce = (*v)[i];
            const auto type = ce.find("type");
            if (type == ce.end() || !type->is_string())
                return Fail(ListKey(key, ".components", i), "expected an object with a \"type\""), nullptr;
            const std::string_view typeName = type->text();
            std::string ckey = ListKey(key, ".components", i, typeName, true);
            Component* target = nullptr;
            // An entry over a template adds to the template's component of the same type.
            for (const auto& c : go->components())
                if (c->type().name == typeName) {
                    target = c.get();
                    break;
                }
            if (!target) {
                // The object already has its Transform, so an entry for it sets fields on that one
                // instead of creating another.
                if (typeName == "Transform") target = go->transform();
                else {
                    const ComponentType* t = ComponentRegistry::Find(typeName);
                    if (!t || !t->create)
                        return Fail(ckey + ".type", "unknown component type '" + std::string(typeName) + "'"), nullptr;
                    target = go->AddComponent(t->create(), t);
                }
            }
            // Handled here and passed over by ReadFields, which has "enabled" on its ignore list.
            if (auto en = ce.find("enabled"); en != ce.end()) {
                if (!en->is_boolean()) return Fail(ckey + ".enabled", "expected true or false"), nullptr;
                target->m_enabled = en->get<bool>();
            }
            // Holds a pointer into the JSON, so the data given to Build must outlive ReadFields. A
            // template's fields are queued before those of the entry over it, so the entry's
            // values are read last and win.
            m_fields.push_back(PendingFields{Handle<Component>(target), &ce, {}, ckey});
        }
    }
    if (const JsonValue* v = keys.children) {
        if (!v->is_array()) return Fail(key + ".children", "expected a list"), nullptr;
        for (size_t i = 0; i < v->size(); ++i) {
            std::string ck = ListKey(key, ".children", i);
            // A child entry that names an existing child of a template object adds to it.
            GameObject* existingChild = nullptr;
            const JsonValue& ce = (*v)[i];
            // An entry with its own template makes a new child even if the name is taken. Without
            // one, the lookup also sees children made earlier in this list, so a second entry of
            // the same name adds to the first one's object.
            if (ce.is_object() && !ce.contains("template"))
                if (const auto name = ce.find("name"); name != ce.end() && name->is_string())
                    if (Transform* t = go->transform()->Find(name->text())) existingChild = t->gameObject();
            if (!BuildInto(ce, go->transform(), ck, depth, level + 1, existingChild)) return nullptr;
        }
    }
    // Sets only the object's own flag. Whether it is active in the hierarchy depends on its
    // parents and is worked out in Activate.
    if (const JsonValue* v = keys.active) {
        if (!v->is_boolean()) return Fail(key + ".active", "expected true or false"), nullptr;
        go->m_activeSelf = v->get<bool>();
    }
    return go;
}

// The path of the original is kept along with the root of the copy, so that FindObject can turn a
// path inside the original into the matching object of the copy.
GameObject* SceneLoader::Clone(const GameObject& original, Transform* parent) {
    m_cloneSourcePath = original.Path();
    GameObject* go = CloneInto(original, parent);
    m_cloneRoot = go;
    m_roots.push_back(go);
    return go;
}

// Copies the object, then its children by recursion. Component values are written to JSON here but
// read back only in ReadFields, when the whole copy exists and paths into it can be found.
GameObject* SceneLoader::CloneInto(const GameObject& original, Transform* parent) {
    GameObject* go = m_world.NewObject(original.name(), parent, parent ? parent->gameObject()->m_sceneId : m_sceneId);
    m_created.push_back(go);
    go->SetTag(original.tag());
    go->SetLayer(original.layer());
    Transform* ot = original.transform();
    go->transform()->SetLocalPosition(ot->localPosition());
    go->transform()->SetLocalRotation(ot->localRotation());
    go->transform()->SetLocalScale(ot->localScale());
    for (const auto& c : original.components()) {
        // The Transform came with the new object and its local values were copied above.
        if (c.get() == ot) continue;
        const ComponentType* t = &c->type();
        // A component that cannot be created is logged and left out; the rest of the copy goes on.
        if (!t->create) {
            Log::Error("cannot copy component " + t->name + " of '" + original.Path() + "'", &original);
            continue;
        }
        Component* copy = go->AddComponent(t->create(), t);
        copy->m_enabled = c->enabled();
        // The null data pointer tells ReadFields to use the values held in the entry itself, as
        // there is no scene JSON behind a copy.
        m_fields.push_back(PendingFields{Handle<Component>(copy), nullptr,
                                         t->fields.Write(static_cast<const Component*>(c.get())),
                                         original.Path() + "(" + t->name + ")"});
    }
    for (Transform* child : ot->children()) CloneInto(*child->gameObject(), go->transform());
    go->m_activeSelf = original.activeSelf();
    return go;
}

// Fills in the queued fields in the order they were queued. A bad value does not stop the walk: it
// is logged, and the first such error is kept for CheckTemplate.
void SceneLoader::ReadFields() {
    static const std::vector<std::string> ignored{"type", "enabled"};
    // The component being read; the error callback is made once, small enough to need no allocation.
    struct Reading {
        const PendingFields* pf = nullptr;
        Component* c = nullptr;
    } at;
    const std::function<void(const std::string&, const std::string&)> onError = [this, &at](const std::string& k,
                                                                                            const std::string& msg) {
        // Only a field the type does not have is a warning; a value that cannot be used (a missing
        // mesh or material included) is an error.
        const bool unknown = msg == "unknown field";
        std::string text = m_file + ": " + at.pf->key + "." + k + ": " + msg;
        if (unknown) {
            Log::Warning(text, at.c->gameObject());
        } else {
            Log::Error(text, at.c->gameObject());
            if (m_firstFieldError.message.empty()) m_firstFieldError = ContentError{m_file, at.pf->key + "." + k, msg};
        }
    };
    for (PendingFields& pf : m_fields) {
        Component* c = pf.component.Get();
        // The component may have been destroyed since it was queued; its handle then gives null.
        if (!c) continue;
        at = Reading{&pf, c};
        if (pf.data) c->type().fields.Read(*pf.data, static_cast<Component*>(c), this, onError, ignored);
        else c->type().fields.Read(pf.owned, static_cast<Component*>(c), this, onError, ignored);
    }
    m_fields.clear();
    // One unusable value anywhere in the load holds back all the template names noted by it, since
    // the error is not traced to a template. Unknown fields are only warnings and do not count
    // here.
    if (!m_failed && m_firstFieldError.message.empty())
        for (std::string& name : m_templatesBuilt) m_world.m_cleanTemplates.insert(std::move(name));
    m_templatesBuilt.clear();
}

// Builds the template for real, reads its fields and destroys the result without ever activating
// it. A template that passes is remembered by ReadFields, so the next check returns at the first
// line.
bool SceneLoader::CheckTemplate(World& world, const std::string& name, ContentError& error) {
    if (world.m_cleanTemplates.count(name)) return true;
    const JsonValue* data = world.TemplateData(name, &error);
    if (!data) return false;
    SceneLoader loader(world, error.file, world.m_activeSceneId);
    // Needed because the template's object is passed to Build directly, and BuildInto notes only
    // templates named by a "template" key.
    loader.NoteTemplate(name);
    if (!loader.Build((*data)["object"], nullptr, "object")) {
        error = loader.error();
        loader.Abort();
        return false;
    }
    loader.ReadFields();
    loader.Abort();
    // Abort leaves m_firstFieldError alone, so it can still be read here.
    if (loader.m_firstFieldError.message.empty()) return true;
    error = loader.m_firstFieldError;
    return false;
}

void SceneLoader::Activate() {
    if (m_world.m_assembling > 0) --m_world.m_assembling;
    for (GameObject* root : m_roots) {
        Transform* p = root->transform()->parent();
        // A root without a parent counts as being under an active one.
        bool parentActive = p ? p->gameObject()->activeInHierarchy() : true;
        // Objects were built inactive-in-waiting: compute the real state and wake what is active.
        std::vector<GameObject*> stack{root};
        std::vector<GameObject*> order;
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            order.push_back(g);
            const auto& ch = g->transform()->children();
            // Children are pushed in reverse so that they are popped in scene order. For R with
            // children A and B, and C under A, the order is R, A, C, B.
            for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->gameObject());
        }
        for (GameObject* g : order) {
            Transform* gp = g->transform()->parent();
            // Parents come before children in `order`, so the parent's state is already final
            // here. If A is switched off, C under it ends up inactive even though its own flag is
            // on.
            bool pa = g == root ? parentActive : gp->gameObject()->activeInHierarchy();
            g->m_activeInHierarchy = g->m_activeSelf && pa;
        }
        for (GameObject* g : order)
            if (g->activeInHierarchy()) m_world.ActivateTree(g);
    }
    // From here on FindObject no longer finds these objects as roots, only through its search of
    // the world.
    m_roots.clear();
}

// Follows the raw pointers in m_created, so the objects must still be alive when this is called.
void SceneLoader::Abort() {
    // Free the forest of everything made, from its roots.
    std::vector<Handle<GameObject>> roots;
    for (GameObject* g : m_created) {
        Transform* p = g->transform()->parent();
        // An object whose parent was also made here goes with that parent. One placed under an
        // object from outside counts as a root, so the outside parent is left standing.
        bool inner = p && std::find(m_created.begin(), m_created.end(), p->gameObject()) != m_created.end();
        if (!inner) roots.emplace_back(g);
    }
    m_created.clear();
    // Held by handle, since destroying one tree may take another with it.
    for (auto& h : roots)
        if (GameObject* g = h.Get()) m_world.DestroyImmediate(g);
    m_roots.clear();
    m_fields.clear();
}

// Tries the copy, then this loader's roots, then the whole world, so that objects just made win
// over others of the same name. Returns null when nothing matches.
GameObject* SceneLoader::FindObject(const std::string& path) {
    std::string p = path;
    if (m_cloneRoot && !m_cloneSourcePath.empty()) {
        if (p == m_cloneSourcePath) return m_cloneRoot;
        // With source path "Level/Tower", the path "Level/Tower/Top" looks up "Top" in the copy.
        // The added slash keeps "Level/Tower2" from matching. A path not found in the copy goes on
        // to the searches below.
        if (p.rfind(m_cloneSourcePath + "/", 0) == 0)
            if (Transform* t = m_cloneRoot->transform()->Find(p.substr(m_cloneSourcePath.size() + 1)))
                return t->gameObject();
    }
    const size_t slash = p.find('/');
    const std::string first = p.substr(0, slash);
    // Roots may share a name, so one that lacks the rest of the path does not end the search.
    for (GameObject* r : m_roots) {
        if (r->name() != first) continue;
        if (slash == std::string::npos) return r;
        if (Transform* t = r->transform()->Find(p.substr(slash + 1))) return t->gameObject();
    }
    // Only a bare name is searched for at any depth; a path has to start at a root.
    if (slash == std::string::npos)
        for (GameObject* r : m_roots)
            if (Transform* t = r->transform()->FindDeep(p)) return t->gameObject();
    // In the wider world a bare name is compared with object names, and a path with the full path
    // from the top. Objects being destroyed are passed over.
    for (GameObject* g : m_world.AllObjects())
        if (!g->IsDestroying() && (slash == std::string::npos ? g->name() == p : g->Path() == p)) return g;
    return nullptr;
}

} // namespace engine
