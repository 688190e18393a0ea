// Script functions of the menus' buttons: finding buttons by name or group, clicks, disabling,
// icons, removing a button with everything that belongs to it, grid data, control icons, the
// page of a paged menu and the menu selector. A button's name is its string 0, its group its
// string 1; what belongs to a button holds its fixed value in number 0.
#include "game/constants/string_constants.h"
#include "game/frame/frames.h"
#include "objects/active.h"

namespace {

// Selects the shown clickable buttons of that name (every shown one when the name is null).
bool select_shown_buttons(const RuntimeString* name) {
    return select_where(frames.qualifier_8, [&](FrameObject* o) { return (!name || str_is(o, 0, *name)) && is_shown(o); });
}

// Sets the disabled state of the buttons of that name (every button when null); enabled again,
// they take back their palette colour.
void disable_buttons(Frames& f, const RuntimeString* name, double state) {
    if (select_shown_buttons(name)) for_selected(f.qualifier_8, [&](FrameObject* o, int32_t) { set_num(o, 12, state); });
    if (state == 0 && select_shown_buttons(name))
        for_each_selected(f.qualifier_8, f.button_colour_restore_slot, [&f] { f.button_colour_restore(); });
}

}  // namespace

// MF_getbutton(name): a table of the buttons of that name, without their frame pieces.
void Frames::MF_getbutton() {
    RuntimeString name = get_lua_arg_string(1);
    begin_lua_result_table();
    if (select_where(qualifier_7, [&](FrameObject* o) { return str_is(o, 0, name); }) && !name.empty())
        for_each_selected(qualifier_7, push_fixed_unless_edge_slot, [this] { push_fixed_unless_edge(); });
    end_lua_result_table();
}

// MF_getbuttongroup(group): a table of every button of the group, frame pieces included.
void Frames::MF_getbuttongroup() {
    RuntimeString group = get_lua_arg_string(1);
    begin_lua_result_table();
    select_where(qualifier_7, [&](FrameObject* o) { return str_is(o, 1, group); });
    for_each_selected(qualifier_7, push_button_fixed_slot, [this] { push_button_fixed(); });
    end_lua_result_table();
}

// MF_buttonclicked(name): true then false when an editor button of that name was clicked.
void Frames::MF_buttonclicked() {
    RuntimeString name = get_lua_arg_string(1);
    if (select_where(instances_Editor_editorbutton, [&](FrameObject* o) { return str_is(o, 0, name) && num(o, 13) > 0; }))
        push_lua_result_bool(1);
    push_lua_result_bool(0);
}

// MF_buttonicon(button, frame, tag): a new icon on the button, in front.
void Frames::MF_buttonicon() {
    FrameObject* button = script_arg_instance(1);
    if (!button) return;
    RuntimeString tag = get_lua_arg_string(3);
    Active* icon = create_sprite(instances_Editor_ebutton_icon, -4, -134, 1);
    if (!icon) return;
    set_num(icon, 0, fixed_value(button));
    set_num(icon, 3, get_lua_arg_number(2));
    set_str(icon, 0, tag);
    icon->force_frame(to_int(num(icon, 3)));
    icon->set_position(position_x(button), position_y(button));
    set_num(icon, 4, position_x(icon));
    set_num(icon, 5, position_y(icon));
    move_to_front(icon);
    push_lua_result_number(fixed_value(icon));
}

// MF_updatebuttonicon(button, frame): the icons of that button show the frame.
void Frames::MF_updatebuttonicon() {
    double button = get_lua_arg_number(1), frame_number = get_lua_arg_number(2);
    each_where(instances_Editor_ebutton_icon, [&](FrameObject* o) { return num(o, 0) == button; }, [&](FrameObject* o) {
        set_num(o, 3, frame_number);
        if (Active* icon = sprite_of(o)) icon->force_frame(to_int(frame_number));
    });
}

// MF_removebutton(name): every shown button of that name, with its letters, texts, icons and
// frame pieces.
void Frames::MF_removebutton() {
    RuntimeString name = get_lua_arg_string(1);
    if (select_shown_buttons(&name))
        for_each_selected(qualifier_8, remove_button_parts_slot, [this] { remove_button_parts(); });
}

// MF_disablebutton(name, state)
void Frames::MF_disablebutton() {
    RuntimeString name = get_lua_arg_string(1);
    disable_buttons(*this, &name, get_lua_arg_number(2));
}

// MF_disablebuttons(state): every shown button.
void Frames::MF_disablebuttons() { disable_buttons(*this, nullptr, get_lua_arg_number(1)); }

// MF_setbuttongrid(button, column, row, text)
void Frames::MF_setbuttongrid() {
    FrameObject* button = script_arg_instance(1);
    if (!button) return;
    set_num(button, 6, get_lua_arg_number(2));
    set_num(button, 7, get_lua_arg_number(3));
    set_str(button, 4, get_lua_arg_string(4));
}

void Frames::MF_clearcontrolicons() {
    double control = get_lua_arg_number(1);
    each_where(instances_ControlIcon, [&](FrameObject* o) { return num(o, 6) == control; }, [](FrameObject* o) { o->destroy(); });
}

// MF_setpagemenu(menu): the page of the paged menu, 0 when the menu changed.
void Frames::MF_setpagemenu() {
    RuntimeString menu = get_lua_arg_string(1);
    if (!string_equals(&str(instances_Data_editor_3, 3), &menu)) {
        set_str(instances_Data_editor_3, 3, menu);
        set_num(instances_Data_editor_3, 3, 0);
    }
    push_lua_result_number(num(instances_Data_editor_3, 3));
}

void Frames::MF_menuselector_hack() {
    if (group_ingame) set_num(instances_Intro_selector, 0, get_lua_arg_number(1));
}
