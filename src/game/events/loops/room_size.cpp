// Fitting the room (the level's play field) into the 854 x 480 play area: its scale and offset,
// the covers beside it, the grid lines, the editor's level size and the re-placing of the
// editor's menu widgets, and the report of newly shown menu buttons.
#include <algorithm>
#include <cmath>

#include "game/constants/string_constants.h"
#include "game/events/ingame/level_files.h"
#include "game/frame/state.h"
#include "objects/active.h"
#include "objects/tile_map.h"
#include "objects/tile_map_format.h"
#include "platform/log.h"

namespace {

// The quantities of the room, read afresh each time: the scripts called on the way may change
// them.
double scale() { return num(frames.instances_Data_sprite, 2); }
// Mode 0 fits the room exactly; mode 2 steps the scale in halves for rooms within 35 x 20.
// loop_roomsize sets this number from the zoom setting before choosing a scale.
double scale_mode() { return num(frames.instances_Data_sprite, 3); }
double zoom_setting() { return num(frames.instances_Data_general_4, 10); }
double room_offset_x() { return num(frames.instances_Data_general_2, 15); }
double room_offset_y() { return num(frames.instances_Data_general_2, 16); }
double grid_style() { return num(frames.instances_Data_general_2, 8); }

void set_scale(double s) { set_num(frames.instances_Data_sprite, 2, s); }

// The scale that fits the room: 35 tiles across and 20 down fill the area at scale 1.
double fit_scale() {
    // a = 35 / width and b = 20 / height, each kept at least 0.1, and the smaller wins: a 70 x 20
    // room gives a = 0.5, b = 1, scale 0.5.
    double a = divide(3500, room_w() * 100), b = divide(2000, room_h() * 100);
    return std::min(std::max(0.1, a), std::max(0.1, b));
}

// The stepped scale: halves up to `cap`.
double stepped_scale(double cap) {
    double a = divide(3500, room_w() * 100), b = divide(2000, room_h() * 100);
    // Each ratio is rounded down to a multiple of 0.5, kept at least 0.1 and at most cap. A 30 x
    // 10 room with cap 2: a = 1.17 rounds to 1, b = 2 stays 2, so the scale is 1.
    return std::min(std::min(cap, std::max(0.1, std::floor(2 * a) * 0.5)),
                    std::min(cap, std::max(0.1, std::floor(2 * b) * 0.5)));
}

// A grid line across the whole room (grid styles other than 0): made on layer 0, placed, sized,
// tinted with the palette's line colour, at the back and unturned.
Active* full_grid_line(InstanceList& list, Loop loop, int32_t x, int32_t y) {
    // When the level's object budget is spent, the calling loop is stopped so that no later pass
    // tries again, and no line is made.
    if (!level_object_budget(frames.level_objects, max_level_objects, "grid lines")) {
        frames.loop(loop).running = 0;
        return nullptr;
    }
    auto* line = static_cast<Active*>(create_instance(list, x, y, 0));
    if (!line) return nullptr;
    // Only a line that was actually created counts against the budget.
    ++frames.level_objects.made;
    line->set_colour(palette_colour(1, 2));
    move_to_back(line);
    line->set_angle(0, false);
    return line;
}

// The editor menu's widgets follow its offset: x = offset x + the widget's number j, y likewise
// with number k, for every instance the selection holds.
void follow_menu(InstanceList& list, int j, int k) {
    // The menu offset is read once per call; each widget's own numbers j and k hold its place
    // relative to the menu.
    double px = num(frames.instances_Data_editor_2, 24), py = num(frames.instances_Data_editor_2, 25);
    for_selected(list, [&](FrameObject* o, int32_t) { o->set_position(to_int(px + num(o, j)), to_int(py + num(o, k))); });
}

}  // namespace

