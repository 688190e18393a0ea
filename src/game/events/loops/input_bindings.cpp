// The player's control bindings. The settings file keeps one group per input kind ("keyboard",
// "gamepad", "gamepad_editor", "gamepad_currobjlist"): a key per action, its value the text of a
// key code or a gamepad control. The default loops write each kind's defaults from a table below;
// "controlsetup" copies the settings into the controls table (the Array object: column = input
// kind, row = control), which the per-tick binding events read.
#include <iterator>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/data_objects.h"
#include "objects/keki_object.h"
#include "platform/controllers.h"
#include "runtime/numbers.h"

namespace {

// A default binding: the action, its text, and for the editor's pad bindings the control id that
// replaces the text when a controller is connected (-1: the same text). A stick binding names the
// pair of axes without a direction ("a0" from the id of axis 0's + side).
struct Binding {
    const RuntimeString& action;
    const RuntimeString& text;
    int32_t pad_id = -1;
    bool stick = false;
};

// SDL key codes: the arrows, then d, w, a, s, space, return, space, return, z, backspace, r, r, p.
const Binding keyboard_defaults[] = {
    {str_right, str_1073741903}, {str_up, str_1073741906},   {str_left, str_1073741904}, {str_down, str_1073741905},
    {str_right2, str_100},       {str_up2, str_119},         {str_left2, str_97},        {str_down2, str_115},
    {str_idle, str_32},          {str_idle2, str_13},        {str_confirm, str_32},      {str_confirm2, str_13},
    {str_undo, str_122},         {str_undo2, str_8},         {str_restart, str_114},     {str_restart2, str_114},
    {str_pause, str_112},
};

// Without a controller: the first stick and the d-pad to move, button numbers for the rest.
const Binding gamepad_defaults[] = {
    {str_move, str_a0}, {str_move2, str_dpad}, {str_confirm, str_0}, {str_confirm2, str_2},
    {str_idle, str_0},  {str_idle2, str_2},    {str_undo, str_1},    {str_undo2, str_3},
    {str_restart, str_5}, {str_restart2, str_4}, {str_pause, str_9},
};

// With a controller: the control ids of the pad in decimal, the stick named from axis 0's id.
struct PadId {
    const RuntimeString& action;
    int32_t id;
};
const PadId connected_pad_defaults[] = {
    {str_confirm, 0}, {str_confirm2, 1}, {str_idle, 0},      {str_idle2, 1},
    {str_undo, 2},    {str_undo2, 3},    {str_restart, 136}, {str_restart2, 6}, {str_pause, 8},
};

const Binding editor_pad_defaults[] = {
    {str_move, str_a0, 128, true},
    {str_rotate, str_a2, 132, true},
    {str_place, str_b0, 0},
    {str_copy, str_b1, 2},
    {str_drag, str_b2, 1},
    {str_undo, str_b3, 3},
    {str_scrollleft_hotbar, str_a4_PLUS, -1},
    {str_scrollright_hotbar, str_a5_PLUS, -1},
    {str_scrollleft_tool, str_b6, 6},
    {str_scrollright_tool, str_b7, 7},
    {str_currobjlist, str_b8, 8},
    {str_quickmenu, str_b9, 9},
    {str_swap, str_b0, 0},
    {str_emptytile, str_b3, 3},
    {str_showdir, str_b2, 1},
    {str_cut, str_b1, 2},
    {str_autopick, str_a4_PLUS, 136},
    {str_pickempty, str_a5_PLUS, 138},
    {str_empty_hotbar, str_b7, 6},
    {str_lock, str_b6, 7},
    {str_save, str_b9, 8},
    {str_test, str_b8, 9},
    {str_scrollright_layer, str_h0_DOT_2, 145},
    {str_moveall, str_h0_DOT_4, 146},
    {str_scrollleft_layer, str_h0_DOT_8, 147},
    {str_altpress, str_h0_DOT_1, 144},
};
// The controller's values are written in the table's order but for two swapped pairs.
const int32_t editor_pad_controller_order[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                               13, 14, 15, 16, 17, 19, 18, 21, 20, 22, 23, 24, 25};
static_assert(std::size(editor_pad_controller_order) == std::size(editor_pad_defaults));

const Binding list_pad_defaults[] = {
    {str_move, str_a0, 128, true},
    {str_select, str_b0, 0},
    {str_swap, str_b1, 2},
    {str_drag, str_b2, 1},
    {str_tooltip, str_b3, 3},
    {str_scrollleft, str_a4_PLUS, -1},
    {str_scrollright, str_a5_PLUS, -1},
    {str_closemenu, str_b8, 8},
    {str_tags, str_b9, 9},
    {str_remove, str_h0_DOT_1, 144},
    {str_edit, str_h0_DOT_2, 145},
    {str_addnew, str_h0_DOT_4, 146},
    {str_search, str_h0_DOT_8, 147},
    {str_autoadd, str_b6, 6},
    {str_altsave, str_b5, 5},
    {str_settings, str_b4, 4},
    {str_menu, str_b5, 5},
};

// The settings groups of the input kinds, by controls-table column.
const RuntimeString* const input_kind_groups[] = {&str_keyboard, &str_gamepad, &str_gamepad_editor,
                                                  &str_gamepad_currobjlist};

void write_binding(const RuntimeString& group, const RuntimeString& action, const RuntimeString& value) {
    ini_set_string(frames.instances_Ini_settings, group, action, value);
}

template <size_t N>
void write_bindings(const RuntimeString& group, const Binding (&rows)[N]) {
    for (const Binding& row : rows) write_binding(group, row.action, row.text);
}

RuntimeString controller_text(const Binding& row) {
    if (row.pad_id < 0) return row.text;
    RuntimeString text = JoyToKey::id_to_text(row.pad_id);
    if (row.stick) string_resize(&text, text.size() - 1);
    return text;
}

void set_controls_cell(const RuntimeString& value, int32_t column, int32_t row) {
    if (auto* table = static_cast<ArrayObject*>(frames.instances_Array.newest)) table->set(value, column, row, -1);
}

// Cell (column, row) of the controls table := the binding the settings hold for the control that
// the scripts name for it, in the group of Data_vars string 0 (empty when there is none).
void copy_binding(int32_t column, int32_t row) {
    call_script(str_getcontrolname, column, row);
    RuntimeString action = script_string(1);
    set_controls_cell(ini_string(frames.instances_Ini_settings, str(frames.instances_Data_vars, 0), action), column, row);
}

// Refills one editor column of the controls table from its settings group.
void copy_editor_bindings(const RuntimeString& group, int32_t controls) {
    set_str(frames.instances_Data_vars, 0, group);
    frames.run_loop<Loop::csetup_keys_editor>(controls);
}

}  // namespace

