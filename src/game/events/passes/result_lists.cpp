// For-each passes through which script functions answer with a list of instances: each queues
// the fixed value of its current instance as one result (or nothing), in the order of the
// selection, into the result table that the function opened.
#include "game/constants/string_constants.h"
#include "game/frame/frames.h"

// Leaves out the frame pieces of a button, the types whose object names end in "_edge".
void Frames::push_fixed_unless_edge() {
    FrameObject* o = push_fixed_unless_edge_slot;
    const RuntimeString* name = o->get_name();
    if (!name || !name->view().ends_with(str__edge.view())) push_fixed(o);
}

void Frames::push_button_fixed() { push_fixed(push_button_fixed_slot); }

// Argument 1 of the running function: empty for every instance, else an object name.
void Frames::push_named_instances() {
    FrameObject* o = push_named_instances_slot;
    if (get_lua_arg_string(1).empty()) push_fixed(o);
    const RuntimeString* name = o->get_name();
    RuntimeString wanted = get_lua_arg_string(1);
    if (!wanted.empty() && name && string_equals(&wanted, name)) push_fixed(o);
}

void Frames::push_current_fixed() { push_fixed(push_current_fixed_slot); }

void Frames::push_unit_fixed() {
    if (group_ingame) push_fixed(push_unit_fixed_slot);
}

void Frames::push_level_unit_fixed() {
    if (group_ingame) push_fixed(push_level_unit_fixed_slot);
}
