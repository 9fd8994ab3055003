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
    // A source destroyed from outside no longer counts against the limit.
    std::erase_if(m_vSounds, [](const Instance& i) { return !i.source.IsAlive(); });
    for (Instance& instance : m_vSounds) {
        engine::AudioSource* source = instance.source.Get();
        if (source->isPlaying()) continue;
        Start(*source, pitch.value_or(instance.basePitch));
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
