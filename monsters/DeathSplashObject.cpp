/*
 * Grows a blob to a random size, then lets the whole splash fall, stretch and fade until it is
 * destroyed. Start draws the random values and must run before Update, which compares the engine
 * time with _FadeoutTime. Growth acts on the blob child, while falling and stretching act on the
 * splash's own transform. Without the blob, Update does nothing.
 */
#include "monsters/DeathSplashObject.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

void DeathSplashObject::Describe(engine::TypeBuilder& b) {
    b.Field("_SplashTimeMin", &DeathSplashObject::_SplashTimeMin);
    b.Field("_SplashTimeMax", &DeathSplashObject::_SplashTimeMax);
    b.Field("_GubboChild", &DeathSplashObject::_GubboChild);
    b.Field("_ChildScaleMin", &DeathSplashObject::_ChildScaleMin);
    b.Field("_ChildScaleMax", &DeathSplashObject::_ChildScaleMax);
    b.Field("_Gravity", &DeathSplashObject::_Gravity);
    b.Field("_FadeoutTimeMin", &DeathSplashObject::_FadeoutTimeMin);
    b.Field("_FadeoutTimeMax", &DeathSplashObject::_FadeoutTimeMax);
    b.Field("_FadeoutSpeed", &DeathSplashObject::_FadeoutSpeed);
    b.Field("_FadeoutScale", &DeathSplashObject::_FadeoutScale);
    b.Field("_ColorChannelName", &DeathSplashObject::_ColorChannelName);
}

void DeathSplashObject::Start() {
    _TargetScale = engine::Random::Range(_ChildScaleMin, _ChildScaleMax);
    _SplashTime = engine::Random::Range(_SplashTimeMin, _SplashTimeMax);
    if (engine::Transform* blob = _GubboChild.Get()) {
        blob->SetLocalScale(engine::Vector3::Zero());
    } else {
        engine::Log::Error("DeathSplashObject: " + name() + " has no _GubboChild; it neither grows nor fades",
                           gameObject());
    }
    _FadeoutTime = engine::Time::time() + engine::Random::Range(_FadeoutTimeMin, _FadeoutTimeMax);
}

void DeathSplashObject::Update() {
    engine::Transform* blob = _GubboChild.Get();
    if (!blob) return;
    const float dt = engine::Time::deltaTime();
    // SmoothDamp keeps its velocity in _TempScale between frames, so that field must not be reset
    // while the blob grows. Growth also goes on during the fade.
    const float s = engine::Mathf::SmoothDamp(blob->localScale().x, _TargetScale, _TempScale, _SplashTime, dt);
    blob->SetLocalScale(engine::Vector3(s, s, s));

    if (!(engine::Time::time() > _FadeoutTime)) return;
    _Speed += _Gravity * dt;
    transform()->Translate(_Speed);
    transform()->SetLocalScale(transform()->localScale() + _FadeoutScale * dt);

    engine::Renderer* renderer = blob->GetComponent<engine::Renderer>();
    if (!renderer) return;
    const std::shared_ptr<engine::Material>& material = renderer->material();
    // The new alpha builds on the one in the material: starting from 1 with a _FadeoutSpeed of
    // 0.5, the splash is gone after about two seconds. Without a renderer this part is not reached
    // and the splash stays.
    const float a = material->color().a - _FadeoutSpeed * dt;
    material->SetColor(_ColorChannelName, engine::Color(1.0f, 1.0f, 1.0f, a));
    if (a <= 0.0f) engine::World::Current().Destroy(gameObject());
}
