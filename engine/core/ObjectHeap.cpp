#include "engine/core/ObjectHeap.h"

#include <array>
#include <cstdint>
#include <mutex>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace engine {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnBlocks = false;
#else
constexpr bool kOwnBlocks = true;
#endif

constexpr std::size_t kClasses = ObjectHeap::kLargestBlock / ObjectHeap::kLine;

struct FreeBlock {
    FreeBlock* next;
};

// Kept in a function-local static built on first use, so objects made during static
// initialisation find it ready; it is never destroyed, as objects may outlive main.
struct Heap {
    std::mutex lock;
    std::array<FreeBlock*, kClasses> free{};
    char* at = nullptr;
    char* end = nullptr;
    std::size_t chunks = 0;
    long long allocations = 0;

    // A fresh chunk, aligned to its size so that the system can back it with one large page.
    bool Grow() {
#if defined(__linux__)
        const std::size_t span = 2 * ObjectHeap::kChunk;
        void* m = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m == MAP_FAILED) return false;
        const auto base = reinterpret_cast<std::uintptr_t>(m);
        const std::uintptr_t start = (base + ObjectHeap::kChunk - 1) & ~(ObjectHeap::kChunk - 1);
        // The slack before and after the aligned chunk goes back at once.
        if (start > base) munmap(m, start - base);
        const std::uintptr_t tail = start + ObjectHeap::kChunk;
        if (base + span > tail) munmap(reinterpret_cast<void*>(tail), base + span - tail);
        // Advice only: without large pages the chunk still works, with small pages.
        madvise(reinterpret_cast<void*>(start), ObjectHeap::kChunk, MADV_HUGEPAGE);
        at = reinterpret_cast<char*>(start);
#else
        at = static_cast<char*>(::operator new (ObjectHeap::kChunk, std::align_val_t{ObjectHeap::kLine}));
#endif
        end = at + ObjectHeap::kChunk;
        ++chunks;
        return true;
    }
};

Heap& TheHeap() {
    static Heap* heap = new Heap();
    return *heap;
}

bool Served(std::size_t size, std::size_t align) {
    return kOwnBlocks && size > 0 && size <= ObjectHeap::kLargestBlock && align <= ObjectHeap::kLine;
}

std::size_t ClassOf(std::size_t size) { return (size + ObjectHeap::kLine - 1) / ObjectHeap::kLine - 1; }

} // namespace

void* ObjectHeap::Allocate(std::size_t size, std::size_t align) {
    if (!Served(size, align)) {
        if (align > alignof(std::max_align_t)) return ::operator new (size, std::align_val_t{align});
        return ::operator new(size);
    }
    Heap& h = TheHeap();
    const std::size_t c = ClassOf(size);
    const std::lock_guard<std::mutex> guard(h.lock);
    ++h.allocations;
    if (FreeBlock* b = h.free[c]) {
        h.free[c] = b->next;
        return b;
    }
    const std::size_t bytes = (c + 1) * kLine;
    if (static_cast<std::size_t>(h.end - h.at) < bytes) {
        // What is left of the old chunk holds blocks of the smaller sizes.
        while (h.at != h.end) {
            const std::size_t left = static_cast<std::size_t>(h.end - h.at);
            const std::size_t k = ClassOf(left < kLargestBlock ? left : kLargestBlock);
            auto* b = reinterpret_cast<FreeBlock*>(h.at);
            b->next = h.free[k];
            h.free[k] = b;
            h.at += (k + 1) * kLine;
        }
        if (!h.Grow()) {
            --h.allocations;
            throw std::bad_alloc();
        }
    }
    void* p = h.at;
    h.at += bytes;
    return p;
}

void ObjectHeap::Free(void* p, std::size_t size, std::size_t align) noexcept {
    if (!p) return;
    if (!Served(size, align)) {
        if (align > alignof(std::max_align_t)) ::operator delete (p, std::align_val_t{align});
        else ::operator delete(p);
        return;
    }
    Heap& h = TheHeap();
    const std::lock_guard<std::mutex> guard(h.lock);
    auto* b = static_cast<FreeBlock*>(p);
    const std::size_t c = ClassOf(size);
    b->next = h.free[c];
    h.free[c] = b;
}

bool ObjectHeap::OwnsBlocks() { return kOwnBlocks; }

long long ObjectHeap::Allocations() {
    Heap& h = TheHeap();
    const std::lock_guard<std::mutex> guard(h.lock);
    return h.allocations;
}

std::size_t ObjectHeap::Chunks() {
    Heap& h = TheHeap();
    const std::lock_guard<std::mutex> guard(h.lock);
    return h.chunks;
}

} // namespace engine
