#pragma once
#include "effects/FxManager.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class RNS;
namespace engine {
class GameObject;
}

// An effect trail that walks a path: every frame its position on the path spline of `_Path`
// advances by `_Speed` × frame time ÷ the path's length, and the effect `_FxID` is emitted once
// at that point (FxManager). Past the end it starts again at 0; without `_Loop` it emits that last
// effect at the start of the path and switches itself off. A missing path, or one of no length,
// is reported at start and nothing is emitted.
class WalkInThePath : public engine::Component {
public:
    // ---- designer-set ----
    engine::Handle<engine::GameObject> _Path;
    float _Speed = 10.0f;
    FxManager::EFxId _FxID = FxManager::EFxId::BLUE_FIRE;
    bool _Loop = true;

    static void Describe(engine::TypeBuilder& b);
    // Takes the path's spline.
    void Awake() override;
    // Reports a missing path or one of no length (the path has woken by now).
    void Start() override;
    void Update() override;

    float PathPosition() const { return m_fPos; }

private:
    RNS* m_CORNS = nullptr;
    float m_fPos = 0.0f;
};
