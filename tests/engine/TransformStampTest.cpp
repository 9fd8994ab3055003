#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/SameBits.h"

using namespace engine;

namespace {

// A leaf is stamped with its ancestors' changes only when it is read, and a transform switches
// between being stamped with its parent and on reading as it gains and loses children. Each case
// makes a chain grand -> parent -> leaf, reads everything once, changes the chain (maybe without
// reading in between) and checks the leaf against a chain built afresh with the same local values:
// its version moved, its shape version moved exactly when a rotation, scale or parent did, and
// its world values are the fresh chain's to the bit.
struct TransformStampTest : ::testing::Test {
    World world;

    TransformStampTest() { Time::Reset(); }

    struct Chain {
        Transform* grand;
        Transform* parent;
        Transform* leaf;
    };

    Chain Make(const char* prefix) {
        Transform* g = world.CreateGameObject(std::string(prefix) + "G")->transform();
        Transform* p = world.CreateGameObject(std::string(prefix) + "P", g)->transform();
        Transform* l = world.CreateGameObject(std::string(prefix) + "L", p)->transform();
        g->SetLocalPosition(Vector3(1.5f, 0.25f, -2.0f));
        g->SetLocalRotation(Quaternion::Euler(0, 30, 0));
        p->SetLocalPosition(Vector3(0.5f, 0, 0.75f));
        p->SetLocalScale(Vector3(2, 2, 2));
        l->SetLocalPosition(Vector3(0.3f, 0.1f, -0.7f));
        l->SetLocalRotation(Quaternion::Euler(10, 0, 5));
        return {g, p, l};
    }

    // The same local values down from the root of `t`, on new objects with nothing kept.
    Transform* Fresh(const Transform* t) {
        Transform* up = t->parent() ? Fresh(t->parent()) : nullptr;
        Transform* f = world.CreateGameObject("Fresh", up)->transform();
        f->SetLocalPosition(t->localPosition());
        f->SetLocalRotation(t->localRotation());
        f->SetLocalScale(t->localScale());
        return f;
    }

    static void ReadAll(const Transform* t) {
        (void)t->position();
        (void)t->rotation();
        (void)t->localToWorldMatrix();
        (void)t->InverseTransformPoint(Vector3(1, 2, 3));
    }

