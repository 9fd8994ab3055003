#pragma once
#include "foundation/LocalizationTextMeshBase.h"

// A text mesh showing the text of its identifier in the selected language, at the character size
// the scene gave it.
class LocalizationTextMeshNoResize : public LocalizationTextMeshBase {
public:
    void UpdateText() override;
};
