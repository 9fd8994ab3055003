/*
 * Tests the lookup helpers on small object trees. The Util lookups throw when nothing is found,
 * and the exact message and kind of error are checked; TransformExtension's recursive search
 * returns null instead. Failure turns a throwing lookup into a comparable pair, which lets one
 * table cover many lookups.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "foundation/HelperClass.h"
#include "foundation/InitSaveGame.h"
#include "foundation/TransformExtension.h"
#include "foundation/Util.h"
#include "tests/foundation/FoundationFixture.h"

namespace {

using foundation_test::FoundationTest;

// Builds the chain Root, Child, Leaf before each test. Child carries both the HelperClass
// component and the tag "Coin", and no object has an InitSaveGame, which the failing lookups rely
// on.
class UtilTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        root = world.CreateGameObject("Root");
        child = world.CreateGameObject("Child", root->transform());
        grandChild = world.CreateGameObject("Leaf", child->transform());
        helper = child->AddComponent<HelperClass>();
        child->SetTag("Coin");
    }
    engine::GameObject* root = nullptr;
    engine::GameObject* child = nullptr;
    engine::GameObject* grandChild = nullptr;
    HelperClass* helper = nullptr;
};

// The message of the error `f` throws, with whether it was a missing-component error.
std::pair<std::string, bool> Failure(const std::function<void()>& f) {
    try {
        f();
    } catch (const Util::MissingComponentException& e) {
        // The first matching handler wins, so the specific type stands before the general one;
        // otherwise the flag could come out false for a missing component.
        return {e.what(), true};
    } catch (const std::runtime_error& e) {
        return {e.what(), false};
    }
    // Reached only when f returns normally. The text equals none of the expected messages, so a
    // lookup that wrongly succeeds fails the comparison.
    return {"<no error>", false};
}

TEST_F(UtilTest, LookupsThatMustSucceedNameWhatIsMissing) {
    // Each lookup is stored as a lambda and runs only inside Failure, so building the table throws
    // nothing. Messages are compared whole, spacing included. A failed child lookup reports the
    // starting object, a dot and the full path asked for, as in "Root.Child/Nope", not just the
    // part that was missing.
    const struct {
        const char* what;
        std::function<void()> lookup;
        const char* message;
        // False only for Util::Find, which reports a missing object with a plain runtime_error.
        bool missingComponent;
    } cases[] = {
        {"GetComponent", [&] { Util::GetComponent<InitSaveGame>(*helper); }, "Brakuje komponentuInitSaveGame w : Child",
         true},
        {"FindChild", [&] { Util::FindChild(*root->transform(), "Nope"); }, "Brakuje dziecka: Root.Nope", true},
        {"FindChild path", [&] { Util::FindChild(*root->transform(), "Child/Nope"); },
         "Brakuje dziecka: Root.Child/Nope", true},
        {"FindChildComponent", [&] { Util::FindChildComponent<InitSaveGame>(*root->transform(), "Child"); },
         "Brakuje komponentuInitSaveGame w : Root.Child", true},
        {"FindChildComponent without child", [&] { Util::FindChildComponent<HelperClass>(*root->transform(), "X"); },
         "Brakuje dziecka: Root.X", true},
        {"Find", [&] { Util::Find("Ghost"); }, "Brakuje obiektu: Ghost", false},
        {"FindComponent", [&] { Util::FindComponent<InitSaveGame>("Root"); }, "Brakuje komponentuInitSaveGame w : Root",
         true},
        {"FindObjectOfType", [&] { Util::FindObjectOfType<InitSaveGame>(); }, "Brakuje obiektu o typie InitSaveGame",
         true},
        {"FindObjectWithTag", [&] { Util::FindObjectWithTag("Gem"); }, "Brakuje obiektu o tagu Gem", true},
        {"TextMesh", [&] { Util::TextMesh(*helper); }, "Brakuje komponentuTextMesh w : Child", true},
    };
    for (const auto& c : cases) {
        const auto [message, missingComponent] = Failure(c.lookup);
        // The label is printed on failure, since every row shares these two checks.
        EXPECT_EQ(message, c.message) << c.what;
        EXPECT_EQ(missingComponent, c.missingComponent) << c.what;
    }
}

TEST_F(UtilTest, LookupsFindWhatIsThere) {
    EXPECT_EQ(Util::GetComponent<HelperClass>(*helper), helper);
    EXPECT_EQ(Util::FindChild(*root->transform(), "Child/Leaf"), grandChild->transform());
    EXPECT_EQ(Util::FindChildComponent<HelperClass>(*root->transform(), "Child"), helper);
    EXPECT_EQ(Util::Find("Leaf"), grandChild);
    EXPECT_EQ(Util::FindComponent<HelperClass>("Child"), helper);
    EXPECT_EQ(Util::FindObjectOfType<HelperClass>(), helper);
    EXPECT_EQ(Util::FindObjectWithTag("Coin"), child);
    child->SetActive(false); // inactive objects are not found
    EXPECT_EQ(Failure([] { Util::FindObjectWithTag("Coin"); }).first, "Brakuje obiektu o tagu Coin");
    // Leaf itself was never switched off; its inactive parent is enough to hide it.
    EXPECT_EQ(Failure([] { Util::Find("Leaf"); }).first, "Brakuje obiektu: Leaf");
    EXPECT_TRUE(Util::Approximately(1.0f, 1.05f, 0.1f));
    // As floats, 1.1 minus 1.0 comes out slightly above 0.1, so this pair lies just outside the
    // tolerance, while the 0.05 above lies well within it.
    EXPECT_FALSE(Util::Approximately(1.0f, 1.1f, 0.1f));
}

TEST_F(UtilTest, FindChildRecursivelyPrefersDirectChildrenThenEarlierSubtrees) {
    // Root
    //   A -> A1 -> Target (deep, first subtree)
    //   B -> Target (second subtree)
    //   Target (direct child, last)
    engine::GameObject* top = world.CreateGameObject("Top");
    engine::GameObject* a = world.CreateGameObject("A", top->transform());
    engine::GameObject* a1 = world.CreateGameObject("A1", a->transform());
    engine::GameObject* deep = world.CreateGameObject("Target", a1->transform());
    engine::GameObject* b = world.CreateGameObject("B", top->transform());
    engine::GameObject* inB = world.CreateGameObject("Target", b->transform());
    // Created last on purpose: being found first then shows that a direct child wins over its
    // earlier siblings' subtrees.
    engine::GameObject* direct = world.CreateGameObject("Target", top->transform());

    EXPECT_EQ(TransformExtension::FindChildRecursively(*top->transform(), "Target"), direct->transform());
    // Removed immediately, so the next search no longer meets it without a world step.
    world.DestroyImmediate(direct);
    // The Target under A1 lies deeper than the one under B, yet wins because A's whole subtree is
    // searched before B's. The search is therefore not level by level.
    EXPECT_EQ(TransformExtension::FindChildRecursively(*top->transform(), "Target"), deep->transform());
    EXPECT_EQ(TransformExtension::FindChildRecursively(*b->transform(), "Target"), inB->transform());
    // A1 is not a direct child of Top, so the path has to be tried from lower objects too; it
    // resolves from A.
    EXPECT_EQ(TransformExtension::FindChildRecursively(*top->transform(), "A1/Target"), deep->transform());
    EXPECT_EQ(TransformExtension::FindChildRecursively(*top->transform(), "None"), nullptr);
    // The path runs from the topmost ancestor down to the object itself, so an object without a
    // parent gives just its own name.
    EXPECT_EQ(TransformExtension::GetHierarhyPath(*deep->transform()), "Top->A->A1->Target");
    EXPECT_EQ(TransformExtension::GetHierarhyPath(*top->transform()), "Top");
}

} // namespace
