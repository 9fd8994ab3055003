#pragma once

namespace engine {

// Which way up the picture is shown. The numbers are stable (data may store them).
enum class ScreenOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4
};

// The drawing surface. Headless it is 1280 x 720 at 96 dpi; the backend sets the real size.
class Screen {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;
    static constexpr float kDefaultDpi = 96.0f;
    // sleepTimeout values.
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;

    static int width();
    static int height();
    static float dpi();
    static bool fullScreen();
    // A desktop window is landscape while it is at least as wide as it is high, portrait otherwise.
    static ScreenOrientation orientation();
    // The orientation the game asks for. A phone turns its picture; a desktop window does not,
    // so there the request is only recorded.
    static void RequestOrientation(ScreenOrientation orientation);
    static ScreenOrientation requestedOrientation();
    // Sets the size (pixels; values below 1 become 1). A backend does this when the window changes;
    // game code asking for a resolution gets it headless and the backend follows on a desktop.
    static void SetResolution(int width, int height, bool fullScreen = false);
    static void SetDpi(float dpi);
    // Keep-screen-awake setting (NeverSleep or SystemSetting), read by the platform layer.
    static int sleepTimeout();
    static void SetSleepTimeout(int value);
    // Back to the headless defaults (tests).
    static void Reset();
};

} // namespace engine
