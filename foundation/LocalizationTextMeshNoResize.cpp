/*
 * Puts the localized text on the mesh, unless language updates are switched off or the mesh is
 * gone.
 */
#include "foundation/LocalizationTextMeshNoResize.h"

#include "engine/render/TextMesh.h"

void LocalizationTextMeshNoResize::UpdateText() {
    if (!UpdateTextOnLanguageChange) return;
    if (engine::TextMesh* mesh = m_COTextMesh.Get()) mesh->SetText(LocalizedText());
}
