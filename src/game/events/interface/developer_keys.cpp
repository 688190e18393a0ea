// Keys for the game's developers and testers: the scripts' debug entry points, a reset of all
// settings to their defaults (behind a full cover, then a restart of the frame), the edited
// level's size back to 17 x 10, and a list of the texts under the pointer.
#include <SDL.h>

#include "game/frame/state.h"
#include "objects/tile_map.h"
#include "platform/input.h"
#include "platform/window.h"

namespace {

// Number 10 of Data_general_2 is the developer switch.
bool developer() { return num(frames.instances_Data_general_2, 10) == 1; }
// Number 21 of Data_general_3 counts a restore request on from 1; 0 when idle.
constexpr int restore_counter = 21;

}  // namespace

void Frames::dev_key_debug_function() {
    if (developer() && is_key_down(SDLK_LCTRL) && is_key_pressed(SDLK_b)) call_script(str_debugfunction);
}

// The restore runs through the counter: the key sets it to 1 and covers the screen, the count
// makes it 2 in the same tick, and at 2 the scripts restore the settings and the frame restarts.
// The save-slot screen's progress reset sets the counter itself and joins at the count.
void Frames::dev_restore_defaults_start() {
    if (!is_key_pressed(SDLK_F2) || !is_key_down(SDLK_LCTRL) || num(instances_Data_general_3, restore_counter) != 0)
        return;
    set_num(instances_Data_general_3, restore_counter, 1);
    FrameObject* cover = instances_Pausemenu_background.newest;
    if (!cover) return;
    cover->set_visible(true);
    cover->set_layer(2);
    cover->colour |= 0xFF000000u;  // opaque
    cover->set_position(0, 0);
    cover->set_colour(palette_colour(0, 4));
}
void Frames::dev_restore_defaults_count() {
    if (num(instances_Data_general_3, restore_counter) > 0) add_num(instances_Data_general_3, restore_counter, 1);
}
void Frames::dev_restore_defaults_finish() {
    if (num(instances_Data_general_3, restore_counter) != 2) return;
    call_script(str_restoredefaults);
    pending_frame = frame_index;
}

// In the editor's main view: every layer of the tile map cut or grown to 17 x 10 (new cells
// empty), with the edges cleared before and the display scale worked out again after.
void Frames::dev_key_level_size_reset() {
    if (game_mode() != 5 || !menu_is(str_editor) || !developer() || !is_key_pressed(SDLK_i) ||
        !is_key_down(SDLK_LCTRL) || !has_input_focus())
        return;
    run_loop<Loop::clearedges>(1);
    set_num(instances_Data_general, 10, 17);
    set_num(instances_Data_general, 12, 10);
    if (auto* map = static_cast<TileMap*>(instances_Tile_Map.newest)) {
        for (int32_t layer = 0; layer < 3; ++layer) {
            map->select_layer(layer);
            map->resize_layer(to_int(num(instances_Data_general, 10)), to_int(num(instances_Data_general, 12)));
        }
    }
    run_loop<Loop::roomsize>(1);
}

// V outside play (with the debug setting on): the debug list emptied, then the scripts' menu
// report.
void Frames::dev_key_menu_debug() {
    if (debug_setting() != 1 || !is_key_pressed(SDLK_v) || game_mode() == 0 || !has_input_focus()) return;
    if (ListObject* list = debug_list()) list->clear();
    call_script(str_menudebug);
}

// While the inspector is on (not in the promo edition): the text of the first shown letter under
// the pointer goes to the debug list, again every tick.
void Frames::dev_text_inspector() {
    if (num(instances_Data_general_3, 22) != 1 || num(instances_Data_general_3, 7) != 0) return;
    if (!select_where(instances_Letter, [](FrameObject* o) { return o->is_under_mouse() && is_shown(o); })) return;
    if (ListObject* list = debug_list()) list->add_line(str(first_selected(instances_Letter), 0));
}
