#pragma once

namespace engine {

// How the device is held. The numbers are stable: data and game code may store them.
enum class DeviceOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    FaceUp = 5,
    FaceDown = 6
};

} // namespace engine
