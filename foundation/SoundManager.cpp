/*
 * Plays and stops sound effects by identifier, using the rows in Sounds. Awake gives the rows
 * their owner and builds an index from identifier to row position; the calls for one effect go
 * through FindRow, which uses that index, and leave the sources to the row's SfxData. Until Awake
 * has run, FindRow finds no row.
 */
#include "foundation/SoundManager.h"

#include <array>
#include <string>

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/ManagerInstance.h"

namespace {

// SoundIds.def is expanded here into one name and number per entry, in the file's order.
constexpr engine::EnumName kSoundNames[] = {
#define SOUND_ID(name, number) {#name, number},
#include "foundation/SoundIds.def"
#undef SOUND_ID
};
static_assert(std::size(kSoundNames) == SoundManager::kNumSoundIDs);

// SoundName uses the identifier as a position in the table, so a gap or a swapped pair would give
// wrong names; the assertion below turns that into a build error.
constexpr bool NumberedInOrder() {
    for (size_t i = 0; i < std::size(kSoundNames); ++i)
        if (kSoundNames[i].value != static_cast<int>(i)) return false;
    return true;
}
static_assert(NumberedInOrder(), "SoundIds.def lists the identifiers 0, 1, 2, ... in order");

} // namespace

void SoundManager::Describe(engine::TypeBuilder& b) {
    b.Field("_Enabled", &SoundManager::_Enabled);
    b.Field("Sounds", &SoundManager::Sounds);
}

const char* SoundManager::SoundName(ESoundID eSoundID) {
    const int id = static_cast<int>(eSoundID);
    return id >= 0 && id < kNumSoundIDs ? kSoundNames[static_cast<size_t>(id)].name : "UNKNOWN";
}

void SoundManager::Awake() {
    ManagerInstance::Register(instance, this);
    m_vHashSounds.clear();
    for (size_t i = 0; i < Sounds.size(); ++i) {
        SfxData& row = Sounds[i];
        row.SetOwner(gameObject());
        const ESoundID id = static_cast<ESoundID>(row.SfxId);
        if (row.SfxId < 0 || row.SfxId >= kNumSoundIDs || id == SILENCE) {
            engine::Log::Error("SoundManager: Sounds[" + std::to_string(i) + "] has the identifier " +
                                   std::to_string(row.SfxId) + ", which names no effect; the row is ignored",
                               gameObject());
            continue;
        }
        // try_emplace leaves an existing entry alone: rows with identifiers 4, 7, 4 index 4 to row
        // 0 and 7 to row 1, and the third is logged. The index holds positions, so Sounds must not
        // be reordered or shortened after this.
        if (!m_vHashSounds.try_emplace(row.SfxId, i).second)
            engine::Log::Error(std::string("SoundManager: a second row for ") + SoundName(id) + " (Sounds[" +
                                   std::to_string(i) + "]); the first is kept",
                               gameObject());
    }
}

SfxData* SoundManager::FindRow(ESoundID eSoundID) {
    const auto it = m_vHashSounds.find(static_cast<int>(eSoundID));
    if (it != m_vHashSounds.end()) return &Sounds[it->second];
    // insert reports true only for a new identifier, so a missing row is logged once, however
    // often it is asked for.
    if (m_vReported.insert(static_cast<int>(eSoundID)).second)
        engine::Log::Error(std::string("SoundManager: no row for the effect ") + SoundName(eSoundID) + " (" +
                               std::to_string(static_cast<int>(eSoundID)) + "); it plays nothing",
                           gameObject());
    return nullptr;
}

void SoundManager::PlaySound(ESoundID eSoundID) {
    // Tested before the lookup, so a disabled manager logs no missing rows.
    if (eSoundID == SILENCE || !_Enabled) return;
    if (SfxData* row = FindRow(eSoundID)) row->Play();
}

void SoundManager::PlaySound(ESoundID eSoundID, float fPitch) {
    if (eSoundID == SILENCE || !_Enabled) return;
    if (SfxData* row = FindRow(eSoundID)) row->Play(fPitch);
}

void SoundManager::PrepareSound(ESoundID eSoundID) {
    if (eSoundID == SILENCE || !_Enabled) return;
    if (SfxData* row = FindRow(eSoundID)) row->Prepare();
}

void SoundManager::StopSound(ESoundID eSoundID) {
    // _Enabled is not asked here, so that a sound started before the manager was disabled can
    // still be stopped.
    if (eSoundID == SILENCE) return;
    if (SfxData* row = FindRow(eSoundID)) row->StopSound();
}

void SoundManager::StopSounds(ESoundID eSoundID) {
    if (eSoundID == SILENCE) return;
    if (SfxData* row = FindRow(eSoundID)) row->StopAllSounds();
}

void SoundManager::StopAllSounds() {
    // Walks the rows themselves rather than the index, so no lookup is made and no missing row is
    // logged.
    for (SfxData& row : Sounds) row.StopAllSounds();
}

// The argument only selects the overload by its type. The span views a static table and stays
// valid.
std::span<const engine::EnumName> EnumNames(SoundManager::ESoundID) { return kSoundNames; }
