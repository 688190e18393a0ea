// Between levels: entering a level from the map, clearing everything of the current level and of
// the editor's working set, the steps of a level's start that remove the old units and show the
// return from a win (the win stage, number 17 of Data_general_2: 1 after a win is recorded, 2 once
// the start has shown it), leaving a level for its map from the pause menu, and the switch into play.
#include "game/constants/string_constants.h"
#include "game/events/ingame/level_files.h"
#include "game/frame/state.h"
#include "objects/tile_map.h"
#include "platform/files.h"

namespace {

// Clears the tiles of each listed layer that the newest tile map has, skipping indexes at or past
// its layer count, and does nothing without a map. Layer 0 is selected again afterwards, so
// callers never inherit the last cleared layer as the current one.
void empty_layers(std::initializer_list<int32_t> layers) {
    auto* map = static_cast<TileMap*>(frames.instances_Tile_Map.newest);
    if (!map) return;
    for (int32_t layer : layers) {
        if (layer >= int32_t(map->get_layer_count())) continue;
        map->select_layer(layer);
        map->clear_tiles();
    }
    map->select_layer(0);
}

void destroy_lists(std::initializer_list<InstanceList*> lists) {
    for (InstanceList* list : lists) destroy_all(*list);
}

void destroy_qualifier(const Qualifier& qualifier) {
    // The qualifier's array of lists ends with a null pointer, and every list before it is
    // emptied.
    for (InstanceList** list = qualifier.lists; *list; ++list) destroy_all(**list);
}

void hide_lists(std::initializer_list<InstanceList*> lists) {
    for (InstanceList* list : lists) every_set_visible(*list, false);
}

void set_on_every(InstanceList& list, int k, double value) {
    each_instance(list, [&](FrameObject* o) { set_num(o, k, value); });
}

void move_newest(InstanceList& list, int32_t x, int32_t y) {
    if (FrameObject* o = list.newest) {
        o->set_x(x);
        o->set_y(y);
    }
}

const RuntimeString& return_target() { return str(frames.instances_Data_general_2, 0); }
double win_stage() { return num(frames.instances_Data_general_2, 17); }

// The return target is string 0 of Data_general_2. This selects the qualifier_1 instances whose
// string 3 equals it and is true when any do.
bool select_return_level() {
    return select_where(frames.qualifier_1, [](FrameObject* o) { return string_equals(&str(o, 3), &return_target()); });
}

}  // namespace

