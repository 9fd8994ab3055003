/*
 * Lets showing advance only while button 0 is down.
 */
#include "gui/DialogPressBounceScaleInOut.h"

#include "engine/input/Input.h"

bool DialogPressBounceScaleInOut::CanAdvanceShowing() const {
    return engine::Input::GetMouseButton(0) || engine::Input::GetMouseButtonDown(0);
}
