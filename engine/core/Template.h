#pragma once
#include <memory>
#include <string>

namespace engine {

// A reference to an object template in content/templates/, as a designer-set field holds it.
class Template {
public:
    explicit Template(std::string name) : m_name(std::move(name)) {}
    const std::string& name() const { return m_name; }

    // Checks that the template exists and can be read; null and the reason otherwise.
    static std::shared_ptr<Template> LoadAsset(const std::string& name, std::string& error);
    const std::string& AssetName() const { return m_name; }

private:
    std::string m_name;
};

} // namespace engine