void Frames::loop_roomsize() {
    // Zoom 2 takes mode 0 (exact fit, then the scripts' special scale); any other zoom takes mode
    // 2.
    double z = zoom_setting();
    set_num(instances_Data_sprite, 3, z != 2 ? 2 : 0);
    TileMap* map = static_cast<TileMap*>(instances_Tile_Map.newest);
    TileMapLayer* layer0 = map ? map->get_layer(0) : nullptr;
    // Without a map or its layer 0, each call logs it and every later step works with a 0 x 0
    // room.
    if (!layer0) log_line("Room size: the tile map has no layer 0; the room is 0 x 0");
    set_num(instances_Data_general, 10, layer0 ? layer0->width : 0);
    set_num(instances_Data_general, 12, layer0 ? layer0->height : 0);
    double w = room_w(), h = room_h();
    if (scale_mode() == 0) set_scale(fit_scale());
    // Mode 0 with a room at most 35 wide and exactly 18 high, when edition_is(str_m) holds,
    // replaces the fit with 1.22.
    if (scale_mode() == 0 && w <= 35 && h == 18 && edition_is(str_m)) set_scale(1.22);
    // Mode 2 with a room at most 20 high: zoom 0 caps the stepped scale at 2, zoom 1 at 1. Any
    // other zoom with a room also at most 35 wide keeps the scale from before.
    if (scale_mode() == 2 && h <= 20 && z == 0) set_scale(stepped_scale(2));
    if (scale_mode() == 2 && h <= 20 && z == 1) set_scale(stepped_scale(1));
    // Rooms over 35 wide or 20 high fit exactly in mode 2, replacing a stepped scale set just
    // above for a wide room.
    if (scale_mode() == 2 && (h > 20 || w > 35)) set_scale(fit_scale());
    // Heights whose scale is fixed whatever the mode and width.
    const struct {
        double height, scale;
    } fixed_heights[] = {{21, 0.96},     {23, 0.875},    {26, 0.8},      {29, 0.71},
                         {33, 0.65},     {34, 0.583235}, {37, 0.499541}, {38, 0.496316}};
    // Checked after the mode rules so that these heights win over them; only the scripts' special
    // scale for zoom 2 comes later.
    for (const auto& fixed : fixed_heights)
        if (h == fixed.height) set_scale(fixed.scale);
    if (z == 2) call_script(str_specialroomscale);
    // Numbers 4 and 5 hold the room's half size in pixels, 6 and 7 its half size in tiles: the
    // rotation centre that rotated_tile_point of the particles measures from.
    set_num(instances_Data_sprite, 4, room_w() * tile_size() * 0.5 * scale());
    set_num(instances_Data_sprite, 6, room_w() * 0.5);
    set_num(instances_Data_sprite, 5, room_h() * tile_size() * 0.5 * scale());
    set_num(instances_Data_sprite, 7, room_h() * 0.5);
    call_script(str_updateroomsize, tile_size(), room_w(), room_h());
    each_instance(instances_edge, [](FrameObject* o) {
        set_flag(o, 15, true);
        o->destroy();
    });
    // The offsets centre the room in the frame, (frame size - room pixels) / 2 on each axis, and
    // turn negative when the room is larger than the frame.
    set_num(instances_Data_general_2, 15, (width - room_w() * tile_size() * scale()) * 0.5);
    set_num(instances_Data_general_2, 16, (height - room_h() * tile_size() * scale()) * 0.5);
    // The top-left marker takes the offsets; the particles place themselves from this marker.
    if (FrameObject* corner = instances_Game_topleft.newest) {
        corner->set_y(to_int(room_offset_y()));
        corner->set_x(to_int(room_offset_x()));
    }
    call_script(str_updatescreen, room_offset_x(), room_offset_y());
    if (auto* pause = static_cast<Active*>(instances_Pausemenu_background.newest)) {
        pause->set_x_scale(float(width / 480.0), false);
        pause->set_y_scale(float(height / 480.0), false);
    }
    // The grid, the border and the letter removals come first; the covers run last as a loop of
    // one pass.
    grid_run();
    if (num(instances_Data_general, 2) != 1) call_script(str_levelborder);
    remove_ingame_letters();
    remove_ingame_customtexts();
    run_loop<Loop::bordercover>(1);
}

void Frames::loop_bordercover() {
    bordercover_scale();
    each_where(instances_Game_bordercover_2, [](FrameObject* o) { return num(o, 0) == 1; }, [](FrameObject* o) {
        // The lower covers get a height scale of offset y + 1/6, never below 1/6.
        static_cast<Active*>(o)->set_y_scale(float(std::max(1.0 / 6, room_offset_y() + 1.0 / 6)), false);
    });
    // The room's right and bottom edges in frame pixels, where the second cover of each kind goes.
    double room_right = room_w() * tile_size() * scale() + room_offset_x(),
           room_bottom = room_h() * tile_size() * scale() + room_offset_y();
    each_where(instances_Game_bordercover, [](FrameObject* o) { return num(o, 0) == 0; },
               [](FrameObject* o) { o->set_position(0, 0); });
    each_where(instances_Game_bordercover, [](FrameObject* o) { return num(o, 0) == 1; },
               [&](FrameObject* o) { o->set_position(to_int(room_right), 0); });
    each_where(instances_Game_bordercover_2, [](FrameObject* o) { return num(o, 0) == 0; },
               [](FrameObject* o) { o->set_position(0, 0); });
    each_where(instances_Game_bordercover_2, [](FrameObject* o) { return num(o, 0) == 1; },
               [&](FrameObject* o) { o->set_position(0, to_int(room_bottom)); });
    // All covers are shown first and then hidden per side, so a room whose top-left is at or
    // beyond the frame edge on an axis hides every cover of that axis.
    every_set_visible(instances_Game_bordercover, true);
    every_set_visible(instances_Game_bordercover_2, true);
    // A room as wide (or as high) as the frame shows no covers on those sides.
    if (position_x(topleft()) <= 0) every_set_visible(instances_Game_bordercover, false);
    if (position_y(topleft()) <= 0) every_set_visible(instances_Game_bordercover_2, false);
}

