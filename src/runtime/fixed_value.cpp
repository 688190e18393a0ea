#include "runtime/fixed_value.h"

#include <bit>
#include <cstring>
#include <limits>
#include <vector>

namespace {
// Open-addressing set of live instance addresses (linear probing, backward-shift removal):
// no allocation per insert once it has grown.
struct LiveSet {
    std::vector<uintptr_t> table;  // 0 = empty
    size_t count = 0;

    size_t home(uintptr_t key) const {
        uint64_t h = uint64_t(key) * 0x9E3779B97F4A7C15ull;
        return size_t(h >> 17) & (table.size() - 1);
    }
    size_t find(uintptr_t key) const {
        if (table.empty()) return SIZE_MAX;
        for (size_t i = home(key);; i = (i + 1) & (table.size() - 1)) {
            if (table[i] == key) return i;
            if (table[i] == 0) return SIZE_MAX;
        }
    }
    void insert(uintptr_t key) {
        if ((count + 1) * 2 > table.size()) grow();
        size_t i = home(key);
        while (table[i] != 0) {
            if (table[i] == key) return;
            i = (i + 1) & (table.size() - 1);
        }
        table[i] = key;
        ++count;
    }
    void erase(uintptr_t key) {
        size_t i = find(key);
        if (i == SIZE_MAX) return;
        size_t mask = table.size() - 1;
        // Shift later members of the probe run back into the hole.
        for (size_t j = (i + 1) & mask; table[j] != 0; j = (j + 1) & mask) {
            size_t h = home(table[j]);
            if (((j - h) & mask) >= ((j - i) & mask)) {
                table[i] = table[j];
                i = j;
            }
        }
        table[i] = 0;
        --count;
    }
    void grow() {
        std::vector<uintptr_t> old;
        old.swap(table);
        table.assign(old.empty() ? 1024 : old.size() * 2, 0);
        count = 0;
        for (uintptr_t key : old)
            if (key) insert(key);
    }
};

LiveSet& live_set() {
    // Built on first use (static instances register before main) and never destroyed, so
    // instances destroyed at exit can still leave it.
    static LiveSet* set = new LiveSet;
    return *set;
}
}  // namespace

double object_to_fixed(const FrameObject* instance) {
    uint64_t address = uint64_t(reinterpret_cast<uintptr_t>(instance));
    uint64_t d = address >> 3;
    uint64_t bits = address > 0xFF7FFFFFFFFFFFFFull ? d | 0x4000000000000000ull : d | 0x6000000000000000ull;
    return std::bit_cast<double>(bits);
}

uintptr_t fixed_value_address(double value) {
    // 2^512 <= value <= the largest finite double; NaN fails both comparisons.
    if (!(value >= 0x1p512 && value <= std::numeric_limits<double>::max())) return 0;
    return uintptr_t(std::bit_cast<uint64_t>(value) << 3);
}

FrameObject* fixed_to_object(double value) {
    uintptr_t address = fixed_value_address(value);
    if (address == 0 || live_set().find(address) == SIZE_MAX) return nullptr;
    return reinterpret_cast<FrameObject*>(address);
}

FrameObject** store_object_pointer(FrameObject* instance, FrameObject** slot) {
    *slot = instance;
    return slot;
}

void register_live_instance(FrameObject* instance) { live_set().insert(reinterpret_cast<uintptr_t>(instance)); }
void unregister_live_instance(FrameObject* instance) { live_set().erase(reinterpret_cast<uintptr_t>(instance)); }
bool is_live_instance(const FrameObject* instance) {
    return instance && live_set().find(reinterpret_cast<uintptr_t>(instance)) != SIZE_MAX;
}
