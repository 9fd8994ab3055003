#pragma once
#include <array>
#include <span>
#include <string>
#include <vector>

#include "effects/FxData.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

// The stage's registry of particle effects. At wake it makes one instance of every effect
// template in its table, parents it under itself and switches its emission off; gameplay then fires
// an effect by identifier at a position, which moves that one instance there and makes each of its
// emitters emit one burst, so no object is made or destroyed per shot, hit or death. It also adopts
// effect objects that must outlive their creator (AddFx). Reached through `instance`.
//
// A table row without a template, with an identifier outside EFxId, or repeating an identifier
// already in the table is logged and skipped (the first row of an identifier serves).
class FxManager : public engine::Component {
public:
    // Unscoped, so both FxManager::RED_FIRE and FxManager::EFxId::RED_FIRE name an identifier.
    enum EFxId : int {
#define FX_ID(name, number) name = number,
#include "effects/FxIds.def"
#undef FX_ID
    };
    static constexpr int kFxIdCount = 36;
    // The identifiers' names, as data writes them.
    friend std::span<const engine::EnumName> EnumNames(EFxId);

    // The registry of the current scene.
    static engine::Handle<FxManager> instance;

    // ---- designer-set ----
    std::vector<FxData> _Fxs;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;

    // Fires the effect at a position (one burst of each of its emitters). An identifier without a
    // row logs "Nie ma takiego FX" and does nothing.
    void EmitFx(EFxId eFxId, const engine::Vector3& vPosition);
    // Continuous emission of every emitter of the effect on or off; nothing for a missing row.
    void EnableEmitingFx(EFxId eFxId, bool bEmit);
    // Moves every emitter of the effect to the position, then switches its continuous emission;
    // nothing for a missing row.
    void EnableEmitingFx(EFxId eFxId, const engine::Vector3& vPos, bool bEmit);
    // Continuous emission of every particle emitter in the object and its children.
    void EnableEmitingFx(engine::GameObject* goFx, bool bEnabled);
    // Makes the object a child of the registry's object, so it outlives its creator.
    void AddFx(engine::GameObject* goFx);
    // Destroys every child of the registry, then builds the table again as at wake.
    void RemoveAllFx();
    // For every direct child with that name, destroys each particle emitter object in it that has
    // stopped emitting and has no particle left.
    void CheckParticlesIfActive(const std::string& strName);

    // The row serving an identifier, or null.
    const FxData* Row(EFxId eFxId) const;

    static const char* Name(EFxId eFxId);

private:
    void BuildTable();
    FxData* FindRow(EFxId eFxId);

    // Row index by identifier, -1 where none.
    std::array<int, kFxIdCount> m_vHashFx{};
};
