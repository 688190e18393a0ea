// The title screen and its main menu: skipping the intro, the first run, showing the title,
// backing out of the sub-menus, continuing a saved game, opening the credits, entering a world
// and leaving the title; then the menu lock countdown and the edition's erase groups.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/active.h"
#include "objects/display_objects.h"
#include "platform/input.h"
#include "runtime/numbers.h"

namespace {

// The same key is used to read the first-run mark and to write it back after the first run.
const RuntimeString firsttime_key{std::string_view("firsttime")};

// The "firsttime" mark of the save file, kept in the group of the default world.
int32_t first_time_mark() {
    INI* save = newest_ini(frames.instances_Ini_save);
    // Gives 0 when there is no save INI or no stored value, which sends the title down the
    // first-run path. The group read is the world name in string 8 of Data_general.
    return save ? save->get_value(str(frames.instances_Data_general, 8), firsttime_key, 0) : 0;
}

void back_out_of(const RuntimeString& menu) {
    // Skips a back press during the intro, outside the title group, or after another handler has
    // already marked it handled in this pass.
    if (!frames.group_title || !back_pressed() || !menu_is(menu) || intro_running() ||
        num(frames.instances_Data_editor_2, 7) != 0)
        return;
    play_variant_sound("click_", 5);
    set_num(frames.instances_Data_editor_2, 2, 0);
    // Marks the press handled, then runs the title loop before the script closes the menu.
    set_num(frames.instances_Data_editor_2, 7, 1);
    frames.run_loop<Loop::showtitle>(1);
    call_script(str_closemenu);
}

void count_down_title_menu_lock() {
    // Counts number 7 down by 1 per call until it reaches 0, and only while number 2 of
    // Data_general is 4. Both title_menu_lock_countdown and menu_lock_countdown call this, so two
    // calls in one pass take off 2.
    if (num(frames.instances_Data_general, 2) == 4 && num(frames.instances_Data_editor, 7) > 0)
        add_num(frames.instances_Data_editor, 7, -1);
}

// The intro's text letters (Letter with string 0 "IntroText") when the letters make it.
bool select_intro_letters(bool keep_flag_8) {
    return select_where(frames.instances_Letter, [&](FrameObject* o) {
        // With false it picks letters not yet started; with true it picks those that
        // title_intro_text_appear has flagged.
        return string_equals(&str(o, 0), &str_IntroText) && flag(o, 8) == keep_flag_8;
    });
}

// Skipping starts transition 7. The intro-text removals act at that transition's covered moment.
void skip_intro() { start_transition(7); }

}  // namespace

void Frames::title_continue_saved_game() {
    if (!group_title || !menu_is(str_main) || intro_running() || num(instances_Data_editor, 7) != 0 ||
        num(instances_Data_editor_2, 7) != 0)
        return;
    // Needs a continue box whose number 14 is 1. The first such box is the one continued.
    if (!select_where(instances_Continue_box, [](FrameObject* o) { return num(o, 14) == 1; })) return;
    // once_condition with the loop count keeps a box that stays at 14 from continuing the game
    // again on later ticks.
    if (!once_condition(once_stamp[once_title_continue_saved_game], loop_count)) return;
    continue_saved_game(first_selected(instances_Continue_box));
}

// Continuing a saved game (a continue box clicked, or the "continue" button pressed): the box
// names the world and the slot (the placeholder without a box: no world, slot 0).
void continue_saved_game(FrameObject* box) {
    Frames& f = frames;
    // A box whose world name is refused does nothing: no sound, no lock and no save file.
    if (!world_name_allowed(str(box, 0))) return;
    mark_press_handled();
    lock_menu(5);
    set_num(f.instances_Data_general, 19, 4);
    set_num(f.instances_Data_general_3, 19, 1);
    set_num(f.instances_Data_general, 18, 1);
    f.run_loop<Loop::transition>(1);
    set_input_cooldown();
    set_str(f.instances_Data_general, 1, str(box, 0));
    play_event_sound(str_confirm);
    // The slot comes from number 1 of the box. Number 22 and string 1 are both set before the save
    // file opens.
    set_num(f.instances_Data_general_2, 22, num(box, 1));
    open_save_file(slot_save_file_name());
    set_input_cooldown();
    show_selector(false);
    set_num(f.instances_Data_ending, 10, 0);
    set_num(f.instances_Data_general_4, 2, 0);
}

