// The steps the tick dispatcher makes itself: the flair clean-up after the trigger events, and
// the tail after the last sheet-order event (the level view's back moves, the debug list, fixed
// front and back moves, the window scale).
#include <SDL.h>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/active.h"
#include "objects/data_objects.h"
#include "objects/ini.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/window.h"

namespace {

// The same test as in_level_view, taking the Frames object explicitly.
bool level_view(Frames& f) { return num(f.instances_Data_sprite, 16) == 1; }

void every_to_back(InstanceList& list) {
    // select_all first so for_selected walks every instance of the list rather than a selection
    // left by earlier events.
    select_all(&list);
    for_selected(list, [](FrameObject* o, int32_t) { move_to_back(o); });
}

void every_to_front(InstanceList& list) {
    select_all(&list);
    for_selected(list, [](FrameObject* o, int32_t) { move_to_front(o); });
}

// The level view's back moves: instances whose depth (number 24) lies in [low, high), a nearness
// (number 14) below 21 and flag 22 as given go to the back of their layer.
void depth_band_to_back(InstanceList& list, double low, double high, bool flag_22) {
    // The band is half-open: an instance at depth 8.5 falls in [8.5, 9), not in [8, 8.5).
    if (select_where(list, [&](FrameObject* o) {
            double depth = num(o, 24);
            return depth >= low && depth < high && num(o, 14) < 21 && flag(o, 22) == flag_22;
        }))
        for_selected(list, [](FrameObject* o, int32_t) { move_to_back(o); });
}

// Flips flag 1 of the debug list's data; tail_debug_list_show and tail_debug_list_hide act on it.
void toggle_debug_flag(Frames& f) { set_flag(f.instances_Debug_list, 1, !flag(f.instances_Debug_list, 1)); }

}  // namespace

bool window_scale_loaded = false;

void Frames::flair_cleanup() {
    // Flairs whose finished_animation field is 0 are destroyed; those with any other value are
    // kept.
    if (select_where(instances_Editor_flair,
                     [](FrameObject* o) { return static_cast<Active*>(o)->finished_animation == 0; }))
        for_selected(instances_Editor_flair, [](FrameObject* o, int32_t) { o->destroy(); });
}

void Frames::tail_view_edges_8() {
    if (level_view(*this)) depth_band_to_back(instances_edge, 8, 8.5, false);
}
void Frames::tail_view_levels_8_5() {
    if (level_view(*this)) depth_band_to_back(instances_level, 8.5, 9, false);
}
void Frames::tail_view_edges_8_5() {
    if (level_view(*this)) depth_band_to_back(instances_edge, 8.5, 9, false);
}
void Frames::tail_view_levels_9_flagged() {
    if (level_view(*this)) depth_band_to_back(instances_level, 9, 10, true);
}
void Frames::tail_view_edges_9_flagged() {
    if (level_view(*this)) depth_band_to_back(instances_edge, 9, 10, true);
}
void Frames::tail_view_levels_9() {
    if (level_view(*this)) depth_band_to_back(instances_level, 9, 9.5, false);
}
void Frames::tail_view_edges_9() {
    if (level_view(*this)) depth_band_to_back(instances_edge, 9, 9.5, false);
}
void Frames::tail_view_levels_9_5() {
    if (level_view(*this)) depth_band_to_back(instances_level, 9.5, 10, false);
}
void Frames::tail_view_edges_9_5() {
    if (level_view(*this)) depth_band_to_back(instances_edge, 9.5, 10, false);
}
void Frames::tail_view_levels_near() {
    // Unlike the depth bands, this takes every level with nearness 10 or less, whatever its depth
    // or flag 22.
    if (level_view(*this) && select_where(instances_level, [](FrameObject* o) { return num(o, 14) <= 10; }))
        for_selected(instances_level, [](FrameObject* o, int32_t) { move_to_back(o); });
}

