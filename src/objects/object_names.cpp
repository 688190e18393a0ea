/*
 * Maps an object type id to the runtime class it derives from, and turns a table of object names
 * into a case-insensitive perfect hash. The type map is a fixed list of exceptions; any id not in
 * it is an Active. ObjectNameLookup::build hashes every name, groups the names into 256 buckets by
 * the hash's top 8 bits, and places the largest buckets first. For each bucket it searches for a
 * displacement that puts all of the bucket's names into free, distinct slots among 4096. find
 * repeats that path for one name (bucket, displacement, slot) and then compares the stored name to
 * reject strings that are not in the table.
 */
#include "objects/object_names.h"

#include <algorithm>
#include <vector>

#include "platform/log.h"

namespace {

struct ClassOfType {
    int32_t type_id;
    RuntimeClass runtime_class;
};

// Every object type not listed is an Active.
constexpr ClassOfType non_active_types[] = {
    {2, RuntimeClass::TileMap},         {4, RuntimeClass::WindowControl},  {11, RuntimeClass::ListObject},
    {31, RuntimeClass::ListObject},     {360, RuntimeClass::ListObject},   {32, RuntimeClass::StringParser},
    {280, RuntimeClass::StringParser},  {342, RuntimeClass::StringParser}, {68, RuntimeClass::INI},
    {82, RuntimeClass::INI},            {116, RuntimeClass::INI},          {117, RuntimeClass::INI},
    {154, RuntimeClass::INI},           {262, RuntimeClass::INI},          {83, RuntimeClass::EditObject},
    {124, RuntimeClass::Text},          {198, RuntimeClass::SurfaceObject}, {249, RuntimeClass::ArrayObject},
    {270, RuntimeClass::SteamObject},   {310, RuntimeClass::KekiObject},
};

// Folds only ASCII 'A'..'Z'. Bytes of multi-byte UTF-8 characters are compared as they are, so
// non-ASCII letters still differ by case.
char fold(char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; }

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

}  // namespace

// A linear scan of the small exception table. An id listed twice would take its first entry.
RuntimeClass runtime_class_of(int32_t type_id) {
    for (const ClassOfType& entry : non_active_types)
        if (entry.type_id == type_id) return entry.runtime_class;
    return RuntimeClass::Active;
}

// FNV-1a over the case-folded bytes, so "Player" and "PLAYER" hash alike. This matches the
// case-insensitive comparison in find.
uint64_t ObjectNameLookup::hash(std::string_view name) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (char c : name) {
        h ^= uint8_t(fold(c));
        h *= 0x100000001B3ull;
    }
    // Mixes high bits down into the low 32, which slot_of uses as the starting slot.
    return h ^ (h >> 29);
}

// Double hashing: an odd step walks every slot, so a bucket of one always finds a free slot.
uint32_t ObjectNameLookup::slot_of(uint64_t h, uint32_t displacement) {
    // The low half chooses the start and the high half, forced odd, the stride. An odd stride is
    // coprime with 4096, so displacements 0..4095 visit every slot once.
    uint32_t start = uint32_t(h);
    uint32_t step = uint32_t(h >> 32) | 1;
    return (start + displacement * step) & ((1u << slot_bits) - 1);
}

// names_ is set and both tables are reset before any check. After a refusal, slots_ is all -1, so
// find returns -1 for every name.
bool ObjectNameLookup::build(const RuntimeString* const* names, int count) {
    names_ = names;
    std::fill(std::begin(slots_), std::end(slots_), int16_t(-1));
    std::fill(std::begin(displacement_), std::end(displacement_), uint16_t(0));
    if (count > max_names) {
        log_line("ObjectNameLookup: too many names: ", int32_t(count));
        return false;
    }
    std::vector<std::vector<int>> buckets(1 << bucket_bits);
    std::vector<uint64_t> hashes(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        hashes[size_t(i)] = hash(names[i]->view());
        // The top 8 bits pick one of 256 buckets. find uses the same shift to fetch that bucket's
        // displacement.
        buckets[hashes[size_t(i)] >> (64 - bucket_bits)].push_back(i);
    }
    std::vector<int> order(buckets.size());
    for (size_t b = 0; b < order.size(); ++b) order[b] = int(b);
    // Buckets with more names go first, while the table is emptiest, because they are the hardest
    // to place. stable_sort keeps ties in bucket order, so the result is the same on every run.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return buckets[a].size() > buckets[b].size(); });

    std::vector<uint32_t> placed;
    for (int b : order) {
        const std::vector<int>& keys = buckets[size_t(b)];
        // After the descending sort, the first empty bucket means every bucket after it is empty
        // too.
        if (keys.empty()) break;
        bool done = false;
        for (uint32_t d = 0; d < (1u << slot_bits) && !done; ++d) {
            placed.clear();
            done = true;
            for (int key : keys) {
                uint32_t s = slot_of(hashes[size_t(key)], d);
                // A slot is rejected if an earlier bucket filled it, or if another name of this
                // same bucket took it for this displacement.
                if (slots_[s] != -1 || std::find(placed.begin(), placed.end(), s) != placed.end()) {
                    done = false;
                    break;
                }
                placed.push_back(s);
            }
            if (done) {
                // d is below 4096, so it fits the uint16_t table.
                displacement_[b] = uint16_t(d);
                for (size_t k = 0; k < keys.size(); ++k) slots_[placed[k]] = int16_t(keys[k]);
            }
        }
        // Two names in one bucket with identical 64-bit hashes land on the same slot for every d.
        // Since the hash folds case, names that differ only in case always end here.
        if (!done) {
            // Only names equal but for letter case (or a freak of the hash) get here.
            log_line("ObjectNameLookup: cannot separate the name ", *names[keys[0]]);
            std::fill(std::begin(slots_), std::end(slots_), int16_t(-1));
            return false;
        }
    }
    return true;
}

int ObjectNameLookup::find(std::string_view name) const {
    if (!names_) return -1;
    uint64_t h = hash(name);
    // A bucket no name fell into keeps displacement 0 and may point at any slot. The comparison on
    // the next line then rejects the name.
    int index = slots_[slot_of(h, displacement_[h >> (64 - bucket_bits)])];
    if (index < 0 || !equal_ignoring_case(names_[index]->view(), name)) return -1;
    return index;
}
