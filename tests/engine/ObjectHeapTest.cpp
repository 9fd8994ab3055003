/*
 * Exercises the object allocator in two ways: by calling Allocate and Free directly, and through
 * new and delete on two small Object subclasses. The counters are static and shared by the tests,
 * so checks compare against a value read beforehand instead of an absolute number. Where the heap
 * does not own its blocks, checks that expect a counter to rise or a block to come back are
 * skipped.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/ObjectHeap.h"

namespace {

using engine::ObjectHeap;

bool OnLine(const void* p, std::size_t line = ObjectHeap::kLine) {
    return reinterpret_cast<std::uintptr_t>(p) % line == 0;
}

struct Plain : engine::Object {
    int value = 7;
};
struct alignas(64) Lined : engine::Object {
    float hot[3] = {1.0f, 2.0f, 3.0f};
};

TEST(ObjectHeapTest, BlocksAreWholeLinesAndAFreedOneComesBackForItsOwnSize) {
    if (!ObjectHeap::OwnsBlocks()) GTEST_SKIP() << "under AddressSanitizer objects come from the ordinary heap";
    // size asked, size of a different class
    const std::vector<std::pair<std::size_t, std::size_t>> cases = {
        {1, 65}, {64, 128}, {65, 64}, {168, 200}, {1032, 1100}, {ObjectHeap::kLargestBlock, 64}};
    // With 64-byte lines, for example, 168 rounds up to three lines and 200 to four, so the two
    // must not share freed blocks.
    for (const auto& [size, other] : cases) {
        SCOPED_TRACE(size);
        const long long before = ObjectHeap::Allocations();
        void* a = ObjectHeap::Allocate(size);
        void* b = ObjectHeap::Allocate(size);
        EXPECT_EQ(ObjectHeap::Allocations(), before + 2);
        EXPECT_TRUE(OnLine(a));
        EXPECT_TRUE(OnLine(b));
        // Each block is room of its own, the whole size.
        std::memset(a, 0xA5, size);
        std::memset(b, 0x5A, size);
        EXPECT_EQ(static_cast<unsigned char*>(a)[size - 1], 0xA5);
        const auto lo = reinterpret_cast<std::uintptr_t>(a), hi = reinterpret_cast<std::uintptr_t>(b);
        // The addresses are unsigned, so the smaller is taken from the larger to avoid wrapping; a
        // gap of at least size means the blocks do not overlap.
        EXPECT_GE(lo < hi ? hi - lo : lo - hi, size);

        ObjectHeap::Free(a, size);
        // Must be asked for while a is free and before d takes it, or sharing between classes
        // would go unseen.
        void* c = ObjectHeap::Allocate(other); // another size class does not take it
        EXPECT_NE(c, a);
        void* d = ObjectHeap::Allocate(size); // its own size does
        EXPECT_EQ(d, a);
        ObjectHeap::Free(b, size);
        ObjectHeap::Free(c, other);
        ObjectHeap::Free(d, size);
    }
}

TEST(ObjectHeapTest, LargeAndOverAlignedAsksGoToTheOrdinaryHeap) {
    const long long before = ObjectHeap::Allocations();
    void* big = ObjectHeap::Allocate(ObjectHeap::kLargestBlock + 1);
    // 96 bytes is small enough for a block; the 256-byte alignment alone sends this one away.
    void* wide = ObjectHeap::Allocate(96, 256);
    EXPECT_EQ(ObjectHeap::Allocations(), before);
    EXPECT_TRUE(OnLine(wide, 256));
    std::memset(big, 1, ObjectHeap::kLargestBlock + 1);
    ObjectHeap::Free(big, ObjectHeap::kLargestBlock + 1);
    ObjectHeap::Free(wide, 96, 256);
}

TEST(ObjectHeapTest, ObjectsAreMadeInTheHeapAndTheirBlocksAreReused) {
    const long long before = ObjectHeap::Allocations();
    Plain* plain = new Plain();
    Lined* lined = new Lined();
    EXPECT_TRUE(OnLine(lined)); // an aligned class keeps its alignment in both kinds of build
    EXPECT_EQ(plain->value, 7);
    EXPECT_EQ(lined->hot[2], 3.0f);
    if (ObjectHeap::OwnsBlocks()) {
        EXPECT_EQ(ObjectHeap::Allocations(), before + 2);
        EXPECT_TRUE(OnLine(plain));
    }
    // Freed through the base, with the most derived size.
    engine::Object* asBase = plain;
    delete asBase;
    delete lined;
    // lined was freed after plain, so resizing either struct into the other's size class could
    // bring back lined's block here instead.
    Plain* again = new Plain();
    if (ObjectHeap::OwnsBlocks()) {
        EXPECT_EQ(static_cast<void*>(again), static_cast<void*>(plain));
    }
    delete again;
}

TEST(ObjectHeapTest, ANewChunkIsTakenWhenTheLastIsFullAndEveryBlockIsDistinct) {
    if (!ObjectHeap::OwnsBlocks()) GTEST_SKIP() << "under AddressSanitizer objects come from the ordinary heap";
    const std::size_t chunks = ObjectHeap::Chunks();
    std::vector<void*> held;
    // The quotient is the most blocks of this size one chunk can hold: if ten fitted, twelve would
    // be held at once, forcing a second chunk.
    const std::size_t count = ObjectHeap::kChunk / ObjectHeap::kLargestBlock + 2;
    for (std::size_t i = 0; i < count; ++i) held.push_back(ObjectHeap::Allocate(ObjectHeap::kLargestBlock));
    EXPECT_GT(ObjectHeap::Chunks(), chunks);
    // A set drops duplicates, so equal sizes mean no address was handed out twice.
    EXPECT_EQ(std::set<void*>(held.begin(), held.end()).size(), held.size());
    for (void* p : held) {
        EXPECT_TRUE(OnLine(p));
        std::memset(p, 3, ObjectHeap::kLargestBlock);
    }
    for (void* p : held) ObjectHeap::Free(p, ObjectHeap::kLargestBlock);
}

} // namespace
