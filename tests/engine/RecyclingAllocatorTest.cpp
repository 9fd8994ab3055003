#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/RecyclingAllocator.h"

namespace {

// Types of this test's own, so that nothing else shares their free lists.
struct Slot {
    double value[3];
};
using Alloc = engine::RecyclingAllocator<Slot>;

TEST(RecyclingAllocatorTest, FreedNodesAreHandedOutAgainAndNewHighsGrowByBlocks) {
    Alloc alloc;
    std::vector<Slot*> held;
    for (int i = 0; i < 10; ++i) held.push_back(alloc.allocate(1));
    EXPECT_EQ(Alloc::NodesMade(), Alloc::kFirstBlock); // one block serves the first ten
    for (Slot* s : held) s->value[0] = 1.0;            // each node is room of its own

    // Coming and going under the high makes no node: the same ones come back.
    const std::set<Slot*> first(held.begin(), held.end());
    EXPECT_EQ(first.size(), held.size());
    for (int round = 0; round < 3; ++round) {
        for (Slot* s : held) alloc.deallocate(s, 1);
        for (Slot*& s : held) s = alloc.allocate(1);
    }
    EXPECT_EQ(Alloc::NodesMade(), Alloc::kFirstBlock);
    EXPECT_TRUE(std::all_of(held.begin(), held.end(), [&](Slot* s) { return first.count(s) == 1; }));

    // A new high takes a block as large as all made so far.
    for (int i = 0; i < 10; ++i) held.push_back(alloc.allocate(1));
    EXPECT_EQ(Alloc::NodesMade(), 2 * Alloc::kFirstBlock);
    EXPECT_EQ(std::set<Slot*>(held.begin(), held.end()).size(), held.size());
    for (Slot* s : held) alloc.deallocate(s, 1);

    // A list of several goes to the heap and back.
    Slot* many = alloc.allocate(4);
    alloc.deallocate(many, 4);
    EXPECT_EQ(Alloc::NodesMade(), 2 * Alloc::kFirstBlock);
}

TEST(RecyclingAllocatorTest, AMapKeepsItsOrderAndValuesThroughRecycledNodes) {
    struct Value {
        int number = 0;
        double weight = 0.0;
    };
    std::map<int, Value, std::less<int>, engine::RecyclingAllocator<std::pair<const int, Value>>> map;
    for (int round = 0; round < 4; ++round) {
        for (int i = 40; i > 0; --i) map[i * 7 % 41] = Value{i + round, 0.5 * i};
        for (int i = 0; i < 41; i += 2) map.erase(i);
    }
    // Key k was last written by i = 6k mod 41 (7 * 6 = 1 mod 41) in the last round.
    int last = -1;
    for (const auto& [key, value] : map) {
        EXPECT_GT(key, last);
        EXPECT_EQ(key % 2, 1);
        last = key;
        const int i = key * 6 % 41;
        EXPECT_EQ(value.number, i + 3) << key;
        EXPECT_DOUBLE_EQ(value.weight, 0.5 * i) << key;
    }
    EXPECT_EQ(map.size(), 20u);
}

} // namespace