void Frames::loop_grid() {
    each_instance(instances_Grid_horizontal, [](FrameObject* o) { set_num(o, 0, 1); });
    each_instance(instances_Grid_vertical, [](FrameObject* o) { set_num(o, 0, 1); });
    // Style 0 draws only the lines inside the border ring.
    int32_t inner = grid_style() == 0 ? 3 : 0;
    run_loop<Loop::gridx>(to_int(room_w() - inner));
    run_loop<Loop::gridy>(to_int(room_h() - inner));
}

void Frames::loop_gridx() {
    // gridx_line_inner runs on every pass; a full line is added only for styles other than 0.
    // Column index i sits at top-left x + i × tile size × scale, and the line is stretched to the
    // room's pixel height over 24.
    gridx_line_inner();
    if (grid_style() == 0) return;
    if (Active* line = full_grid_line(instances_Grid_vertical, Loop::gridx, -5, -58)) {
        double step = tile_size() * scale();
        line->set_x(to_int(position_x(topleft()) + loop(Loop::gridx).index * step));
        line->set_y(position_y(topleft()));
        line->set_y_scale(float(room_h() * step / 24), false);
    }
}

void Frames::loop_gridy() {
    // The row counterpart of loop_gridx: row index i at top-left y + i × step, stretched across
    // the room's pixel width.
    gridy_line_inner();
    if (grid_style() == 0) return;
    if (Active* line = full_grid_line(instances_Grid_horizontal, Loop::gridy, 5, -88)) {
        double step = tile_size() * scale();
        line->set_x(position_x(topleft()));
        line->set_y(to_int(position_y(topleft()) + loop(Loop::gridy).index * step));
        line->set_x_scale(float(room_w() * step / 24), false);
    }
}

// The menu buttons shown since the last report, each reported once (flag 8 set; the scripts
// clear it).
void Frames::scrollarea_shown_buttons() {
    // Each selected button goes through scrollarea_collect with its slot.
    if (select_where(qualifier_7, [](FrameObject* o) { return is_shown(o) && !flag(o, 8); }))
        for_each_selected(qualifier_7, scrollarea_collect_slot, [this] { scrollarea_collect(); });
}

void Frames::loop_scrollarea() {
    // The collected buttons form the argument table that the scrollarea script receives.
    begin_lua_arg_table();
    scrollarea_shown_buttons();
    end_lua_arg_table();
    call_script(str_scrollarea);
}

void Frames::loop_fixpos() {
    // page serves only the first three checks; the later checks reread number 2, and follows()
    // rereads number 16 each time, so they see values as they stand after the calls in between.
    double page = num(instances_Data_editor_4, 2);
    auto follows = [this] { return num(instances_Data_editor_4, 16) == 0; };
    if (page == 0 && select_where(instances_Editor_ebutton_icon, is_shown) && follows())
        follow_menu(instances_Editor_ebutton_icon, 4, 5);
    if (page == 0 && follows() && select_where(instances_Hud_customtext, [](FrameObject* o) { return num(o, 2) == 0; }))
        follow_menu(instances_Hud_customtext, 14, 15);
    if (page == 0 && follows() && select_where(instances_Editor_slider, is_shown))
        follow_menu(instances_Editor_slider, 17, 18);
    fixpos_menu_buttons();
    struct Widgets {
        InstanceList& list;
        int j, k;
    };
    // Each of these four lists follows the menu on page 0 through its own number pair; completion
    // icons also follow on page 2.
    for (const Widgets& w : {Widgets{instances_Editor_number, 5, 6}, Widgets{instances_Tutorial_arrow_base, 23, 24},
                             Widgets{instances_Editor_colourselector, 2, 3}, Widgets{instances_Hud_completionicon, 3, 4}})
        if (num(instances_Data_editor_4, 2) == 0 && follows() && select_where(w.list, is_shown))
            follow_menu(w.list, w.j, w.k);
    if (num(instances_Data_editor_4, 2) == 2 && follows() && select_where(instances_Hud_completionicon, is_shown))
        follow_menu(instances_Hud_completionicon, 3, 4);
    fixpos_letters();
    // On page 1 every object-list button follows, shown or not.
    if (follows() && num(instances_Data_editor_4, 2) == 1) {
        select_all(&instances_Editor_objlistbutton);
        follow_menu(instances_Editor_objlistbutton, 17, 18);
    }
    fixpos_custom_text_buttons();
    fixpos_marked_letters();
    fixpos_custom_text();
    fixpos_level_size_frame();
}

