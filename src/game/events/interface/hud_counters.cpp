// The HUD's counters and indicators: four digit sprites for every counter object (made once, kept
// current every tick, twice the size in the mobile edition), the gate indicators' braked vertical
// motion, channel 2 fading out at the end of the game, the clear colour of levels that have none,
// and the level intro text easing to its scale.
#include "audio/channels.h"
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/active.h"

void Frames::level_clearcolour_default() {
    if (select_where(instances_level, [](FrameObject* o) { return str(o, 8).empty(); }))
        for_selected(instances_level, [](FrameObject* o, int32_t) { set_str(o, 8, str(o, 9)); });
}

// While a transition runs, the indicators' vertical speed halves every tick.
void Frames::gate_indicator_shrink() {
    if (num(instances_Data_general_3, 18) == 0) return;
    select_all(&instances_Hud_gateindicator);
    for_selected(instances_Hud_gateindicator, [](FrameObject* o, int32_t) { set_num(o, 2, num(o, 2) * 0.5); });
}

void Frames::ending_channel2_fade() {
    if (num(instances_Data_ending, 0) > 0 && num(instances_Data_general_3, 18) > 0 &&
        num(instances_Data_general, 19) == 19)
        set_channel_volume(game_channels, 2, get_channel_volume(game_channels, 2) - 3);
}

void Frames::gate_indicator_top_mobile() {
    if (edition_is(str_m) && select_where(instances_Hud_gateindicator, [](FrameObject* o) { return position_y(o) < 48; }))
        for_selected(instances_Hud_gateindicator, [](FrameObject* o, int32_t) { set_num(o, 2, 0); });
}

void Frames::counter_digits_create() {
    if (select_where(qualifier_14, [](FrameObject* o) { return !flag(o, 1); }))
        for_each_selected(qualifier_14, counter_digits_pass_slot, [this] { counter_digits_pass(); });
}

void Frames::counter_digits_mobile_scale() {
    if (!edition_is(str_m)) return;
    if (!select_where(instances_Hud_counter, [](FrameObject* o) { return num(o, 5) == 1; })) return;
    for_selected(instances_Hud_counter, [](FrameObject* o, int32_t) {
        set_num(o, 5, 2);
        static_cast<Active*>(o)->set_scale(2.0f, false);
        o->set_direction(1, true);
    });
}

void Frames::counter_digits_update() {
    if (select_where(qualifier_14, [](FrameObject* o) { return flag(o, 1); }))
        for_each_selected(qualifier_14, foreach_counter_slot, [this] { foreach_counter(); });
}

void Frames::intro_text_scale() {
    if (!select_where(instances_Level_introtext, [](FrameObject* o) { return num(o, 0) == 1; })) return;
    bool resample = resample_flag();
    for_selected(instances_Level_introtext, [resample](FrameObject* o, int32_t) {
        Active* text = static_cast<Active*>(o);
        text->set_scale(float(text->x_scale + (num(o, 5) - text->x_scale) * 0.1), resample);
    });
}
