// The object-properties menu "objectedit" of one unit of the level (number 12 of Data_editor, as
// a fixed value): its text type, z level, animation type and kind, the sprite, name, type and
// colour choices, the reset, and the colour submenu "object_colour". A change goes to the scripts
// through "savechange" with a property table whose element k is the new value of property k
// (3 colour, 4 animation type, 5 text type, 6 kind, 7 active colour, 9 z level), nil before it.
#include <algorithm>

#include "game/events/buttons/menu_buttons.h"
#include "game/events/editor_menus/edited_object.h"
#include "objects/display_objects.h"

namespace {

// The menu's number displays (Editor_number) whose string k is the text, selected; true when any.
bool select_displays(int k, const RuntimeString& text) {
    return select_where(frames.instances_Editor_number, [&](FrameObject* o) { return str_is(o, k, text); });
}
void show_displays(bool shown) { show_selected(frames.instances_Editor_number, shown); }

template <class Table>
void save_change(FrameObject* o, const Table& properties) {
    call_script(str_savechange, object_name(o), properties, fixed_value(o));
}

void end_value_press() {
    lock_menu(5);
    mark_press_handled();
}

// The text type (number 1): every "TextType" display shows it.
void set_text_type(double (*next)(double)) {
    if (menu_locked() || !select_displays(1, str_TextType)) return;
    FrameObject* o = editor_menus::edited_object();
    if (!o) return;
    set_num(o, 1, next(num(o, 1)));
    for_selected(frames.instances_Editor_number, [&](FrameObject* display, int32_t) { set_num(display, 1, num(o, 1)); });
    set_num(frames.instances_Data_vars, 2, num(o, 1));
    save_change(o, script_table(nullptr, nullptr, nullptr, nullptr, num(o, 1)));
    call_script(str_editor_objectselectionhack, num(frames.instances_Data_vars, 2), str_w);
    end_value_press();
}

// The z level (number 14), 0 to 30: every "ZLevel" display shows it.
void step_z_level(double step) {
    if (menu_locked() || !select_displays(1, str_ZLevel)) return;
    FrameObject* o = editor_menus::edited_object();
    if (!o) return;
    set_num(o, 14, std::clamp(num(o, 14) + step, 0.0, 30.0));
    for_selected(frames.instances_Editor_number, [&](FrameObject* display, int32_t) { set_num(display, 1, num(o, 14)); });
    save_change(o, script_table(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, num(o, 14)));
    end_value_press();
}

// The animation type (number 2); no display is needed.
void set_animation_type(double type) {
    FrameObject* o = menu_locked() ? nullptr : editor_menus::edited_object();
    if (!o) return;
    set_num(o, 2, type);
    set_num(frames.instances_Data_vars, 2, num(o, 2));
    set_str(frames.instances_Data_vars, 1, str(o, 2));
    save_change(o, script_table(nullptr, nullptr, nullptr, num(o, 2)));
    call_script(str_editor_objectselectionhack, num(frames.instances_Data_vars, 2), str_a);
    end_value_press();
    call_script(str_editor_updateanimtype, num(frames.instances_Data_vars, 2), str(frames.instances_Data_vars, 1));
}

// Whether the unit is an object or a text; the scripts rebuild the menu through "temp".
void set_kind(const RuntimeString& kind) {
    if (menu_locked() || !select_displays(0, str_objectedit)) return;
    FrameObject* o = editor_menus::edited_object();
    if (!o) return;
    mark_press_handled();
    lock_menu(5);
    save_change(o, script_table(nullptr, nullptr, nullptr, nullptr, nullptr, kind));
    call_script(str_submenu, str_temp);
    call_script(str_closemenu);
}

// The menu's objects hidden while another screen is over it (the displays were selected).
void hide_menu_objects() {
    show_displays(false);
    frames.run_loop<Loop::hideobjects>(1);
}

// The name entry for the unit's name (kind 4, from its string 2) or type (kind 5, string 1).
void enter_text(double kind, int k) {
    if (menu_locked() || !select_displays(0, str_objectedit)) return;
    FrameObject* o = editor_menus::edited_object();
    if (!o) return;
    mark_press_handled();
    o->set_visible(false);
    set_str(frames.instances_Data_vars, 1, str(o, k));
    set_num(frames.instances_Data_editor, 3, kind);
    lock_menu(5);
    hide_menu_objects();
    if (auto* naming = static_cast<EditObject*>(frames.instances_Editor_naming.newest))
        naming->set_text(RuntimeString(str(frames.instances_Data_vars, 1)));
    frames.run_loop<Loop::givename>(1);
}

// The colour submenu for the colour (0) or the active colour (1, number 20 of Data_editor).
void open_colours(double which) {
    if (menu_locked() || !select_displays(0, str_objectedit)) return;
    if (!editor_menus::edited_object()) return;
    mark_press_handled();
    set_menu_cursor(0, 0);
    lock_menu(5);
    set_num(frames.instances_Data_editor, 20, which);
    hide_menu_objects();
    call_script(str_submenu, str_object_colour);
}

// Back from the colour submenu with the picked palette cell ("column,row" of the picker's
// numbers 3 and 4) as the colour (element 3) or the active colour (element 7).
void return_with_colour(double which) {
    Frames& f = frames;
    if (menu_locked()) return;
    FrameObject* o = editor_menus::edited_object();
    if (!o || !select_displays(0, str_objectedit) || num(f.instances_Data_editor, 20) != which) return;
    mark_press_handled();
    destroy_all(f.instances_Editor_colourselector);
    lock_menu(5);
    set_num(f.instances_Data_editor, 20, 0);
    park_hidden(f.instances_Editor_palettepicker, 170, -62);
    show_displays(true);
    o->set_visible(true);
    set_str(f.instances_Data_vars, 0, object_name(o));
    FrameObject* picker = newest(f.instances_Editor_palettepicker);
    RuntimeString colour = string_from_number(num(picker, 3)) + str_COMMA + string_from_number(num(picker, 4));
    if (which == 0) save_change(o, script_table(nullptr, nullptr, colour));
    else save_change(o, script_table(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, colour));
    call_script(str_updatecolours, true);
    call_script(str_closemenu);
    park_hidden(f.instances_Editor_palettepicker_2, 170, -62);
    call_script(str_HACK_updatethumbnailcolour, str(f.instances_Data_vars, 0), num(picker, 3), num(picker, 4));
}

}  // namespace

