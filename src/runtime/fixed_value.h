#pragma once
// Fixed values: an instance handle carried in a double, the number through which scripts and
// generated code name an instance. Encoding: d = address >> 3, with bits 62 and 61 set
// (only bit 62 for addresses above 0xFF7FFFFFFFFFFFFF); any ordinary address gives a positive
// double between 2^513 and 2^514.
//
// Decoding goes through the registry of live instances: every constructed FrameObject is in it
// until its destructor runs, so a forged number or the handle of a disposed instance decodes to
// no object rather than to a wild pointer. (Pool storage is reused, so the handle of a disposed
// instance names whatever live instance was later built at the same address.)
#include <cstdint>

class FrameObject;

double object_to_fixed(const FrameObject* instance);
// The instance a double names, or null: the value must lie in [2^512, largest finite double]
// and name a live instance.
FrameObject* fixed_to_object(double value);
// The address a value in that range carries (0 for any other value), whether or not an instance
// lives there: equal to a live instance's address exactly when fixed_to_object gives that instance.
uintptr_t fixed_value_address(double value);
// Writes the instance pointer into the one-word slot and returns the slot: the first step of
// turning an instance into a fixed value.
FrameObject** store_object_pointer(FrameObject* instance, FrameObject** slot);

void register_live_instance(FrameObject* instance);
void unregister_live_instance(FrameObject* instance);
bool is_live_instance(const FrameObject* instance);
