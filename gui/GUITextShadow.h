#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class TextMesh;
}

// A drop shadow under the text on its object, so light text reads on any picture: a child text
// "Shadow" `_Offset` away (behind it), in `_Color` times the text's own alpha, following the text,
// its font and layout whenever they change.
class GUITextShadow : public engine::Component {
public:
    // ---- designer-set ----
    engine::Color _Color = engine::Color(0.0f, 0.0f, 0.0f, 0.6f);
    engine::Vector3 _Offset = engine::Vector3(2.0f, -2.0f, 0.5f);

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void LateUpdate() override;

    engine::TextMesh* Shadow() const { return m_Shadow.Get(); }

private:
    void Sync();

    engine::Handle<engine::TextMesh> m_Text;
    engine::Handle<engine::TextMesh> m_Shadow;
};
