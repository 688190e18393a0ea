/*
 * Hands out fixed-size storage from a free list threaded through the free objects' own first
 * words. When the list is empty, take allocates a chunk of 32 objects, then 64, 128 and so on,
 * returns its first object and links the rest. give pushes storage on the front of the list, so it
 * is the next storage taken.
 */
#include "runtime/object_pool.h"

#include <cstring>

namespace {
constexpr size_t chunk_header = 16;  // link to the previous chunk, keeps objects 16-aligned

void* next_of(void* object) {
    void* next;
    std::memcpy(&next, object, sizeof next);
    return next;
}
void set_next(void* object, void* next) { std::memcpy(object, &next, sizeof next); }
}  // namespace

void* ObjectPool::take() {
    if (free_head) {
        void* object = free_head;
        free_head = next_of(object);
        return object;
    }
    if (chunk_size == 0) chunk_size = 32;
    auto* chunk = static_cast<unsigned char*>(::operator new(chunk_header + object_size * size_t(chunk_size)));
    set_next(chunk, chunks);
    chunks = chunk;
    unsigned char* first = chunk + chunk_header;
    // Objects 2 .. n go on the free list in array order.
    for (int i = 1; i < chunk_size; ++i)
        set_next(first + object_size * i, i + 1 < chunk_size ? first + object_size * (i + 1) : nullptr);
    free_head = chunk_size > 1 ? first + object_size : nullptr;
    chunk_size *= 2;
    return first;
}

void ObjectPool::give(void* object) {
    if (!object) return;
    set_next(object, free_head);
    free_head = object;
}