void Frames::title_back_from_start_new() { back_out_of(str_start_new); }

void Frames::title_menu_lock_countdown() {
    if (group_title) count_down_title_menu_lock();
}

void Frames::title_back_from_slots() {
    // The condition is worked out before back_out_of runs, because back_out_of sets number 7 of
    // Data_editor_2 to 1. Checked afterwards, the condition would always fail and the slot state
    // would never be reset.
    bool acts = group_title && back_pressed() && menu_is(str_slots) && !intro_running() &&
                num(instances_Data_editor_2, 7) == 0;
    back_out_of(str_slots);
    if (!acts) return;
    set_str(instances_Data_editor_4, 8, str_start);
    set_num(instances_Data_editor_2, 1, 0);
}

void Frames::title_back_from_watchintro() {
    // Unlike back_out_of, this skips the intro check and needs number 7 of Data_editor at 0. It
    // opens a save file instead of showing the title and closing the menu.
    if (!group_title || !back_pressed() || !menu_is(str_watchintro) || num(instances_Data_editor, 7) != 0 ||
        num(instances_Data_editor_2, 7) != 0)
        return;
    play_variant_sound("click_", 5);
    set_num(instances_Data_editor_2, 2, 0);
    set_num(instances_Data_editor_2, 7, 1);
    open_save_file(str_BS_ke_DOT_ki);
}

void Frames::title_skip_intro_control() {
    if (group_title && num(instances_Data_controls, 8) == 1 && num(instances_Data_general, 14) == 0 &&
        num(instances_Data_general, 18) == 0 && intro_running())
        skip_intro();
}

void Frames::title_skip_intro_click() {
    if (!group_title || !is_mouse_pressed(1) || num(instances_Data_general, 14) != 0 ||
        num(instances_Data_general, 18) != 0 || !intro_running())
        return;
    auto* window = static_cast<WindowControl*>(instances_Window_Control.newest);
    // A click skips the intro only while the window has focus. If there is no window control
    // object, a click never skips.
    if (window && window->has_focus()) skip_intro();
}

void Frames::title_intro_text_remove_letters() {
    if (!group_title || !transition_covered(7)) return;
    if (!select_where(instances_Letter, [](FrameObject* o) { return string_equals(&str(o, 0), &str_IntroText); }))
        return;
    // Letters are removed when number 22 of Data_general_4 is 0, and the custom texts below when
    // it is 1, so a given value removes only one of the two kinds.
    if (num(instances_Data_general_4, 22) != 0) return;
    for_selected(instances_Letter, [](FrameObject* o, int32_t) { o->destroy(); });
}

void Frames::title_intro_text_remove_custom() {
    if (!group_title || !transition_covered(7)) return;
    if (!select_where(instances_Hud_customtext,
                      [](FrameObject* o) { return string_equals(&str(o, 1), &str_IntroText); }))
        return;
    if (num(instances_Data_general_4, 22) != 1) return;
    for_selected(instances_Hud_customtext, [](FrameObject* o, int32_t) { o->destroy(); });
}

void Frames::title_show_after_intro() {
    // Needs number 19 at 7, a first-run mark of at least 1, and number 17 at 1. It does not clear
    // number 17, so whether it runs depends on it coming before title_open_main_menu, which clears
    // it.
    if (!group_title || num(instances_Data_general, 19) != 7 || first_time_mark() < 1 ||
        num(instances_Data_general, 17) != 1)
        return;
    run_loop<Loop::showtitle>(1);
    select_all_qualifier(&qualifier_4);
    for_selected(qualifier_4, [](FrameObject* o, int32_t) { o->set_visible(true); });
    destroy_all(instances_Intro_gamejam);
    set_num(instances_Data_general, 18, 0);
    destroy_all(instances_Intro_winner);
    destroy_all(instances_Intro_nordic);
    show_selector(true);
    destroy_all(instances_Title_tovk);
    destroy_all(instances_Intro_gamejam_2);
    destroy_all(instances_Title_mmf2);
    every_set_visible(instances_Title_background, true);
    destroy_all(instances_Title_mmf_3);
    destroy_all(instances_Intro_qev);
}