void Frames::tail_debug_toggle_tab() {
    // Tab toggles outside the editor group and backslash inside it, so each context has exactly
    // one toggle key.
    if (debug_setting() == 1 && is_key_pressed(SDLK_TAB) && group_editor == 0) toggle_debug_flag(*this);
}
void Frames::tail_debug_toggle_backslash() {
    if (debug_setting() == 1 && is_key_pressed(SDLK_BACKSLASH) && group_editor != 0) toggle_debug_flag(*this);
}
void Frames::tail_debug_list_show() {
    ListObject* list = debug_list();
    // Acts only on the change, showing the list when it is flagged but not yet shown, so the
    // position and highlight are not reset every tick.
    if (!list || !flag(list, 1) || is_shown(list)) return;
    list->set_visible(true);
    list->set_position(11, 15);
    list->highlight();
}
void Frames::tail_debug_list_hide() {
    ListObject* list = debug_list();
    if (!list || flag(list, 1) || !is_shown(list)) return;
    list->set_visible(false);
    // Parks the hidden list at x -219, to the left of the frame's origin.
    list->set_position(-219, 12);
    list->dehighlight();
}
void Frames::tail_debug_clear() {
    // Unlike the other debug keys, Delete needs no debug setting.
    if (!is_key_pressed(SDLK_DELETE)) return;
    if (ListObject* list = debug_list()) list->clear();
    select_all(&instances_Debug_symbol);
    for_selected(instances_Debug_symbol, [](FrameObject* o, int32_t) { o->destroy(); });
}
void Frames::tail_debug_save() {
    if (debug_setting() != 1 || !is_key_down(SDLK_LCTRL) || !is_key_down(SDLK_LSHIFT) || !is_key_pressed(SDLK_s))
        return;
    // Inside the editor group, saving also needs number 22 of Data_editor_4 at 1.
    if (group_editor != 0 && num(instances_Data_editor_4, 22) != 1) return;
    if (ListObject* list = debug_list()) list->save_file(str_DOT_SLASH_log_output_DOT_txt);
}
void Frames::tail_front_moves() {
    // Only the newest instance of the prompt and of the extension is raised, but every instance of
    // the other two.
    newest_to_front(instances_Title_pressanykey);
    every_to_front(instances_Ingame_blocked);
    newest_to_front(instances_Keki_Extension);
    every_to_front(instances_Level_decor);
}

void Frames::tail_background_wrap() {
    // p is the room's height in pixels, rows times tile size. With 12 rows of 16 pixels p is 192,
    // so an effect whose number 4 is 217 exceeds 216 and becomes 217 − 240 = −23, which puts it
    // back above the top.
    double p = num(instances_Data_general, 12) * num(instances_Data_general, 9);
    if (select_where(instances_Background_effect, [&](FrameObject* o) { return num(o, 4) > p + 24; }))
        for_selected(instances_Background_effect, [&](FrameObject* o, int32_t) { set_num(o, 4, num(o, 4) - (p + 48)); });
}
void Frames::tail_paths_hide() {
    // In play (mode 0) the paths are hidden; tail_paths_front raises them only in the editor (mode
    // 5).
    if (num(instances_Data_general, 2) == 0) every_set_visible(instances_path, false);
}
void Frames::tail_paths_front() {
    if (num(instances_Data_general, 2) == 5) every_to_front(instances_path);
}
void Frames::tail_slider_knobs_turn() {
    // Only knobs with flag 1 set are turned, to direction 2.
    if (select_where(instances_Editor_sliderknob, [](FrameObject* o) { return flag(o, 1); }))
        for_selected(instances_Editor_sliderknob, [](FrameObject* o, int32_t) { o->set_direction(2, false); });
}
void Frames::tail_selector_front() {
    if (num(instances_Data_general, 2) != 0 && num(instances_Data_general_3, 18) == 0)
        every_to_front(instances_Editor_selector);
}

