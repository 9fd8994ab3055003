#include "engine/core/Template.h"

#include "engine/core/World.h"

namespace engine {

std::shared_ptr<Template> Template::LoadAsset(const std::string& name, std::string& error) {
    ContentError e;
    if (!World::Current().TemplateData(name, &e)) {
        // The template's own file and key, so the reader of a scene's error finds the fault.
        error = e.file.empty() ? e.message : e.ToString();
        return nullptr;
    }
    return std::make_shared<Template>(name);
}

} // namespace engine
