#pragma once
#include <set>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Handle.h"
#include "foundation/SfxData.h"

namespace engine {
class TypeBuilder;
}

// The scene's pooled one-shot sound effects. Each effect has an identifier and one row in the
// table `Sounds` (SfxData) naming the template of its audio source; sources are made on demand
// under this object and reused, at most MaxInstances per effect, so a burst of plays never makes
// more than a fixed number of sources and an effect that never plays makes none (a play that is
// sure to come may have them made a little ahead). The object also
// bears the tag "SoundManager" (ManagedSound looks for it).
//
// An identifier without a row, a row whose template gives no source, and a second row of an
// identifier (the first is kept) are each logged once and then ignored. SILENCE plays nothing and
// needs no row. While `_Enabled` is false plays are ignored; stops still work. The calls are
// virtual so a test can stand in for the manager. Main thread only.
class SoundManager : public engine::Component {
public:
    enum ESoundID {
#define SOUND_ID(name, number) name = number,
#include "foundation/SoundIds.def"
#undef SOUND_ID
    };
    static constexpr int kNumSoundIDs = 56;
    // The identifiers' names, as data writes them.
    friend std::span<const engine::EnumName> EnumNames(ESoundID);
    static constexpr const char* kTag = "SoundManager";

    // The sound manager of the running scene; reads null once it is gone.
    static inline engine::Handle<SoundManager> instance;

    // While false, plays are ignored.
    bool _Enabled = true;
    // The effect table.
    std::vector<SfxData> Sounds;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;

    // Plays the effect once (SILENCE plays nothing).
    virtual void PlaySound(ESoundID eSoundID);
    // The same with the chosen source's pitch set first.
    virtual void PlaySound(ESoundID eSoundID, float fPitch);
    // Makes the effect's sources ahead of a play that is sure to come (SfxData::Prepare), so
    // that the play allocates nothing; ignored while disabled.
    virtual void PrepareSound(ESoundID eSoundID);
    // Stops the oldest playing source of the effect.
    virtual void StopSound(ESoundID eSoundID);
    // Stops every source of the effect.
    virtual void StopSounds(ESoundID eSoundID);
    // Stops every source of every effect, in table order.
    virtual void StopAllSounds();

    // The row of the identifier; null (logged once per identifier) when it has none.
    SfxData* FindRow(ESoundID eSoundID);
    // "TOWER_DROP" and so on; "UNKNOWN" for a value that is no identifier.
    static const char* SoundName(ESoundID eSoundID);

private:
    std::unordered_map<int, size_t> m_vHashSounds; // identifier -> index in Sounds
    std::set<int> m_vReported;                     // identifiers logged as having no row
};
