// The editor's map layer and brush: choosing a tile layer (Ctrl+1..3, the layer buttons, the
// next and previous controls), keeping the map's current layer on it every tick, choosing a brush
// from the current-object list and dropping it when the placed kind changes, the path set-up
// menu, and the resting state of the selection markers.
#include <SDL.h>

#include <cmath>

#include "game/constants/string_constants.h"
#include "game/events/editor_tools/editor_files.h"
#include "game/frame/state.h"
#include "objects/tile_map.h"
#include "platform/input.h"

namespace {

bool editor_menu() { return menu_is(str_editor); }

// An editor button being pressed (its number 14 is 1) whose string 0 is the name.
bool editor_button_pressed(const RuntimeString& name) {
    // Only the result of each_where is used, because the action is empty. The call therefore just
    // reports whether any button has number 14 at 1 and string 0 equal to the name.
    return each_where(
        frames.instances_Editor_editorbutton, [&](FrameObject* o) { return num(o, 14) == 1 && str_is(o, 0, name); },
        [](FrameObject*) {});
}

// Gives 0 when there is no map. So editor_layer_select_3 refuses layer 3, and editor_layer_clamp
// treats a missing map as having too few layers.
int32_t map_layers() {
    TileMap* map = static_cast<TileMap*>(frames.instances_Tile_Map.newest);
    return map ? int32_t(map->get_layer_count()) : 0;
}

void show_layer(int32_t layer) {
    // makeselection takes a 1-based index into the table, so layer 0 highlights the "layer1"
    // button.
    call_script(str_makeselection, script_table(str_layer1, str_layer2, str_layer3), layer + 1);
}

void show_brush(double brush) {
    // The brush number picks an entry by its 1-based position. Brush 1 highlights the level brush,
    // 3 the path brush and 4 the special brush, which matches the numbers that select_brush
    // stores.
    call_script(str_makeselection,
                script_table(str_brush_normal, str_brush_level, str__brush_cursor, str_brush_path, str_brush_special),
                to_int(brush) + 1);
}

void select_layer(int32_t layer, int key_code, const RuntimeString& button, bool exists) {
    Frames& f = frames;
    // Nothing happens while number 0 of Data_editor is nonzero, or when the layer does not exist.
    // The key path also needs number 22 of Data_editor_4 to be 0, the value that in_tutorial in
    // the hotbar code reads as off.
    if (!f.group_editor || !editor_menu() || num(f.instances_Data_editor, 0) != 0 || !exists) return;
    bool key = is_key_pressed(key_code) && is_key_down(SDLK_LCTRL) && num(f.instances_Data_editor_4, 22) == 0;
    if (!key && !editor_button_pressed(button)) return;
    // Number 9 of Data_editor_3 remembers the last tile layer. The brush-drop events and the
    // level-list reset copy it back into number 8 when a brush with no tile layer is dropped.
    set_num(f.instances_Data_editor_3, 9, layer);
    set_num(f.instances_Data_editor, 8, layer);
    // Number 7 is set to 5. step_layer, select_brush and editor_pathsetup_open each act only while
    // number 7 is 0.
    set_num(f.instances_Data_editor, 7, 5);
    // Choosing a layer also puts the brush back to normal tiles (brush 0).
    set_num(f.instances_Data_editor, 1, 0);
    show_layer(layer);
    set_num(f.instances_Editor_tileplacer, 6, 0);
}

void step_layer(int control, double step) {
    Frames& f = frames;
    if (!f.group_editor || !editor_menu() || num(f.instances_Data_editor, 0) != 0 ||
        num(f.instances_Data_controls_editor, control) != 1 || num(f.instances_Data_editor, 7) != 0)
        return;
    // Wraps over three layers, for example 0 stepping by -1 gives fmod(2, 3) = 2, and 2 stepping
    // by +1 gives fmod(6, 3) = 0. The map's layer count is not checked here; editor_layer_clamp
    // later moves a layer of 2 back to 1 on a map with two layers or fewer.
    double layer = std::fmod(num(f.instances_Data_editor, 8) + step + 3, 3);
    set_num(f.instances_Data_editor, 8, layer);
    set_num(f.instances_Data_editor, 7, 5);
    set_num(f.instances_Data_editor, 1, 0);
    set_num(f.instances_Data_editor_3, 9, layer);
    show_layer(to_int(layer));
    set_num(f.instances_Editor_tileplacer, 6, 0);
}

// A brush button of the current-object list: brush number, layer (-1: the last tile layer) and
// the kind the placer then puts down.
void select_brush(const RuntimeString& button, double brush, double layer, const RuntimeString& kind) {
    Frames& f = frames;
    if (!f.group_editor || !menu_is(str_currobjlist) || num(f.instances_Data_editor, 7) != 0 ||
        !editor_button_pressed(button))
        return;
    set_num(f.instances_Data_editor, 7, 4);
    set_num(f.instances_Data_editor, 1, brush);
    // A layer of -1 means the remembered tile layer (number 9 of Data_editor_3). The level brush
    // stores 3 and the special brush stores 4 instead, which are not tile layers.
    set_num(f.instances_Data_editor, 8, layer < 0 ? num(f.instances_Data_editor_3, 9) : layer);
    show_brush(brush);
    set_str(f.instances_Editor_levelplacer, 0, kind);
    // The cursor is rebuilt once so that it shows the new kind from string 0 of the placer.
    f.run_loop<Loop::updatecursor>(1);
}

// The brush falls back to normal tiles when the placer no longer puts down its kind.
bool brush_dropped(const RuntimeString& kind, double brush) {
    Frames& f = frames;
    // Returns false while the placer's string 0 still equals the brush's kind, or while another
    // brush is current. Otherwise it drops the brush to 0 and returns true, so the caller can also
    // restore the layer.
    if (!f.group_editor || num(f.instances_Data_editor, 1) != brush || !editor_menu() ||
        string_equals(&str(f.instances_Editor_levelplacer, 0), &kind))
        return false;
    set_num(f.instances_Data_editor, 1, 0);
    return true;
}

}  // namespace

