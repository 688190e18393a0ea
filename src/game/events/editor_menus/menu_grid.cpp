// Keyboard and controller navigation of the menus: every tick the scripts name the button at
// the menu grid cursor (column and row: numbers 1 and 2 of Data_editor_2); a select, back, page
// or remove-search press, or a script's request for an automatic press, records the button and
// runs the loop "buttonpress" once; the direction controls move the cursor through the grid,
// wrapping at its edges, and step the slider at the cursor.
#include <algorithm>
#include <cmath>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"

namespace {

InstanceList& editor_2() { return frames.instances_Data_editor_2; }
// Any nonzero value of number 22 counts as the tutorial here, while the tutorial guard and the
// tutorial position query below require it to be exactly 1.
bool tutorial() { return num(frames.instances_Data_editor_4, 22) != 0; }
// While number 22 of Data_editor_2 is nonzero, grid moves, the slider and the guarded select rows
// all stand still.
bool picking_colour() { return num(editor_2(), 22) != 0; }

// --- Presses

enum class MenuTrigger : uint8_t {
    select,
    back,
    automatic,
    page_right,
    page_left,
    page2_right,
    page2_left,
    remove_search
};
// How press_candidate matches a button: against the selected button's name, the back button's
// name, the scripts' mark (number 14 = 1) or the row's fixed name.
enum class NameTest : uint8_t { cursor, back_button, none, fixed };
// Extra conditions a row must meet, checked by guarded after the trigger.
enum class MenuGuard : uint8_t {
    none,
    not_picking_outside_list,  // no colour picking, and not the current-object list
    tutorial_in_list,          // the tutorial's current-object list
    untutored_unhandled,       // no tutorial, press not yet handled
    not_picking,
    untutored,
};
// Bit flags combined with |; press applies hold_selector, copy_name, clear_marks and flair before
// the loop, and cursor_mode_on and automatic_after after it.
enum : uint8_t {
    copy_name = 1,        // the pressed button's name becomes the selected button's
    flair = 2,            // a flair at every matching button
    clear_marks = 4,      // the press-handled mark and the menu input lock cleared before the loop
    hold_selector = 8,    // the selector stays put for this tick
    cursor_mode_on = 16,  // after the loop the controller drives the cursors
    automatic_after = 32, // after the loop: the cursor mode from the settings, number 24 of Data_general_2 cleared
};

// One press rule; name is only read by NameTest::fixed and is null in the other rows.
struct PressRow {
    InstanceList* list;
    MenuTrigger trigger;
    NameTest name_test;
    const RuntimeString* name;
    MenuGuard guard;
    uint8_t actions;
};

// A trigger fires only on a control value of exactly 1; back also needs a back button name (string
// 4 of Data_editor_3), since the back name test compares against it.
bool menu_triggered(MenuTrigger trigger) {
    switch (trigger) {
    case MenuTrigger::select: return num(frames.instances_Data_controls, 8) == 1;
    case MenuTrigger::back:
        return num(frames.instances_Data_controls, 5) == 1 && !str(frames.instances_Data_editor_3, 4).empty();
    case MenuTrigger::automatic: return true;
    case MenuTrigger::page_right: return num(frames.instances_Data_controls_editor, 22) == 1;
    case MenuTrigger::page_left: return num(frames.instances_Data_controls_editor, 23) == 1;
    case MenuTrigger::page2_right: return num(frames.instances_Data_controls_editor_2, 12) == 1;
    case MenuTrigger::page2_left: return num(frames.instances_Data_controls_editor_2, 13) == 1;
    case MenuTrigger::remove_search: return num(frames.instances_Data_controls_editor_3, 13) == 1;
    }
    return false;
}

bool guarded(MenuGuard guard) {
    switch (guard) {
    case MenuGuard::none: return true;
    case MenuGuard::not_picking_outside_list: return !picking_colour() && !menu_is(str_currobjlist);
    // Unlike tutorial(), this guard needs number 22 to be exactly 1.
    case MenuGuard::tutorial_in_list: return num(frames.instances_Data_editor_4, 22) == 1 && menu_is(str_currobjlist);
    case MenuGuard::untutored_unhandled: return !tutorial() && !press_handled();
    case MenuGuard::not_picking: return !picking_colour();
    case MenuGuard::untutored: return !tutorial();
    }
    return false;
}

// The button the row presses: shown, taking presses (number 12 = 0), named as the row says; an
// automatic press takes the buttons the scripts marked (number 14 = 1).
bool press_candidate(const PressRow& row, FrameObject* o) {
    // A hidden button or one with a nonzero number 12 is never pressed, whatever its name.
    if (num(o, 12) != 0 || !is_shown(o)) return false;
    switch (row.name_test) {
    // An empty selected name matches nothing, so a cursor on no button presses nothing.
    case NameTest::cursor: return !selected_button().empty() && string_equals(&str(o, 0), &selected_button());
    case NameTest::back_button: return string_equals(&str(o, 0), &str(frames.instances_Data_editor_3, 4));
    case NameTest::none: return num(o, 14) == 1;
    case NameTest::fixed: return string_equals(&str(o, 0), row.name);
    }
    return false;
}

// A press sets number 14 of Data_general to 5, and every press, move and slider step needs it to
// be 0, so once a row fires the others wait until that value is back to 0.
void press(const PressRow& row) {
    if (!navigation_on() || !menu_triggered(row.trigger) || num(frames.instances_Data_general, 14) != 0 ||
        num(frames.instances_Data_general, 18) != 0 || !guarded(row.guard))
        return;
    // The matching buttons stay selected; with none the row does nothing.
    if (!select_where(*row.list, [&](FrameObject* o) { return press_candidate(row, o); })) return;
    FrameObject* button = first_selected(*row.list);
    // Number 11 of Data_general_4 receives the pressed button's fixed value before the buttonpress
    // loop runs.
    set_num(frames.instances_Data_general_4, 11, fixed_value(button));
    if (row.actions & hold_selector) set_num(frames.instances_Intro_selector, 1, 1);
    if (row.actions & copy_name) set_str(editor_2(), 2, str(button, 0));
    set_num(frames.instances_Data_general, 14, 5);
    if (row.actions & clear_marks) {
        set_num(editor_2(), 7, 0);
        set_num(frames.instances_Data_editor, 7, 0);
    }
    // The flair goes on every selected button, not just the first, on that button's layer or layer
    // 0 without one.
    if (row.actions & flair) {
        for_selected(*row.list, [&](FrameObject* o, int32_t) {
            create_instance(frames.instances_Editor_flair, position_x(o), position_y(o), o->layer ? o->layer->index : 0);
        });
    }
    // The after-loop actions follow, so they override any cursor mode the loop set.
    frames.run_loop<Loop::buttonpress>(1);
    if (row.actions & cursor_mode_on) set_num(frames.instances_Data_controls_editor, 2, 1);
    if (row.actions & automatic_after) {
        // The cursor mode becomes number 9 of Data_3d capped at 1, e.g. 3 gives 1 and 0 gives 0.
        set_num(frames.instances_Data_controls_editor, 2, std::min(1.0, num(frames.instances_Data_3d, 9)));
        set_num(frames.instances_Data_general_2, 24, 0);
    }
}

// Rows built here press the editor's own buttons.
PressRow editor_row(MenuTrigger trigger, NameTest test, const RuntimeString* name, MenuGuard guard, uint8_t actions) {
    return {&frames.instances_Editor_editorbutton, trigger, test, name, guard, actions};
}

// The three rows of the palette lists (sprite, level and object-list buttons).
void press_list(InstanceList& list, MenuTrigger trigger) {
    switch (trigger) {
    // On the palette lists select is blocked only by colour picking and has no actions, unlike the
    // editor buttons' select.
    case MenuTrigger::select: press({&list, trigger, NameTest::cursor, nullptr, MenuGuard::not_picking, 0}); break;
    case MenuTrigger::back:
        press({&list, trigger, NameTest::back_button, nullptr, MenuGuard::untutored_unhandled, copy_name});
        break;
    // Every other trigger, page ones included, becomes an automatic press of the marked buttons.
    default:
        press(
            {&list, MenuTrigger::automatic, NameTest::none, nullptr, MenuGuard::untutored, hold_selector | copy_name});
        break;
    }
}

void press_page(MenuTrigger trigger, const RuntimeString& name) {
    // A page press hits the button of that fixed name and puts a flair on it.
    press(editor_row(trigger, NameTest::fixed, &name, MenuGuard::untutored_unhandled, copy_name | flair));
}

void press_remove_search(const RuntimeString& name) {
    // Like a page press, but the press-handled mark and menu input lock are also cleared before
    // the loop.
    press(editor_row(MenuTrigger::remove_search, NameTest::fixed, &name, MenuGuard::untutored_unhandled,
                     copy_name | clear_marks | flair));
}

// --- Cursor moves

// The index after a step d in a count of n, wrapping at both ends (0 when n is 0).

enum class GridAxis : uint8_t { row, column };

// Only the sign of these control values against the step matters.
double vertical() { return num(frames.instances_Data_controls, 19); }
double horizontal() { return num(frames.instances_Data_controls, 18); }
// Number 24 of Data_editor: 1 while the cursor's button is on the object-list or sprite palette.
double palette_flag() { return num(frames.instances_Data_editor, 24); }

// A row move changes index 2 within the count in number 4, a column move index 1 within number 3.
void move_cursor(GridAxis axis, double step, bool on_palette) {
    double direction = axis == GridAxis::row ? vertical() : horizontal();
    double count = num(editor_2(), axis == GridAxis::row ? 4 : 3);
    int index = axis == GridAxis::row ? 2 : 1;
    // direction * step > 0 needs the control to point the step's way, e.g. vertical -1 with step
    // -1 moves up, and 0 never moves; the flag test lets only one of the palette and plain move
    // families run, and a count of 1 or less leaves nothing to move to.
    if (!navigation_on() || num(frames.instances_Data_general, 14) != 0 || !(direction * step > 0) ||
        num(frames.instances_Data_general_2, 21) != 0 || picking_colour() || count <= 1 ||
        string_equals(&str(frames.instances_Data_editor_3, 5), &str_custom) || menu_is(str_currobjlist) ||
        palette_flag() != (on_palette ? 1 : 0))
        return;
    set_num(editor_2(), index, wrap_around(count, num(editor_2(), index), step));
    if (on_palette) {
        // On the object palette the repeat quickens: 7, 6, 5, 4, then 3 ticks.
        double steps = num(frames.instances_Data_editor, 25);
        set_num(frames.instances_Data_general_2, 21, 7 - steps);
        set_num(frames.instances_Data_editor, 25, std::min(4.0, steps + 1));
    } else {
        // Off the palette every repeat waits a fixed 10 in number 21 of Data_general_2.
        set_num(frames.instances_Data_general_2, 21, 10);
    }
    play_variant_sound("click_", 5, true);
    // After a row move the column is replaced by the first integer the menusetx script returns.
    if (axis == GridAxis::row) {
        call_script(str_menusetx);
        set_num(editor_2(), 1, script_int(1));
    }
}

// True when any button of the list carries the selected name; those buttons stay selected.
bool cursor_on_list(InstanceList& list) {
    const RuntimeString& name = selected_button();
    return select_where(list, [&](FrameObject* o) { return string_equals(&str(o, 0), &name); });
}

void step_slider(double step) {
    // The slider also needs the menu input lock (number 7 of Data_editor) clear and no tutorial.
    if (!navigation_on() || !cursor_on_list(frames.instances_Editor_slider) ||
        num(frames.instances_Data_general, 14) != 0 || num(frames.instances_Data_editor, 7) != 0 || picking_colour() ||
        !(horizontal() * step > 0) || string_equals(&str(frames.instances_Data_editor_3, 5), &str_custom) || tutorial())
        return;
    // Setting number 14 to 1 holds off presses and moves while the slider loop runs.
    set_num(frames.instances_Data_general, 14, 1);
    if (step > 0) frames.run_loop<Loop::sliderright>(1);
    else frames.run_loop<Loop::sliderleft>(1);
}

}  // namespace

