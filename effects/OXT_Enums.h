/*
 * Groups the tool components' enumerations under one class name, with name lists beside most of
 * them that repeat the enumerators in order.
 */
#pragma once
#include "engine/core/EnumNames.h"

// The enumerations shared by the tool components (the texture shifter, the quad builder, the
// editor spline and its rider, notes).
class OXT_Enums {
public:
    // The class is only a scope, so no object of it can be made.
    OXT_Enums() = delete;

    enum class EShiftChannels { TEXTURE = 0, UV = 1 };
    ENGINE_ENUM_NAMES(friend, EShiftChannels, TEXTURE, UV)
    enum class ERNSRiderState { PLAYING = 0, PAUSED = 1, STOPPED = 2 };
    // CENTER takes 0 and the rest run row by row, so the value is not row times 3 plus column:
    // MIDDLE_RIGHT is 5.
    enum class EMeshAnchor {
        CENTER = 0,
        TOP_LEFT = 1,
        TOP_MIDDLE = 2,
        TOP_RIGHT = 3,
        MIDDLE_LEFT = 4,
        MIDDLE_RIGHT = 5,
        BOTTOM_LEFT = 6,
        BOTTOM_MIDDLE = 7,
        BOTTOM_RIGHT = 8
    };
    // A new anchor must be added to this list too.
    ENGINE_ENUM_NAMES(friend, EMeshAnchor, CENTER, TOP_LEFT, TOP_MIDDLE, TOP_RIGHT, MIDDLE_LEFT, MIDDLE_RIGHT,
                      BOTTOM_LEFT, BOTTOM_MIDDLE, BOTTOM_RIGHT)
    enum class EWorldPlanes { XY = 0, XZ = 1, YZ = 2 };
    // Values come in pairs: half the value, rounded down, is the axis and an odd value is the
    // minus side, so Y_MINUS, 3, is axis 1, negative.
    enum class EWorldAxes { X_PLUS = 0, X_MINUS = 1, Y_PLUS = 2, Y_MINUS = 3, Z_PLUS = 4, Z_MINUS = 5 };
    ENGINE_ENUM_NAMES(friend, EWorldAxes, X_PLUS, X_MINUS, Y_PLUS, Y_MINUS, Z_PLUS, Z_MINUS)
    enum class ERNSMapping { CONTINUOUS = 0, SECTIONS = 1 };
    ENGINE_ENUM_NAMES(friend, ERNSMapping, CONTINUOUS, SECTIONS)
    enum class ENoteType { NONE = 0, INFO = 1, WARNING = 2, ERROR = 3 };
    ENGINE_ENUM_NAMES(friend, ENoteType, NONE, INFO, WARNING, ERROR)
    enum class EMaterialInstance { INSTANCE = 0, SHARED = 1 };
    ENGINE_ENUM_NAMES(friend, EMaterialInstance, INSTANCE, SHARED)
    enum class EUVChannel { UV = 0, UV2 = 1 };
    ENGINE_ENUM_NAMES(friend, EUVChannel, UV, UV2)
};
