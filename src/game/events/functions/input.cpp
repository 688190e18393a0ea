// Script functions of input and text entry: keys and mouse buttons held, the mouse position, the
// binding table (the Array object: column 0 keyboard, 1 controller; one row per game action),
// controller control ids and their texts, the menu cursor, the editor's event group, the
// name-entry box and the width of a text.
#include <algorithm>

#include "game/frame/frames.h"
#include "objects/data_objects.h"
#include "objects/display_objects.h"
#include "objects/keki_object.h"
#include "platform/controllers.h"
#include "platform/input.h"
#include "platform/key_names.h"
#include "platform/log.h"

namespace {

// A cell index of the binding table: the number kept within 0..last (anything that is not a
// number reads 0), then truncated.
int32_t binding_index(int argument, double last) {
    double value = get_lua_arg_number(argument);
    if (!(value > 0)) return 0;
    return to_int(std::min(value, last));
}

ArrayObject* binding_table() { return static_cast<ArrayObject*>(frames.instances_Array.newest); }

}  // namespace

// MF_keydown(name): true then false while the named key is held; false otherwise.
void Frames::MF_keydown() {
    if (is_key_down(key_code_from_name(get_lua_arg_string(1)))) push_lua_result_bool(1);
    push_lua_result_bool(0);
}

// MF_mousedown(button): scripts number the buttons 1 left, 2 right, 3 middle.
void Frames::MF_mousedown() {
    double button = get_lua_arg_number(1);
    if (button == 1 && is_mouse_down(1)) push_lua_result_bool(1);
    if (button == 2 && is_mouse_down(3)) push_lua_result_bool(1);
    if (button == 3 && is_mouse_down(2)) push_lua_result_bool(1);
    push_lua_result_bool(0);
}

void Frames::MF_mouse() {
    push_lua_result_int(get_mouse_frame_x(this));
    push_lua_result_int(get_mouse_frame_y(this));
}

// MF_getkey(column, row): the binding in that cell, the empty string for none.
void Frames::MF_getkey() {
    ArrayObject* table = binding_table();
    push_lua_result_string(table ? table->get(binding_index(1, 3), binding_index(2, 25), -1) : empty_string);
}

// MF_setkey(binding, column, row)
void Frames::MF_setkey() {
    RuntimeString binding = get_lua_arg_string(1);
    if (ArrayObject* table = binding_table()) table->set(binding, binding_index(2, 3), binding_index(3, 25), -1);
}

void Frames::MF_keyid() { push_lua_result_string(key_name(get_lua_arg_number_as_int(1))); }

// MF_gpad_string_to_raw(text), also MF_gamepadbuttonid: the control id of a raw text, else -1.
void Frames::MF_gpad_string_to_raw() { push_lua_result_int(JoyToKey::name_to_id(get_lua_arg_string(1))); }

void Frames::MF_gpad_raw_to_string() { push_lua_result_string(JoyToKey::id_to_text(get_lua_arg_number_as_int(1))); }

// MF_gpad_profile_raw_to_string(id), also MF_gamepadprofilename: the controller profile's name of
// a control id, the empty string for an id without one.
void Frames::MF_gpad_profile_raw_to_string() { push_lua_result_string(JoyToKey::get_mapping(get_lua_arg_number_as_int(1))); }

void Frames::MF_gamepadprofilename_string() {
    push_lua_result_string(JoyToKey::get_mapping(JoyToKey::name_to_id(get_lua_arg_string(1))));
}

void Frames::MF_gpad_profile_string_to_raw() { push_lua_result_int(JoyToKey::name2_to_id(get_lua_arg_string(1))); }

// MF_cursorvisible(v): 0 hides the menu cursor, 1 shows it.
void Frames::MF_cursorvisible() {
    double visible = get_lua_arg_number(1);
    FrameObject* cursor = instances_Intro_selector.newest;
    if (!cursor) return;
    if (visible == 0) cursor->set_visible(false);
    if (visible == 1) cursor->set_visible(true);
}

// MF_enabletextinput(v), also MF_editor_enable: 0 switches the editor's events off, 1 on.
void Frames::MF_enabletextinput() {
    if (get_lua_arg_int(1) == 0) group_editor = 0;
    if (get_lua_arg_int(1) == 1 && group_editor == 0) group_editor = 1;
}

void Frames::MF_setnamegiving() {
    RuntimeString text = get_lua_arg_string(1);
    if (auto* box = static_cast<EditObject*>(instances_Editor_naming.newest)) box->set_text(text);
}

// MF_gettextwidth(text, size): in pixels; a size that no text can have measures 0.
void Frames::MF_gettextwidth() {
    RuntimeString text = get_lua_arg_string(1);
    int32_t size = get_lua_arg_number_as_int(2);
    if (!is_text_size(size)) {
        log_line("MF_gettextwidth: no text size ", get_lua_arg_number(2));
        push_lua_result_int(0);
        return;
    }
    push_lua_result_int(KekiObject::get_text_width(text, size));
}