// --- The button at the cursor, asked of the scripts every tick

void Frames::menugrid_position_query() {
    // The plain query runs only outside the tutorial and while number 5 of Data_general_2 is
    // positive.
    if (num(instances_Data_general_2, 5) <= 0 || tutorial()) return;
    call_script(str_menu_position, current_menu(), num(editor_2(), 1), num(editor_2(), 2),
                str(instances_Data_general, 5));
    set_str(editor_2(), 2, script_string(1));
    // Integer results 2 to 5 land in numbers 3 to 6 of Data_editor_2; numbers 3 and 4 are the grid
    // counts move_cursor wraps within.
    for (int k = 3; k <= 6; ++k) set_num(editor_2(), k, script_int(k - 1));
    // String 5 of Data_editor_3 is what the moves and the slider compare with str_custom to stand
    // still.
    set_str(instances_Data_editor_3, 5, script_string(6));
}

void Frames::menugrid_position_query_tutorial() {
    // The tutorial query passes the two tutorial strings of Data_editor_4 and leaves string 5 of
    // Data_editor_3 as it is.
    if (num(instances_Data_general_2, 5) <= 0 || num(instances_Data_editor_4, 22) != 1) return;
    call_script(str_tutomenu_position, str(instances_Data_editor_4, 3), str(instances_Data_editor_4, 4),
                num(editor_2(), 1), num(editor_2(), 2), str(instances_Data_general, 5));
    set_str(editor_2(), 2, script_string(1));
    for (int k = 3; k <= 6; ++k) set_num(editor_2(), k, script_int(k - 1));
    // Here the selector is also brought to the front.
    if (FrameObject* selector = instances_Intro_selector.newest) move_to_front(selector);
}

