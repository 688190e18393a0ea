// The map screens of the edition with the touch-style menus (edition word "m"), which plays its
// own copy of the main world, "keki_m": translucent counters on the map "283level" and opaque ones
// elsewhere, the map tutorial "mobile_tuto2" on the overview map "106level" until the player has
// dismissed it once (number 18 of Data_general_5, the setting "maptuto"), and the menu lock of the
// two tutorial panels counting down. Other editions never meet these conditions.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"

namespace {

bool on_mobile_map(bool on_283) {
    const InstanceList& general = frames.instances_Data_general;
    return edition_is(str_m) && string_equals(&str(general, 1), &str_keki_m) &&
           string_equals(&str(general, 2), &str_283level) == on_283 && num(frames.instances_Data_editor, 17) == 1;
}

void every_alpha(InstanceList& list, uint32_t alpha) {
    each_instance(list, [&](FrameObject* o) { set_alpha(o, alpha); });
}

void slash_alpha(uint32_t alpha) {
    if (FrameObject* slash = frames.instances_Hud_prizecount_slash.newest) set_alpha(slash, alpha);
}

void count_down_menu_lock(const RuntimeString& panel) {
    if (menu_is(panel) && num(frames.instances_Data_editor, 7) > 0) add_num(frames.instances_Data_editor, 7, -1);
}

}  // namespace

void Frames::mobile_counters_translucent() {
    if (!group_ingame || num(instances_Data_general_3, 18) == 1 || !on_mobile_map(true)) return;
    every_alpha(instances_Hud_counter, 135);
    every_alpha(instances_Hud_clear, 175);
    slash_alpha(175);
    every_alpha(instances_Hud_prize, 175);
    every_alpha(instances_Hud_bonus, 175);
}

// Only during a screen transition's second half (state 2).
void Frames::mobile_counters_opaque() {
    if (!group_ingame || num(instances_Data_general_3, 18) != 2 || !on_mobile_map(false)) return;
    every_alpha(instances_Hud_prize, 255);
    slash_alpha(255);
    every_alpha(instances_Hud_clear, 255);
    every_alpha(instances_Hud_bonus, 255);
    every_alpha(instances_Hud_counter, 255);
}

void Frames::mobile_tuto1_lock_count() {
    if (group_ingame) count_down_menu_lock(str_mobile_tuto1);
}

// On the idle overview map; once open the menu is no longer "ingame", so it opens once.
void Frames::mobile_map_tutorial_open() {
    const InstanceList& general = instances_Data_general;
    if (!group_ingame || num(instances_Data_general_5, 18) != 0 || num(instances_Data_general_3, 18) != 0 ||
        num(instances_Data_general_2, 17) != 0 || num(instances_Data_general_2, 18) != 0 || !menu_is(str_ingame) ||
        !edition_is(str_m) || !string_equals(&str(general, 1), &str_keki_m) ||
        !string_equals(&str(general, 2), &str_106level))
        return;
    set_num(instances_Data_editor_4, 2, 0);
    set_num(instances_Data_editor_2, 24, width);
    call_script(str_submenu, str_mobile_tuto2);
    newest_set_visible(instances_Intro_selector, false);
    newest_set_visible(instances_Pausemenu_background, true);
    set_num(instances_Data_editor_2, 1, 0);
    set_num(instances_Data_editor_2, 2, 0);
}

void Frames::mobile_tuto2_lock_count() {
    if (group_ingame) count_down_menu_lock(str_mobile_tuto2);
}
