#pragma once
// Per-class pools: instances, variable blocks and effect-parameter blocks come from chunks of
// 32, 64, 128, ... objects that are never freed, so creating and destroying instances during
// play does not touch the heap once a pool has grown.
#include <cassert>
#include <cstddef>
#include <new>
#include <utility>

struct ObjectPool {
    void* free_head = nullptr;  // first free object; a free object's first word links to the next
    int chunk_size = 0;         // objects in the next chunk; 0 until the first chunk
    size_t object_size;         // bytes per object, rounded up to 16
    void* chunks = nullptr;     // every chunk, linked through its first word (they stay reachable)

    constexpr explicit ObjectPool(size_t size) : object_size((size + 15) & ~size_t(15)) {}

    // Raw storage for one object; the caller constructs it in place.
    void* take();
    // Puts storage whose object has been destroyed back on the free list (null is ignored).
    void give(void* object);
};

// Takes storage from the pool and constructs a T in it; a constructor that throws gives the
// storage back.
template <typename T, typename... Args>
T* pool_new(ObjectPool& pool, Args&&... args) {
    assert(sizeof(T) <= pool.object_size);
    void* storage = pool.take();
    try {
        return new (storage) T(std::forward<Args>(args)...);
    } catch (...) {
        pool.give(storage);
        throw;
    }
}
