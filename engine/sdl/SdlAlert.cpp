#include "engine/sdl/SdlAlert.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine::sdl {

int SdlAlert::Show(const std::string& title, const std::string& message, const std::string& firstButton,
                   const std::string& secondButton) {
    SDL_MessageBoxButtonData buttons[2] = {};
    int count = 0;
    // SDL lays buttons out in the order given; the first one answers Return, the last one Escape.
    buttons[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, firstButton.c_str()};
    if (!secondButton.empty()) buttons[count++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, secondButton.c_str()};
    else buttons[0].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;

    SDL_MessageBoxData data = {};
    data.flags = SDL_MESSAGEBOX_INFORMATION;
    data.window = SDL_GetKeyboardFocus(); // the game window when it has focus, else none
    data.title = title.c_str();
    data.message = message.c_str();
    data.numbuttons = count;
    data.buttons = buttons;
    int chosen = kNoButton;
    if (SDL_ShowMessageBox(&data, &chosen) != 0) {
        Log::Error(std::string("cannot show the alert \"") + title + "\": " + SDL_GetError());
        return kNoButton;
    }
    return chosen == 0 || chosen == 1 ? chosen : kNoButton;
}

} // namespace engine::sdl
