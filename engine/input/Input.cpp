/*
 * Answers static input queries by asking whichever InputSystem is current at the moment of the
 * call. It holds no input state of its own, so repeated queries within a frame agree as long as
 * the same system stays current. Without a system, queries return fixed fallbacks and setters do
 * nothing.
 */
#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"

namespace engine {

namespace {

// Returned by reference when there is no system, so these must outlive the call; a temporary would
// dangle.
const std::vector<Touch> kNoTouches;
const std::string kNoText;
constexpr Vector3 kFaceUp{0.0f, 0.0f, -1.0f};

// Looked up on each use instead of being stored, because the current system can be replaced or
// destroyed between calls.
InputSystem* S() { return InputSystem::Current(); }

} // namespace

int Input::touchCount() { return S() ? static_cast<int>(S()->touches().size()) : 0; }

// Returns a copy, which stays valid after the next frame rebuilds the vector behind touches().
Touch Input::GetTouch(int index) {
    const std::vector<Touch>& t = touches();
    if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
    return t[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return S() ? S()->touches() : kNoTouches; }

Vector3 Input::mousePosition() { return S() ? Vector3(S()->mousePosition()) : Vector3::Zero(); }
Vector3 Input::mouseDelta() { return S() ? Vector3(S()->mouseDelta()) : Vector3::Zero(); }
bool Input::GetMouseButton(int button) { return S() && S()->mouseHeld(button); }
bool Input::GetMouseButtonDown(int button) { return S() && S()->mouseDown(button); }
bool Input::GetMouseButtonUp(int button) { return S() && S()->mouseUp(button); }

bool Input::GetKey(KeyCode key) { return S() && S()->keyHeld(key); }
bool Input::GetKeyDown(KeyCode key) { return S() && S()->keyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return S() && S()->keyUp(key); }
bool Input::anyKey() { return S() && S()->anyKey(); }
bool Input::anyKeyDown() { return S() && S()->anyKeyDown(); }
const std::string& Input::inputString() { return S() ? S()->inputString() : kNoText; }

Vector3 Input::acceleration() { return S() ? S()->acceleration() : kFaceUp; }
DeviceOrientation Input::deviceOrientation() { return S() ? S()->deviceOrientation() : DeviceOrientation::Unknown; }

// The fallback true equals the value a new InputSystem starts with, as it does for the two
// settings below.
bool Input::multiTouchEnabled() { return S() ? S()->multiTouchEnabled() : true; }
void Input::SetMultiTouchEnabled(bool on) {
    if (S()) S()->SetMultiTouchEnabled(on);
}
bool Input::mouseAsTouch() { return S() ? S()->mouseAsTouch() : true; }
void Input::SetMouseAsTouch(bool on) {
    if (S()) S()->SetMouseAsTouch(on);
}
bool Input::simulateMouseWithTouches() { return S() ? S()->simulateMouseWithTouches() : true; }
void Input::SetSimulateMouseWithTouches(bool on) {
    if (S()) S()->SetSimulateMouseWithTouches(on);
}

} // namespace engine
