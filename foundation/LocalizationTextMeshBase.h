#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/TextMesh.h"
#include "foundation/LocalizationManager.h"

namespace engine {
class Font;
class Renderer;
class TextMesh;
class Texture;
class TypeBuilder;
} // namespace engine

// What the localized text components share: a text mesh that shows the text of `_TextID` in the
// selected language and follows every language change from the moment the component starts until
// it is destroyed.
//
// When it wakes it takes `_TextMesh` (the object's own text mesh when not set), that mesh's
// renderer, font and font texture, and subscribes to LocalizationManager::EventNewLanguageLoaded;
// when it starts, and on every change, a language other than the one shown runs
// UpdateFontAndMaterial (which does nothing) and UpdateText. Without a text mesh it logs an error
// and stays idle.
class LocalizationTextMeshBase : public engine::Component {
public:
    using ELanguageID = LocalizationManager::ELanguageID;

    // The mesh to fill; the object's own when not set.
    engine::Handle<engine::TextMesh> _TextMesh;
    // The text identifier.
    std::string _TextID;
    // When false the component leaves the mesh's text alone.
    bool UpdateTextOnLanguageChange = true;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Puts the text into the mesh.
    virtual void SetText(const std::string& strText);
    // The mesh's text ("" without a mesh).
    virtual std::string Text() const;
    // Kept for the fonts of the languages; every mesh keeps its scene font, so this does nothing.
    virtual void UpdateFontAndMaterial(ELanguageID eLanguage) { (void)eLanguage; }
    // Fills the mesh from the table (when UpdateTextOnLanguageChange).
    virtual void UpdateText() = 0;

    // The language event's handler.
    void EvNewLanguageLoaded(ELanguageID eLanguage);
    // Switches the mesh to the language's font (GetFontData), or to the built-in font when the
    // language has none; the font texture then samples points. Nothing calls it.
    void InitFont(ELanguageID eLanguage, const std::string& strPrefix);

    // The language of the text shown (NOTES before the first fill).
    ELanguageID CurrentLanguage() const { return m_eCurrLanguage; }
    engine::TextMesh* Mesh() const { return m_COTextMesh.Get(); }

protected:
    // Whether InitFont sets point sampling when it falls back to the built-in font.
    virtual bool PointSamplingForBuiltInFont() const { return true; }
    // The identifier's text from the manager ("" and its error when missing).
    std::string LocalizedText() const;

    engine::Handle<engine::TextMesh> m_COTextMesh;
    engine::Handle<engine::Renderer> m_CORenderer;
    std::shared_ptr<engine::Font> m_CODefaultFont;
    std::shared_ptr<engine::Texture> m_CODefaultFontTexture;
    ELanguageID m_eCurrLanguage = LocalizationManager::NOTES;

private:
    void FollowLanguage(ELanguageID eLanguage);
    bool m_bSubscribed = false;
};