void Frames::title_open_main_menu() {
    // For the integer mark, `<= 0` returns on the same cases as `< 1` above. Clearing number 17
    // makes this run once per covered signal.
    if (!group_title || num(instances_Data_general, 19) != 7 || first_time_mark() <= 0 ||
        num(instances_Data_general, 17) != 1)
        return;
    set_num(instances_Data_general, 17, 0);
    call_script(str_changemenu, str_main);
    set_num(instances_Data_general, 2, 4);
}

// The first run goes from the intro straight into the default world, with the save file of
// slot 0; the covered signal stays 1 so that the world is entered in this same tick.
void Frames::title_first_run_start() {
    // A mark of exactly 0, from a missing save or a missing value, picks this path instead of the
    // main menu.
    if (!group_title || num(instances_Data_general, 19) != 7 || first_time_mark() != 0 ||
        num(instances_Data_general, 17) != 1)
        return;
    call_script(str_changemenu, str_main);
    // Number 19 at 4 stops the intro gates (number 19 at 7) from passing again.
    set_num(instances_Data_general, 19, 4);
    set_str(instances_Data_general, 1, str(instances_Data_general, 8));
    for (InstanceList* intro : {&instances_Intro_gamejam, &instances_Intro_winner, &instances_Intro_nordic,
                                &instances_Title_tovk, &instances_Intro_gamejam_2, &instances_Title_mmf2,
                                &instances_Title_mmf_3, &instances_Intro_qev})
        destroy_all(*intro);
    // The mark is written under string 1, which now equals string 8, so first_time_mark reads 1 on
    // the next run and the main-menu path is taken.
    if (INI* save = newest_ini(instances_Ini_save)) save->set_value(str(instances_Data_general, 1), firsttime_key, 1);
    open_save_file(str_BS_0ke_DOT_ki);
    set_num(instances_Data_ending, 9, 1);
}

void Frames::title_open_credits() {
    // Transition 15 covers the switch to the credits. Number 2 set to 2 also keeps pause_open from
    // acting.
    if (!group_title || !transition_covered(15)) return;
    set_num(instances_Data_general, 2, 2);
    set_num(instances_Data_general, 18, 0);
    set_num(instances_Data_general, 17, 0);
    run_loop<Loop::hidetitle>(1);
    show_selector(false);
    set_num(instances_Intro_selector, 0, 4);
    call_script(str_submenu, str_credits);
    set_num(instances_Data_editor_2, 1, 0);
    set_num(instances_Data_editor_2, 2, 4);
    set_num(instances_Data_editor_2, 7, 1);
}

void Frames::title_close_watchintro() {
    if (group_title && transition_covered(4) && menu_is(str_watchintro)) call_script(str_closemenu);
}

void Frames::title_close_start_new() {
    if (group_title && transition_covered(4) && menu_is(str_start_new)) call_script(str_closemenu);
}

void Frames::title_start_noise() {
    // The noise loop starts only while number 5 of Data_ending is 0.
    if (!group_title || !transition_covered(4) || num(instances_Data_ending, 5) != 0) return;
    play_noise_loop();
}

