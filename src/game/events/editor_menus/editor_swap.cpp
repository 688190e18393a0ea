// F3 swaps between the editor and a play-test of the level being edited; a level started outside
// the editor swaps only with the debug setting on.
#include <SDL.h>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/data_objects.h"
#include "platform/input.h"

namespace {

bool swap_key_free() {
    const Frames& f = frames;
    return is_key_pressed(SDLK_F3) && num(f.instances_Data_general, 14) == 0 && num(f.instances_Data_general, 18) == 0 &&
           num(f.instances_Data_general_3, 18) == 0 && num(f.instances_Data_editor, 13) == 0 &&
           num(f.instances_Data_editor_4, 21) == 0 && num(f.instances_Data_editor_4, 22) == 0;
}

}  // namespace

void Frames::editor_swap_key_debug() {
    if (swap_key_free() && debug_setting() == 1 && playing() && num(instances_Data_editor, 14) != 2)
        run_loop<Loop::swapeditor>(1);
}

void Frames::editor_swap_key_return() {
    if (swap_key_free() && playing() && num(instances_Data_editor, 14) >= 1) run_loop<Loop::swapeditor>(1);
}

// The level is saved to the temporary files first: the play-test loads it from there.
void Frames::editor_swap_key_test() {
    if (!swap_key_free() || num(instances_Data_general, 2) != 5 || !menu_is(str_editor)) return;
    set_num(instances_Data_editor_3, 14, 1);
    set_num(instances_Data_editor, 1, 0);
    set_num(instances_Data_editor, 8, num(instances_Data_editor_3, 9));
    run_loop<Loop::tempsave>(1);
    run_loop<Loop::swapeditor>(1);
}
