#pragma once
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "gui/DialogInOutTimed.h"

namespace engine {
class Material;
class MeshRenderer;
} // namespace engine

// Shows and hides by fading the alpha of "_Color" of the renderers' materials between 0 and
// `_MaxBlend` (red, green and blue stay as they were when it woke), linearly over `_FadeInOutTime`.
// Each renderer gets its own material copy when the object wakes; a fade step rewrites one colour
// per material; without `_Renderers` it fades every mesh renderer of its object and active children.
// Visible in every state but hidden; after hiding the object is made inactive; Reset
// jumps to hidden.
class DialogFadeInOut : public DialogInOutTimed {
public:
    enum class EState { HIDE_GLOW = 0, FADE_IN_GLOW = 1, ACTIVE_GLOW = 2, FADE_OUT_GLOW = 3 };

    // ---- designer-set ----
    float _FadeInOutTime = 0.5f;
    float _MaxBlend = 1.0f;
    bool _HideOnAwake = true;
    std::vector<engine::Handle<engine::MeshRenderer>> _Renderers;

    static void Describe(engine::TypeBuilder& b);

    EState m_eState() const { return static_cast<EState>(phase()); }
    void Reset() override { SetVisible(false); }
    // Runs every frame while shown; does nothing here.
    virtual void UpdateActive() {}
    // Fills _Renderers with every mesh renderer on the object and its active children.
    void FindRenderers();

protected:
    Rules rules() const override {
        Rules r;
        r.visibleWhileHiding = true;
        r.deactivateAfterHide = true;
        return r;
    }
    float Duration() const override { return _FadeInOutTime; }
    bool HideOnAwake() const override { return _HideOnAwake; }
    void Apply(float f) override;
    void Init() override;
    void OnShowBegun() override { m_fActiveTimer = 0.0f; }
    void OnShowEnded() override { m_fActiveTimer = 0.0f; }
    void UpdateShown() override { UpdateActive(); }

    std::vector<std::shared_ptr<engine::Material>> m_COMaterials;
    std::vector<engine::Color> m_vColor;
    float m_fActiveTimer = 0.0f;
};
