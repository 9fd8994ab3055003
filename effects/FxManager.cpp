#include "effects/FxManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/ManagerInstance.h"

engine::Handle<FxManager> FxManager::instance;

namespace {
constexpr const char* kNames[FxManager::kFxIdCount] = {
    "NONE",
    "RED_FIRE",
    "RED_HIT",
    "RB_FIRE",
    "RB_HIT",
    "BLUE_FIRE",
    "BLUE_HIT",
    "SLOW_FIRE",
    "SLOW_HIT",
    "MONSTER_RED_DIE",
    "MONSTER_BLUE_DIE",
    "RED_BIG_DADDY_DIE",
    "TESLA_FIRE",
    "LASER_FIRE",
    "TWIN_FIRE",
    "METEOR",
    "FX_UNDERCONSTRACTION_RED",
    "FX_UNDERCONSTRACTION_BLUE",
    "FX_UNDERCONSTRACTION_RED_BLUE",
    "FX_TOWER_AVAILABLE",
    "BLUE_BIG_DADDY_DIE",
    "BLUE_LV2_FIRE",
    "BLUE_LV3_FIRE",
    "BLUE_LV4_FIRE",
    "COIN_TAKE",
    "RB_LV2_FIRE",
    "RB_LV3_FIRE",
    "RB_LV4_FIRE",
    "RED_LV2_HIT",
    "RED_LV3_HIT",
    "RED_LV4_HIT",
    "EARTHQUAKE",
    "COIN_TAKE_100",
    "TOWER_UPGRADE",
    "FINGER_COLL_COINS",
    "COIN_TAKE_1000",
};
} // namespace

const char* FxManager::Name(EFxId eFxId) {
    const int i = static_cast<int>(eFxId);
    return i >= 0 && i < kFxIdCount ? kNames[i] : "?";
}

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
        if (m_vHashFx[static_cast<size_t>(row._FxId)] >= 0) {
            engine::Log::Error(where + " repeats the identifier " + std::string(kNames[row._FxId]) +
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
    return row >= 0 ? &_Fxs[static_cast<size_t>(row)] : nullptr;
}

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
    for (engine::ParticleSystem* ps : goFx->GetComponentsInChildren<engine::ParticleSystem>(true))
        ps->SetEmissionEnabled(bEnabled);
}

void FxManager::AddFx(engine::GameObject* goFx) {
    if (goFx) goFx->transform()->SetParent(transform());
}

void FxManager::RemoveAllFx() {
    const std::vector<engine::Transform*> children = transform()->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        engine::World::Current().Destroy((*it)->gameObject());
    BuildTable();
}

void FxManager::CheckParticlesIfActive(const std::string& strName) {
    for (engine::Transform* child : transform()->children()) {
        engine::GameObject* go = child->gameObject();
        if (go->name() != strName || go->IsDestroying()) continue;
        for (engine::ParticleSystem* ps : go->GetComponentsInChildren<engine::ParticleSystem>(true)) {
            const bool emitting = ps->emissionEnabled() && ps->isEmitting();
            if (!emitting && ps->particleCount() == 0) engine::World::Current().Destroy(ps->gameObject());
        }
    }
}
