#pragma once
// Runtime classes of the object types, and the lookup of an object type by its name.
#include <cstdint>
#include <string_view>

#include "runtime/runtime_string.h"

// The runtime class every generated object class derives from.
enum class RuntimeClass : uint8_t {
    Active, TileMap, WindowControl, ListObject, StringParser, INI,
    EditObject, Text, SurfaceObject, ArrayObject, SteamObject, KekiObject,
};
RuntimeClass runtime_class_of(int32_t type_id);

// An exact lookup from an object name (ASCII letter case ignored) to its index in the name
// table, built from the table: a hash-and-displace perfect hash, so a lookup is one pass over
// the name, two table reads and one comparison, with no allocation.
class ObjectNameLookup {
public:
    static constexpr int max_names = 1024;

    // names[i] is the name of index i; refuses (false) more than max_names, or two names that
    // differ only in letter case. The names must outlive the lookup.
    bool build(const RuntimeString* const* names, int count);
    // The index of the name, or -1.
    int find(std::string_view name) const;

private:
    static constexpr int bucket_bits = 8;
    static constexpr int slot_bits = 12;

    static uint64_t hash(std::string_view name);
    static uint32_t slot_of(uint64_t h, uint32_t displacement);

    const RuntimeString* const* names_ = nullptr;
    uint16_t displacement_[1 << bucket_bits] = {};
    int16_t slots_[1 << slot_bits];
};
