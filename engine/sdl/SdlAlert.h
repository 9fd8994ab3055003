#pragma once
#include <string>

namespace engine::sdl {

// The desktop's native alert: a modal SDL message box with one or two buttons.
class SdlAlert {
public:
    static constexpr int kNoButton = -1;

    // Shows `message` under `title` with the first button (the default, also chosen by Return) and,
    // when `secondButton` is not empty, a second one (chosen by Escape). Blocks until the person
    // answers; returns 0 for the first button, 1 for the second, kNoButton when no box could be
    // shown (the reason is logged) or it was closed without an answer.
    static int Show(const std::string& title, const std::string& message, const std::string& firstButton,
                    const std::string& secondButton = {});
};

} // namespace engine::sdl
