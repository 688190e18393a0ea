/*
 * Looks constants up by their text with a linear scan of string_constant_index, keeping object
 * names apart from the three pool files.
 */
#include "game/constants/string_constant_index.h"

namespace {

const RuntimeString* find_in(std::string_view text, bool object_names) {
    // The first match in index order is returned.
    for (const StringConstantEntry& entry : string_constant_index())
        if ((entry.file == ConstantFile::object_names) == object_names && entry.text == text)
            return entry.constant;
    return nullptr;
}

}  // namespace

const RuntimeString* find_string_constant(std::string_view text) { return find_in(text, false); }

const RuntimeString* find_object_name_constant(std::string_view text) { return find_in(text, true); }
