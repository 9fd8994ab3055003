/*
 * Maps effect identifiers to table rows and passes calls on to the row's FxData. Awake publishes
 * the manager and builds the lookup; after that a request goes through FindRow, which turns an
 * identifier into a row or null. EmitFx logs a missing row, while the EnableEmitingFx calls by
 * identifier pass over it in silence. The manager's children are the effect instances and the
 * objects adopted by AddFx, and RemoveAllFx clears both before it builds the table anew.
 */
#include "effects/FxManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/ManagerInstance.h"

engine::Handle<FxManager> FxManager::instance;

namespace {
// Built from the same list as the EFxId enum, so names and numbers can't drift apart.
constexpr engine::EnumName kNames[] = {
#define FX_ID(name, number) {#name, number},
#include "effects/FxIds.def"
#undef FX_ID
};
// kFxIdCount is written by hand; a new entry in FxIds.def stops the build here until the count is
// raised too.
static_assert(std::size(kNames) == FxManager::kFxIdCount);

constexpr bool NumberedInOrder() {
    // Name and BuildTable use an identifier directly as an index into kNames, which is right only
    // if entry i has the number i.
    for (size_t i = 0; i < std::size(kNames); ++i)
        if (kNames[i].value != static_cast<int>(i)) return false;
    return true;
}
static_assert(NumberedInOrder(), "FxIds.def lists the identifiers 0, 1, 2, ... in order");
} // namespace

const char* FxManager::Name(EFxId eFxId) {
    const int i = static_cast<int>(eFxId);
    return i >= 0 && i < kFxIdCount ? kNames[i].name : "?";
}

std::span<const engine::EnumName> EnumNames(FxManager::EFxId) { return kNames; }

void FxManager::Describe(engine::TypeBuilder& b) {
    b.Field("_Fxs", &FxManager::_Fxs);
    b.Message("RemoveAllFx", &FxManager::RemoveAllFx);
    b.Message("CheckParticlesIfActive", &FxManager::CheckParticlesIfActive);
}

void FxManager::Awake() {
    ManagerInstance::Register(instance, this);
    BuildTable();
}

void FxManager::BuildTable() {
    // 0 is a valid row index, so empty slots need -1; the fill also forgets the rows of an earlier
    // build.
    m_vHashFx.fill(-1);
    for (size_t i = 0; i < _Fxs.size(); ++i) {
        FxData& row = _Fxs[i];
        const std::string where = "FxManager: _Fxs[" + std::to_string(i) + "]";
        if (row._FxId < 0 || row._FxId >= kFxIdCount) {
            engine::Log::Error(where + " has the identifier " + std::to_string(row._FxId) +
                                   ", which is no FxManager.EFxId; row skipped",
                               gameObject());
            continue;
        }
        // A slot is taken only by a row whose Init succeeded. If the first row of an identifier
        // fails, a later row with the same one can still serve.
        if (m_vHashFx[static_cast<size_t>(row._FxId)] >= 0) {
            engine::Log::Error(where + " repeats the identifier " + std::string(kNames[row._FxId].name) +
                                   "; row skipped, the first row serves",
                               gameObject());
            continue;
        }
        if (!row.Init(transform())) continue;
        m_vHashFx[static_cast<size_t>(row._FxId)] = static_cast<int>(i);
    }
}

FxData* FxManager::FindRow(EFxId eFxId) {
    const int id = static_cast<int>(eFxId);
    if (id < 0 || id >= kFxIdCount) return nullptr;
    const int row = m_vHashFx[static_cast<size_t>(id)];
    // If the row at index 2 has the identifier 5, slot 5 holds 2 and the result points to _Fxs[2].
    // The pointer goes into the vector, so it must not be kept across a change to _Fxs.
    return row >= 0 ? &_Fxs[static_cast<size_t>(row)] : nullptr;
}

// FindRow changes nothing, so casting const away here is only a way to share the lookup.
const FxData* FxManager::Row(EFxId eFxId) const { return const_cast<FxManager*>(this)->FindRow(eFxId); }

void FxManager::EmitFx(EFxId eFxId, const engine::Vector3& vPosition) {
    FxData* row = FindRow(eFxId);
    if (!row) {
        engine::Log::Error(std::string("Nie ma takiego FX: ") + Name(eFxId), gameObject());
        return;
    }
    row->Emit(vPosition);
}

void FxManager::EnableEmitingFx(EFxId eFxId, bool bEmit) {
    if (FxData* row = FindRow(eFxId)) row->EnableEmiting(bEmit);
}

void FxManager::EnableEmitingFx(EFxId eFxId, const engine::Vector3& vPos, bool bEmit) {
    if (FxData* row = FindRow(eFxId)) row->EnableEmiting(bEmit, vPos);
}

void FxManager::EnableEmitingFx(engine::GameObject* goFx, bool bEnabled) {
    if (!goFx) return;
    // Looks the emitters up on each call, since an object passed in this way has no row with
    // stored handles.
    for (engine::ParticleSystem* ps : goFx->GetComponentsInChildren<engine::ParticleSystem>(true))
        ps->SetEmissionEnabled(bEnabled);
}

void FxManager::AddFx(engine::GameObject* goFx) {
    if (goFx) goFx->transform()->SetParent(transform());
}

void FxManager::RemoveAllFx() {
    // A copy taken before the rebuild, so the loop doesn't walk a list that changes under it and
    // the new instances aren't among those destroyed.
    const std::vector<engine::Transform*> children = transform()->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        engine::World::Current().Destroy((*it)->gameObject());
    // The rows still refer to the destroyed instances, so each needs a new Init before its effect
    // can be fired again.
    BuildTable();
}

void FxManager::CheckParticlesIfActive(const std::string& strName) {
    for (engine::Transform* child : transform()->children()) {
        engine::GameObject* go = child->gameObject();
        if (go->name() != strName || go->IsDestroying()) continue;
        for (engine::ParticleSystem* ps : go->GetComponentsInChildren<engine::ParticleSystem>(true)) {
            // Both parts must hold for an emitter to count as running: emission switched on and
            // the system still emitting. One that has stopped is kept until its last particle is
            // gone.
            const bool emitting = ps->emissionEnabled() && ps->isEmitting();
            // Removes the emitter's own object, which may be a child of the named one, so other
            // emitters under that name can go on.
            if (!emitting && ps->particleCount() == 0) engine::World::Current().Destroy(ps->gameObject());
        }
    }
}
