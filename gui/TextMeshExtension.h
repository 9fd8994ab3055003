#pragma once
#include "engine/math/Color.h"

namespace engine {
class TextMesh;
}
class SOColor;

// Colour and size operations on text meshes. The material forms work on the text's own material
// instance.
class TextMeshExtension {
public:
    TextMeshExtension() = delete;

    // The text takes the colour's red, green and blue and keeps its own alpha.
    static void SetColorKeepAlpha(engine::TextMesh& text, const engine::Color& color);
    static void SetColorKeepAlpha(engine::TextMesh& text, const SOColor& preset);
    // The text takes the preset's colour, alpha included.
    static void SetColor(engine::TextMesh& text, const SOColor& preset);
    static void SetMaterialColor(engine::TextMesh& text, const engine::Color& color);
    static void SetMaterialColor(engine::TextMesh& text, const SOColor& preset);
    static engine::Color GetMaterialColor(engine::TextMesh& text);
    // The material's alpha becomes fAlpha; red, green and blue stay.
    static void SetMaterialAlphaKeepColor(engine::TextMesh& text, float fAlpha);
    // Width and height of the text's world-space bounds.
    static float GetWidth(const engine::TextMesh& text);
    static float GetHeight(const engine::TextMesh& text);
};