// Empties layers 0 and 1 and then, in one fixed sequence, destroys, hides or resets the current
// level's objects, the HUD, the ending and the editor's working set. Layer 2 is left alone here,
// unlike new_clear_map. Some editor objects are hidden and parked at fixed coordinates rather than
// destroyed: the level placer at -25, -77, the direction marker at 155, -63, and the continue box
// and icon at 163, -191.
void Frames::clear_level_objects() {
    empty_layers({0, 1});
    destroy_qualifier(qualifier_1);
    call_script(str_clear);
    destroy_lists({&instances_edge});
    destroy_qualifier(qualifier_0);
    move_newest(instances_Editor_levelplacer, -25, -77);
    destroy_lists({&instances_level});
    destroy_qualifier(qualifier_6);
    destroy_lists({&instances_Editor_levelnum, &instances_Debug_symbol, &instances_fps_graph,
                   &instances_Background_effect, &instances_Editor_letterbutton, &instances_Editor_background});
    newest_set_visible(instances_Editor_tileplacer, false);
    destroy_lists({&instances_Editor_thumbnail, &instances_Prize});
    hide_lists({&instances_Hud_prize});
    newest_set_visible(instances_Hud_prizecount_slash, false);
    destroy_lists({&instances_Level_particle});
    newest_set_visible(instances_Intro_selector, false);
    destroy_lists({&instances_Victorytext, &instances_Victorytext_back, &instances_Victoryblob});
    newest_set_visible(instances_Editor_direction, false);
    move_newest(instances_Editor_direction, 155, -63);
    destroy_lists({&instances_Background_image, &instances_effect_bling});
    each_instance(instances_level, [](FrameObject* o) { set_flag(o, 15, true); });
    destroy_lists({&instances_ControlIcon, &instances_Flower_petal, &instances_Flower_center});
    for (int k : {1, 2, 4}) set_num(instances_Data_general_2, k, 0);
    destroy_lists({&instances_specialobject, &instances_customsprite, &instances_Hud_gateindicator,
                   &instances_Hud_gaterequirement, &instances_Hud_gatereqtype});
    hide_lists({&instances_Hud_clear, &instances_Hud_bonus});
    destroy_lists({&instances_Ending_theend, &instances_Ending_sprout, &instances_Ending_theend_back});
    for (int k : {0, 1, 2, 3}) set_num(instances_Data_ending, k, 0);
    destroy_lists({&instances_Ending_done_blob, &instances_Ending_done_subblob});
    set_num(instances_Data_ending, 7, 0);
    set_num(instances_Data_general_2, 23, 0);
    for (InstanceList* list : {&instances_Hud_bonuscount, &instances_Hud_clearcount, &instances_Hud_prizecount_needed,
                               &instances_Hud_prizecount})
        set_on_every(*list, 4, 0);
    destroy_lists({&instances_Ending_credits});
    set_num(instances_Data_general_4, 15, 0);
    destroy_lists({&instances_Secret_art});
    set_on_every(instances_Hud_counter, 1, 0);
    set_num(instances_Data_general_4, 17, 0);
    set_num(instances_Data_general_3, 14, 0);
    destroy_lists({&instances_Special_infinity, &instances_Hud_customtext});
    destroy_lists({&instances_Editor_thumbnail_active, &instances_Editor_preview_icon, &instances_Level_decor,
                   &instances_Editor_levelsizeframe, &instances_Editor_counter, &instances_Editor_levelsize_w,
                   &instances_Editor_levelsize_h, &instances_Editor_number, &instances_Editor_thumbnail_level,
                   &instances_Editor_thumbnail_sprite, &instances_Hud_completionicon, &instances_Editor_ebutton_icon,
                   &instances_Signpost, &instances_Editor_thumbnail_hotbar, &instances_Editor_buttons_dpad,
                   &instances_Editor_toolindicator, &instances_Editor_selection});
    newest_set_visible(instances_Editor_toolselection, false);
    set_num(instances_Data_editor_4, 17, -1);
    set_num(instances_Data_editor_4, 18, -1);
    for (int k : {19, 20, 21}) set_num(instances_Data_editor_4, k, 0);
    destroy_lists({&instances_Editor_line_indicator, &instances_Editor_multidir, &instances_Tutorial_arrow_base});
    set_num(instances_Data_sprite, 16, 0);
    each_instance(instances_Editor_hotbarbutton, [](FrameObject* o) { set_flag(o, 15, true); });
    for (InstanceList* list : {&instances_Continue_box, &instances_Continue_icon})
        each_instance(*list, [](FrameObject* o) {
            o->set_x(163);
            o->set_y(-191);
            o->set_visible(false);
        });
    set_num(instances_Data_editor, 13, 0);
}

void Frames::clear_letters() {
    // Only letters whose number 8 is 0 are destroyed; letters with any other number 8 survive the
    // clear.
    destroy_where(instances_Letter, [](FrameObject* o) { return num(o, 8) == 0; });
}

// enter_play_mode sets number 2 of Data_general to 0. A leftover 3 is turned back to 0 here, and
// any other value stays.
void Frames::clear_reset_state3() {
    if (num(instances_Data_general, 2) == 3) set_num(instances_Data_general, 2, 0);
}

// Runs the clearunits script first, then destroys every list of qualifier_6 and all effect_bling.
// It also resets number 0 of Data_general and number 15 of Data_editor.
void Frames::new_clear_units() {
    if (!group_ingame) return;
    call_script(str_clearunits);
    set_num(instances_Data_general, 0, 0);
    destroy_qualifier(qualifier_6);
    destroy_all(instances_effect_bling);
    set_num(instances_Data_editor, 15, 0);
}

// Each qualifier_1 instance is destroyed and given flag 15. Unlike clear_level_objects, layer 2 is
// emptied too, and the HUD and editor are not touched. The zoom, number 10 of Data_general_4, is
// read again from the settings file.
void Frames::new_clear_map() {
    if (!group_ingame) return;
    each_instance(qualifier_1, [](FrameObject* o) {
        o->destroy();
        set_flag(o, 15, true);
    });
    empty_layers({0, 1, 2});
    call_script(str_clear);
    set_num(instances_Data_general_4, 10, ini_value(instances_Ini_settings, str_settings, str_zoom));
}

