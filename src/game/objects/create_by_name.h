#pragma once
// Creation of objects by name: level loading, tile changes, effects and the script functions
// that create objects find the create function by the object's name.
#include <string_view>

#include "frame/object_create.h"
#include "runtime/runtime_string.h"

// The index (type id - 2) of the object type with that name, ASCII letter case ignored, or -1.
// The lookup is built from the generated object names on first use.
int find_object_type_index(std::string_view name);

// The create function of the object type with that name (ASCII letter case ignored), or null:
// also for names shorter than 4 characters.
ObjectCreateFunc lookup_create_function(const RuntimeString& name);

// The name of the instance a fixed value designates, or null when it designates none.
const RuntimeString* fixed_object_name(double value);
