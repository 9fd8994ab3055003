#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class AudioSource;
}

// The results dialog's failure text: at the end of its own animation (an animation event calls
// EvAnimationEnd) it shakes the dialog ("DlgEndGameShake" on its grandparent's animation) and plays
// the failure sound.
class TextFail : public engine::Component {
public:
    // ---- designer-set ----
    engine::Handle<engine::AudioSource> _SfxFail;

    static void Describe(engine::TypeBuilder& b);
    void EvAnimationEnd();
};
