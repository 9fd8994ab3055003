/*
 * Hands its own transform to the shared HelperClass instance once, at start; without one it logs
 * an error and does nothing else.
 */
#include "foundation/AutoStartPlaceObj.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/HelperClass.h"

void AutoStartPlaceObj::Start() {
    HelperClass* helper = HelperClass::instance.Get();
    if (!helper) {
        engine::Log::Error("AutoStartPlaceObj: no HelperClass in the scene", gameObject());
        return;
    }
    helper->CalcPosY(*transform());
}
