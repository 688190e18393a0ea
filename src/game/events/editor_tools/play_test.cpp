// Two commands of the editor's map view, each given in several ways. The word swap (button "swap",
// left Ctrl + R, or the controller's object-view control) flips the object/word view and asks the
// scripts for the counterpart of the object in hand. The play-test (button "test" or the
// controller's test control) saves the level to the temporary files and swaps to playing it.
#include <SDL.h>

#include "game/constants/string_constants.h"
#include "game/events/editor_tools/editor_tools.h"
#include "game/frame/state.h"
#include "platform/input.h"

void Frames::editor_word_swap() {
    if (!group_editor || !menu_is(str_editor) || num(instances_Data_editor, 1) != 0) return;
    bool tutorial = num(instances_Data_editor_4, 22) != 0;
    bool by_pad = num(instances_Data_controls_editor_2, 6) == 1 && !tutorial;
    bool by_button = !by_pad && !menu_locked() && editor_tools::editor_button_clicked(str_swap);
    bool by_key = !by_pad && !by_button && is_key_pressed(SDLK_r) && !tutorial && !menu_locked() &&
                  is_key_down(SDLK_LCTRL);
    if (!by_pad && !by_button && !by_key) return;
    set_num(instances_Data_editor_2, 10, 1 - num(instances_Data_editor_2, 10));
    call_script(str_objectwordswap, fixed_value(instances_Editor_levelplacer.newest),
                num(instances_Data_general_5, 21));
    run_loop<Loop::updatecursor>(1);
    set_num(instances_Data_editor, 7, 5);
    set_num(instances_Data_editor_2, 7, 1);
    // The map cursor waits above the play area until the cursor logic places it again.
    FrameObject* cursor = newest(instances_Editor_tileplacer);
    set_num(cursor, 1, num(cursor, 3));
    set_num(cursor, 2, num(cursor, 4));
    set_num(cursor, 6, 1);
    if (instances_Editor_tileplacer.newest) {
        cursor->set_visible(true);
        cursor->set_position(170, -146);
    }
    set_num(cursor, 21, 1);
}

void Frames::editor_play_test() {
    if (!group_editor || num(instances_Data_general, 2) != 5 || !menu_is(str_editor)) return;
    if (num(instances_Data_general, 18) != 0 || num(instances_Data_general, 14) != 0 || menu_locked() ||
        num(instances_Data_editor_4, 21) != 0 || num(instances_Data_editor, 13) != 0)
        return;
    if (!editor_tools::editor_button_clicked(str_test) && num(instances_Data_controls_editor_3, 8) != 1) return;
    set_num(instances_Data_editor_3, 14, 1);
    set_num(instances_Data_editor, 1, 0);
    set_num(instances_Data_editor, 8, num(instances_Data_editor_3, 9));
    // The test play starts without a held direction.
    for (int k : {1, 2, 10, 11}) set_num(instances_Data_controls, k, 0);
    run_loop<Loop::tempsave>(1);
    run_loop<Loop::swapeditor>(1);
}
