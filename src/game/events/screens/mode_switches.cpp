// The first top-level events of the sheet: the intro of a first start, the input mode (controller
// or keyboard), and the switches of groups, menus and screens when the scripts change the game
// mode (number 2 of Data_general: 0 in game, 2 credits, 4 title menu, 5 editor, 6 thank-you).
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/active.h"
#include "objects/data_objects.h"
#include "objects/tile_map.h"
#include "platform/controllers.h"
#include "platform/input.h"

namespace {

// The event groups of a screen.
void set_groups(uint8_t title, uint8_t ingame, uint8_t editor) {
    frames.group_title = title;
    frames.group_ingame = ingame;
    frames.group_editor = editor;
}

// The soot of the intro and the level border, on the title screen of a save without the
// scripts' "firsttime" mark.
void first_start_intro(bool mobile_title, const RuntimeString& save_group, uint32_t& stamp) {
    Frames& f = frames;
    if (!f.group_title || title_is(str_QLW_mobile) != mobile_title) return;
    if (ini_value(f.instances_Ini_save, save_group, str_firsttime) != 0 || !exists(f.instances_Intro_gamejam)) return;
    if (!once_condition(stamp, f.loop_count)) return;
    call_script(str_levelparticles, str_soot);
    call_script(str_levelborder);
    set_num(f.instances_Data_ending, 5, 1);
    f.run_loop<Loop::roomsize>(1);
}

// The credits of the current world: its text file into levellist, the title and editor groups off.
void load_credits(const RuntimeString& file) {
    Frames& f = frames;
    auto* list = static_cast<ListObject*>(f.instances_levellist.newest);
    if (list) list->clear();
    set_groups(0, f.group_ingame, 0);  // in game or not, as it was
    RuntimeString credits = game_path((str_DOT_SLASH_Data_BS_Worlds_BS + str(f.instances_Data_general, 1) + file).view());
    if (list && !credits.empty()) list->load_file(credits);
    set_num(f.instances_Data_general, 14, 20);
    set_num(f.instances_Data_general_3, 14, 1);
    every_set_visible(f.instances_Title_background, false);
}

// The credits selectors: number 6 of Data_ending (0 full, 1 short) and number 7 (0 first, else second).
bool credits_mode(double kind) { return game_mode() == 2 && num(frames.instances_Data_ending, 6) == kind; }

}  // namespace

void Frames::title_first_start_intro() { first_start_intro(false, str_keki, once_stamp[once_title_first_start_intro]); }

void Frames::title_first_start_intro_mobile() {
    first_start_intro(true, str_keki_m, once_stamp[once_title_first_start_intro_mobile]);
}

void Frames::edition_n_pad_mode() {
    if (!edition_is(str_n)) return;
    set_num(instances_Data_controls_editor, 2, 1);
    set_num(instances_Data_general_2, 24, 1);
}

// The sheet holds this event without conditions or actions; the dispatcher calls it before the
// gamepad events all the same.
void Frames::empty_hoisted_event() {}

void Frames::pad_input_mode_on() {
    if (JoyToKey::is_any_pressed() && num(instances_Data_general_4, 23) == 0) set_num(instances_Data_general_2, 24, 1);
}

void Frames::key_input_mode_off() {
    if (is_any_key_pressed() && !edition_is(str_n)) set_num(instances_Data_general_2, 24, 0);
}

void Frames::mode_switch_editor() {
    if (game_mode() != 5 || group_editor) return;
    set_groups(0, 0, 1);
    set_num(instances_Data_editor, 0, 0);
    set_num(instances_Data_editor, 1, 0);
    select_all(&instances_Editor_selector);
    for_selected(instances_Editor_selector, [](FrameObject* o, int32_t) { set_num(o, 0, 0); });
    every_set_visible(instances_Title_background, false);
}

