// The counters of a map: prizes (Hud_prize with Hud_prizecount, and on a map that needs prizes
// "count / needed" with Hud_prizecount_slash and Hud_prizecount_needed), cleared levels (Hud_clear,
// Hud_clearcount) and bonuses (Hud_bonus, Hud_bonuscount). These events show and hide them, lay the
// numbers out left of their icons and choose what the prize counter shows; later events override
// earlier ones in a tick. Number 4 of a counter switches its number on (1) or off (0). The slash's
// number 1 scales every layout distance; its numbers 0 and 2 are its own shift factor and offset.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"

namespace {

double editor_value(int k) { return num(frames.instances_Data_editor, k); }
double layout_scale() { return num(frames.instances_Hud_prizecount_slash, 1); }
FrameObject* slash() { return frames.instances_Hud_prizecount_slash.newest; }
// A map ("leveltype" 1), or a level whose file asks for the counters ("showhud" 1).
bool counters_wanted() { return editor_value(17) == 1 || num(frames.instances_Data_general_4, 15) == 1; }

void every_num(InstanceList& list, int k, double value) {
    each_instance(list, [&](FrameObject* o) { set_num(o, k, value); });
}

// Each counter `gap` pixels left of its icon (the k-th counter beside the k-th icon, cycling).
void place_left_of(InstanceList& counters, InstanceList& icons, double gap) {
    select_all(&counters);
    for_selected(counters,
                 [&](FrameObject* o, int32_t k) { o->set_x(to_int(position_x(paired_newest(icons, k)) - gap)); });
}

void show_slash(bool shown) { newest_set_visible(frames.instances_Hud_prizecount_slash, shown); }

void shift_slash(double digits_width) {
    if (FrameObject* s = slash())
        s->set_x(to_int(position_x(s) - num(s, 0) * digits_width + num(s, 2)));
}

// The prize counter shows the world's total, left of its icon.
void show_world_total() {
    place_left_of(frames.instances_Hud_prizecount, frames.instances_Hud_prize, tile_size() * 1.2 * layout_scale());
    each_instance(frames.instances_Hud_prizecount, [](FrameObject* o) { set_num(o, 0, num(o, 1)); });
}

}  // namespace

void Frames::map_counters_show() {
    if (!group_ingame || !playing() || !menu_is(str_ingame) || !counters_wanted()) return;
    for (InstanceList* icons : {&instances_Hud_prize, &instances_Hud_clear, &instances_Hud_bonus})
        every_set_visible(*icons, true);
    every_num(instances_Hud_bonuscount, 4, 1);
    every_num(instances_Hud_clearcount, 4, 1);
    every_num(instances_Hud_prizecount, 4, 1);
}

void Frames::map_counters_hide() {
    if (!group_ingame || !playing() || editor_value(17) != 0 || num(instances_Data_general_4, 15) != 0 ||
        !menu_is(str_ingame))
        return;
    every_set_visible(instances_Hud_prize, false);
    show_slash(false);
    every_set_visible(instances_Hud_clear, false);
    every_set_visible(instances_Hud_bonus, false);
    for (InstanceList* counters : {&instances_Hud_bonuscount, &instances_Hud_clearcount,
                                   &instances_Hud_prizecount_needed, &instances_Hud_prizecount})
        every_num(*counters, 4, 0);
}

// Every tick of play: the needed number left of the prize icon, the slash left of it, the clears
// and bonuses left of their icons; the prize counter first takes the level's prizes.
void Frames::map_counters_layout() {
    if (!group_ingame || !playing()) return;
    double gap = tile_size() * 1.25 * layout_scale();
    place_left_of(instances_Hud_prizecount_needed, instances_Hud_prize, gap);
    if (FrameObject* s = slash())
        s->set_x(to_int(newest(instances_Hud_prizecount_needed)->get_box_edge(0) - layout_scale() * 5 + num(s, 2)));
    place_left_of(instances_Hud_clearcount, instances_Hud_clear, gap);
    place_left_of(instances_Hud_bonuscount, instances_Hud_bonus, gap);
    each_instance(instances_Hud_prizecount, [](FrameObject* o) { set_num(o, 0, num(o, 2)); });
    every_num(instances_Hud_prizecount_needed, 0, editor_value(18));
}

