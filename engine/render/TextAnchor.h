#pragma once

namespace engine {

// Which point of a text block sits at the text's origin.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// How the lines of a text block line up with each other.
enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

} // namespace engine