// --- Press rows

void Frames::menugrid_press_select() {
    press(editor_row(MenuTrigger::select, NameTest::cursor, nullptr, MenuGuard::not_picking_outside_list,
                     cursor_mode_on));
}
void Frames::menugrid_press_select_tutorial() {
    press(editor_row(MenuTrigger::select, NameTest::cursor, nullptr, MenuGuard::tutorial_in_list, cursor_mode_on));
}
void Frames::menugrid_press_back() {
    press(editor_row(MenuTrigger::back, NameTest::back_button, nullptr, MenuGuard::untutored_unhandled, copy_name));
}
// Without a guard, the automatic press works during the tutorial as well.
void Frames::menugrid_press_auto() {
    press(editor_row(MenuTrigger::automatic, NameTest::none, nullptr, MenuGuard::none,
                     hold_selector | copy_name | automatic_after));
}
void Frames::menugrid_press_page_right() { press_page(MenuTrigger::page_right, str_scroll_right); }
void Frames::menugrid_press_page_left() { press_page(MenuTrigger::page_left, str_scroll_left); }
void Frames::menugrid_press_page2_right() { press_page(MenuTrigger::page2_right, str_scroll_right2); }
void Frames::menugrid_press_page2_left() { press_page(MenuTrigger::page2_left, str_scroll_left2); }
// Two button names remove the search; each gets its own rule.
void Frames::menugrid_press_search_remove() { press_remove_search(str_search_remove); }
void Frames::menugrid_press_removesearch() { press_remove_search(str_removesearch); }
void Frames::menugrid_press_sprite_select() { press_list(instances_Editor_spritebutton, MenuTrigger::select); }
void Frames::menugrid_press_sprite_back() { press_list(instances_Editor_spritebutton, MenuTrigger::back); }
void Frames::menugrid_press_sprite_auto() { press_list(instances_Editor_spritebutton, MenuTrigger::automatic); }
void Frames::menugrid_press_level_select() { press_list(instances_Editor_levelbutton, MenuTrigger::select); }
void Frames::menugrid_press_level_back() { press_list(instances_Editor_levelbutton, MenuTrigger::back); }
void Frames::menugrid_press_level_auto() { press_list(instances_Editor_levelbutton, MenuTrigger::automatic); }
void Frames::menugrid_press_objlist_select() { press_list(instances_Editor_objlistbutton, MenuTrigger::select); }
void Frames::menugrid_press_objlist_back() { press_list(instances_Editor_objlistbutton, MenuTrigger::back); }
void Frames::menugrid_press_objlist_auto() { press_list(instances_Editor_objlistbutton, MenuTrigger::automatic); }