void Frames::tail_menu_repeat_reset() {
    double repeat = num(instances_Data_general_2, 21);
    // The repeat counter returns to 0 only when all five of these control values are 0 and the
    // counter lies strictly between 0 and 8. A value of 8 or more is left alone.
    if (num(instances_Data_controls, 1) == 0 && num(instances_Data_controls, 2) == 0 &&
        num(instances_Data_controls, 10) == 0 && num(instances_Data_controls, 11) == 0 &&
        num(instances_Data_controls_editor_2, 4) == 0 && repeat > 0 && repeat < 8)
        set_num(instances_Data_general_2, 21, 0);
}
void Frames::tail_mapcursor_front() {
    if (num(instances_Data_editor_2, 9) == 1) call_script(str_mapcursor_tofront);
}
void Frames::tail_victory_text_hide() {
    if (num(instances_Data_general_4, 22) != 1) return;
    every_set_visible(instances_Victorytext, false);
    every_set_visible(instances_Victorytext_back, false);
}
void Frames::tail_thumbnail_scale() {
    // Runs only in the single play-levels menu, and sets the scales again every tick while it is
    // open.
    if (!string_equals(&str(instances_Data_editor, 2), &str_playlevels_single)) return;
    select_all(&instances_Editor_thumbnail_active);
    for_selected(instances_Editor_thumbnail_active, [](FrameObject* o, int32_t) {
        static_cast<Active*>(o)->set_y_scale(0.5f, false);
        static_cast<Active*>(o)->set_x_scale(0.35f, false);
    });
}

void Frames::tail_currobjlist_selector_front() {
    if (num(instances_Data_general_3, 18) == 0) newest_to_front(instances_Editor_currobjlist_selector);
}
void Frames::tail_selector_back() {
    // In the editor, while the backdrop is shown, the selectors go behind it rather than in front.
    if (num(instances_Data_general, 2) == 5 && exists(instances_Pausemenu_background) &&
        is_shown(instances_Pausemenu_background.newest))
        every_to_back(instances_Editor_selector);
}
void Frames::tail_intro_selector_front() {
    if (string_equals(&str(instances_Data_general, 5), &str_m) && num(instances_Data_general_3, 18) == 0)
        newest_to_front(instances_Intro_selector);
}
void Frames::tail_bordercovers_show() {
    if (!level_view(*this)) return;
    every_set_visible(instances_Game_bordercover_2, true);
    every_set_visible(instances_Game_bordercover, true);
}
void Frames::tail_infinity_back() {
    // Both of these back moves and those of tail_bordercovers_back need an instance of
    // Special_infinity.
    if (!exists(instances_Special_infinity)) return;
    every_to_back(instances_Special_infinity);
    every_to_back(instances_Level_introtext);
}
void Frames::tail_bordercovers_back() {
    if (!exists(instances_Special_infinity)) return;
    every_to_back(instances_Game_bordercover);
    every_to_back(instances_Game_bordercover_2);
}
void Frames::tail_grid_back() {
    if (!level_view(*this)) return;
    every_to_back(instances_Grid_horizontal);
    every_to_back(instances_Grid_vertical);
}
void Frames::tail_intro_selector_turn() {
    // Only the newest Intro_selector is turned, to direction 0.
    if (num(instances_Data_editor_4, 22) == 1 && string_equals(&str(instances_Data_editor, 2), &str_currobjlist) &&
        exists(instances_Intro_selector))
        instances_Intro_selector.newest->set_direction(0, false);
}

// Left Shift + 1, 2 or 3 asks for a window scale; it is applied and saved here, and a scale saved
// in an earlier run is applied once, in the first update that has the settings object.
void Frames::tail_window_scale() {
    select_all(&instances_Ini_settings);
    // The last instance of the chain, which runs from the newest to the oldest.
    INI* settings = instances_Ini_settings.instance_count() > 0
                        ? static_cast<INI*>(instances_Ini_settings.slots[1].instance)
                        : nullptr;
    // The flag is set only once a settings object exists, so updates without one try again later.
    if (!window_scale_loaded && settings) {
        window_scale_loaded = true;
        // A missing key gives -1, which is neither applied nor logged. Any other value outside 1
        // to 8, such as 12, is logged once and dropped, because the flag is already set.
        int32_t saved = to_int(settings->get_number(str_settings, str_windowscale, -1));
        // The pump only ever asks for 2 to 4; a damaged file's other values are not applied.
        if (saved >= 1 && saved <= 8) pending_window_scale = saved;
        else if (saved != -1) log_line("Ignoring the saved window scale ", saved);
    }
    // A requested scale waits while no settings object exists. It is written to the file before
    // the display scale changes, and resetting it to -1 makes each request apply once.
    if (pending_window_scale != -1 && settings) {
        settings->set_number(str_settings, str_windowscale, pending_window_scale);
        set_display_scale(unsigned(pending_window_scale));
        pending_window_scale = -1;
    }
}
