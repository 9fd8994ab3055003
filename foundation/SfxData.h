#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"

namespace engine {
class AudioSource;
class GameObject;
} // namespace engine

// One row of the sound effects table: the object template that carries the effect's audio source
// (on its root or a child), the effect's identifier and the most sources it may own.
//
// Sources are made from the template on demand, as children of the owning manager's object, and
// reused: a play takes the first source that is not playing, makes a new one while the row owns
// fewer than MaxInstances, and is dropped otherwise. The row's first source is made from the
// template; with it, the row keeps its other MaxInstances - 1 sources ready on the same object
// (copies of the template's source), so that a later source is made without allocating. A ready
// copy stays silent until a play takes it, even where the template plays on enable and the object
// is switched off and on; taken, it joins the row's list as a new one would, and plays on enable as
// its template does. A play without a pitch plays at the pitch the source had when it was made (its
// template's, 1 unless the template says otherwise), whatever an earlier pitched play left on it. A
// row whose template is missing or carries no audio source is logged once and plays nothing from
// then on.
struct SfxData {
    static constexpr int kDefaultMaxInstances = 10;

    std::shared_ptr<engine::Template> Sfx;
    // The row's identifier (a SoundManager::ESoundID value).
    int SfxId = 0;
    int MaxInstances = kDefaultMaxInstances;

    static void DescribeRecord(engine::RecordBuilder<SfxData>& b);

    // The object the sources are made under (the manager's); set when the manager wakes.
    void SetOwner(engine::GameObject* owner);

    // Plays the effect once (see above).
    void Play();
    void Play(float fPitch);
    // Makes one more source from the template (at the given pitch, else the template's), starts it
    // when bPlay, and appends it. Null, logged once for the row, when the template gives no source.
    engine::AudioSource* AddInstance(bool bPlay);
    engine::AudioSource* AddInstance(bool bPlay, float fPitch);
    // Makes the row's sources ahead of a play that is sure to come, none of them listed or
    // playing, so that the first play takes one without allocating. Nothing for a row that has
    // sources, ready ones or a broken template.
    void Prepare();
    // Stops the oldest source that is playing, and nothing more.
    void StopSound();
    // Stops every source of the row.
    void StopAllSounds();

    // The sources made so far, oldest first (a source destroyed from outside reads null).
    int NumSources() const { return static_cast<int>(m_vSounds.size()); }
    engine::AudioSource* Source(int nIndex) const;

private:
    struct Instance {
        engine::Handle<engine::AudioSource> source;
        float basePitch = 1.0f;
    };
    void PlayWith(std::optional<float> pitch);
    engine::AudioSource* MakeInstance(bool bPlay, std::optional<float> pitch);
    // The row's first source: made from the template, with the ready copies beside it; with
    // bReadyToo it is itself the first ready one.
    engine::AudioSource* MakeFromTemplate(bool bReadyToo);
    void Broken(const std::string& why);
    static void Start(engine::AudioSource& source, float pitch);

    std::vector<Instance> m_vSounds;
    // Sources made with the first and not yet in the row's list, next first.
    std::vector<Instance> m_vReady;
    size_t m_nNextReady = 0;
    // The template source's playOnAwake, which a ready copy takes when a play takes it.
    bool m_bPlayOnAwake = false;
    engine::Handle<engine::GameObject> m_GOOwner;
    bool m_bBroken = false;
};
