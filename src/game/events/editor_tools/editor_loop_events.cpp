// Events of editor loops: the edited object turned to its stored direction, a pick from the
// current-object list (handed to the scripts' "editor_pickobj"), and the border cells of the
// level area emptied on the first three layers of the tile map.
#include <SDL.h>

#include "game/constants/string_constants.h"
#include "game/events/editor_tools/editor_tools.h"
#include "game/frame/state.h"
#include "objects/data_objects.h"
#include "objects/tile_map.h"
#include "platform/input.h"
#include "runtime/numbers.h"

namespace {

constexpr int32_t empty_tile = 255;

// The pick needs the list idle: no drag (number 2 of Data_editor_3), no pick pending (7), no
// left Control, no other mode (13) and the list's page (1) open.
bool pick_allowed() {
    Frames& f = frames;
    return num(f.instances_Data_editor_3, 2) == 0 && num(f.instances_Data_editor, 7) == 0 && !is_key_down(SDLK_LCTRL) &&
           num(f.instances_Data_editor, 13) == 0 && num(f.instances_Data_editor, 1) == 3;
}

}  // namespace

// Object kinds 0, 2 and 3 turn; the stored direction counts quarter turns of the 32 directions.
void Frames::updateobjdir_apply() {
    if (!group_editor) return;
    FrameObject* o = held_instance(qualifier_0, num(instances_Editor_tileplacer, 5));
    if (!o) return;
    const double kind = num(o, 2);
    if (kind == 2 || kind == 3 || kind == 0) o->set_direction(to_int(num(o, 5) * 8), true);
}

void Frames::currobjlist_pick() {
    if (!group_editor || !menu_is(str_currobjlist)) return;
    FrameObject* button = held_instance(instances_Editor_objlistbutton, num(instances_Data_editor_3, 22));
    if (!button || !pick_allowed()) return;
    set_num(instances_Data_editor, 7, 10);
    editor_tools::spread_control_icons();
    editor_tools::ask_pick_object(button);
    const RuntimeString picked = script_string(1);
    set_str(instances_Data_editor, 5, picked);
    set_str(instances_Data_editor, 9, picked);
    call_script(str_closemenu);
    newest_set_visible(instances_Pausemenu_background, false);
    newest_set_visible(instances_Intro_selector, false);
}

// Top row, left column, right column, bottom row; the fill clips to each layer's size, and a
// missing layer is left alone.
void Frames::clear_map_edges() {
    auto* map = static_cast<TileMap*>(instances_Tile_Map.newest);
    if (!map) return;
    const int32_t w = to_int(num(instances_Data_general, 10)), h = to_int(num(instances_Data_general, 12));
    for (int32_t layer = 0; layer < 3; ++layer) {
        map->select_layer(layer);
        map->fill_tiles(0, 0, w - 1, 0, empty_tile, empty_tile);
        map->fill_tiles(0, 0, 0, h - 1, empty_tile, empty_tile);
        map->fill_tiles(w - 1, 0, w - 1, h - 1, empty_tile, empty_tile);
        map->fill_tiles(0, h - 1, w - 1, h - 1, empty_tile, empty_tile);
    }
}
