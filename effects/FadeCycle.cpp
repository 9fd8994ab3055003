/*
 * Runs the fade phases on a single timer that returns to 0 at each change of phase, so time left
 * over from a long frame is dropped, not carried on.
 */
#include "effects/FadeCycle.h"

#include "effects/MaterialFade.h"

bool FadeCycle::Step(float dt, MaterialFade& fade) {
    switch (state) {
    case EState::FADE_IN:
        timer += dt;
        if (timer <= timeFadeIn && timeFadeIn > 0.0f) {
            fade.SetAlpha(timer / timeFadeIn);
        } else {
            timer = 0.0f;
            state = EState::ACTIVE;
            fade.SetAlpha(1.0f);
        }
        return false;
    case EState::ACTIVE:
        timer += dt;
        if (timer >= timeActive) {
            timer = 0.0f;
            state = EState::FADE_OUT;
        }
        return false;
    case EState::FADE_OUT:
        timer += dt;
        // At 0.125 of 0.5 seconds the alpha is 0.75. A time of 0 skips the division and ends the
        // phase.
        if (timer <= timeFadeOut && timeFadeOut > 0.0f) {
            fade.SetAlpha(1.0f - timer / timeFadeOut);
            return false;
        }
        timer = 0.0f;
        state = EState::HIDE;
        fade.SetAlpha(0.0f);
        return true;
    case EState::HIDE: return false;
    }
    return false;
}