// Acts only at win stage 1, and only when an icon names the level being returned to. The HUD prize
// counts take the saved prize numbers minus one, so a saved 6 shows as 5. The clear count shows
// the saved total as it is. Stage 2 then marks the win as shown.
void Frames::new_return_after_win() {
    if (!group_ingame || win_stage() != 1 || !select_return_level()) return;
    const int32_t prizes = world_saved(str__prize, current_stem()) - 1;
    const int32_t all_prizes = world_saved(str__prize, str_total) - 1;
    each_instance(instances_Hud_prizecount, [&](FrameObject* o) {
        set_num(o, 2, prizes);
        set_num(o, 1, all_prizes);
    });
    set_on_every(instances_Hud_clearcount, 0, world_saved(str__clears, str_total));
    set_num(instances_Data_general, 18, 1);
    set_num(instances_Data_general_2, 17, 2);
    set_num(instances_Data_general_2, 18, 0);
    // Previous in the current world's save group now names the return target.
    ini_set_string(instances_Ini_save, current_world(), str_Previous, return_target());
    // The icon's numbers 3 and 4 pass through numbers 7 and 8 of Data_vars to the unlocklevels and
    // hiddendata scripts as x and y.
    FrameObject* level = first_selected(qualifier_1);
    set_num(instances_Data_vars, 7, num(level, 3));
    set_num(instances_Data_vars, 8, num(level, 4));
    const double x = num(instances_Data_vars, 7), y = num(instances_Data_vars, 8);
    call_script(str_unlocklevels, x, y);
    call_script(str_hiddendata, x, y);
}

// At stage 5 the clear count shows one less than the saved total, whereas stage 1 shows the total
// itself. For example, a saved 12 shows as 11.
void Frames::new_clearcount_stage5() {
    if (group_ingame && win_stage() == 5)
        set_on_every(instances_Hud_clearcount, 0, world_saved(str__clears, str_total) - 1);
}

// At stage 6 the map cursor is set straight onto the returned-to level's icon, passed by its fixed
// value.
void Frames::new_cursor_stage6() {
    if (group_ingame && win_stage() == 6 && select_return_level())
        call_script(str_mapcursor_hardset, fixed_value(first_selected(qualifier_1)));
}

// --- Entering a level from the map: number 0 of Data_vars holds the chosen icon

namespace {

// Looks up number 0 of Data_vars with held_instance in qualifier_1, leaves only that instance
// selected, and is false when none is found.
bool select_chosen_level() {
    FrameObject* chosen = held_instance(frames.qualifier_1, num(frames.instances_Data_vars, 0));
    return chosen && select_just(frames.qualifier_1, chosen);
}

void enterlevel_query() {
    if (frames.group_ingame && select_chosen_level())
        call_script(str_getlevelsurrounds, fixed_value(first_selected(frames.qualifier_1)));
}

// Only a level whose map file exists is entered: "Previous" keeps the map, the scripts hear of the
// sublevel, and the transition starts.
void enterlevel_sublevel() {
    if (!frames.group_ingame || !select_chosen_level()) return;
    FrameObject* level = first_selected(frames.qualifier_1);
    // An empty path or a missing map file ends the step with nothing changed, so Previous keeps
    // its old value and no transition starts.
    const RuntimeString map = world_file(str(level, 3), str_DOT_l);
    if (map.empty() || !file_exists(map.view())) return;
    // Previous gets the stem of the level being left before the sublevel script runs.
    ini_set_string(frames.instances_Ini_save, current_world(), str_Previous, current_stem());
    call_script(str_sublevel, str(level, 3), num(level, 12), num(level, 13));
    set_num(frames.instances_Data_general, 19, 9);
    set_num(frames.instances_Data_general, 18, 1);
    set_num(frames.instances_Data_general_3, 24, 1);
    frames.run_loop<Loop::transition>(1);
}

}  // namespace

// The start sound plays on every call while group_ingame is set. The query and the sublevel step
// each select the chosen icon again themselves, so neither relies on the other's selection.
void Frames::loop_enterlevel() {
    if (group_ingame) play_event_sound(str_start);
    enterlevel_query();
    enterlevel_sublevel();
}

// --- Back to the map from the pause menu: the first of the three ways that acts sets the guard
// (number 7 of Data_editor_2), so at most one of them leaves

