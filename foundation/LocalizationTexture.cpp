/*
 * Shows the localized picture on the object's material. Awake caches the material and subscribes
 * to language changes, Start sets the first picture, and each later change comes through
 * EvNewLanguageLoaded to UpdateText. OnDestroy undoes the subscription.
 */
#include "foundation/LocalizationTexture.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

void LocalizationTexture::Describe(engine::TypeBuilder& b) { b.Field("_TextID", &LocalizationTexture::_TextID); }

void LocalizationTexture::Awake() {
    // Without a renderer this returns before subscribing, so m_bSubscribed stays false and
    // OnDestroy has nothing to undo.
    engine::Renderer* renderer = GetComponent<engine::Renderer>();
    if (!renderer) {
        engine::Log::Error("LocalizationTexture: " + gameObject()->name() + " has no renderer", gameObject());
        return;
    }
    m_COMaterial = renderer->material();
    LocalizationManager::EventNewLanguageLoaded +=
        engine::Callback<LocalizationManager::ELanguageID>(this, &LocalizationTexture::EvNewLanguageLoaded);
    m_bSubscribed = true;
}

void LocalizationTexture::Start() { UpdateText(); }

void LocalizationTexture::OnDestroy() {
    if (!m_bSubscribed) return;
    // The event is static and outlives this component, so a callback left in it would point to a
    // destroyed object.
    LocalizationManager::EventNewLanguageLoaded -=
        engine::Callback<LocalizationManager::ELanguageID>(this, &LocalizationTexture::EvNewLanguageLoaded);
    m_bSubscribed = false;
}

void LocalizationTexture::EvNewLanguageLoaded(LocalizationManager::ELanguageID eLanguage) {
    (void)eLanguage;
    UpdateText();
}

void LocalizationTexture::UpdateText() {
    // Start still runs after an Awake that found no renderer, so the material can be null here.
    if (!m_COMaterial) return;
    if (LocalizationManager* manager = LocalizationManager::singleton())
        m_COMaterial->SetMainTexture(manager->GetTextureText(_TextID));
}
