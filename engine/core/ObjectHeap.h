#pragma once
#include <cstddef>
#include <new>

namespace engine {

// The memory game objects and components live in. A frame walks thousands of them (shots, their
// effects and trails, monsters), each on lines of its own, so where they sit matters: the heap
// takes them from 2 MB chunks that the system is asked to back with large pages, which keeps the
// whole set within a few address-translation entries instead of thousands, and it hands out
// blocks in the order objects are made, so a tree made together lies together.
//
// Blocks are whole cache lines (64 bytes, which also serves every alignment a class asks for up
// to that). A freed block goes on the free list of its size and is handed out again for the next
// object of that size; chunks are kept until the program ends, as pooled objects come back.
// Objects larger than kLargestBlock, or aligned beyond a line, come from the ordinary heap.
//
// Under AddressSanitizer every block comes from the ordinary heap, so that a use after free of an
// object is still reported.
class ObjectHeap {
public:
    static constexpr std::size_t kLine = 64;
    static constexpr std::size_t kLargestBlock = 4096;
    static constexpr std::size_t kChunk = std::size_t{2} << 20;

    static void* Allocate(std::size_t size, std::size_t align = alignof(std::max_align_t));
    static void Free(void* p, std::size_t size, std::size_t align = alignof(std::max_align_t)) noexcept;

    // False under AddressSanitizer, where every block comes from the ordinary heap.
    static bool OwnsBlocks();
    // Blocks handed out so far (for the benchmarks' allocation counts, which do not see them).
    static long long Allocations();
    // Chunks taken from the system.
    static std::size_t Chunks();
};

} // namespace engine
