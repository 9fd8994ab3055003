/*
 * Declares two data fields and runs a named routine that waits for the next frame and ends without
 * touching them.
 */
#include "foundation/ExtSound.h"

#include "engine/core/ComponentType.h"

void ExtSound::Describe(engine::TypeBuilder& b) {
    b.Field("SampleName", &ExtSound::SampleName);
    b.Field("PlayAfterLoad", &ExtSound::PlayAfterLoad);
}

void ExtSound::Start() { Load(); }

void ExtSound::Load() { StartCoroutine(LoadRoutine(), "LoadRoutine"); }

engine::Routine ExtSound::LoadRoutine() { co_await engine::NextFrame(); }
