#include "engine/core/Template.h"

#include "engine/core/World.h"

namespace engine {

std::shared_ptr<Template> Template::LoadAsset(const std::string& name, std::string& error) {
    ContentError e;
    if (!World::Current().TemplateData(name, &e)) {
        error = e.message;
        return nullptr;
    }
    return std::make_shared<Template>(name);
}

} // namespace engine
