// The live parts of the level settings menus: the palette chooser previews the palette at the
// cursor or under the mouse, the level-size chooser frames the chosen size, and the auto-delay
// slider and the map set-up number are mirrored into the data objects every tick.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/active.h"
#include "objects/data_objects.h"

namespace {

// Hides every palette swatch but the named palette's and asks the loop "palettepreview" to show it.
void preview_palette(const RuntimeString& palette) {
    InstanceList& swatches = frames.instances_Editor_colourselector;
    if (!select_where(swatches, [&](FrameObject* o) { return !str_is(o, 0, palette); })) return;
    show_selected(swatches, false);
    if (StringParser* parser = comma_parser()) parser->set_source(palette);
    frames.run_loop<Loop::palettepreview>(1);
}

// --- The level-size preview: a frame of (width + 2) x 8 by (height + 2) x 8 pixels, the level
// plus its one-tile border at 8 pixels a tile, drawn from the corner of Editor_levelsizeframe.

enum class Bar : uint8_t { horizontal, vertical };  // Editor_levelsize_w, Editor_levelsize_h
enum class Axis : uint8_t { x, y };
enum class Place : uint8_t { stretch, near_edge, far_edge };

struct SizeRow {
    Bar bar;
    int8_t side;  // number 0 of the bars treated (0 first edge, 1 far edge), -1 every bar
    const RuntimeString* counter;
    Axis axis;    // the coordinate set
    Place place;  // stretch: also scaled along the bar to the counter's length
};

constexpr double preview_pixels_per_tile = 8;
double preview_length(double tiles) { return (tiles + 2) * preview_pixels_per_tile; }

void place_size_bars(const SizeRow& row) {
    if (!in_editor_menu(str_levelsize)) return;
    InstanceList& counters = frames.instances_Editor_counter;
    if (!select_where(counters, [&](FrameObject* o) { return str_is(o, 0, *row.counter); })) return;
    InstanceList& bars = row.bar == Bar::horizontal ? frames.instances_Editor_levelsize_w : frames.instances_Editor_levelsize_h;
    if (!select_where(bars, [&](FrameObject* o) { return row.side < 0 || num(o, 0) == row.side; })) return;
    for_selected(bars, [&](FrameObject* bar, int32_t k) {
        const double tiles = num(paired_selected(counters, k), 0);
        FrameObject* corner = paired_newest(frames.instances_Editor_levelsizeframe, k);
        const double offset = row.place == Place::far_edge ? preview_length(tiles) : 0;
        if (row.axis == Axis::x) bar->set_x(to_int(position_x(corner) + offset));
        else bar->set_y(to_int(position_y(corner) + offset));
        if (row.place != Place::stretch) return;
        if (Active* sprite = sprite_of(bar)) {
            const float scale = float((preview_length(tiles) + 2) / 3);
            if (row.bar == Bar::horizontal) sprite->set_x_scale(scale, resample_flag());
            else sprite->set_y_scale(scale, resample_flag());
        }
    });
}

// A menu's control mirrored into a data object: the first control of its list with that name.
void mirror(const RuntimeString& menu, InstanceList& controls, int name_string, const RuntimeString& name,
            int value, InstanceList& target, int target_value) {
    if (!in_editor_menu(menu)) return;
    if (!select_where(controls, [&](FrameObject* o) { return str_is(o, name_string, name); })) return;
    set_num(target, target_value, num(first_selected(controls), value));
}

}  // namespace

// The palette at the menu cursor follows the cursor without waiting for a press.
void Frames::editor_palette_preview_selected() {
    if (!in_editor_menu(str_paletteload) || button_is(str_return) || menu_locked()) return;
    preview_palette(selected_button());
}

// The palette button under the mouse wins over the cursor's (this runs after it).
void Frames::editor_palette_preview_hovered() {
    if (!in_editor_menu(str_paletteload)) return;
    InstanceList& buttons = instances_Editor_editorbutton;
    if (!select_where(buttons, [](FrameObject* o) { return o->is_under_mouse() && is_shown(o) && !str_is(o, 0, str_return); }))
        return;
    if (menu_locked()) return;
    const RuntimeString palette = str(first_selected(buttons), 0);
    preview_palette(palette);
}

void Frames::editor_levelsize_w_bars() { place_size_bars({Bar::horizontal, -1, &str_levelw, Axis::x, Place::stretch}); }
void Frames::editor_levelsize_h_bars() { place_size_bars({Bar::vertical, -1, &str_levelh, Axis::y, Place::stretch}); }
void Frames::editor_levelsize_left_edge() { place_size_bars({Bar::vertical, 0, &str_levelw, Axis::x, Place::near_edge}); }
void Frames::editor_levelsize_top_edge() { place_size_bars({Bar::horizontal, 0, &str_levelh, Axis::y, Place::near_edge}); }
void Frames::editor_levelsize_right_edge() { place_size_bars({Bar::vertical, 1, &str_levelw, Axis::x, Place::far_edge}); }
void Frames::editor_levelsize_bottom_edge() {
    place_size_bars({Bar::horizontal, 1, &str_levelh, Axis::y, Place::far_edge});
}

void Frames::editor_autodelay_mirror() {
    mirror(str_editorsettingsmenu, instances_Editor_slider, 0, str_autodelay, 5, instances_Data_general_5, 17);
}
void Frames::editor_mapsetup_mirror() {
    mirror(str_mapsetup, instances_Editor_number, 1, str_MapSetup, 1, instances_Data_editor, 18);
}
