/*
 * Finds object types by name, ignoring ASCII letter case, through a lookup built once from the
 * generated name constants. It also maps a fixed value back to the name of the instance it
 * designates.
 */
#include "game/objects/create_by_name.h"

#include "game/constants/string_constants.h"
#include "objects/object_names.h"
#include "runtime/fixed_value.h"
#include "frame/frame_object.h"

int find_object_type_index(std::string_view name) {
    // Built on the first call only. The function-local static is initialised once, even with
    // concurrent callers.
    static const ObjectNameLookup lookup = [] {
        ObjectNameLookup built;
        built.build(object_name_constants, object_type_count);
        return built;
    }();
    return lookup.find(name);
}

ObjectCreateFunc lookup_create_function(const RuntimeString& name) {
    // Short names are refused before the lookup is even consulted.
    if (name.size() < 4) return nullptr;
    int index = find_object_type_index(name.view());
    return index < 0 ? nullptr : object_create_table[index];
}

const RuntimeString* fixed_object_name(double value) {
    FrameObject* instance = fixed_to_object(value);
    return instance ? instance->get_name() : nullptr;
}
