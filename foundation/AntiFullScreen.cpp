/*
 * Start decides by platform name whether the object survives; a survivor checks on each update and
 * leaves full screen by setting the current width and height again as a window.
 */
#include "foundation/AntiFullScreen.h"

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Screen.h"

void AntiFullScreen::Start() {
    engine::World& world = engine::World::Current();
    if (engine::Platform::platformName() != kMacPlayer) {
        world.Destroy(gameObject());
        return;
    }
    world.DontDestroyOnLoad(gameObject());
}

void AntiFullScreen::Update() {
    if (engine::Screen::fullScreen())
        engine::Screen::SetResolution(engine::Screen::width(), engine::Screen::height(), false);
}