// The changes go to the scripts and the unit's settings close; the cursor goes to "editobject"
// of the menu returned to.
void Frames::objectedit_return() {
    if (menu_locked() || !select_displays(0, str_objectedit)) return;
    FrameObject* o = editor_menus::edited_object();
    if (!o) return;
    mark_press_handled();
    set_str(instances_Data_vars, 0, object_name(o));
    set_num(instances_Data_editor_2, 24, -width);
    set_num(instances_Data_editor_4, 2, 0);
    call_script(str_dochanges, fixed_value(o));
    call_script(str_closemenu);
    call_script(str_dochanges_full, str(instances_Data_vars, 0));
    run_loop<Loop::closeobjectsettings>(1);
    call_script(str_makeselection, script_table(str_remove, str_editobject), int32_t(0));
    set_menu_cursor(12, 0);
    select_next(str_editobject);
}

// "+" has no upper bound; "w5" is text type 7 and "w6" type 5.
void Frames::button_objectedit_minus() {
    set_text_type([](double v) { return std::max(0.0, v - 1); });
}
void Frames::button_objectedit_plus() {
    set_text_type([](double v) { return std::max(0.0, v + 1); });
}
void Frames::button_objectedit_w1() {
    set_text_type([](double) { return 0.0; });
}
void Frames::button_objectedit_w2() {
    set_text_type([](double) { return 1.0; });
}
void Frames::button_objectedit_w3() {
    set_text_type([](double) { return 2.0; });
}
void Frames::button_objectedit_w4() {
    set_text_type([](double) { return 3.0; });
}
void Frames::button_objectedit_w5() {
    set_text_type([](double) { return 7.0; });
}
void Frames::button_objectedit_w6() {
    set_text_type([](double) { return 5.0; });
}

void Frames::button_objectedit_lminusminus() { step_z_level(-5); }
void Frames::button_objectedit_lminus() { step_z_level(-1); }
void Frames::button_objectedit_lplus() { step_z_level(1); }
void Frames::button_objectedit_lplusplus() { step_z_level(5); }

void Frames::button_objectedit_a1() { set_animation_type(-1); }
void Frames::button_objectedit_a2() { set_animation_type(0); }
void Frames::button_objectedit_a3() { set_animation_type(4); }
void Frames::button_objectedit_a4() { set_animation_type(3); }
void Frames::button_objectedit_a5() { set_animation_type(2); }
void Frames::button_objectedit_a6() { set_animation_type(1); }

// The sprite menu opens on the page held (number 3 of Data_editor_3) for a unit (0), with the
// unit and the menu's objects hidden.
void Frames::objectedit_open_sprites() {
    if (menu_locked() || !select_displays(0, str_objectedit)) return;
    FrameObject* o = editor_menus::edited_object();
    if (!o) return;
    mark_press_handled();
    set_str(instances_Data_editor_2, 3, empty_string);
    o->set_visible(false);
    lock_menu(5);
    show_displays(false);
    set_num(instances_Data_editor_3, 16, 0);
    run_loop<Loop::hideobjects>(1);
    call_script(str_submenu, str_spriteselect,
                script_table(num(instances_Data_editor_3, 3), num(instances_Data_editor_3, 16)));
}

void Frames::button_objectedit_name() { enter_text(4, 2); }
void Frames::button_objectedit_type() { enter_text(5, 1); }

void Frames::button_objectedit_type_obj() { set_kind(str_object); }
void Frames::button_objectedit_type_txt() { set_kind(str_text); }

void Frames::button_objectedit_colour() { open_colours(0); }
void Frames::button_objectedit_acolour() { open_colours(1); }

void Frames::button_object_colour_return_1() { return_with_colour(0); }
void Frames::button_object_colour_return_2() { return_with_colour(1); }

// The scripts reset the unit (with the object-list button the menu came from) and name its
// thumbnail's colour and sprite; the menu is built again for it. All five results are read
// before the next call.
void Frames::objectedit_reset() {
    FrameObject* o = menu_locked() ? nullptr : editor_menus::edited_object();
    if (!o) return;
    mark_press_handled();
    set_str(instances_Data_vars, 0, object_name(o));
    set_str(instances_Data_vars, 2, str(o, 2));
    call_script(str_editor_resetobject, fixed_value(o), object_name(o), num(instances_Data_editor_4, 25));
    int32_t colour_x = script_int(1), colour_y = script_int(2);
    set_str(instances_Data_vars, 1, script_string(3));
    set_num(instances_Data_vars, 10, script_bool(4) ? 1 : 0);
    set_str(instances_Data_vars, 2, script_string(5));
    call_script(str_HACK_updatethumbnailcolour, str(instances_Data_vars, 0), colour_x, colour_y);
    lock_menu(5);
    call_script(str_HACK_updatethumbnailsprite, str(instances_Data_vars, 0), str(instances_Data_vars, 1),
                num(instances_Data_vars, 10));
    run_loop<Loop::closeobjectsettings>(1);
    call_script(str_changemenu, str_objectedit, str(instances_Data_vars, 2));
}