namespace {

// Allowed only from the pause menu and only while the guard is 0. finish_leaving sets the guard to
// 1, so later ways in the same pass do nothing.
bool may_leave_level() { return menu_is(str_pause) && num(frames.instances_Data_editor_2, 7) == 0; }
const RuntimeString& custom_return() { return ini_string(frames.instances_Ini_levels, str_general, str_customreturn); }

// This is the first part shared by every way out. It hides the pause background, sets numbers 18
// and 19 of Data_general to 1, logs the end and closes the menu.
void start_leaving() {
    newest_set_visible(frames.instances_Pausemenu_background, false);
    set_num(frames.instances_Data_general, 18, 1);
    set_num(frames.instances_Data_general, 19, 1);
    call_script(str_dolog, str_end);
    call_script(str_closemenu);
}

void finish_leaving() {
    set_input_cooldown();
    set_num(frames.instances_Intro_selector, 0, 0);
    newest_set_visible(frames.instances_Intro_selector, false);
    set_num(frames.instances_Data_editor_2, 7, 1);
    set_num(frames.instances_Data_general_2, 6, 0);
}

// The secret area of the main world returns to the world's map.
void returntomap_secret_area() {
    // Applies only when the current world is the main world (string 8 of Data_general) and the
    // stem is str_200level. The changelevel script's first result becomes both the return target
    // and Previous.
    if (!may_leave_level() || !string_equals(&current_world(), &str(frames.instances_Data_general, 8)) ||
        !string_equals(&current_stem(), &str_200level))
        return;
    start_leaving();
    frames.run_loop<Loop::transition>(1);
    call_script(str_changelevel, str_106level);
    const RuntimeString target = script_string(1);
    set_str(frames.instances_Data_general_2, 0, target);
    ini_set_string(frames.instances_Ini_save, current_world(), str_Previous, target);
    finish_leaving();
}

void returntomap_uplevel() {
    // Used only when the level data names no custom return. The uplevel script's first result
    // becomes the return target, and the level_end mod hook runs after the guard is set.
    if (!may_leave_level() || !custom_return().empty()) return;
    start_leaving();
    frames.run_loop<Loop::transition>(1);
    call_script(str_uplevel);
    set_str(frames.instances_Data_general_2, 0, script_string(1));
    finish_leaving();
    call_script(str_do_mod_hook, str_level_end);
}

// Used only when a custom return is named. Unlike the other two ways, this stores the return
// target before the transition loop runs.
void returntomap_custom() {
    if (!may_leave_level() || custom_return().empty()) return;
    start_leaving();
    call_script(str_handlecustomparent, RuntimeString(custom_return()));
    set_str(frames.instances_Data_general_2, 0, script_string(1));
    frames.run_loop<Loop::transition>(1);
    finish_leaving();
    call_script(str_do_mod_hook, str_level_end);
}

}  // namespace

// The secret-area way is tried first, and because it sets the guard, uplevel cannot also act in
// the same call. Uplevel and custom exclude each other by whether a custom return is set.
void Frames::loop_returntomap() {
    returntomap_secret_area();
    returntomap_uplevel();
    returntomap_custom();
}

// --- Into play from the menus (a fetched level is ready)

void enter_play_mode() {
    // Switches the event groups from editor to play. It also zeroes number 2 of Data_general, the
    // value that the in-play checks of the ingame events compare with 0.
    Frames& f = frames;
    newest_set_visible(f.instances_Pausemenu_background, false);
    f.group_ingame = 1;
    f.group_editor = 0;
    set_num(f.instances_Data_general, 2, 0);
    set_num(f.instances_Data_editor, 0, 0);
    set_num(f.instances_Data_editor, 1, 0);
}

// The clear loop runs before the new loop, so the old level's objects are gone before the start
// steps run. The menu then changes to ingame, the editor selectors are reset and the colours are
// updated.
void start_played_level() {
    Frames& f = frames;
    f.run_loop<Loop::clear>(1);
    f.run_loop<Loop::new_>(1);
    call_script(str_changemenu, str_ingame);
    each_instance(f.instances_Editor_selector, [](FrameObject* o) { set_num(o, 0, 0); });
    set_input_cooldown();
    call_script(str_updatecolours);
}

// enter_play_mode must come first, because the new_ events in this file return at once while
// group_ingame is 0.
void Frames::loop_playlevel() {
    enter_play_mode();
    start_played_level();
}
