#pragma once

class MaterialFade;

// The fade cycle of the item faders (FadeInOutItem, ItemBlinking): fade in over `timeFadeIn`, hold
// for `timeActive`, fade out over `timeFadeOut`, writing the alpha to a MaterialFade. A time not
// above 0 ends its phase at once. What happens after the fade-out is the owner's: Step reports it.
class FadeCycle {
public:
    enum class EState { HIDE = 0, FADE_IN = 1, ACTIVE = 2, FADE_OUT = 3 };

    float timeFadeIn = 0.5f;
    float timeActive = 1.0f;
    float timeFadeOut = 0.5f;

    EState state = EState::HIDE;
    float timer = 0.0f;

    // Advances by `dt` seconds. True when the fade-out ended in this step: the alpha is 0 and the
    // state HIDE.
    bool Step(float dt, MaterialFade& fade);
};
