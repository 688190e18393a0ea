#pragma once
// Creation of instances by type id: the generated object classes fill object_create_table,
// entry index = type id - 2 (type ids 2 to 366).
#include <cstdint>

class FrameObject;

// Takes an object from its class's pool, constructs it at (x, y) with its type id, name and
// initial values; the caller adds it to a layer with Frame::add_instance. Never fails.
using ObjectCreateFunc = FrameObject* (*)(int32_t x, int32_t y);

constexpr int object_type_count = 365;
constexpr int first_object_type_id = 2;

extern ObjectCreateFunc object_create_table[object_type_count];
