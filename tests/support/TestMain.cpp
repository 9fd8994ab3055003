#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests see warnings and errors; information stays quiet unless a test captures it.
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    engine::World::SetDefaultContentRoot(GEMRING_CONTENT_DIR);
    return RUN_ALL_TESTS();
}