void Frames::title_enter_world() {
    if (!group_title || !transition_covered(4)) return;
    set_num(instances_Data_ending, 10, 0);
    set_num(instances_Data_editor_2, 1, 0);
    set_num(instances_Data_editor_2, 2, 0);
    // The world's folder name comes from the settings or save data, and the world data object
    // saves itself back to that path: one that would leave the game's folder is not loaded.
    RuntimeString world_data =
        game_path((str_DOT_SLASH_Data_BS_Worlds_BS + str(instances_Data_general, 1) + str_BS_world_data_DOT_txt).view());
    INI* map = newest_ini(instances_Ini_map);
    // The map is loaded only if a map INI exists and the path was accepted. Otherwise the loops
    // below still run with whatever map data is already there.
    if (map && !world_data.empty()) map->load(world_data, false);
    set_num(instances_Data_general, 2, 0);
    set_num(instances_Data_general, 18, 0);
    set_num(instances_Data_general, 17, 0);
    set_str(instances_Data_general, 2, empty_string);
    // The order is fixed: the title is hidden, then the game is loaded, then state is cleared.
    run_loop<Loop::hidetitle>(1);
    run_loop<Loop::loadgame>(1);
    run_loop<Loop::clear>(1);
    set_num(instances_Data_editor, 14, 0);
    show_selector(false);
}

void Frames::title_leave() {
    if (!group_title || !transition_covered(0)) return;
    run_loop<Loop::hidetitle>(1);
    set_num(instances_Data_general, 2, 0);
    set_num(instances_Data_general, 14, 5);
    set_num(instances_Data_general, 17, 0);
    set_num(instances_Data_general, 18, 0);
    select_all_qualifier(&qualifier_4);
    for_selected(qualifier_4, [](FrameObject* o, int32_t) { o->set_visible(false); });
    // Clearing the title group stops every handler here that checks group_title, except
    // menu_lock_countdown and edition_release_groups.
    group_title = 0;
}

void Frames::title_show_selector_main() {
    if (group_title && menu_is(str_main)) show_selector(true);
}

void Frames::title_intro_text_appear() {
    // Letters not yet flagged get flag 8 and a tiny scale, which moves them into the set that
    // title_intro_text_grow works on.
    if (!group_title || !select_intro_letters(false) || num(instances_Data_general_4, 22) != 0) return;
    bool quality = num(instances_Data_general_3, 20) != 0;
    for_selected(instances_Letter, [&](FrameObject* o, int32_t) {
        set_flag(o, 8, true);
        static_cast<Active*>(o)->set_scale(0.01f, quality);
    });
}

void Frames::title_intro_text_grow() {
    if (!group_title || !select_intro_letters(true) || num(instances_Data_general_4, 22) != 0) return;
    bool quality = num(instances_Data_general_3, 20) != 0;
    double target = num(instances_Data_general_5, 9) + 1;
    for_selected(instances_Letter, [&](FrameObject* o, int32_t) {
        auto* letter = static_cast<Active*>(o);
        double s = letter->x_scale;
        // Each call moves the scale 5% of the way to the target. For example, from 0.01 toward a
        // target of 1 the next scale is 0.01 + 0.99 × 0.05 = 0.0595.
        letter->set_scale(float(s + (target - s) * 0.05), quality);
    });
}

void Frames::title_escape_minimize() {
    // Key 27 minimizes the window only in the m edition, on the main menu, with no intro running
    // and number 18 of Data_general_3 at 0.
    if (!group_title || !is_key_pressed(27) || intro_running() || num(instances_Data_general_3, 18) != 0 ||
        !menu_is(str_main) || !edition_is(str_m))
        return;
    if (auto* window = static_cast<WindowControl*>(instances_Window_Control.newest)) window->minimize();
}

void Frames::title_show_selector_m_edition() {
    if (group_title && menu_is(str_main) && edition_is(str_m) && num(instances_Data_controls_editor, 2) == 1)
        show_selector(true);
}

// Unlike title_menu_lock_countdown, this counts down whether or not the title group is on.
void Frames::menu_lock_countdown() { count_down_title_menu_lock(); }

void Frames::edition_release_groups() {
    // Outside the debug edition, the debug erase group is turned off once. The release group is
    // turned on only if it was not on already, and clearing the debug group keeps this from
    // running again.
    if (edition_is(str_debug) || !group_erase_debug) return;
    group_erase_debug = 0;
    if (!group_erase_release) group_erase_release = 1;
}
