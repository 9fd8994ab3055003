#pragma once
#include "engine/math/Vector3.h"
#include "foundation/LocalizationTextMeshBase.h"

namespace engine {
class TypeBuilder;
}

// A text mesh showing the text of its identifier in the selected language, its character size
// fitted to a box: after every fill the size is multiplied by the smaller of box width / text
// width and box height / text height (world bounds), then capped at `_MaxCharacterSize`, so a long
// text shrinks and a short one grows up to the cap. Empty bounds leave the size alone. A text
// changed while the component's object is inactive is fitted when the component is next enabled.
class LocalizationTextMesh : public LocalizationTextMeshBase {
public:
    static constexpr float kDefaultMaxCharacterSize = 1.0f;
    static constexpr float kDefaultMaxWidth = 2.0f;
    static constexpr float kDefaultMaxHeight = 2.0f;

    // Largest character size the fit may reach.
    float _MaxCharacterSize = kDefaultMaxCharacterSize;
    // The box (x width, y height, world units) the text must fit.
    engine::Vector3 _MaxSize{kDefaultMaxWidth, kDefaultMaxHeight, 0.0f};

    static void Describe(engine::TypeBuilder& b);
    void OnEnable() override;

    // Puts the text into the mesh and fits it at once.
    void SetText(const std::string& strText) override;
    void UpdateText() override;
    // Fits the character size to `_MaxSize` (see above); no fit is owed afterwards.
    void UpdateCharacterSize();

    // The character size the fit gives for a text of that world size.
    static float FitCharacterSize(float fCharacterSize, const engine::Vector3& vBoundsSize,
                                  const engine::Vector3& vMaxSize, float fMaxCharacterSize);

    // True while a fit is owed because the text changed while the object was inactive.
    bool FitOwed() const { return m_bUpdateScale; }

protected:
    bool PointSamplingForBuiltInFont() const override { return false; }
    bool m_bUpdateScale = false;
};
