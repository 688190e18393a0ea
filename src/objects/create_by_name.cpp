#include "objects/create_by_name.h"

#include "game/constants/string_constants.h"

namespace {

char fold(char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; }

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

}  // namespace

// A plain walk over the 365 names until the perfect-hash lookup of the names takes its place.
ObjectCreateFunc lookup_create_function(const RuntimeString& name) {
    if (name.size() < 4) return nullptr;
    for (int i = 0; i < object_type_count; ++i)
        if (equal_ignoring_case(object_name_constants[i]->view(), name.view())) return object_create_table[i];
    return nullptr;
}