void Frames::editor_layer_select_1() { select_layer(0, SDLK_1, str_layer1, true); }
void Frames::editor_layer_select_2() { select_layer(1, SDLK_2, str_layer2, true); }
void Frames::editor_layer_select_3() {
    // The third layer can only be chosen on a map with at least three layers.
    if (group_editor) select_layer(2, SDLK_3, str_layer3, map_layers() >= 3);
}

void Frames::editor_layer_next() { step_layer(24, 1); }
void Frames::editor_layer_previous() { step_layer(25, -1); }

void Frames::editor_layer_clamp() {
    // Acts only on layer 2 when the map has at most two layers, or has none (map_layers gives 0).
    // It then makes layer 1 current everywhere select_layer would.
    if (!group_editor || num(instances_Data_editor, 8) != 2 || !editor_menu() || map_layers() > 2) return;
    set_num(instances_Data_editor, 8, 1);
    set_num(instances_Data_editor, 7, 5);
    set_num(instances_Data_editor, 1, 0);
    set_num(instances_Data_editor_3, 9, 1);
    show_layer(1);
}

// With no map instance nothing is selected.
void Frames::editor_layer_apply() {
    if (!group_editor) return;
    // The level and special brushes (3 and 4) name no tile layer: none is current under them.
    if (TileMap* map = static_cast<TileMap*>(instances_Tile_Map.newest))
        map->select_layer(to_int(num(instances_Data_editor, 8)));
}

// Normal tiles use the remembered tile layer and leave the placer's kind empty.
void Frames::editor_brush_select_normal() { select_brush(str_brush_normal, 0, -1, empty_string); }
// The level brush puts down levels on layer 3.
void Frames::editor_brush_select_level() { select_brush(str_brush_level, 1, 3, str_level); }
void Frames::editor_brush_select_path() { select_brush(str_brush_path, 3, -1, str_path); }
void Frames::editor_brush_select_special() { select_brush(str_brush_special, 4, 4, str_specialobject); }

