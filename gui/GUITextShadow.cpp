/*
 * Keeps a second text, parented to the first, as a copy of it in another colour. `Awake` creates
 * the child and `LateUpdate` repeats `Sync`, which reads from the original and writes to the
 * shadow. Nothing flows back, so changes made directly to the copied properties of the shadow are
 * overwritten.
 */
#include "gui/GUITextShadow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/TextMesh.h"

void GUITextShadow::Describe(engine::TypeBuilder& b) {
    b.Field("_Color", &GUITextShadow::_Color);
    b.Field("_Offset", &GUITextShadow::_Offset);
}

void GUITextShadow::Awake() {
    m_Text = GetComponent<engine::TextMesh>();
    if (!m_Text) {
        engine::Log::Error("GUITextShadow " + gameObject()->Path() + ": no TextMesh to shade", gameObject());
        // The shadow handle stays empty here, which makes every later `Sync` return at once.
        return;
    }
    engine::GameObject* go = engine::World::Current().CreateGameObject("Shadow", transform());
    go->SetLayer(gameObject()->layer());
    // The offset is applied only here; changing `_Offset` later doesn't move the shadow.
    go->transform()->SetLocalPosition(_Offset);
    m_Shadow = go->AddComponent<engine::TextMesh>();
    Sync();
}

void GUITextShadow::LateUpdate() { Sync(); }

void GUITextShadow::Sync() {
    const engine::TextMesh* text = m_Text.Get();
    engine::TextMesh* shadow = m_Shadow.Get();
    if (!text || !shadow) return;
    // Text, font, material and sorting order are set only when they differ, so an unchanged text
    // doesn't set them again each frame.
    if (shadow->text() != text->text()) shadow->SetText(text->text());
    if (shadow->font() != text->font()) shadow->SetFont(text->font());
    shadow->SetFontSize(text->fontSize());
    shadow->SetCharacterSize(text->characterSize());
    shadow->SetLineSpacing(text->lineSpacing());
    shadow->SetAnchor(text->anchor());
    shadow->SetAlignment(text->alignment());
    shadow->SetTabSize(text->tabSize());
    // Multiplying the alphas makes both fade together: 0.6 over a text at 0.5 gives 0.3.
    shadow->SetColor(engine::Color(_Color.r, _Color.g, _Color.b, _Color.a * text->color().a));
    shadow->SetEnabled(text->enabled());
    // The shadow draws in its text's place in the draw order.
    if (shadow->drawMaterialPointer() != text->drawMaterialPointer()) shadow->SetSharedMaterial(text->drawMaterial());
    if (shadow->sortingOrder() != text->sortingOrder()) shadow->SetSortingOrder(text->sortingOrder());
}
