#include "foundation/SfxData.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "foundation/SoundManager.h"

void SfxData::DescribeRecord(engine::RecordBuilder<SfxData>& b) {
    b.Field("Sfx", &SfxData::Sfx);
    b.Field("SfxId", &SfxData::SfxId);
    b.Field("MaxInstances", &SfxData::MaxInstances);
}

void SfxData::SetOwner(engine::GameObject* owner) { m_GOOwner = owner; }

void SfxData::Play() { PlayWith(std::nullopt); }

void SfxData::Play(float fPitch) { PlayWith(fPitch); }

engine::AudioSource* SfxData::AddInstance(bool bPlay) { return MakeInstance(bPlay, std::nullopt); }

engine::AudioSource* SfxData::AddInstance(bool bPlay, float fPitch) { return MakeInstance(bPlay, fPitch); }

void SfxData::Start(engine::AudioSource& source, float pitch) {
    source.SetPitch(pitch);
    source.Stop(); // from the beginning, also for a paused source
    source.Play();
}

void SfxData::PlayWith(std::optional<float> pitch) {
    // One pass reads each source once: it drops the sources destroyed from outside (they no longer
    // count against the limit) and finds the first one that is free. Starting it touches no other
    // source, so the play is the same as after dropping them all first.
    engine::AudioSource* free = nullptr;
    float freePitch = 1.0f;
    const size_t n = m_vSounds.size();
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        const Instance& instance = m_vSounds[i];
        engine::AudioSource* source = instance.source.Get();
        if (!source || source->IsDestroying()) continue;
        if (!free && !source->isPlaying()) {
            free = source;
            freePitch = instance.basePitch;
        }
        if (kept != i) m_vSounds[kept] = instance;
        ++kept;
    }
    if (kept != n) m_vSounds.resize(kept);
    if (free) {
        Start(*free, pitch.value_or(freePitch));
        return;
    }
    if (static_cast<int>(m_vSounds.size()) >= MaxInstances) return; // every source busy: dropped
    MakeInstance(true, pitch);
}

engine::AudioSource* SfxData::MakeInstance(bool bPlay, std::optional<float> pitch) {
    if (m_bBroken) return nullptr;
    // A ready source destroyed from outside is skipped, as a made one would be gone.
    while (m_nNextReady < m_vReady.size() && !m_vReady[m_nNextReady].source.IsAlive()) ++m_nNextReady;
    engine::AudioSource* source = nullptr;
    float basePitch = 1.0f;
    if (m_nNextReady < m_vReady.size()) {
        const Instance& ready = m_vReady[m_nNextReady++];
        source = ready.source.Get();
        basePitch = ready.basePitch;
        source->SetPlayOnAwake(m_bPlayOnAwake); // silent while ready; from now as its template

    } else {
        source = MakeFromTemplate(false);
        if (!source) return nullptr;
        basePitch = source->pitch();
    }
    m_vSounds.push_back(Instance{source, basePitch});
    if (pitch) source->SetPitch(*pitch);
    if (bPlay) Start(*source, source->pitch());
    return source;
}

void SfxData::Prepare() {
    if (m_bBroken || MaxInstances <= 0 || !m_vSounds.empty() || m_nNextReady < m_vReady.size()) return;
    MakeFromTemplate(true);
}

engine::AudioSource* SfxData::MakeFromTemplate(bool bReadyToo) {
    if (!Sfx) {
        Broken("has no template");
        return nullptr;
    }
    engine::World* world = engine::World::CurrentOrNull();
    engine::GameObject* owner = m_GOOwner.Get();
    if (!world) return nullptr;
    engine::GameObject* go = world->Instantiate(Sfx->name(), owner ? owner->transform() : nullptr);
    if (!go) {
        Broken("cannot make its template \"" + Sfx->name() + "\"");
        return nullptr;
    }
    engine::AudioSource* source = go->GetComponent<engine::AudioSource>();
    if (!source) source = go->GetComponentInChildren<engine::AudioSource>(true);
    if (!source) {
        world->Destroy(go);
        Broken("has a template \"" + Sfx->name() + "\" without an audio source");
        return nullptr;
    }
    m_bPlayOnAwake = source->playOnAwake();
    // The copies the row may still need, on the source's own object; they play nothing until a
    // play takes them, also when the object is switched off and on again.
    const int more = MaxInstances - 1 - static_cast<int>(m_vSounds.size());
    m_vReady.clear();
    m_nNextReady = 0;
    if (bReadyToo) {
        // Made ahead of its play: silent until then, like the copies.
        if (source->isPlaying()) source->Stop();
        source->SetPlayOnAwake(false);
        m_vReady.reserve(static_cast<size_t>(std::max(more, 0)) + 1);
        m_vReady.push_back(Instance{source, source->pitch()});
    }
    if (more > 0) {
        m_vReady.reserve(m_vReady.size() + static_cast<size_t>(more));
        for (int i = 0; i < more; ++i) {
            engine::AudioSource* copy = source->gameObject()->AddComponent<engine::AudioSource>();
            // Every field of the source through its type's table, so that none added later is missed.
            source->type().fields.CopyValues(static_cast<const engine::Component*>(source),
                                             static_cast<engine::Component*>(copy));
            copy->SetPlayOnAwake(false);
            copy->SetEnabled(source->enabled());
            m_vReady.push_back(Instance{copy, source->pitch()});
        }
    }
    m_vSounds.reserve(static_cast<size_t>(std::max(MaxInstances, 1)));
    return source;
}

void SfxData::Broken(const std::string& why) {
    m_bBroken = true;
    engine::Log::Error(std::string("SoundManager: the effect ") +
                           SoundManager::SoundName(static_cast<SoundManager::ESoundID>(SfxId)) + " " + why +
                           "; it plays nothing",
                       m_GOOwner.Get());
}

void SfxData::StopSound() {
    for (const Instance& instance : m_vSounds) {
        engine::AudioSource* source = instance.source.Get();
        if (source && source->isPlaying()) {
            source->Stop();
            return;
        }
    }
}

void SfxData::StopAllSounds() {
    for (const Instance& instance : m_vSounds)
        if (engine::AudioSource* source = instance.source.Get()) source->Stop();
}

engine::AudioSource* SfxData::Source(int nIndex) const {
    if (nIndex < 0 || nIndex >= NumSources()) return nullptr;
    return m_vSounds[static_cast<size_t>(nIndex)].source.Get();
}
