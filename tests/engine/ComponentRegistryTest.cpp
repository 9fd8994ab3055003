#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

class RealCoin : public Component {
public:
    static void Describe(TypeBuilder&) {}
};

class StandInCoin : public Component {
public:
    static void Describe(TypeBuilder&) {}
};

} // namespace

// Registering a class again under its own name is harmless (every fixture registers its
// subsystems); a second class under a taken name, or a second name for a class, is an error naming
// it, and the first registration keeps working.
TEST(ComponentRegistry, ADuplicateNameIsAnErrorAndTheFirstClassStays) {
    LogCapture cap;
    ASSERT_TRUE(ComponentRegistry::Register<RealCoin>("RegistryTestCoin"));
    EXPECT_TRUE(ComponentRegistry::Register<RealCoin>("RegistryTestCoin"));
    EXPECT_EQ(cap.Errors(), 0);

    EXPECT_FALSE(ComponentRegistry::Register<StandInCoin>("RegistryTestCoin"));
    EXPECT_EQ(cap.Count(LogLevel::Error, "'RegistryTestCoin' is registered twice"), 1);
    const ComponentType* t = ComponentRegistry::Find("RegistryTestCoin");
    ASSERT_NE(t, nullptr);
    EXPECT_NE(dynamic_cast<RealCoin*>(t->create().get()), nullptr);

    cap.Clear();
    EXPECT_FALSE(ComponentRegistry::Register<RealCoin>("RegistryTestCoin2"));
    EXPECT_EQ(cap.Count(LogLevel::Error, "already registered as 'RegistryTestCoin'"), 1);
    EXPECT_EQ(ComponentRegistry::Find("RegistryTestCoin2"), nullptr);
}
