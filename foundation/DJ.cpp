/*
 * Exposes the track list as a data field and, on start, hands one randomly drawn track to the
 * object's audio source and plays it.
 */
#include "foundation/DJ.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"

void DJ::Describe(engine::TypeBuilder& b) { b.Field("tracks", &DJ::tracks); }

void DJ::Start() {
    // Leaves before the draw, since an empty list has no index to pick.
    if (tracks.empty()) return;
    engine::AudioSource* source = GetComponent<engine::AudioSource>();
    if (!source) {
        engine::Log::Error("DJ: " + gameObject()->name() + " has no audio source", gameObject());
        return;
    }
    const int index = engine::Random::Range(0, static_cast<int>(tracks.size()));
    source->SetClip(tracks[static_cast<size_t>(index)]);
    source->Play();
}
