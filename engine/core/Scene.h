#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class World;

// A loaded scene: its name and the objects that belong to it. Objects kept across loads belong to
// the world's "DontDestroyOnLoad" scene.
class Scene {
public:
    Scene(World& world, uint32_t id, std::string name) : m_world(&world), m_id(id), m_name(std::move(name)) {}

    uint32_t id() const { return m_id; }
    const std::string& name() const { return m_name; }
    bool isLoaded() const { return m_loaded; }
    // Root objects of the scene, in scene order.
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class World;
    World* m_world;
    uint32_t m_id;
    std::string m_name;
    bool m_loaded = true;
};

} // namespace engine
