/*
 * Hands out equal slots, the one given back last first, and carves new ones from a block only when
 * none is free; other sizes and sanitizer builds bypass this.
 */
#include "engine/core/object_pool.h"

#include <new>

namespace engine::detail {

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr size_t kSlotsPerBlock = 256;
}  // namespace

ObjectPool::ObjectPool(size_t size, size_t align) : exact_(size) {
    // Room for the free list's link, and every slot aligned as the first.
    if (size < sizeof(FreeSlot)) size = sizeof(FreeSlot);
    if (align < alignof(FreeSlot)) align = alignof(FreeSlot);
    // Rounds up to a multiple of align: size 20 with align 8 gives 27 / 8 * 8 = 24.
    size_ = (size + align - 1) / align * align;
}

void* ObjectPool::Take(size_t size) {
    if (!kPooled || size != exact_) return ::operator new(size);
    if (free_) {
        FreeSlot* slot = free_;
        free_ = slot->next;
        return slot;
    }
    if (next_ == end_) {
        // Blocks from the general allocator come aligned for any object.
        next_ = static_cast<char*>(::operator new(size_* kSlotsPerBlock));
        end_ = next_ + size_ * kSlotsPerBlock;
    }
    void* p = next_;
    next_ += size_;
    return p;
}

void ObjectPool::Give(void* p, size_t size) {
    if (!p) return;
    // The same test as in Take, so memory returns to where it came from; the caller must pass the
    // size it took.
    if (!kPooled || size != exact_) {
        ::operator delete(p);
        return;
    }
    auto* slot = static_cast<FreeSlot*>(p);
    slot->next = free_;
    free_ = slot;
}

}  // namespace engine::detail
