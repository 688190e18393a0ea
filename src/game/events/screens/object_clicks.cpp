// Mouse clicks on objects: the first event of the input pass finds the instances of the clickable
// types under the mouse and runs their click events with the instance as the clicked instance.
// Most clicks only mark the instance as pressed; the menus' tick events react to the mark. The
// editor's right and middle clicks and its colour pickers act here directly.
#include <cmath>

#include "game/constants/string_constants.h"
#include "game/events/editor_menus/object_list_actions.h"
#include "game/events/editor_tools/editor_tools.h"
#include "game/frame/state.h"
#include "objects/active.h"
#include "objects/data_objects.h"
#include "objects/display_objects.h"
#include "platform/input.h"

namespace {

// Key codes handed to is_key_down. left_ctrl gates the debug raise and both object-list removal
// and edit. left_shift gates the other removal.
constexpr int left_ctrl = 0x400000E0;
constexpr int left_shift = 0x400000E1;

// Set by handle_object_clicks before each event call. The events read it here instead of taking a
// parameter.
FrameObject* clicked_object() { return frames.clicked_instance; }

// --- The press mark: one press marks at most one instance

bool press_can_mark() {
    // Number 8 of Data_general_4 works as a shared lock. Once mark_press sets it, every later
    // instance in the walk fails this test. The instance itself must also have numbers 12 and 13
    // at 0, be shown, and the window must be focused.
    FrameObject* o = clicked_object();
    return num(frames.instances_Data_general_4, 8) == 0 && num(frames.instances_Data_general, 18) == 0 &&
           num(o, 12) == 0 && num(o, 13) == 0 && is_shown(o) && window_focused();
}

void mark_press() {
    // The lock is set first, then the instance's marks: 13 becomes 5 and 14 becomes 1. The menus'
    // tick events react to these marks.
    set_num(frames.instances_Data_general_4, 8, 1);
    set_num(clicked_object(), 13, 5);
    set_num(clicked_object(), 14, 1);
}

void object_press_mark() {
    // The edition check splits the two paths. press_mark calls both, and at most one of them acts.
    if (press_can_mark() && !edition_is(str_m)) mark_press();
}

// The touch edition hands the pressed instance over as well, and only while global value 1 is 2.
void object_press_mark_m() {
    if (!press_can_mark() || !edition_is(str_m) || global_values[1] != 2) return;
    mark_press();
    // The pressed instance's fixed value is stored so later events can find this instance again.
    set_num(frames.instances_Data_general_5, 11, fixed_value(clicked_object()));
}

void press_mark() {
    object_press_mark();
    object_press_mark_m();
}

// --- A map level, Ctrl + left click with the debug setting on: its state goes up to 3

void level_state_debug_raise() {
    INI* settings = newest_ini(frames.instances_Ini_settings);
    // Needs a settings ini whose debug value is 1 (0 when the key is absent), game mode 0 in
    // number 2 of Data_general, and left Ctrl held.
    if (!frames.group_ingame || !settings || settings->get_value(str_settings, str_debug, 0) != 1 ||
        num(frames.instances_Data_general, 2) != 0 || !is_key_down(left_ctrl))
        return;
    FrameObject* level = clicked_object();
    // Capped by min. A state of 2 becomes 3, and a state of 3 stays 3.
    set_num(level, 11, std::min(3.0, num(level, 11) + 1));
    // Saved under the world's group (string 1 of Data_general), keyed by the level's string 3.
    if (INI* save = newest_ini(frames.instances_Ini_save))
        save->set_value(str(frames.instances_Data_general, 1), str(level, 3), to_int(num(level, 11)));
}

// --- The editor's own clicks

void level_icon_delete_click() {
    // Every gate number must be 0, and the level's name (string 0) must be allowed for the current
    // world.
    if (!menu_is(str_level) || num(frames.instances_Data_editor, 7) != 0 ||
        num(frames.instances_Data_editor_4, 22) != 0 || num(frames.instances_Data_editor_2, 7) != 0 ||
        num(frames.instances_Data_editor, 1) != 0 || !level_name_allowed(world_name(), str(clicked_object(), 0)))
        return;
    set_str(frames.instances_Data_editor, 3, str(clicked_object(), 0));
    // Number 7 of Data_editor set to 5 is the gate that many click events check. Later events in
    // the same walk that test it do nothing.
    set_num(frames.instances_Data_editor, 7, 5);
    set_num(frames.instances_Data_editor_2, 7, 1);
    set_num(frames.instances_Data_editor_2, 11, 1);
    set_num(frames.instances_Data_vars, 0, fixed_value(clicked_object()));
    set_num(frames.instances_Data_editor_2, 1, 0);
    set_num(frames.instances_Data_editor_2, 2, 1);
    // The deletion itself waits for the deleteconfirm submenu. The clicked instance is remembered
    // in number 0 of Data_vars.
    call_script(str_submenu, str_deleteconfirm);
}

void iconselect_sprite_click() {
    if (!menu_is(str_iconselect)) return;
    // Narrows the levelnum selection to instances with flag 1. When none match, nothing changes.
    if (!select_where(frames.instances_Editor_levelnum, [](FrameObject* o) { return flag(o, 1); })) return;
    if (num(frames.instances_Data_editor_2, 7) != 0 || num(frames.instances_Data_editor, 7) != 0) return;
    // The clicked sprite button's number 1 is the icon frame used for every selected levelnum
    // instance and for the saved change.
    double frame_number = num(clicked_object(), 1);
    for_selected(frames.instances_Editor_levelnum, [&](FrameObject* o, int32_t) {
        static_cast<Active*>(o)->replace_frame(str_DOT_SLASH_Data_BS_Sprites_BS_icon_DOT_png, 0, 31,
                                               to_int(frame_number), 100000, 100000, 100000, 100000,
                                               int32_t(0xff000000));
    });
    call_script(str_savechange, str_Editor_levelnum, script_table(frame_number, nullptr, nullptr));
}

// A row of the current-object list that the list's selection names (number 22 of Data_editor_3).
bool is_named_row(FrameObject* row) { return object_from_fixed(num(frames.instances_Data_editor_3, 22)) == row; }

void currobjlist_remove(int held_key) {
    FrameObject* row = clicked_object();
    // Removes a row only if it is the row named by the list's selection, it is shown and not
    // marked in number 12, and the given key is held.
    if (num(frames.instances_Data_editor_4, 22) != 0 || !menu_is(str_currobjlist) ||
        num(frames.instances_Data_editor, 7) != 0 || !is_named_row(row) || num(frames.instances_Data_editor, 13) != 0 ||
        num(frames.instances_Data_editor_2, 7) != 0 || !is_shown(row) || num(row, 12) != 0 || !is_key_down(held_key))
        return;
    remove_current_object_row(row);
}

// Both variants sit in the same row of the walk, so a right click with either key held removes the
// row.
void currobjlist_remove_ctrl_click() { currobjlist_remove(left_ctrl); }
void currobjlist_remove_shift_click() { currobjlist_remove(left_shift); }

void currobjlist_edit_click() {
    FrameObject* row = clicked_object();
    // A held left Ctrl excludes editing, so Ctrl with right click removes the row instead of
    // opening it.
    if (!menu_is(str_currobjlist) || num(frames.instances_Data_editor, 7) != 0 ||
        num(frames.instances_Data_editor_2, 7) != 0 || !is_shown(row) || num(row, 12) != 0 ||
        num(frames.instances_Data_editor_3, 0) != 0 || num(frames.instances_Data_editor, 13) != 0 ||
        num(frames.instances_Data_editor_4, 22) != 0 || !is_named_row(row) || is_key_down(left_ctrl))
        return;
    set_num(frames.instances_Data_editor_3, 15, 1);
    set_num(frames.instances_Data_vars, 2, 0);
    set_num(frames.instances_Data_editor_3, 13, 1);
    set_num(frames.instances_Data_editor_4, 25, fixed_value(row));
    // The row's string 0 is split at commas. Its third element names the object for the objectedit
    // submenu, or an empty string when there is no parser.
    StringParser* parser = comma_parser();
    if (parser) parser->set_source(str(row, 0));
    // The gate is closed before the enter_objectedit loop runs.
    set_num(frames.instances_Data_editor, 7, 5);
    frames.run_loop<Loop::enter_objectedit>(1);
    call_script(str_submenu, str_objectedit, parser ? RuntimeString(parser->get_element(2)) : RuntimeString());
    set_num(frames.instances_Data_editor_2, 2, 0);
    set_num(frames.instances_Data_editor_2, 1, 0);
    set_num(frames.instances_Data_editor_2, 7, 1);
}

// --- Colour pickers: the palette cell under the mouse on the clicked selector

struct SelectorCell {
    // column and row are cell indexes; left and top are the selector's box edges; size is the
    // cell's side.
    double column, row, left, top, size;
    // Column 3 and row 2 give "3,2".
    RuntimeString text() const { return string_from_number(column) + str_COMMA + string_from_number(row); }
    uint32_t colour() const { return palette_colour(to_int(column), to_int(row)); }
};

SelectorCell cell_under_mouse(double size) {
    FrameObject* selector = clicked_object();
    double left = selector->get_box_edge(0), top = selector->get_box_edge(1);
    double column = 0, row = 0;
    // A size of 0 leaves the cell at 0,0 instead of dividing by zero. Example: with left 100,
    // mouse x 137 and size 12, the column is floor(37/12) = 3.
    if (size != 0) {
        column = std::floor((get_mouse_frame_x(&frames) - left) / size);
        row = std::floor((get_mouse_frame_y(&frames) - top) / size);
    }
    return {column, row, left, top, size};
}

void place_picker(InstanceList& picker, const SelectorCell& cell, bool move) {
    set_num(picker, 3, cell.column);
    set_num(picker, 4, cell.row);
    FrameObject* o = picker.newest;
    if (!move || !o) return;
    // Centres the picker in the cell. With left 100, column 3 and size 12: 100 + 36 + 6 = 142.
    o->set_position(to_int(cell.left + cell.column * cell.size + cell.size * 0.5),
                    to_int(cell.top + cell.row * cell.size + cell.size * 0.5));
    move_to_front(o);
}

// The map level edited in the add-level menu (the level that number 12 of Data_editor names).
FrameObject* edited_level() {
    // Returns the level only while the instance named by number 12 is still among the level
    // instances. Otherwise it returns null, and callers then skip the level's colour and strings.
    FrameObject* target = object_from_fixed(num(frames.instances_Data_editor, 12));
    if (!target) return nullptr;
    return select_where(frames.instances_level, [&](FrameObject* o) { return o == target; })
               ? first_selected(frames.instances_level)
               : nullptr;
}

void addlevel_clear_colour_right_click() {
    // A value of 0 in number 22 means no colour button is waiting. When it is 1,
    // addlevel_set_one_colour takes the click instead.
    if (!menu_is(str_addlevel) || num(frames.instances_Data_editor_2, 22) != 0) return;
    SelectorCell cell = cell_under_mouse(num(frames.instances_Data_general, 9));
    // A right click moves only the second picker and writes the clear colour's cell into string 8.
    place_picker(frames.instances_Editor_palettepicker_2, cell, true);
    if (FrameObject* level = edited_level()) set_str(level, 8, cell.text());
    editor_tools::editor_sound("click_");
}

void object_colour_pick_click() {
    if (!menu_is(str_object_colour) || num(frames.instances_Data_editor, 7) != 0) return;
    FrameObject* target = object_from_fixed(num(frames.instances_Data_editor, 12));
    // The target must belong to qualifier 0. After select_where, only the target is selected, so
    // only it is recoloured.
    if (!target || !select_where(frames.qualifier_0, [&](FrameObject* o) { return o == target; })) return;
    // Cells here are sized by number 8 of Data_sprite, not number 9 of Data_general. With move
    // false, only the picker's numbers change.
    SelectorCell cell = cell_under_mouse(num(frames.instances_Data_sprite, 8));
    place_picker(frames.instances_Editor_palettepicker, cell, false);
    set_num(frames.instances_Data_editor, 7, 5);
    uint32_t colour = cell.colour();
    for_selected(frames.qualifier_0, [&](FrameObject* o, int32_t) { o->set_colour(colour); });
}

void addlevel_both_colours_click() {
    if (!menu_is(str_addlevel) || num(frames.instances_Data_editor_2, 22) != 0) return;
    SelectorCell cell = cell_under_mouse(num(frames.instances_Data_general, 9));
    // A left click with no button waiting sets both colours. The level gets the colour itself and
    // string 9; the clear colour goes to string 8.
    FrameObject* level = edited_level();
    place_picker(frames.instances_Editor_palettepicker, cell, true);
    if (level) {
        level->set_colour(cell.colour());
        set_str(level, 9, cell.text());
    }
    place_picker(frames.instances_Editor_palettepicker_2, cell, true);
    if (level) set_str(level, 8, cell.text());
    editor_tools::editor_sound("click_");
}

// One of the two pickers chosen by its button ("setcolour" or "setclearcolour").
void addlevel_set_one_colour(const RuntimeString& button, bool clear_colour) {
    // Runs only while a colour button waits (number 22 is 1). The row runs
    // addlevel_both_colours_click first, which needs 0. This one then resets 22 to 0 and closes
    // gate 7, so one click never triggers both handlers, nor both buttons.
    if (!menu_is(str_addlevel) || num(frames.instances_Data_editor_2, 22) != 1 ||
        num(frames.instances_Data_editor, 7) != 0)
        return;
    // The waiting button is the one with this name whose number 16 is 1.
    if (!select_where(frames.instances_Editor_editorbutton,
                      [&](FrameObject* o) { return string_equals(&str(o, 0), &button) && num(o, 16) == 1; }))
        return;
    SelectorCell cell = cell_under_mouse(num(frames.instances_Data_general, 9));
    FrameObject* level = edited_level();
    if (clear_colour) {
        place_picker(frames.instances_Editor_palettepicker_2, cell, true);
        if (level) set_str(level, 8, cell.text());
    } else {
        place_picker(frames.instances_Editor_palettepicker, cell, true);
        if (level) {
            level->set_colour(cell.colour());
            set_str(level, 9, cell.text());
        }
    }
    editor_tools::editor_sound("click_");
    set_num(frames.instances_Data_editor, 7, 5);
    set_num(frames.instances_Data_editor_2, 22, 0);
    // Both button names go to the selection script, so the buttons' selection is redone after the
    // pick.
    call_script(str_makeselection, script_table(str_setcolour, str_setclearcolour), int32_t(3));
}

void addlevel_set_colour_click() { addlevel_set_one_colour(str_setcolour, false); }
void addlevel_set_clear_colour_click() { addlevel_set_one_colour(str_setclearcolour, true); }

// --- The hotbar: middle click empties a slot, right click toggles its lock

void hotbar_clear_slot_click() {
    FrameObject* button = clicked_object();
    if (!menu_is(str_editor)) return;
    // The hotbar slot is the button's number 1. The thumbnails sharing that slot are cleared and
    // hidden with it.
    double slot = num(button, 1);
    if (!select_where(frames.instances_Editor_thumbnail_hotbar, [&](FrameObject* o) { return num(o, 1) == slot; }))
        return;
    if (num(frames.instances_Data_editor_4, 22) != 0) return;
    set_str(button, 0, empty_string);
    set_num(button, 3, -1);
    set_num(button, 4, -1);
    for_selected(frames.instances_Editor_thumbnail_hotbar, [](FrameObject* o, int32_t) {
        set_str(o, 0, empty_string);
        o->set_visible(false);
    });
}

void hotbar_lock_toggle_click() {
    FrameObject* button = clicked_object();
    if (num(frames.instances_Data_editor_4, 22) != 0 || !menu_is(str_editor)) return;
    // Toggles between 0 and 1: 1 - 0 = 1 and 1 - 1 = 0.
    set_num(button, 2, 1 - num(button, 2));
    // The flair appears at the button's position on the button's layer index (0 when it has none),
    // then moves to layer 2.
    if (FrameObject* flair = create_instance(frames.instances_Editor_flair, position_x(button), position_y(button),
                                             button->layer ? button->layer->index : 0))
        flair->set_layer(2);
    play_variant_sound("editor_lock", 4, true);
}

// --- The walk

enum : uint8_t { left_button = 1, middle_button = 2, right_button = 3 };
using ClickEvent = void (*)();

// When editor is set, the row's events run only while the editor group is on. Unused entries in
// events are zero-initialized, and the first null entry ends the list.
struct ClickRow {
    uint8_t button;
    InstanceList* list;
    bool editor;
    ClickEvent events[4];
};

}  // namespace

