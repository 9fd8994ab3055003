/*
 * Replaces the text once, at wake, on desktop only; without a text mesh in `_TextMesh` nothing
 * happens.
 */
#include "gui/PlatformText.h"

#include "engine/platform/Platform.h"
#include "engine/render/TextMesh.h"

void PlatformText::Describe(engine::TypeBuilder& b) {
    b.Field("_TextMacPC", &PlatformText::_TextMacPC);
    b.Field("_TextMesh", &PlatformText::_TextMesh);
}

void PlatformText::Awake() {
    if (!engine::Platform::isDesktop()) return;
    if (engine::TextMesh* text = _TextMesh.Get()) text->SetText(_TextMacPC);
}
