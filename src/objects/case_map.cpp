/*
 * Maps a code point to its upper- or lower-case form by binary search over a table that must be
 * sorted by from; negative code points and code points missing from the table come back unchanged.
 */
#include "objects/case_map.h"

#include <algorithm>

namespace {
int32_t map_codepoint(const CaseMapping* table, uint32_t count, int32_t cp) {
    if (cp < 0) return cp;
    const CaseMapping* end = table + count;
    const CaseMapping* it = std::lower_bound(table, end, uint32_t(cp),
                                             [](const CaseMapping& m, uint32_t c) { return m.from < c; });
    return it != end && it->from == uint32_t(cp) ? int32_t(it->to) : cp;
}
}  // namespace

int32_t to_upper_codepoint(int32_t cp) { return map_codepoint(upper_case_map, upper_case_map_count, cp); }
int32_t to_lower_codepoint(int32_t cp) { return map_codepoint(lower_case_map, lower_case_map_count, cp); }
