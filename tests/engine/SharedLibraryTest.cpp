/*
 * Checks that a failed open or lookup returns a result the caller can test and names what was
 * missing in an error string.
 */
#include "engine/runtime/SharedLibrary.h"

#include <gtest/gtest.h>

using engine::SharedLibrary;

TEST(SharedLibraryTest, AMissingLibraryOrEntryIsNamedInTheError) {
    std::string error;
    const SharedLibrary missing = SharedLibrary::Open("libgemring-no-such-library.so.0", error);
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_NE(error.find("libgemring-no-such-library.so.0 cannot be loaded"), std::string::npos) << error;
    int (*entry)(int) = nullptr;
    std::string findError;
    // Looking up an entry in a library that never opened fails and leaves the pointer null.
    EXPECT_FALSE(missing.Find("abs", entry, findError));
    EXPECT_EQ(entry, nullptr);

    // The C library is always there; its first missing entry is the one named.
    error.clear();
    const SharedLibrary libc = SharedLibrary::Open("libc.so.6", error);
    ASSERT_TRUE(libc.IsOpen()) << error;
    EXPECT_TRUE(libc.Find("abs", entry, error));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry(-3), 3);
    EXPECT_FALSE(libc.Find("gemring_not_an_entry", entry, error));
    // The error already holds the first miss and must keep it.
    EXPECT_FALSE(libc.Find("gemring_second_miss", entry, error));
    EXPECT_EQ(error, "libc.so.6 has no gemring_not_an_entry");
}