void Frames::loop_changelevelsize() {
    if (!group_editor) return;
    // The undo point and the edge clearing come before the new size is read.
    call_script(str_setundo_editor);
    run_loop<Loop::clearedges>(1);
    changelevelsize_read_width();
    changelevelsize_read_height();
    // Checked again, so that a reading that leaves the editor group off ends the resize here.
    if (!group_editor) return;
    TileMap* map = static_cast<TileMap*>(instances_Tile_Map.newest);
    int32_t w = to_int(room_w()), h = to_int(room_h());
    // A map layer is no larger than a map file may hold (resizing takes a negative side as 0).
    if (map && !tile_map_size_fits(std::max(w, 0), std::max(h, 0))) {
        log_line("Level size ", w, " x ", h, " is larger than a map may be; the layers keep their size");
        map = nullptr;
    }
    // All three layers get the new size and a fresh data plane filled with 3. With no map, or a
    // refused size, none is touched, and loop_roomsize then takes the room size back from layer 0.
    for (int32_t layer = 0; map && layer < 3; ++layer) {
        map->select_layer(layer);
        map->resize_layer(w, h);
        map->remove_data_plane();
        map->add_data_plane();
        map->fill_data(3);
    }
    run_loop<Loop::roomsize>(1);
}

void Frames::loop_resetobjectpos() {
    each_instance(qualifier_0, [](FrameObject* o) { set_num(o, 21, 7); });
}

// The menu's own texts and frames follow the menu origin (strings 24, 25 of Data_editor_2).
void Frames::fixpos_letters() {
    // Page 0 only, and only letters other than the editor's name; the shown ones among them follow
    // through numbers 5 and 6.
    if (num(instances_Data_editor_4, 2) != 0 ||
        !select_where(instances_Letter, [](FrameObject* o) { return !str_is(o, 0, str_editorname); }))
        return;
    if (num(instances_Data_editor_4, 16) == 0 && filter(instances_Letter, is_shown))
        follow_menu(instances_Letter, 5, 6);
}

void Frames::fixpos_custom_text_buttons() {
    // Page 2: shown buttons with flag 20 each get custom_text_placement through their slot.
    if (num(instances_Data_editor_4, 2) != 2 ||
        !select_where(qualifier_8, [](FrameObject* o) { return is_shown(o) && flag(o, 20); }))
        return;
    for_each_selected(qualifier_8, custom_text_placement_slot, [this] { custom_text_placement(); });
}

void Frames::fixpos_marked_letters() {
    // The page 2 counterpart of fixpos_letters, for letters marked with number 7 = 1.
    if (num(instances_Data_editor_4, 2) != 2 || !select_where(instances_Letter, [](FrameObject* o) { return num(o, 7) == 1; }))
        return;
    if (num(instances_Data_editor_4, 16) == 0 && filter(instances_Letter, is_shown))
        follow_menu(instances_Letter, 5, 6);
}

void Frames::fixpos_custom_text() {
    // Page 2: custom texts with number 16 = 1 that also have number 2 = 0 follow through numbers
    // 14 and 15.
    if (num(instances_Data_editor_4, 2) != 2 ||
        !select_where(instances_Hud_customtext, [](FrameObject* o) { return num(o, 16) == 1; }))
        return;
    if (num(instances_Data_editor_4, 16) == 0 && filter(instances_Hud_customtext, [](FrameObject* o) { return num(o, 2) == 0; }))
        follow_menu(instances_Hud_customtext, 14, 15);
}

void Frames::fixpos_level_size_frame() {
    // On page 0, while the menu follows its offset, every level-size frame, counter and
    // object-list back button follows, shown or not.
    if (num(instances_Data_editor_4, 16) != 0 || num(instances_Data_editor_4, 2) != 0) return;
    select_all(&instances_Editor_levelsizeframe);
    follow_menu(instances_Editor_levelsizeframe, 3, 4);
    select_all(&instances_Editor_counter);
    follow_menu(instances_Editor_counter, 5, 6);
    select_all(&instances_Editor_objlistbuttonback);
    follow_menu(instances_Editor_objlistbuttonback, 5, 6);
}
