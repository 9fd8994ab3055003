/*
 * Aims a tracer once in InitBullet, then scrolls its texture until the shot has run its length,
 * when the hit is resolved and the projectile removed. _Position is the clock for all of it: Start
 * sets it, LogicUpdate writes it into the mesh and lowers it, and its passing -_SelectedLen
 * triggers CheckHitCollisions. The search is made around m_vDestPos as stored by InitBullet, so a
 * monster that has since left the radius is missed.
 */
#include "towers/TowerBulletSniper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Mesh.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "monsters/Monster.h"
#include "stage/LogicManager.h"
#include "towers/Tower.h"
#include "towers/TowerWeapon.h"

using engine::Vector3;

void TowerBulletSniper::Describe(engine::TypeBuilder& b) {
    b.Field("_Position", &TowerBulletSniper::_Position);
    b.Field("_SelectedLen", &TowerBulletSniper::_SelectedLen);
    b.Field("_BulletRadius", &TowerBulletSniper::_BulletRadius);
}

float TowerBulletSniper::InitBullet(TowerWeapon* weapon, Monster* monster, Tower* tower) {
    m_COTransform = transform();
    if (engine::MeshFilter* filter = GetComponent<engine::MeshFilter>()) mesh = filter->mesh();
    // The tracer's picture runs along it, repeating.
    if (engine::MeshRenderer* renderer = GetComponent<engine::MeshRenderer>())
        if (const std::shared_ptr<engine::Texture>& picture = renderer->material()->mainTexture())
            picture->wrapMode = engine::TextureWrapMode::Repeat;
    m_COParentTower = tower;
    m_vDestPos = monster ? monster->Position() : m_COTransform->position();
    const Vector3 towerPos = tower ? tower->transform()->position() : m_COTransform->position();
    m_vStartPos = towerPos + (weapon ? weapon->ShootOffset : Vector3());
    m_COTransform->SetPosition(m_vStartPos);
    m_vDir = (m_vDestPos - m_vStartPos).normalized();
    m_fBulletPower = weapon ? weapon->WeaponMaxPower : 0.0f;
    m_COTransform->SetRotation(engine::Quaternion::FromToRotation(Vector3(-1.0f, 0.0f, 0.0f), m_vDir));
    // Replaces the designer's value on each shot. A shot of 2.150842 units gives 0.5 and hides the
    // vertices past half way; from 4.301684 units on, the share is at least 1 and every vertex
    // shows, as i / n stays below 1.
    _SelectedLen = Vector3::Distance(m_vStartPos, m_vDestPos) / kLengthPerShare;
    return 0.0f;
}

void TowerBulletSniper::Start() {
    _Position = 1.0f;
    m_vSpeed = kTracerSpeed;
}

void TowerBulletSniper::OnReuse() {
    TowerBulletBase::OnReuse();
    // What the start call does for a new shot.
    Start();
    m_vColliders.clear();
}

void TowerBulletSniper::LogicUpdate() {
    if (IsRemoved()) return;
    if (mesh) {
        auto& uvs = mesh->MutableUV();
        auto& colors = mesh->MutableColors();
        const size_t n = uvs.size() / 2;
        // The colours are written at the same indices as the UVs, so a shorter array is grown
        // first; otherwise the writes below would run past its end.
        if (colors.size() < uvs.size()) colors.resize(uvs.size(), engine::Color::White());
        for (size_t i = 0; i < n; ++i) {
            const float u = kUStep * static_cast<float>(i) + _Position;
            uvs[i] = engine::Vector2(u, 0.0f);
            uvs[n + i] = engine::Vector2(u, 1.0f);
            const float alpha = static_cast<float>(i) / static_cast<float>(n) > _SelectedLen ? 0.0f : 1.0f;
            colors[i].a = alpha;
            colors[n + i].a = alpha;
        }
        mesh->MarkChanged();
    }
    _Position -= m_vSpeed * LogicManager::deltaTime();
    // With _SelectedLen 1, _Position falls from 1 to -1 at 4 a second, so the strike comes after
    // half a second.
    if (_Position <= -_SelectedLen) {
        CheckHitCollisions();
        EvDestroy();
    }
}

void TowerBulletSniper::CheckHitCollisions() {
    const MonsterManager* monsters = MonsterManager::instance.Get();
    if (!monsters) return;
    monsters->GetMonstersInRangeSorted(m_vColliders, m_vDestPos, _BulletRadius);
    // Only the front entry of the sorted list is struck, so one shot hurts at most one monster,
    // and an empty list means a miss.
    if (!m_vColliders.empty())
        if (Monster* first = m_vColliders.front().m_COObj) first->EvHitByBullet(GetPower(first));
    m_vColliders.clear();
}
