#pragma once

#include <cstddef>

namespace engine::detail {

// Memory for what a scene makes and removes by the thousand (game objects, their transforms):
// equal slots carved from large blocks and kept on a free list. Freeing one is a push, with no
// merging of neighbours to do, and objects made together lie together, so removing many reads
// memory in order. What the pool took stays with it for the next objects. Sanitizer builds use
// the general allocator, which catches a use after free.
class ObjectPool {
public:
    ObjectPool(size_t size, size_t align);
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // Sizes other than the type's own (a derived type) go to the general allocator.
    void* Take(size_t size);
    void Give(void* p, size_t size);

private:
    struct FreeSlot {
        FreeSlot* next;
    };
    size_t exact_;  // the type's size
    size_t size_;   // a slot's, with room for the link and aligned
    FreeSlot* free_ = nullptr;
    char* next_ = nullptr;  // the unused rest of the newest block
    char* end_ = nullptr;
};

// One pool per type, never freed: objects may outlive every other static.
template <class T>
ObjectPool& PoolOf() {
    static ObjectPool* pool = new ObjectPool(sizeof(T), alignof(T));
    return *pool;
}

}  // namespace engine::detail
