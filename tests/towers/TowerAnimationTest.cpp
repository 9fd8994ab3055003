#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Animation.h"
#include "stage/LogicManager.h"
#include "towers/TowerAnimation.h"

using namespace engine;

namespace {

std::shared_ptr<AnimationClip> Clip(const std::string& name, float length) {
    auto c = std::make_shared<AnimationClip>(name);
    c->SetCurve("", "localScale.x", AnimationCurve::Linear(0.0f, 1.0f, length, 2.0f));
    return c;
}

} // namespace

// A body's sequences keep finding the state they drive by its clip's name: through states made
// anew and through the body's Animation replaced by another.
TEST(TowerAnimationSequences, FollowTheBodysStatesAndAReplacedAnimation) {
    Time::Reset();
    World world;
    GameObject* body = world.CreateGameObject("Body");
    auto* anim = body->AddComponent<Animation>();
    anim->clips = {Clip("shoot", 0.3f), Clip("idle", 0.5f), Clip("sleep", 1.0f)};
    auto* tower = body->AddComponent<TowerAnimation>();
    ASSERT_EQ(tower->AnimNames().size(), 3u);
    const float dt = LogicManager::deltaTime();
    ASSERT_GT(dt, 0.0f);

    tower->AnimsShooting.StartSequance();
    EXPECT_FALSE(tower->AnimsShooting.UpdateSequance());
    EXPECT_FLOAT_EQ(anim->GetState("shoot")->time(), dt);

    // The state removed and made again from another clip of that name.
    anim->RemoveClip("shoot");
    anim->clips.push_back(Clip("shoot", 0.3f));
    tower->AnimsShooting.StartSequance();
    EXPECT_FALSE(tower->AnimsShooting.UpdateSequance());
    EXPECT_FLOAT_EQ(anim->GetState("shoot")->time(), dt);

    // Another Animation in the first one's place.
    world.Destroy(anim);
    world.Step(1.0f / 60.0f);
    auto* again = body->AddComponent<Animation>();
    again->clips = {Clip("shoot", 0.3f), Clip("idle", 0.5f), Clip("sleep", 1.0f)};
    tower->AnimsShooting.StartSequance();
    EXPECT_FALSE(tower->AnimsShooting.UpdateSequance());
    EXPECT_FLOAT_EQ(again->GetState("shoot")->time(), dt);
    EXPECT_TRUE(again->IsPlaying("shoot"));
}
