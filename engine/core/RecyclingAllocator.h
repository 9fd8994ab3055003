#pragma once
#include <cstddef>
#include <new>

namespace engine {

// An allocator for node containers (std::map, std::set, std::list) whose nodes come and go every
// frame: a freed node is kept on a free list of its type and handed out again. When the list is
// empty it is refilled with a block of as many nodes as have been made so far (at least
// kFirstBlock), as a vector doubles its room, so a container that reaches a new high of elements
// seldom allocates and one that stays under its high never does. Nodes are given back to the
// system only when the program ends. Allocations of more than one element (which node containers
// do not make) go to the heap as usual.
//
// Every allocator of one node type shares one free list, so containers of one type may swap,
// splice and move their nodes freely. Main thread only.
template <class T>
class RecyclingAllocator {
public:
    using value_type = T;
    static constexpr std::size_t kFirstBlock = 16;

    RecyclingAllocator() noexcept = default;
    template <class U>
    RecyclingAllocator(const RecyclingAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n != 1) return static_cast<T*>(::operator new(n * sizeof(T)));
        if (!s_free.head) s_free.Refill();
        FreeNode* node = s_free.head;
        s_free.head = node->next;
        return reinterpret_cast<T*>(node);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n != 1) {
            ::operator delete(p);
            return;
        }
        auto* node = reinterpret_cast<FreeNode*>(p);
        node->next = s_free.head;
        s_free.head = node;
    }

    // Nodes of this type made so far, in use or free.
    static std::size_t NodesMade() { return s_free.made; }

    template <class U>
    bool operator==(const RecyclingAllocator<U>&) const noexcept {
        return true;
    }

private:
    union FreeNode {
        FreeNode* next;
        alignas(T) unsigned char room[sizeof(T)];
    };
    static_assert(alignof(FreeNode) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "nodes come from the plain operator new");
    // A block of nodes; its first slot links the blocks.
    struct FreeList {
        FreeNode* head = nullptr;
        FreeNode* blocks = nullptr;
        std::size_t made = 0;
        FreeList() = default;
        FreeList(const FreeList&) = delete;
        FreeList& operator=(const FreeList&) = delete;
        ~FreeList() {
            while (blocks) {
                FreeNode* next = blocks->next;
                ::operator delete(blocks);
                blocks = next;
            }
        }
        void Refill() {
            const std::size_t count = made < kFirstBlock ? kFirstBlock : made;
            auto* block = static_cast<FreeNode*>(::operator new((count + 1) * sizeof(FreeNode)));
            block->next = blocks;
            blocks = block;
            for (std::size_t i = count; i > 0; --i) {
                block[i].next = head;
                head = &block[i];
            }
            made += count;
        }
    };
    static inline FreeList s_free;
};

} // namespace engine
