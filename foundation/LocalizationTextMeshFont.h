#pragma once
#include "foundation/LocalizationTextMesh.h"

// A fitted text mesh that keeps the text it was given, whatever the language.
class LocalizationTextMeshFont : public LocalizationTextMesh {
public:
    void UpdateText() override {}
};