void Frames::handle_object_clicks() {
    bool right = is_mouse_pressed(right_button), left = is_mouse_pressed(left_button),
         middle = is_mouse_pressed(middle_button);
    // Returns early when no button is pressed, since no row could match.
    if (!right && !left && !middle) return;
    // Rows run in table order. Within a row, events run in list order, and the colour selector's
    // order is what keeps one click from reaching several pickers.
    const ClickRow rows[] = {
        {left_button, &instances_level, false, {level_state_debug_raise}},
        {left_button, &instances_Editor_letterbutton, false, {press_mark}},
        {left_button, &instances_Editor_levelbutton, false, {press_mark}},
        {right_button, &instances_Editor_levelbutton, true, {level_icon_delete_click}},
        {left_button, &instances_Editor_editorbutton, false, {press_mark}},
        {left_button, &instances_Editor_spritebutton, false, {press_mark}},
        {right_button, &instances_Editor_spritebutton, true, {iconselect_sprite_click}},
        {left_button, &instances_Editor_sliderknob, false, {press_mark}},
        {left_button, &instances_Editor_objlistbutton, false, {press_mark}},
        {right_button, &instances_Editor_objlistbutton, true,
         {currobjlist_remove_ctrl_click, currobjlist_remove_shift_click, currobjlist_edit_click}},
        {right_button, &instances_Editor_colourselector, true, {addlevel_clear_colour_right_click}},
        {left_button, &instances_Editor_colourselector, true,
         {object_colour_pick_click, addlevel_both_colours_click, addlevel_set_colour_click,
          addlevel_set_clear_colour_click}},
        {middle_button, &instances_Editor_hotbarbutton, true, {hotbar_clear_slot_click}},
        {right_button, &instances_Editor_hotbarbutton, true, {hotbar_lock_toggle_click}},
        {left_button, &instances_Editor_hotbarbutton, false, {press_mark}},
        {left_button, &instances_Continue_box, false, {press_mark}},
    };
    for (const ClickRow& row : rows) {
        // A row runs only when its own button is pressed. One frame with several buttons pressed
        // can run rows for each of them.
        bool pressed = row.button == left_button ? left : row.button == right_button ? right : middle;
        if (!pressed) continue;
        // Every instance in slot (creation) order, selected or not; the size is read again after
        // each, since an event may add instances.
        for (size_t i = 1; i < row.list->slots.size(); ++i) {
            // The walk starts at slot 1, so slot 0 is never visited.
            FrameObject* o = row.list->slots[i].instance;
            // Empty slots, destroyed instances and instances not under the mouse are skipped.
            if (!o || (o->flags & object_destroyed) || !o->is_under_mouse()) continue;
            clicked_instance = o;
            for (ClickEvent event : row.events) {
                if (!event) break;
                // Checked before each event, so an event that turns the editor group off stops the
                // rest of the row.
                if (row.editor && !group_editor) break;
                event();
            }
        }
    }
}