    void ExpectLikeFresh(const Transform* t, const std::string& name) {
        const Transform* f = Fresh(t);
        EXPECT_TRUE(SameBits(t->position(), f->position())) << name;
        EXPECT_TRUE(SameBits(t->rotation(), f->rotation())) << name;
        EXPECT_TRUE(SameBits(t->localToWorldMatrix(), f->localToWorldMatrix())) << name;
        const Vector3 p(0.4f, -1.0f, 2.5f);
        EXPECT_TRUE(SameBits(t->InverseTransformPoint(p), f->InverseTransformPoint(p))) << name;
    }
};

TEST_F(TransformStampTest, ALeafTakesEveryChangeAboveItHoweverItIsRead) {
    struct Case {
        const char* name;
        std::function<void(TransformStampTest&, Chain&)> change;
        bool shape;
    };
    const std::vector<Case> cases = {
        {"the grandparent moved", [](TransformStampTest&, Chain& c) { c.grand->SetLocalPosition(Vector3(4, 0, 1)); },
         false},
        {"the grandparent turned",
         [](TransformStampTest&, Chain& c) { c.grand->SetLocalRotation(Quaternion::Euler(0, 75, 0)); }, true},
        {"the parent was scaled", [](TransformStampTest&, Chain& c) { c.parent->SetLocalScale(Vector3(1, 3, 1)); },
         true},
        {"the parent moved twice, unread between",
         [](TransformStampTest&, Chain& c) {
             c.parent->SetLocalPosition(Vector3(1, 1, 1));
             c.parent->SetLocalPosition(Vector3(-1, 0, 2));
         },
         false},
        // The leaf's own write must not hide the turn above it that it had not read yet.
        {"the grandparent turned, then the leaf moved itself",
         [](TransformStampTest&, Chain& c) {
             c.grand->SetLocalRotation(Quaternion::Euler(0, -40, 0));
             c.leaf->SetLocalPosition(Vector3(0, 0, 1));
         },
         true},
        {"the grandparent turned, then the leaf was placed in the world",
         [](TransformStampTest&, Chain& c) {
             c.grand->SetLocalRotation(Quaternion::Euler(20, 0, 0));
             c.leaf->SetPosition(Vector3(2, 1, 0));
         },
         true},
        // Gaining a child, the leaf is stamped with its parent from then on: the turn it had not
        // read and the later move both reach it and its new child.
        {"the parent turned, the leaf gained a child, the grandparent moved",
         [](TransformStampTest& t, Chain& c) {
             c.parent->SetLocalRotation(Quaternion::Euler(0, 0, 45));
             t.world.CreateGameObject("Child", c.leaf);
             c.grand->SetLocalPosition(Vector3(0, 2, 0));
         },
         true},
        // Losing its only child (moved away or destroyed), the parent reads its own moves again.
        {"the parent's other child left, then the grandparent moved",
         [](TransformStampTest& t, Chain& c) {
             Transform* other = t.world.CreateGameObject("Other", c.parent)->transform();
             t.world.CreateGameObject("Deep", other);
             other->SetParent(nullptr);
             c.grand->SetLocalPosition(Vector3(3, 0, 3));
         },
         false},
        {"a child of the leaf came and was destroyed, then the parent turned",
         [](TransformStampTest& t, Chain& c) {
             t.world.Destroy(t.world.CreateGameObject("Brief", c.leaf));
             t.world.Step(1.0f / 60.0f);
             c.parent->SetLocalRotation(Quaternion::Euler(0, 10, 0));
         },
         true},
        {"a parent with a child of its own was destroyed away, then the grandparent moved",
         [](TransformStampTest& t, Chain& c) {
             GameObject* sibling = t.world.CreateGameObject("Sibling", c.grand);
             t.world.CreateGameObject("Nephew", sibling->transform());
             t.world.Destroy(sibling);
             t.world.Step(1.0f / 60.0f);
             c.grand->SetLocalPosition(Vector3(-2, 0, 0));
         },
         false},
        {"the parent with the leaf moved under another holder",
         [](TransformStampTest& t, Chain& c) {
             Transform* holder = t.world.CreateGameObject("Holder")->transform();
             holder->SetLocalPosition(Vector3(0, 5, 0));
             c.parent->SetParent(holder, false);
         },
         true},
    };
    for (const Case& k : cases) {
        Chain c = Make(k.name);
        ReadAll(c.leaf);
        const uint64_t version = c.leaf->version(), shape = c.leaf->shapeVersion();
        k.change(*this, c);
        EXPECT_NE(c.leaf->version(), version) << k.name;
        EXPECT_EQ(c.leaf->shapeVersion() != shape, k.shape) << k.name;
        ExpectLikeFresh(c.leaf, k.name);
        // A child the leaf gained follows it too.
        for (const Transform* child : c.leaf->children()) ExpectLikeFresh(child, std::string(k.name) + " (child)");
        // Read, the leaf keeps its stamps until the next change.
        const uint64_t read = c.leaf->version();
        ReadAll(c.leaf);
        EXPECT_EQ(c.leaf->version(), read) << k.name;
    }
}

// A holder moved under another parent leaves its old chain: the old grandparent's moves reach
// neither it nor its leaf, the new holder's do.
TEST_F(TransformStampTest, AMovedHolderFollowsOnlyItsNewChain) {
    Chain c = Make("Old");
    Transform* holder = world.CreateGameObject("New")->transform();
    c.parent->SetParent(holder, true);
    ReadAll(c.leaf);
    const uint64_t version = c.leaf->version();
    c.grand->SetLocalPosition(Vector3(9, 9, 9));
    c.grand->SetLocalScale(Vector3(3, 3, 3));
    EXPECT_EQ(c.leaf->version(), version);
    holder->SetLocalPosition(Vector3(0, 0, 4));
    EXPECT_NE(c.leaf->version(), version);
    ExpectLikeFresh(c.leaf, "under the new holder");
}

} // namespace
