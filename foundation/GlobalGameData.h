#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// A data holder that lives for the whole run on an object kept across scene loads.
class GlobalGameData : public engine::Component {
public:
    static constexpr const char* kObjectName = "OpenFeint";

    static inline engine::Handle<GlobalGameData> instance;
    // Set once a holder has taken the role.
    static inline bool m_initialized = false;

    // Makes the holder (an object named "OpenFeint" kept across scene loads) unless one lives.
    static void Initialize();
    // The first holder to wake takes the role and keeps its object; later ones do nothing.
    void Awake() override;

    const std::string& LoadedStageName() const { return m_strLoadedStageName; }
    void SetLoadedStageName(std::string name) { m_strLoadedStageName = std::move(name); }

private:
    std::string m_strLoadedStageName;
};
