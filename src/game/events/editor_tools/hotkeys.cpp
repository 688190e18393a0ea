// Keys that act on the editor's map view without a menu: the quick words I (is), U (and) and
// Y (not), which the scripts add to the level; F4 (or the controller's auto-pick control), which
// opens the auto-pick name entry; R, which opens the current-object list with the object palette;
// and F held (or the controller's control, or a request of the scripts), which keeps the
// mass-direction mode of "editor_massdir" on.
#include <SDL.h>

#include "game/constants/string_constants.h"
#include "game/events/editor_tools/editor_tools.h"
#include "objects/display_objects.h"
#include "objects/text_input.h"

using namespace editor_tools;

namespace {

// The naming code of the auto-pick entry: "name2" hands its text to "editor_autopick".
constexpr double naming_autopick = 17;

// The map view takes hotkeys: no cooldown, no tutorial, no map selection, no palette drag.
bool map_view_takes_hotkeys() {
    return !menu_locked() && menu_is(str_editor) && !scripts_block_input() && num(editor4(), 21) == 0 &&
           num(editor3(), 0) == 0;
}

// A quick word switches the select and erase tools back to the normal one; the others stay.
void quick_word_tool_reset(int key) {
    if (!frames.group_editor || !is_key_pressed(key) || !map_view_takes_hotkeys()) return;
    double t = tool();
    if (t < 4 || t > 6 || t == 5) return;
    set_num(editor2(), 13, 0);
    show_chosen_tool(0);
    destroy_marks();
}

// U and Y: the script adds the word, the object in hand is refreshed, then the cooldown starts.
void quick_word(int key, const RuntimeString& script) {
    if (!frames.group_editor || !is_key_pressed(key) || !map_view_takes_hotkeys()) return;
    call_script(script, fixed_value(newest(frames.instances_Editor_levelplacer)));
    refresh_object_in_hand();
    lock_menu(5);
    editor_sound("editor_chk");
}

bool massdir_on() { return flag(frames.instances_Data_general_5, 1); }
bool normal_brush() { return num(editor(), 1) == 0; }
bool scripts_ask_massdir() { return string_equals(&str(editor4(), 6), &str_multidir); }
bool pad_massdir_held() { return num(controls2(), 24) == 1; }

}  // namespace

// F4 with the normal brush, or the controller's auto-pick control with any brush.
void Frames::editor_autopick_entry() {
    if (!group_editor) return;
    bool by_key = is_key_pressed(SDLK_F4) && map_view_takes_hotkeys() && normal_brush();
    bool by_pad =
        !by_key && map_view_takes_hotkeys() && num(controls(), 2) == 1 && num(instances_Data_controls_editor_3, 0) == 1;
    if (!by_key && !by_pad) return;
    if (auto* naming = static_cast<EditObject*>(instances_Editor_naming.newest)) naming->set_text(RuntimeString());
    set_num(editor(), 3, naming_autopick);
    run_loop<Loop::givename>(1);
    lock_menu(5);
    mark_press_handled();
}

void Frames::editor_quickis_tool_reset() { quick_word_tool_reset(SDLK_i); }

// Unlike U and Y, I also takes the normal brush, and its cooldown starts before the script runs.
void Frames::editor_quickis() {
    if (!group_editor || !is_key_pressed(SDLK_i) || !map_view_takes_hotkeys()) return;
    set_num(editor(), 1, 0);
    lock_menu(5);
    call_script(str_editor_quickis, fixed_value(newest(instances_Editor_levelplacer)));
    refresh_object_in_hand();
    editor_sound("editor_chk");
}

void Frames::editor_quickand_tool_reset() { quick_word_tool_reset(SDLK_u); }
void Frames::editor_quickand() { quick_word(SDLK_u, str_editor_quickand); }
void Frames::editor_quicknot_tool_reset() { quick_word_tool_reset(SDLK_y); }
void Frames::editor_quicknot() { quick_word(SDLK_y, str_editor_quicknot); }

// R: the current-object list slides in from the left, with the object palette and the dimmed
// background.
void Frames::editor_open_object_lists() {
    if (!group_editor || !is_key_pressed(SDLK_r) || !map_view_takes_hotkeys()) return;
    set_num(editor2(), 24, -width);
    set_num(editor4(), 2, 0);
    set_num(editor2(), 1, 0);
    set_num(editor2(), 2, 2);
    call_script(str_submenu, str_currobjlist);
    call_script(str_submenu, str_objlist, num(editor3(), 3));
    show_selector(true);
    if (FrameObject* background = instances_Pausemenu_background.newest) {
        background->set_visible(true);
        background->set_position(0, 0);
    }
    lock_menu(5);
}

// While the mode is requested by the scripts the call is repeated in every tick.
void Frames::editor_massdir_on() {
    if (!group_editor || !menu_is(str_editor)) return;
    bool by_key = is_key_down(SDLK_f) && !massdir_on() && normal_brush();
    bool by_pad = pad_massdir_held() && normal_brush() && !massdir_on();
    bool by_scripts = normal_brush() && scripts_ask_massdir();
    if (!by_key && !by_pad && !by_scripts) return;
    set_flag(instances_Data_general_5, 1, true);
    call_script(str_editor_massdir);
}

void Frames::editor_massdir_off() {
    if (!group_editor || !massdir_on()) return;
    bool released = !is_key_down(SDLK_f) && !pad_massdir_held() && !scripts_ask_massdir();
    if (menu_is(str_editor) && !released) return;
    set_flag(instances_Data_general_5, 1, false);
    destroy_all(instances_Editor_multidir);
}
