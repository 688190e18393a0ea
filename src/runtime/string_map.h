/*
 * A chained hash map: each bucket owns a singly linked list of heap entries through unique_ptr.
 * find, insert and erase all hash the key and mask the hash into a bucket. insert doubles the
 * bucket array before linking a new entry. Because rehash relinks the existing nodes instead of
 * moving them, a Value pointer from find or insert stays valid until that key is erased or the map
 * is cleared.
 */
#pragma once
// Hash tables keyed by RuntimeString: 64-bit FNV-1a, power-of-two bucket counts from 8,
// growing when the load factor would pass 1.0. Used for the INI cache, the image cache,
// the loop-name and sound-name tables.
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/runtime_string.h"

// Bytes are read as unsigned char, so a high byte hashes the same whether char is signed or not.
// Each byte is XORed in before the multiply, which is the FNV-1a order.
inline uint64_t string_hash(std::string_view key) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (unsigned char c : key) {
        h ^= c;
        h *= 0x100000001B3ull;
    }
    return h;
}

template <typename Value>
class StringMap {
public:
    struct Entry {
        RuntimeString key;
        Value value;
        // Stored so that lookups compare hashes before strings, and so that rehash never hashes a
        // key again.
        uint64_t hash;
        std::unique_ptr<Entry> next;
    };

    StringMap() : buckets_(8) {}

    size_t size() const { return count_; }
    size_t bucket_count() const { return buckets_.size(); }

    Value* find(std::string_view key) {
        uint64_t h = string_hash(key);
        // The mask works as a modulo only because the bucket count stays a power of two.
        for (Entry* e = buckets_[h & (buckets_.size() - 1)].get(); e; e = e->next.get())
            if (e->hash == h && e->key.view() == key) return &e->value;
        return nullptr;
    }
    const Value* find(std::string_view key) const { return const_cast<StringMap*>(this)->find(key); }

    // Inserts a default value when the key is new; returns the value and whether it was added.
    std::pair<Value*, bool> insert(std::string_view key, Value value = Value()) {
        if (Value* v = find(key)) return {v, false};
        // The table grows before linking, so the new entry lands in the larger array. With 8
        // buckets and 8 entries, the 9th insert doubles to 16 buckets, which keeps the entry count
        // at or below the bucket count.
        if (count_ + 1 > buckets_.size()) rehash(buckets_.size() * 2);
        uint64_t h = string_hash(key);
        // The bucket is picked after any rehash, because the mask may have changed.
        auto& head = buckets_[h & (buckets_.size() - 1)];
        auto entry = std::make_unique<Entry>(Entry{RuntimeString(key), std::move(value), h, std::move(head)});
        head = std::move(entry);
        ++count_;
        return {&head->value, true};
    }
    Value& operator[](std::string_view key) { return *insert(key).first; }

    bool erase(std::string_view key) {
        uint64_t h = string_hash(key);
        // Walking the owning links lets a head entry and a middle entry be unlinked the same way.
        // The removed entry is freed when its link is overwritten.
        for (std::unique_ptr<Entry>* link = &buckets_[h & (buckets_.size() - 1)]; *link; link = &(*link)->next) {
            if ((*link)->hash == h && (*link)->key.view() == key) {
                *link = std::move((*link)->next);
                --count_;
                return true;
            }
        }
        return false;
    }

    void clear() {
        // The bucket count stays as it is; the map never shrinks.
        for (auto& b : buckets_) b.reset();
        count_ = 0;
    }

    template <typename Fn>
    void for_each(Fn&& fn) {
        for (auto& b : buckets_)
            for (Entry* e = b.get(); e; e = e->next.get()) fn(e->key, e->value);
    }

private:
    // Moves each node's unique_ptr into a new array and prepends it to its new bucket, so Value
    // pointers survive growth. The stored hash picks the bucket, and chain order within a bucket
    // may reverse.
    void rehash(size_t n) {
        std::vector<std::unique_ptr<Entry>> fresh(n);
        for (auto& b : buckets_) {
            while (b) {
                std::unique_ptr<Entry> e = std::move(b);
                b = std::move(e->next);
                auto& head = fresh[e->hash & (n - 1)];
                e->next = std::move(head);
                head = std::move(e);
            }
        }
        buckets_ = std::move(fresh);
    }

    std::vector<std::unique_ptr<Entry>> buckets_;
    size_t count_ = 0;
};
