// The start of the frame: the title screen's and the level area's layout for the frame size and
// the level size, and the interface colours the scripts pick from the palette.
#include <algorithm>
#include <cmath>

#include "game/constants/string_constants.h"
#include "game/frame/frames.h"
#include "objects/active.h"
#include "objects/data_objects.h"
#include "objects/keki_object.h"
#include "objects/random.h"
#include "objects/tile_map.h"
#include "render/frame_capture.h"

namespace {

// Each instance keeps its offset from (240, 240), for the title's own animations.
void keep_title_offsets(const Qualifier& title_objects) {
    select_all_qualifier(&title_objects);
    for_selected(title_objects, [](FrameObject* o, int32_t) {
        // Numbers 23 and 24 hold the offset from (240, 240); an instance at x = 300 stores 60.
        set_num(o, 23, position_x(o) - 240);
        set_num(o, 24, position_y(o) - 240);
    });
}

// Every instance of the list gets the scales, then number 0 counts them in selection order.
void scale_and_number(InstanceList& list, double x_scale, double y_scale) {
    // The whole list stays selected afterwards, which the numbering pass below relies on.
    select_all(&list);
    for_selected(list, [&](FrameObject* o, int32_t) {
        auto* a = static_cast<Active*>(o);
        a->set_x_scale(float(x_scale), false);
        a->set_y_scale(float(y_scale), false);
    });
    // Numbering is a second pass over the same selection: k comes from for_selected, so instances
    // get 0, 1, 2 and so on.
    for_selected(list, [](FrameObject* o, int32_t k) { set_num(o, 0, k); });
}

void tint_every(InstanceList& list, uint32_t colour) {
    // Every instance of the list gets the colour, and the list is left fully selected.
    select_all(&list);
    for_selected(list, [&](FrameObject* o, int32_t) { o->set_colour(colour); });
}

}  // namespace

void Frames::start_title_layout() {
    keep_title_offsets(qualifier_4);
    // Number 1 of Data_sprite becomes tile size × 100 divided by number 0 × 100.
    double divisor = num(instances_Data_sprite, 0) * 100;
    set_num(instances_Data_sprite, 1, divide(num(instances_Data_general, 9) * 100, divisor));
    // Number 2 is floor(20 / level height), the zoom that start_level_area_layout reads. A level 9
    // tiles high gives floor(2.22) = 2.
    set_num(instances_Data_sprite, 2, std::floor(divide(2000, num(instances_Data_general, 12) * 100)));
    keep_title_offsets(qualifier_12);
    select_all(&instances_Title_dash);
    for_selected(instances_Title_dash, [](FrameObject* o, int32_t) {
        auto* dash = static_cast<Active*>(o);
        dash->force_frame(random_int(0, 2));
        dash->restore_frame();
    });
    KekiObject::set_font(str_DOT_SLASH_Data_SLASH_merged_DOT_ttf);
}

void Frames::start_level_area_layout() {
    const double w = width, h = height;
    const double tile = num(instances_Data_general, 9);
    const double level_w = num(instances_Data_general, 10), level_h = num(instances_Data_general, 12);
    const double zoom = num(instances_Data_sprite, 2);
    // This centres the scaled level in the frame: width 854, 20 tiles of 24 at zoom 1 give (854 -
    // 480) / 2 = 187.
    set_num(instances_Data_general_2, 15, (w - level_w * tile * zoom) * 0.5);
    set_num(instances_Data_general_2, 16, (h - level_h * tile * zoom) * 0.5);

    auto* map = static_cast<TileMap*>(instances_Tile_Map.newest);
    auto* comma = static_cast<StringParser*>(instances_String_Parser_comma.newest);
    // The first layer is added here. The loop's second pass adds the second layer, and each layer
    // gets a data plane filled with 3 and the tile size.
    if (map) map->add_layer(to_int(level_w), to_int(level_h));
    // read_palette_cell depends on this comma delimiter.
    if (comma) comma->add_delimiter(str_COMMA);
    if (map) {
        map->delete_all_tilesets();
        for (int layer = 0; layer < 2; ++layer) {
            if (layer == 1) map->add_layer(to_int(level_w), to_int(level_h));
            map->add_data_plane();
            map->fill_data(3);
            map->set_tile_size(to_int(tile), to_int(tile));
        }
    }

    // Numbers 4 and 5 are the half level size in zoomed pixels, and 6 and 7 the half size in
    // tiles. 20 tiles of 24 at zoom 2 give 480 and 10.
    set_num(instances_Data_sprite, 4, level_w * tile * 0.5 * zoom);
    set_num(instances_Data_sprite, 6, level_w * 0.5);
    set_num(instances_Data_sprite, 5, level_h * tile * 0.5 * zoom);
    set_num(instances_Data_sprite, 7, level_h * 0.5);

    // The top-left marker goes to the level's offset computed above.
    if (FrameObject* corner = instances_Game_topleft.newest) {
        corner->set_y(to_int(num(instances_Data_general_2, 16)));
        corner->set_x(to_int(num(instances_Data_general_2, 15)));
    }
    // Border scales follow the offsets. An x offset of 187 gives 187 / 120 ≈ 1.56, and the lower
    // bounds keep the scale positive when an offset is 0 or negative.
    scale_and_number(instances_Game_bordercover, std::max(1.0 / 30, num(instances_Data_general_2, 15) / 120), h / 480);
    scale_and_number(instances_Game_bordercover_2, w / 854, std::max(1.0 / 6, num(instances_Data_general_2, 16) / 24));

    const double margin = num(instances_Data_sprite, 8);
    set_capture_position(to_int(margin * 1.5), to_int(margin));
    // The capture margins are 1.5 × margin left and right and margin top and bottom. Margin 10 in
    // 854 × 480 gives position (15, 10) and size 824 × 460.
    set_capture_size(to_int(w - 3 * margin), to_int(h - 2 * margin));

    if (auto* words = static_cast<StringParser*>(instances_String_Parser_space_quote.newest))
        words->add_delimiter(str_SP_DASH);
    if (auto* pairs = static_cast<StringParser*>(instances_String_Parser_equals.newest)) pairs->add_delimiter(str_EQ);
    // The play log's first line is the comma-separated header of its columns.
    if (auto* play_log = static_cast<ListObject*>(instances_Logging_new.newest))
        play_log->add_line(str_ID_COMMA_Global_SP_timestamp_COMMA_Timestamp_COMMA_Event_SP_type_COMMA_Event_COMMA_Level_COMMA_Details);
}

void Frames::start_ui_colours() {
    set_background_colour(ui_colour(str_background));
    set_num(instances_Data_general_2, 14, ui_colour(str_backparticles));
    uint32_t menu = ui_colour(str_menu_background);
    if (auto* background = static_cast<Active*>(instances_Pausemenu_background.newest)) {
        background->set_colour(menu);
        // The pause background is stretched from 480 by 480 to the frame size.
        background->set_x_scale(float(width / 480.0), false);
        background->set_y_scale(float(height / 480.0), false);
    }
    // Palette cell (1, 0) colours both sets of border covers.
    uint32_t border = palette_colour(1, 0);
    tint_every(instances_Game_bordercover, border);
    tint_every(instances_Game_bordercover_2, border);
}