void Frames::map_counters_two_digit_need() {
    if (group_ingame && playing() && select_where(instances_Hud_prizecount_needed, [](FrameObject* o) {
            return num(o, 0) >= 10 && num(o, 0) < 100;
        }))
        shift_slash(7);
}

void Frames::map_counters_three_digit_need() {
    if (group_ingame && playing() && select_where(instances_Hud_prizecount_needed, [](FrameObject* o) {
            return num(o, 0) >= 100 && num(o, 0) < 1000;
        }))
        shift_slash(15);
}

void Frames::map_counters_count_before_slash() {
    if (!group_ingame || !playing()) return;
    double x = newest(instances_Hud_prizecount_slash)->get_box_edge(0) - layout_scale() * 9;
    each_instance(instances_Hud_prizecount, [&](FrameObject* o) { o->set_x(to_int(x)); });
}

void Frames::map_counters_no_need() {
    if (!group_ingame || editor_value(18) != 0 || !playing() || !menu_is(str_ingame) || !counters_wanted()) return;
    every_num(instances_Hud_prizecount_needed, 4, 0);
    show_slash(false);
    show_world_total();
}

void Frames::map_counters_with_need() {
    if (!group_ingame || editor_value(18) <= 0 || !playing() || editor_value(17) != 1 || !menu_is(str_ingame)) return;
    show_slash(true);
    every_num(instances_Hud_prizecount_needed, 4, 1);
}

void Frames::map_counters_icon_column() {
    if (!group_ingame) return;
    double column = width - layout_scale() * 24;
    for (InstanceList* icons : {&instances_Hud_prize, &instances_Hud_clear, &instances_Hud_bonus})
        every_num(*icons, 3, column);
}

// While the restart confirmation is open, or in the multiple-level menu of a map: all three
// counters with the world's prize total.
void Frames::map_counters_totals() {
    if (!group_ingame || !playing()) return;
    if (num(instances_Data_general_2, 6) < 1 && !(menu_is(str_enterlevel_multiple) && editor_value(17) == 1)) return;
    show_world_total();
    show_slash(false);
    every_set_visible(instances_Hud_clear, true);
    every_set_visible(instances_Hud_prize, true);
    every_set_visible(instances_Hud_bonus, true);
    every_num(instances_Hud_bonuscount, 4, 1);
    every_num(instances_Hud_clearcount, 4, 1);
    every_num(instances_Hud_prizecount_needed, 4, 0);
    every_num(instances_Hud_prizecount, 4, 1);
}

void Frames::map_counters_no_bonus() {
    if (!group_ingame || !select_where(instances_Hud_bonuscount, [](FrameObject* o) { return num(o, 0) == 0; }) ||
        !select_where(instances_Hud_bonus, is_shown))
        return;
    for_selected(instances_Hud_bonus, [](FrameObject* o, int32_t) { o->set_visible(false); });
    for_selected(instances_Hud_bonuscount, [](FrameObject* o, int32_t) { set_num(o, 4, 0); });
}

// The restart confirmation outside the game's own worlds shows no counters.
void Frames::map_counters_hidden_outside() {
    if (!group_ingame || !playing() || editor_value(14) == 0 || num(instances_Data_general_2, 6) < 1) return;
    every_set_visible(instances_Hud_prize, false);
    every_num(instances_Hud_prizecount, 4, 0);
    every_num(instances_Hud_prizecount_needed, 4, 0);
    show_slash(false);
    every_set_visible(instances_Hud_clear, false);
    every_num(instances_Hud_clearcount, 4, 0);
    every_set_visible(instances_Hud_bonus, false);
    every_num(instances_Hud_bonuscount, 4, 0);
}
