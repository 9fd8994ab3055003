/*
 * Turns changes of the device's orientation into screen orientation requests. Start sets both
 * remembered orientations to portrait and requests it; Update compares each reading with the
 * remembered one, so Apply runs again only after a change.
 */
#include "gui/CameraData.h"

#include "engine/input/Input.h"

void CameraData::Start() {
    engine::Screen::SetSleepTimeout(engine::Screen::NeverSleep);
    m_eDeviceCurrOrientation = engine::DeviceOrientation::Portrait;
    m_eScreenCurrOrientation = engine::ScreenOrientation::Portrait;
    Apply();
}

void CameraData::Apply() {
    using engine::ScreenOrientation;
    const ScreenOrientation o = m_eScreenCurrOrientation;
    engine::Screen::RequestOrientation(o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown ||
                                               o == ScreenOrientation::LandscapeLeft
                                           ? o
                                           : ScreenOrientation::LandscapeRight);
}

void CameraData::Update() {
    const engine::DeviceOrientation device = engine::Input::deviceOrientation();
    // While the button is held the new reading is not stored, so the turn still counts as a change
    // on the first frame after release.
    if (device == m_eDeviceCurrOrientation || engine::Input::GetMouseButton(0)) return;
    m_eDeviceCurrOrientation = device;
    switch (device) {
    case engine::DeviceOrientation::Portrait: m_eScreenCurrOrientation = engine::ScreenOrientation::Portrait; break;
    case engine::DeviceOrientation::PortraitUpsideDown:
        m_eScreenCurrOrientation = engine::ScreenOrientation::PortraitUpsideDown;
        break;
    case engine::DeviceOrientation::LandscapeLeft:
        m_eScreenCurrOrientation = engine::ScreenOrientation::LandscapeLeft;
        break;
    case engine::DeviceOrientation::LandscapeRight:
        m_eScreenCurrOrientation = engine::ScreenOrientation::LandscapeRight;
        break;
    // The reading is already stored, so a device laid flat repeats the old request once, not every
    // frame.
    default: break;
    }
    Apply();
}
