#pragma once
#include "foundation/TSingleton.h"

// The loading curtain, which survives scene loads. This first form holds only the fade-in the
// stage root calls: it switches gameplay input off and marks the curtain as falling; the front-end
// work completes it (the fade, the tip, the cloud save and the load of "LoadingScreen").
class GUILoadingScreen2 : public TSingleton<GUILoadingScreen2> {
public:
    void Awake() override;

    // Switches gameplay input off and starts the curtain's fade-in.
    virtual void ActivateFadeIn();
    bool IsFadingIn() const { return m_bFadingIn; }

private:
    bool m_bFadingIn = false;
};
