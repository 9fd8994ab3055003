#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/render/ContentFiles.h"

using engine::ContentFiles;

// An asset's file sits in its folder under the content root; a name that climbs out of the folder
// names no file.
TEST(ContentFiles, PathStaysInsideItsFolder) {
    ASSERT_EQ(engine::World::CurrentOrNull(), nullptr);
    const std::string root = engine::World::DefaultContentRoot().native();
    const std::string base = root + (root.empty() || root.back() == '/' ? "" : "/");
    struct Case {
        const char* name;
        std::string expect; // empty: refused
    };
    const Case cases[] = {
        {"Red", base + "materials/Red.json"},
        {"ui/Button", base + "materials/ui/Button.json"},
        {"..Red", base + "materials/..Red.json"},
        {"a..", base + "materials/a...json"},
        {"", ""},
        {"..", ""},
        {"../scenes/Stage1.1", ""},
        {"ui/../../x", ""},
        {"ui/..", ""},
        {"/etc/passwd", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ContentFiles::Path("materials", c.name, ".json").native(), c.expect);
    }
}
