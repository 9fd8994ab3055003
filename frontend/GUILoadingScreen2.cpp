#include "frontend/GUILoadingScreen2.h"

#include "engine/core/World.h"
#include "gui/GameInput.h"

void GUILoadingScreen2::Awake() {
    TSingleton<GUILoadingScreen2>::Awake();
    if (singleton() != this) return;
    engine::World::Current().DontDestroyOnLoad(gameObject());
}

void GUILoadingScreen2::ActivateFadeIn() {
    GameInput::SetIsActive(false);
    m_bFadingIn = true;
}
