#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "foundation/LocalizationManager.h"

namespace engine {
class Material;
class TypeBuilder;
} // namespace engine

// A picture that carries text: when it starts and on every language change, its renderer's own
// material takes the picture of `_TextID` for the selected language (GetTextureText) as main
// texture. Without a renderer it logs an error and stays idle.
class LocalizationTexture : public engine::Component {
public:
    std::string _TextID;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    virtual void UpdateText();
    void EvNewLanguageLoaded(LocalizationManager::ELanguageID eLanguage);

private:
    std::shared_ptr<engine::Material> m_COMaterial;
    bool m_bSubscribed = false;
};
