// The game's ending. MF_end starts it (stage, number 0 of Data_ending, 1); the script "ending" gets
// Data_ending every tick and moves the stage and its timer (number 1) on, and these events do the
// fixed work of each stage: the blossoms break loose and swing on springs, the ending loop fades in
// and out on channel 2, the collected prizes fly out of the counter, the HUD goes, wind rises on
// channel 1 while sprouts grow out from the ending flower in a wave, the words of the closing title
// are ordered, the music comes back on channel 0 and the credits roll. Channel volumes stay within
// 0 and 100; a fade-in stops at the music volume.
#include <algorithm>
#include <cmath>

#include "audio/channels.h"
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/active.h"
#include "objects/data_objects.h"

namespace {

constexpr uint32_t ending_loop_sound = 133;
constexpr uint32_t music_channel = 0, wind_channel = 1, loop_channel = 2;
constexpr double released = 3;  // number 10 of a blossom that swings

double stage() { return num(ending(), 0); }
double timer() { return num(ending(), 1); }
bool at(double stage_now, double timer_now) { return stage() == stage_now && timer() == timer_now; }
double volume(uint32_t channel) { return get_channel_volume(game_channels, channel); }
void set_volume(uint32_t channel, double value) { set_channel_volume(game_channels, channel, value); }

bool is_blossom(FrameObject* o) { return string_equals(&str(o, 2), &str_blossom); }
bool swinging(FrameObject* o) { return num(o, 10) == released; }

// Creates one instance of `made` at every selected instance of `places` (its position, its layer);
// the first one made, or null when none was.
FrameObject* create_at_each(InstanceList& made, InstanceList& places) {
    FrameObject* first = nullptr;
    for_selected(places, [&](FrameObject* place, int32_t) {
        FrameObject* o =
            create_instance(made, position_x(place), position_y(place), place->layer ? place->layer->index : 0);
        if (!first) first = o;
    });
    return first;
}

void hide_all(InstanceList& list) { every_set_visible(list, false); }
void clear_counter(InstanceList& list) {
    each_instance(list, [](FrameObject* o) { set_num(o, 4, 0); });
}

// The credits roll (speed -7) or stop (speed 0).
void set_credits(double speed) {
    each_instance(frames.instances_Ending_credits, [&](FrameObject* o) {
        set_num(o, 6, 1);
        set_num(o, 2, speed);
        set_num(o, 1, 0);
    });
}

template <class Keep, class Act>
void each_sprout(Keep keep, Act act) {
    each_where(frames.instances_Ending_sprout, keep, act);
}

// The closing title's words of one order value go to the front of their layer.
void title_words_front(double order) {
    if (!frames.group_ingame || stage() != 3 || timer() > 800) return;
    each_where(
        frames.instances_Ending_theend, [&](FrameObject* o) { return num(o, 14) == order; },
        [](FrameObject* o) { move_to_front(o); });
}

// During a screen transition of the given kind the ending loop fades out quickly.
void loop_fade_in_transition(double kind) {
    if (frames.group_ingame && num(frames.instances_Data_general_3, 18) > 0 &&
        num(frames.instances_Data_general, 19) == kind && stage() > 0)
        fade_channel_down(loop_channel, 6);
}

void title_word_ended(InstanceList& words) {
    if (!frames.group_ingame) return;
    each_where(
        words, [](FrameObject* o) { return static_cast<Active*>(o)->finished_animation == 0; },
        [](FrameObject* o) { static_cast<Active*>(o)->force_animation(12); });
}

}  // namespace

void Frames::ending_theend_anim_end() { title_word_ended(instances_Ending_theend); }
void Frames::ending_theend_back_anim_end() { title_word_ended(instances_Ending_theend_back); }

// The script runs on during a transition only when number 24 of Data_general asks for it.
void Frames::ending_script_call() {
    if (group_ingame && stage() >= 1 &&
        (num(instances_Data_general_3, 18) == 0 || num(instances_Data_general, 24) == 1))
        call_script(str_ending, fixed_value(newest(ending())));
}

void Frames::ending_loop_sound_start() {
    if (!group_ingame || !at(1, 204)) return;
    set_volume(loop_channel, 0);
    play_sample_by_id(game_channels, ending_loop_sound, loop_channel, -1);
}

