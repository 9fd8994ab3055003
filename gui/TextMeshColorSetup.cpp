/*
 * Applies a preset's colour to a text once, on waking, so later changes to the preset are not
 * followed.
 */
#include "gui/TextMeshColorSetup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/TextMesh.h"
#include "gui/SOColor.h"
#include "gui/TextMeshExtension.h"

void TextMeshColorSetup::Describe(engine::TypeBuilder& b) {
    b.Field("_TextMesh", &TextMeshColorSetup::_TextMesh);
    b.Field("_Color", &TextMeshColorSetup::_Color);
}

void TextMeshColorSetup::Awake() {
    // A text set by the designer wins; otherwise this same object is searched, not its children.
    if (!_TextMesh) _TextMesh = GetComponent<engine::TextMesh>();
    engine::TextMesh* text = _TextMesh.Get();
    if (!text || !_Color) {
        engine::Log::Warning("Object " + gameObject()->name() + " -> TextMeshColorSetup: Missing Values!",
                             gameObject());
        return;
    }
    TextMeshExtension::SetColorKeepAlpha(*text, _Color->_Color);
}
