#include "engine/core/Template.h"

#include <map>

#include "engine/core/World.h"

namespace engine {

std::shared_ptr<Template> Template::LoadAsset(const std::string& name, std::string& error) {
    World& world = World::Current();
    if (!world.TemplateData(name)) {
        ContentError e;
        world.TemplateData(name, &e);
        // The template's own file and key, so the reader of a scene's error finds the fault.
        error = e.file.empty() ? e.message : e.ToString();
        return nullptr;
    }
    // A reference is only its name: one is shared by every field that names the template.
    static std::map<std::string, std::shared_ptr<Template>, std::less<>> s_byName;
    auto it = s_byName.find(name);
    if (it == s_byName.end()) it = s_byName.emplace(name, std::make_shared<Template>(name)).first;
    return it->second;
}

} // namespace engine