void Frames::loop_default_keyboard() { write_bindings(str_keyboard, keyboard_defaults); }

void Frames::default_gamepad_without_pad() {
    if (!is_joystick_connected(1)) write_bindings(str_gamepad, gamepad_defaults);
}

void Frames::default_gamepad_pad_ids() {
    if (!is_joystick_connected(1)) return;
    write_binding(str_gamepad, str_move, controller_text({str_move, str_a0, 128, true}));
    write_binding(str_gamepad, str_move2, str_dpad);
    for (const PadId& row : connected_pad_defaults) write_binding(str_gamepad, row.action, string_from_int(row.id));
}

void Frames::default_pad_editor_keys() { write_bindings(str_gamepad_editor, editor_pad_defaults); }

void Frames::default_pad_currobjlist_always() { write_bindings(str_gamepad_currobjlist, list_pad_defaults); }

void Frames::default_pad_editor_keys_2() {
    if (!is_joystick_connected(1)) return;
    for (int32_t i : editor_pad_controller_order)
        write_binding(str_gamepad_editor, editor_pad_defaults[i].action, controller_text(editor_pad_defaults[i]));
}

void Frames::default_pad_currobjlist_keys() {
    if (!is_joystick_connected(1)) return;
    for (const Binding& row : list_pad_defaults) write_binding(str_gamepad_currobjlist, row.action, controller_text(row));
}