void Frames::ending_loop_sound_fade_in() {
    if (group_ingame && stage() == 1 && timer() > 204 && num(instances_Data_general, 19) != 19)
        fade_channel_up(loop_channel, 3);
}

void Frames::ending_loop_sound_fade_out() {
    if (group_ingame && stage() == 2 && timer() > 270) fade_channel_down(loop_channel, 1);
}

// Each blossom gets a random push and a random direction for the force that turns with it.
void Frames::ending_blossom_release() {
    if (!group_ingame || !at(1, 225)) return;
    each_where(
        qualifier_1, [](FrameObject* o) { return is_blossom(o) && !swinging(o); },
        [](FrameObject* o) {
            set_num(o, 10, released);
            set_num(o, 12, random_int(-100, 100) * 0.02);
            set_num(o, 15, random_int(-100, 100) * 0.02);
            set_num(o, 16, random_int(0, 359));
            set_num(o, 22, num(o, 3));
        });
}

// A swinging object sits at the centre of its cell moved by its displacement (11, 13), which then
// moves by a fifth of the velocity (12, 15); it rocks with the turning direction (16).
void Frames::ending_blossom_place() {
    if (!group_ingame || stage() < 1) return;
    FrameObject* origin = newest(instances_Game_topleft);
    const double left = position_x(origin), top = position_y(origin), cell = cell_size();
    const bool resample = resample_flag();
    each_where(qualifier_1, swinging, [&](FrameObject* o) {
        o->set_x(to_int(left + cell * num(o, 22) + cell * 0.5 + num(o, 11)));
        o->set_y(to_int(top + cell * num(o, 4) + cell * 0.5 + num(o, 13)));
        set_num(o, 11, num(o, 11) + num(o, 12) * 0.2);
        set_num(o, 13, num(o, 13) + num(o, 15) * 0.2);
        set_num(o, 16, std::fmod(num(o, 16) + 1, 360));
        o->set_angle(float(15 * cosd(num(o, 16))), resample);
    });
}

// An undamped spring back to the cell's centre, pushed along the turning direction.
void Frames::ending_blossom_spring() {
    if (!group_ingame || stage() < 1) return;
    each_where(qualifier_1, swinging, [](FrameObject* o) {
        set_num(o, 12, num(o, 12) + -num(o, 11) * 0.02);
        set_num(o, 15, num(o, 15) + -num(o, 13) * 0.02);
        set_num(o, 12, num(o, 12) + cosd(num(o, 16)) * 0.05);
        set_num(o, 15, num(o, 15) - sind(num(o, 16)) * 0.05);
    });
}

// Every fourth timer step from 180 on, one prize flies out of each HUD prize while the counters are
// above 0, from about the HUD prize's place (its numbers 3 and 4, which the prize events read).
// Without a HUD prize no prize is made and nothing is read from one; the counters still count down.
void Frames::ending_prize_emit() {
    if (!group_ingame || stage() != 2 || timer() < 180 || std::fmod(timer(), 4) != 0 ||
        !select_where(instances_Hud_prizecount, [](FrameObject* o) { return num(o, 1) > 0; }))
        return;
    select_all(&instances_Hud_prize);
    FrameObject* prize = create_at_each(instances_Prize, instances_Hud_prize);
    if (prize) {
        FrameObject* hud = first_selected(instances_Hud_prize);
        set_num(prize, 3, num(hud, 3) + random_int(-10, 10));
        set_num(prize, 4, num(hud, 4) + random_int(-10, 10));
        set_num(prize, 0, 3);
        set_num(prize, 8, random_int(0, 360));
    }
    for_selected(instances_Hud_prizecount, [](FrameObject* o, int32_t) {
        set_num(o, 1, num(o, 1) - 1);
        set_num(o, 0, num(o, 1));
    });
    if (prize) prize->set_layer(0);
}

// One sprout per line of the flower file.
void Frames::ending_sprouts_plant() {
    if (!group_ingame || !at(3, 5)) return;
    auto* flowers = static_cast<ListObject*>(instances_levellist.newest);
    if (!flowers) return;
    flowers->clear();
    flowers->load_file(str_DOT_SLASH_Data_BS_endingflowers_DOT_txt);
    run_loop<Loop::endingflowers>(flowers->get_count());
}

