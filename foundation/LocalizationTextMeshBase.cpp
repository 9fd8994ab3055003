/*
 * Ties a text mesh to the selected language. Awake finds the mesh and subscribes to the language
 * event; Start and the event both go through FollowLanguage, which passes a new language on to the
 * subclass's UpdateText. An unset m_COTextMesh marks an idle component, and the later steps check
 * it.
 */
#include "foundation/LocalizationTextMeshBase.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"

void LocalizationTextMeshBase::Describe(engine::TypeBuilder& b) {
    b.Field("_TextMesh", &LocalizationTextMeshBase::_TextMesh);
    b.Field("_TextID", &LocalizationTextMeshBase::_TextID);
    b.Field("UpdateTextOnLanguageChange", &LocalizationTextMeshBase::UpdateTextOnLanguageChange);
}

void LocalizationTextMeshBase::Awake() {
    engine::TextMesh* mesh = _TextMesh.Get();
    if (!mesh) mesh = GetComponent<engine::TextMesh>();
    if (!mesh) {
        engine::Log::Error(type().name + ": " + gameObject()->name() + " has no text mesh to fill", gameObject());
        return;
    }
    m_COTextMesh = mesh;
    m_CORenderer = mesh; // a text mesh is its own renderer
    m_CODefaultFont = mesh->font();
    const std::shared_ptr<engine::Material> material = mesh->drawMaterial();
    m_CODefaultFontTexture = material ? material->mainTexture() : nullptr;
    // Subscribed before Start, so a change raised in between already fills the mesh, and Start
    // then finds the language current and does nothing.
    LocalizationManager::EventNewLanguageLoaded +=
        engine::Callback<ELanguageID>(this, &LocalizationTextMeshBase::EvNewLanguageLoaded);
    m_bSubscribed = true;
}

void LocalizationTextMeshBase::Start() {
    if (!m_COTextMesh) return;
    if (LocalizationManager* manager = LocalizationManager::singleton()) FollowLanguage(manager->SelectedLanguage());
}

void LocalizationTextMeshBase::OnDestroy() {
    if (!m_bSubscribed) return;
    // The event is static and outlives the component, so the handler has to be removed with the
    // same object and method it was added with.
    LocalizationManager::EventNewLanguageLoaded -=
        engine::Callback<ELanguageID>(this, &LocalizationTextMeshBase::EvNewLanguageLoaded);
    m_bSubscribed = false;
}

void LocalizationTextMeshBase::EvNewLanguageLoaded(ELanguageID eLanguage) {
    if (m_COTextMesh) FollowLanguage(eLanguage);
}

void LocalizationTextMeshBase::FollowLanguage(ELanguageID eLanguage) {
    // m_eCurrLanguage starts as NOTES, so a manager that has NOTES selected triggers no first
    // fill.
    if (eLanguage == m_eCurrLanguage) return;
    // Recorded even if UpdateText then declines to fill; switching UpdateTextOnLanguageChange on
    // later shows nothing new until a different language arrives.
    m_eCurrLanguage = eLanguage;
    UpdateFontAndMaterial(eLanguage);
    UpdateText();
}

void LocalizationTextMeshBase::SetText(const std::string& strText) {
    if (engine::TextMesh* mesh = m_COTextMesh.Get()) mesh->SetText(strText);
}

std::string LocalizationTextMeshBase::Text() const {
    const engine::TextMesh* mesh = m_COTextMesh.Get();
    return mesh ? mesh->text() : std::string();
}

std::string LocalizationTextMeshBase::LocalizedText() const {
    LocalizationManager* manager = LocalizationManager::singleton();
    return manager ? manager->GetText(_TextID) : std::string();
}

void LocalizationTextMeshBase::InitFont(ELanguageID eLanguage, const std::string& strPrefix) {
    (void)strPrefix;
    engine::TextMesh* mesh = m_COTextMesh.Get();
    LocalizationManager* manager = LocalizationManager::singleton();
    if (!mesh || !manager) return;
    const LocalizationManager::LanguageData* data = manager->GetFontData(eLanguage);
    const bool ownFont = data && data->_Font;
    std::shared_ptr<engine::Font> font = ownFont ? data->_Font : engine::Font::Default();
    if (!font) return;
    mesh->SetFont(font);
    // The filter mode is set on the font's atlas, not on this mesh, so it affects every text drawn
    // from that atlas. A language's own font always gets point sampling; the built-in one only if
    // the subclass's PointSamplingForBuiltInFont agrees.
    if ((ownFont || PointSamplingForBuiltInFont()) && font->atlas())
        font->atlas()->filterMode = engine::FilterMode::Point;
}