// "defaultpad_editor" (three passes from the editor settings): the defaults on the first pass,
// column 2 refreshed on the third, column 3 on a fourth.
void Frames::default_pad_editor_first_pass() {
    if (loop(Loop::defaultpad_editor).index == 0) run_loop<Loop::default_gamepad_editor>(1);
}
void Frames::defaultpad_editor_copy_editor_keys() {
    if (loop(Loop::defaultpad_editor).index == 2) copy_editor_bindings(str_gamepad_editor, 26);
}
void Frames::defaultpad_editor_copy_list_keys() {
    if (loop(Loop::defaultpad_editor).index == 3) copy_editor_bindings(str_gamepad_currobjlist, 17);
}
void Frames::loop_csetup_keys_editor() {
    copy_binding(loop(Loop::defaultpad_editor).index, loop(Loop::csetup_keys_editor).index);
}

// The "n" edition takes the editor's pad columns from its scripts, not from the settings.
void Frames::loop_defaultpad_editor_n() {
    int32_t pass = loop(Loop::defaultpad_editor_n).index;
    if (pass == 0) run_loop<Loop::keys_editor_n>(26);
    else if (pass == 1) run_loop<Loop::keys_editor_n>(17);
}
void Frames::loop_keys_editor_n() {
    int32_t column = loop(Loop::defaultpad_editor_n).index, row = loop(Loop::keys_editor_n).index;
    call_script(str_geteditorkey_n, column, row);
    set_controls_cell(script_string(1), column + 2, row);
}

void Frames::controlsetup_reload() { run_loop<Loop::csetup_input>(4); }
void Frames::controlsetup_reset_sticks() {
    set_num(instances_Data_controls, 16, -1);
    set_num(instances_Data_controls, 17, -1);
}

// One input kind per pass: the scripts say how many controls it has.
void Frames::loop_csetup_input() {
    int32_t kind = loop(Loop::csetup_input).index;
    if (kind < 0 || kind >= int32_t(std::size(input_kind_groups))) return;
    set_str(instances_Data_vars, 0, *input_kind_groups[kind]);
    call_script(str_getinputcount, kind + 1);
    run_loop<Loop::csetup_keys>(script_int(1));
}
void Frames::loop_csetup_keys() { copy_binding(loop(Loop::csetup_input).index, loop(Loop::csetup_keys).index); }

void Frames::resetcontrolindicators_font() {
    bool chinese = string_equals(&str(instances_Data_general, 7), &str_zhcn);
    KekiObject::set_font(chinese ? str_DOT_SLASH_Data_SLASH_mergedsc_DOT_ttf : str_DOT_SLASH_Data_SLASH_merged_DOT_ttf);
}

// The in-game hint texts made again: the old custom texts go (the letters went in the loop), the
// scripts rewrite the text of every hint icon but the direction ones, and what is left of the old
// texts (destroying waits for the end of the update) goes behind the new ones and is marked.
namespace {
bool in_game_text(FrameObject* o) { return str_is(o, 1, str_InGame); }
bool in_game_letter(FrameObject* o) { return str_is(o, 0, str_InGame); }
}  // namespace

void Frames::control_hints_remove_custom_texts() { destroy_where(instances_Hud_customtext, in_game_text); }

void Frames::control_hints_rewrite_icons() {
    if (select_where(instances_ControlIcon, [](FrameObject* o) {
            return num(o, 6) == 1 && !str_is(o, 2, str_up) && !str_is(o, 2, str_left) && !str_is(o, 2, str_right);
        }))
        for_each_selected(instances_ControlIcon, rewrite_control_icon_text_slot, [this] { rewrite_control_icon_text(); });
}

void Frames::control_hints_letters_to_back() { each_where(instances_Letter, in_game_letter, move_to_back); }

void Frames::control_hints_mark_custom_texts() {
    each_where(instances_Hud_customtext, in_game_text, [](FrameObject* o) { set_num(o, 2, 2); });
}