void Frames::editor_tileplacer_reset_direction() {
    // Every placer's direction is set to 0, whatever menu is open.
    if (group_editor) each_instance(instances_Editor_tileplacer, [](FrameObject* o) { o->set_direction(0, true); });
}

void Frames::editor_tileplacer_brush_direction() {
    if (!group_editor || !editor_menu()) return;
    // The placer's direction takes the brush number, 0 to 4, but only in the editor's map view.
    int32_t brush = to_int(num(instances_Data_editor, 1));
    each_instance(instances_Editor_tileplacer, [brush](FrameObject* o) { o->set_direction(brush, true); });
}

void Frames::editor_brush_drop_level() {
    // The level brush stored layer 3, so the remembered tile layer is put back in its place.
    if (brush_dropped(str_level, 1)) set_num(instances_Data_editor, 8, num(instances_Data_editor_3, 9));
}

// The path brush already stored a tile layer (-1 maps to the remembered layer), so only the brush
// drops.
void Frames::editor_brush_drop_path() { brush_dropped(str_path, 3); }

void Frames::editor_brush_drop_special() {
    if (!brush_dropped(str_specialobject, 4)) return;
    set_num(instances_Data_editor, 8, num(instances_Data_editor_3, 9));
    run_loop<Loop::updatecursor>(1);
    // The brush is now 0, so this highlights the normal brush button.
    show_brush(num(instances_Data_editor, 1));
}

void Frames::editor_levelplacer_pick_level() {
    if (!group_editor || num(instances_Data_editor, 1) != 0 || !editor_menu() ||
        !string_equals(&str(instances_Editor_levelplacer, 0), &str_level))
        return;
    double x = num(instances_Editor_levelplacer, 3), y = num(instances_Editor_levelplacer, 4);
    // With the normal brush and a placer kind of str_level, a qualifier_0 object whose number 0 is
    // 2 at the placer's cell (numbers 3 and 4) hands its string 2 to the placer. When no object is
    // there, the kind stays as it is.
    if (select_where(qualifier_0, [&](FrameObject* o) { return num(o, 0) == 2 && num(o, 3) == x && num(o, 4) == y; }))
        set_str(instances_Editor_levelplacer, 0, str(first_selected(qualifier_0), 2));
}

void Frames::editor_pathsetup_open() {
    if (!group_editor || num(instances_Data_editor, 7) != 0 || !menu_is(str_currobjlist) ||
        !editor_button_pressed(str_brush_pathsetup))
        return;
    every_set_visible(instances_Editor_selector, false);
    // Like a layer choice, number 7 at 5 blocks the other current-object list buttons.
    set_num(instances_Data_editor, 7, 5);
    show_backdrop();
    set_num(instances_Data_editor, 12, 0);
    call_script(str_submenu, str_setpath, 0);
}

void Frames::editor_selector_park() {
    if (!group_editor) return;
    // Number 9 of Data_general is the size of a cell in pixels.
    double cell = num(instances_Data_general, 9);
    each_where(
        instances_Editor_selector, [](FrameObject* o) { return num(o, 3) == 0 && num(o, 4) == 0; },
        [cell](FrameObject* o) {
            // A selector still at cell (0, 0) moves one cell above and left of the frame, for
            // example (-24, -24) for 24-pixel cells. It is marked (-1, -1), so it no longer
            // matches this test in the next tick.
            o->set_position(to_int(-cell), to_int(-cell));
            set_num(o, 3, -1);
            set_num(o, 4, -1);
        });
}

void Frames::editor_selector_hide() {
    if (group_editor)
        show_where(instances_Editor_selector, false, [](FrameObject* o) { return num(o, 3) <= 0 && num(o, 4) <= 0; });
}

void Frames::editor_show_qualifier_1() {
    // Makes every qualifier_1 instance visible again, the reverse of the hiding done by
    // show_layer_alone.
    if (group_editor && editor_menu()) each_instance(qualifier_1, [](FrameObject* o) { o->set_visible(true); });
}