// A growing sprout closes a tenth of the way to full size each tick.
void Frames::ending_sprout_grow() {
    if (!group_ingame) return;
    each_sprout([](FrameObject* o) { return num(o, 0) == 1; },
                [](FrameObject* o) {
                    if (Active* sprout = sprite_of(o))
                        sprout->set_scale(sprout->x_scale + (1 - sprout->x_scale) * 0.1f, resample_flag());
                });
}

void Frames::ending_flower_burst() {
    if (!group_ingame || stage() != 3 || timer() < 40 || timer() > 120 || num(instances_Data_general, 22) != 0 ||
        !select_where(instances_Flower_center, [](FrameObject* o) { return string_equals(&str(o, 1), &str_endingflower); }))
        return;
    FrameObject* burst = create_at_each(instances_effect_unlock, instances_Flower_center);
    if (!burst) return;
    FrameObject* flower = first_selected(instances_Flower_center);
    burst->set_colour(palette_colour(2, 4));
    set_num(burst, 3, num(flower, 3));
    set_num(burst, 4, num(flower, 4));
    set_num(burst, 0, 2);
    set_num(burst, 1, random_int(-30, 30));
    set_num(burst, 2, random_int(-30, 30));
    burst->set_layer(1);
}

// From timer 200 each hidden sprout counts its distance from the flower down to 1, a pixel a tick.
void Frames::ending_sprout_countdown() {
    if (!group_ingame || stage() != 3 || timer() < 200) return;
    each_sprout([](FrameObject* o) { return num(o, 1) > 1; },
                [](FrameObject* o) { set_num(o, 1, std::max(1.0, num(o, 1) - 1)); });
}

void Frames::ending_sprout_reveal() {
    if (!group_ingame) return;
    each_sprout([](FrameObject* o) { return num(o, 1) == 1; },
                [](FrameObject* o) {
                    set_num(o, 0, 1);
                    o->set_visible(true);
                    set_num(o, 1, 0);
                });
}

// The words with order -1 end up in front of those with 0.
void Frames::ending_title_words_front() { title_words_front(0); }
void Frames::ending_title_words_front_2() { title_words_front(-1); }

void Frames::ending_credits_roll() {
    if (group_ingame && stage() == 5) set_credits(-7);
}

void Frames::ending_hud_hide() {
    if (!group_ingame || num(instances_Data_general, 2) != 3 || stage() != 3) return;
    hide_all(instances_Hud_prize);
    clear_counter(instances_Hud_prizecount);
    clear_counter(instances_Hud_prizecount_needed);
    newest_set_visible(instances_Hud_prizecount_slash, false);
    hide_all(instances_Hud_clear);
    clear_counter(instances_Hud_clearcount);
    hide_all(instances_Hud_bonus);
    clear_counter(instances_Hud_bonuscount);
}

// The wind starts silent whenever its channel is silent, in place of what the channel held.
void Frames::ending_wind_start() {
    if (!group_ingame || stage() != 3 || volume(wind_channel) != 0) return;
    pause_channel(game_channels, wind_channel);
    play_sample_by_id(game_channels, wind_sound, wind_channel, -1);
    set_volume(music_channel, 0);
}

void Frames::ending_wind_mute() {
    if (group_ingame && stage() == 4 && (volume(wind_channel) > 0 || volume(music_channel) == 0))
        set_volume(wind_channel, 0);
}

void Frames::ending_wind_rise() {
    if (group_ingame && stage() == 3 && timer() < 750) fade_channel_up(wind_channel, 3);
}

void Frames::ending_music_wind_fade_out() {
    if (!group_ingame || stage() != 3 || timer() <= 1080) return;
    fade_channel_down(music_channel, 1);
    fade_channel_down(wind_channel, 1);
}

void Frames::ending_music_fade_in() {
    if (group_ingame && stage() == 4) fade_channel_up(music_channel, 1);
}

void Frames::ending_credits_stop() {
    if (group_ingame && stage() == 6) set_credits(0);
}

void Frames::ending_loop_fade_transition_1() { loop_fade_in_transition(1); }
void Frames::ending_loop_fade_transition_3() { loop_fade_in_transition(3); }
