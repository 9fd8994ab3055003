#pragma once
// Counts every heap allocation of the program, so a benchmark can check that a frame or a step
// allocates nothing. It replaces the global allocation functions: include it from exactly one
// source file of a benchmark executable, and read `AllocationsSoFar()` before and after the work.
//
// Game objects and components come from the engine's object heap, not the global functions:
// `AllocationsSoFar()` counts its blocks too.
//
// To find where counted allocations come from, a benchmark holds an `AllocationTrace` over the
// counted work; with GEMRING_ALLOC_TRACE set in the environment, each allocation made while one is
// held writes its call stack to standard error (program offsets, for addr2line).
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "engine/core/ObjectHeap.h"

#include <execinfo.h>
#include <unistd.h>

namespace {
std::atomic<long long> g_allocations{0};
std::atomic<bool> g_tracing{false};
thread_local bool t_inTrace = false;

constexpr int kTraceDepth = 24;

void TraceAllocation(std::size_t n) {
    if (!g_tracing.load(std::memory_order_relaxed) || t_inTrace) return;
    t_inTrace = true;
    void* frames[kTraceDepth];
    const int depth = backtrace(frames, kTraceDepth);
    char head[64];
    const int len = __builtin_snprintf(head, sizeof head, "allocation of %zu bytes\n", n);
    if (len > 0) (void)!write(STDERR_FILENO, head, static_cast<std::size_t>(len));
    backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    t_inTrace = false;
}

void* CountedAllocate(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    TraceAllocation(n);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* CountedAllocateNoThrow(std::size_t n) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    TraceAllocation(n);
    return std::malloc(n ? n : 1);
}
// Over-aligned types (alignas beyond the default) come through here; aligned_alloc wants a size
// that is a whole number of alignments.
void* CountedAllocateAlignedNoThrow(std::size_t n, std::align_val_t a) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    TraceAllocation(n);
    const std::size_t align = static_cast<std::size_t>(a);
    const std::size_t size = ((n ? n : 1) + align - 1) / align * align;
    return std::aligned_alloc(align, size);
}
void* CountedAllocateAligned(std::size_t n, std::align_val_t a) {
    if (void* p = CountedAllocateAlignedNoThrow(n, a)) return p;
    throw std::bad_alloc();
}

// Every allocation so far: the global functions' and the object heap's blocks.
long long AllocationsSoFar() { return g_allocations.load() + engine::ObjectHeap::Allocations(); }

// Traces allocations while held, when GEMRING_ALLOC_TRACE is set.
class AllocationTrace {
public:
    AllocationTrace() {
        if (!std::getenv("GEMRING_ALLOC_TRACE")) return;
        void* warm[1];
        backtrace(warm, 1); // loads the unwinder now, so that its own allocations are not traced
        g_tracing = true;
    }
    ~AllocationTrace() { g_tracing = false; }
    AllocationTrace(const AllocationTrace&) = delete;
    AllocationTrace& operator=(const AllocationTrace&) = delete;
};
} // namespace

void* operator new(std::size_t n) { return CountedAllocate(n); }
void* operator new[](std::size_t n) { return CountedAllocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return CountedAllocateNoThrow(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return CountedAllocateNoThrow(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void* operator new(std::size_t n, std::align_val_t a) { return CountedAllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return CountedAllocateAligned(n, a); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return CountedAllocateAlignedNoThrow(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return CountedAllocateAlignedNoThrow(n, a);
}
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