// --- The cursor's moves

void Frames::menugrid_palette_flag_clear() {
    // The two rules below set the flag again only when the cursor's button is on a palette list,
    // so it reflects the current cursor only when they run after this clear.
    if (navigation_on()) set_num(instances_Data_editor, 24, 0);
}
void Frames::menugrid_palette_flag_objlist() {
    if (navigation_on() && cursor_on_list(instances_Editor_objlistbutton)) set_num(instances_Data_editor, 24, 1);
}
void Frames::menugrid_palette_flag_sprite() {
    if (navigation_on() && cursor_on_list(instances_Editor_spritebutton)) set_num(instances_Data_editor, 24, 1);
}
// Leaving the palette ends its quickened repeat.
void Frames::menugrid_palette_leave_reset() {
    // Acts only off the palette with a quickened count left, restoring the plain wait of 10.
    if (palette_flag() != 0 || num(instances_Data_editor, 25) <= 0) return;
    set_num(instances_Data_editor, 25, 0);
    set_num(instances_Data_general_2, 21, 10);
}

void Frames::menugrid_move_up() { move_cursor(GridAxis::row, -1, false); }
void Frames::menugrid_move_down() { move_cursor(GridAxis::row, 1, false); }
void Frames::menugrid_move_left() { move_cursor(GridAxis::column, -1, false); }
void Frames::menugrid_move_right() { move_cursor(GridAxis::column, 1, false); }
void Frames::menugrid_palette_move_up() { move_cursor(GridAxis::row, -1, true); }
void Frames::menugrid_palette_move_down() { move_cursor(GridAxis::row, 1, true); }
void Frames::menugrid_palette_move_left() { move_cursor(GridAxis::column, -1, true); }
void Frames::menugrid_palette_move_right() { move_cursor(GridAxis::column, 1, true); }

void Frames::menugrid_palette_step_reset() {
    // Letting go of both directions on the palette starts the quickening again from a wait of 7.
    if (horizontal() == 0 && vertical() == 0 && palette_flag() == 1) set_num(instances_Data_editor, 25, 0);
}

void Frames::menugrid_slider_right() { step_slider(1); }
void Frames::menugrid_slider_left() { step_slider(-1); }

// --- A find-position request reaches the scripts at most once

void Frames::menugrid_find_request() {
    // The request (string 8 of Data_editor_4) reaches the scripts only if this runs before its
    // clear in the same tick.
    if (navigation_on() && !str(instances_Data_editor_4, 8).empty() && !tutorial())
        call_script(str_findmenupos, str(instances_Data_editor_4, 8));
}

void Frames::menugrid_find_request_clear() {
    // The clear does not check the tutorial, so a request made during it is dropped without a
    // call.
    if (!str(instances_Data_editor_4, 8).empty()) set_str(instances_Data_editor_4, 8, empty_string);
}
