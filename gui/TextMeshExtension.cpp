/*
 * Stateless helpers that recolour and measure a text. The text's own colour and its material's
 * colour are set separately, and the preset overloads unwrap the colour and pass it on.
 */
#include "gui/TextMeshExtension.h"

#include "engine/render/Material.h"
#include "engine/render/TextMesh.h"
#include "gui/SOColor.h"

void TextMeshExtension::SetColorKeepAlpha(engine::TextMesh& text, const engine::Color& color) {
    // A colour of (1, 0, 0, 1) on a text with alpha 0.4 gives (1, 0, 0, 0.4).
    text.SetColor(engine::Color(color.r, color.g, color.b, text.color().a));
}
void TextMeshExtension::SetColorKeepAlpha(engine::TextMesh& text, const SOColor& preset) {
    SetColorKeepAlpha(text, preset._Color);
}
void TextMeshExtension::SetColor(engine::TextMesh& text, const SOColor& preset) { text.SetColor(preset._Color); }
void TextMeshExtension::SetMaterialColor(engine::TextMesh& text, const engine::Color& color) {
    text.material()->SetColor(color);
}
void TextMeshExtension::SetMaterialColor(engine::TextMesh& text, const SOColor& preset) {
    SetMaterialColor(text, preset._Color);
}
engine::Color TextMeshExtension::GetMaterialColor(engine::TextMesh& text) { return text.material()->color(); }
void TextMeshExtension::SetMaterialAlphaKeepColor(engine::TextMesh& text, float fAlpha) {
    // The colour is read, changed in its alpha and written back whole, as the material takes a
    // full colour.
    engine::Color c = GetMaterialColor(text);
    c.a = fAlpha;
    text.material()->SetColor(c);
}
float TextMeshExtension::GetWidth(const engine::TextMesh& text) { return text.bounds().size().x; }
float TextMeshExtension::GetHeight(const engine::TextMesh& text) { return text.bounds().size().y; }
