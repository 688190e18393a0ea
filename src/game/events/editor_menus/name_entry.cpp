// The end of the name entry: Return hands the typed text through "sanitizetext" to the loops that
// apply it, Escape drops it. A level code typed outside the editor's start menu and a save-slot
// name leave the editor when the entry ends.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/data_objects.h"
#include "objects/display_objects.h"
#include "objects/text_input.h"

namespace {

// Each public handler checks the same two things and then runs one shared ending. The checks are
// whether Return or Escape ended the entry while the editor group is on, and which naming code
// (number 3 of Data_editor) the entry serves: level code 12, save slot 15, or any other code as an
// editor name. cancel_entry and confirm_entry both empty the naming box, zero number 2 of
// Data_editor and give the tile cursor back. After that, each handler sets its own menu lock and
// may clear group_editor.
constexpr double naming_level_code = 12, naming_save_slot = 15;

double naming_code() { return num(frames.instances_Data_editor, 3); }
bool entry_open() { return menu_is(str_name); }
bool from_editor_start() { return string_equals(&str(frames.instances_Data_editor_3, 9), &str_editor_start); }
// True for every naming code except 12 and 15, so all other purposes share the plain name
// handlers.
bool editor_name() { return naming_code() != naming_level_code && naming_code() != naming_save_slot; }

void empty_naming_box() {
    if (auto* naming = static_cast<EditObject*>(frames.instances_Editor_naming.newest)) naming->set_text(RuntimeString());
}

// The cursor comes back from the entry's layer to the map's.
void give_back_cursor() {
    FrameObject* cursor = newest(frames.instances_Editor_tileplacer);
    cursor->set_position(83, -57);
    cursor->set_layer(1);
}

// Both need group_editor set; a key seen while the editor group is off ends no entry.
bool cancelled() { return frames.group_editor && text_input_cancelled(); }
bool confirmed() { return frames.group_editor && text_input_confirmed(); }

void cancel_entry() {
    empty_naming_box();
    set_num(frames.instances_Data_editor, 2, 0);
    give_back_cursor();
    set_str(frames.instances_Data_editor, 0, RuntimeString());
    lock_menu(5);
    mark_press_handled();
    call_script(str_closemenu);
}

void confirm_entry() {
    empty_naming_box();
    // The text goes through the script together with the naming code. Its cleaned result 1 sits in
    // string 0 of Data_editor while loops name and name2 run, with the menu closed between them,
    // and is emptied afterwards.
    call_script(str_sanitizetext, get_entered_text(), naming_code());
    set_str(frames.instances_Data_editor, 0, script_string(1));
    set_num(frames.instances_Data_editor, 2, 0);
    give_back_cursor();
    newest(frames.instances_Editor_tileplacer)->set_visible(false);
    frames.run_loop<Loop::name>(1);
    call_script(str_closemenu);
    frames.run_loop<Loop::name2>(1);
    set_str(frames.instances_Data_editor, 0, RuntimeString());
}

}  // namespace

void Frames::editor_name_cancel_code_start() {
    if (cancelled() && naming_code() == naming_level_code && entry_open() && from_editor_start()) cancel_entry();
}

void Frames::editor_name_cancel() {
    if (cancelled() && editor_name() && entry_open()) cancel_entry();
}

void Frames::editor_name_cancel_leave() {
    if (!cancelled()) return;
    // A level code typed from the start menu is handled by editor_name_cancel_code_start, so only
    // the other start menus leave the editor here.
    bool code_elsewhere = naming_code() == naming_level_code && entry_open() && !from_editor_start();
    bool save_slot = naming_code() == naming_save_slot && entry_open();
    if (!code_elsewhere && !save_slot) return;
    cancel_entry();
    group_editor = 0;
    show_selector(true);
}

void Frames::editor_name_confirm_code_start() {
    if (!confirmed() || naming_code() != naming_level_code || !entry_open() || !from_editor_start()) return;
    confirm_entry();
    lock_menu(num(instances_Data_general_5, 25));
}

void Frames::editor_name_confirm() {
    if (!confirmed() || !editor_name() || !entry_open()) return;
    confirm_entry();
    lock_menu(10);
    run_loop<Loop::name_afterwards>(1);
}

void Frames::editor_name_confirm_code_leave() {
    if (!confirmed() || naming_code() != naming_level_code || !entry_open() || from_editor_start()) return;
    confirm_entry();
    lock_menu(num(instances_Data_general_5, 25));
    group_editor = 0;
}

void Frames::editor_name_confirm_saveslot() {
    if (!confirmed() || naming_code() != naming_save_slot || !entry_open()) return;
    confirm_entry();
    lock_menu(5);
    group_editor = 0;
    // Reopens the current menu after the save slot is named.
    call_script(str_changemenu, current_menu());
}