void Frames::mode_mark_editor_return() {
    if (game_mode() != 4 || menu_is(str_playlevels_pack) || menu_is(str_playlevels_single) || !group_editor) return;
    set_str(instances_Data_editor_4, 8, str_editor);
}

void Frames::mode_switch_title_menu() {
    if (game_mode() != 4 || group_title) return;
    if (auto* palette = static_cast<Active*>(instances_Data_colours.newest))
        palette->replace_frame(str_DOT_SLASH_Data_BS_Palettes_BS_default_DOT_png, 0, 0, 0, 0, 0, 0, 0, int32_t(0xFF000000));
    set_num(instances_Data_colours, 0, 1);
    set_str(instances_Data_colours, 0, str_default_DOT_png);
    if (auto* map = static_cast<TileMap*>(instances_Tile_Map.newest)) {
        map->select_layer(0);
        map->resize_layer(35, 20);
    }
    run_loop<Loop::roomsize>(1);
    set_groups(1, 0, 0);
    run_loop<Loop::clear>(1);
    call_script(str_clearunits);
    call_script(str_changemenu, str_main);
    every_set_visible(instances_Title_background, true);
    call_script(str_setbackcolour);
}

void Frames::credits_world_file() {
    if (credits_mode(0) &&
        string_equals(&str(instances_Data_general, 1), &str(instances_Data_general, 8)) &&
        once_condition(once_stamp[once_credits_world_file], loop_count))
        load_credits(str_BS_credits_DOT_txt);
}

void Frames::credits_other_world_file() {
    if (credits_mode(0) &&
        !string_equals(&str(instances_Data_general, 1), &str(instances_Data_general, 8)) &&
        num(instances_Data_ending, 10) <= 1 && once_condition(once_stamp[once_credits_other_world_file], loop_count))
        load_credits(str_BS_credits_DOT_txt);
}

void Frames::credits_done_file() {
    if (credits_mode(0) &&
        !string_equals(&str(instances_Data_general, 1), &str(instances_Data_general, 8)) &&
        num(instances_Data_ending, 10) > 1 && once_condition(once_stamp[once_credits_done_file], loop_count))
        load_credits(str_BS_credits_done_DOT_txt);
}

void Frames::credits_short_file() {
    if (credits_mode(1) && num(instances_Data_ending, 7) == 0 &&
        once_condition(once_stamp[once_credits_short_file], loop_count))
        load_credits(str_BS_credits_short_DOT_txt);
}

void Frames::credits_short2_file() {
    if (credits_mode(1) && num(instances_Data_ending, 7) > 0 &&
        once_condition(once_stamp[once_credits_short2_file], loop_count))
        load_credits(str_BS_credits_short2_DOT_txt);
}

void Frames::mode_switch_ingame() {
    if (game_mode() != 0 || group_ingame) return;
    call_script(str_clearunits);
    set_groups(0, 1, 0);
    run_loop<Loop::clear>(1);
    run_loop<Loop::new_>(1);
    call_script(str_changemenu, str_ingame);
    every_set_visible(instances_Title_background, false);
    if (FrameObject* tools = instances_Editor_toolselection.newest) {
        tools->set_position(198, -106);
        tools->set_visible(false);
    }
}

void Frames::mode_switch_thankyou() {
    if (game_mode() != 6 || !once_condition(once_stamp[once_mode_switch_thankyou], loop_count)) return;
    set_groups(0, 0, 0);
    run_loop<Loop::clear>(1);
    call_script(str_clearunits);
    call_script(str_changemenu, str_thankyou);
    if (FrameObject* thanks = instances_Demo_thanks.newest) thanks->set_visible(true);
    select_all_qualifier(&qualifier_4);
    for_selected(qualifier_4, [](FrameObject* o, int32_t) { o->destroy(); });
    select_all(&instances_Title_background);
    for_selected(instances_Title_background, [](FrameObject* o, int32_t) {
        o->set_visible(true);
        o->set_direction(1, false);
    });
}
