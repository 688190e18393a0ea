// The victory text's celebration: a clear text (direction 1) throws a confetti piece and a
// completion text (direction 2) a flower puff every second update while its animation 0 plays,
// each piece tinted by the script's "genflowercolour"; the texts take their words from "langtext"
// when they appear, are drawn by the text object in the TrueType mode, and go with their backing
// and blobs when their closing animation (12) ends.
#include <cmath>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/active.h"
#include "objects/keki_object.h"
#include "objects/random.h"

namespace {

bool kind_is(FrameObject* text, int32_t kind) { return text->get_direction() == kind; }

bool particles_blocked() {
    return num(frames.instances_Data_general_5, 5) != 0 || num(frames.instances_Data_general, 22) != 0;
}

bool truetype_mode() { return num(frames.instances_Data_general_4, 22) == 1; }

// Selects the texts of the kind whose counter (number 2) has reached 2.
bool select_due(int32_t kind) {
    return select_where(frames.instances_Victorytext,
                        [kind](FrameObject* o) { return kind_is(o, kind) && num(o, 2) == 2; });
}

void reset_selected_counters() {
    for_selected(frames.instances_Victorytext, [](FrameObject* o, int32_t) { set_num(o, 2, 0); });
}

void count_playing(int32_t kind, bool in_phase_only) {
    if (!frames.group_ingame) return;
    each_where(
        frames.instances_Victorytext,
        [&](FrameObject* o) {
            return kind_is(o, kind) && as_sprite(o)->is_animation_playing(0) &&
                   (!in_phase_only || (num(o, 0) > 1 && num(o, 0) < 15));
        },
        [](FrameObject* o) { add_num(o, 2, 1); });
}

void ask_colour(int32_t kind) {
    if (frames.group_ingame && select_due(kind)) call_script(str_genflowercolour);
}

// The new piece: colour and name from the last "genflowercolour" answer, then flag 1.
void tint_from_script(FrameObject* piece) {
    piece->set_colour(palette_colour(script_int(2), script_int(3)));
    set_str(piece, 9, script_string(1));
}

// One piece per event run, however many texts are due.
FrameObject* start_piece(int32_t kind) {
    if (!frames.group_ingame || !select_due(kind) || particles_blocked()) return nullptr;
    reset_selected_counters();
    return create_instance(frames.instances_Level_particle, 4, -133, 1);
}

void reset_due(int32_t kind) {
    if (frames.group_ingame && select_due(kind)) reset_selected_counters();
}

void fetch_words(uint32_t& stamp, int32_t kind, const RuntimeString& key) {
    Frames& f = frames;
    if (!f.group_ingame || !select_where(f.instances_Victorytext, [kind](FrameObject* o) { return kind_is(o, kind); }))
        return;
    if (!once_condition(stamp, f.loop_count)) return;
    call_script(str_langtext, key);
    const RuntimeString words = script_string(1);
    for_selected(f.instances_Victorytext, [&](FrameObject* o, int32_t) { set_str(o, 0, words); });
}

}  // namespace

void Frames::victory_text_cleanup() {
    if (!group_ingame) return;
    if (!destroy_where(instances_Victorytext,
                       [](FrameObject* o) { return as_sprite(o)->finished_animation == 12 && num(o, 0) == 15; }))
        return;
    destroy_all(instances_Victorytext_back);
    destroy_all(instances_Victoryblob);
}

void Frames::victory_clear_text_count() { count_playing(1, false); }
void Frames::victory_complete_text_count() { count_playing(2, true); }
void Frames::victory_clear_colour() { ask_colour(1); }
void Frames::victory_complete_colour() { ask_colour(2); }
void Frames::victory_clear_counter_reset() { reset_due(1); }
void Frames::victory_complete_counter_reset() { reset_due(2); }

void Frames::victory_confetti_spawn() {
    FrameObject* o = start_piece(1);
    if (!o) return;
    o->set_x(random_int(0, width));
    o->set_y(0);
    set_num(o, 2, random_int(100, 300) * 0.05);
    set_str(o, 0, str_confetti);
    set_flag(o, 1, true);
    set_num(o, 5, random_int(0, 359));
    o->set_direction(1, false);
    tint_from_script(o);
}

// Puffs start on a circle of 24 pixels round the middle of the frame, a full turn every 0.9 s,
// and fly outward.
void Frames::victory_flower_puff_spawn() {
    FrameObject* o = start_piece(2);
    if (!o) return;
    const double a = std::trunc(time * 1000) * 0.4;
    o->set_x(to_int(width * 0.5 + cosd(a) * 24));
    o->set_y(to_int(height * 0.5 - sind(a) * 24));
    set_str(o, 0, str_flower);
    set_num(o, 5, random_int(0, 359));
    o->set_direction(4, false);
    if (Active* puff = sprite_of(o)) puff->set_scale(0.1f, resample_flag());
    const double t = -std::atan2(position_y(o) - height * 0.5, position_x(o) - width * 0.5) * degrees_per_radian;
    set_num(o, 1, random_int(45, 80) * cosd(t) * 0.5);
    set_num(o, 2, -(random_int(12, 45) * sind(t) * 0.5));
    set_flag(o, 1, true);
    tint_from_script(o);
}

void Frames::victory_words_victory() { fetch_words(once_stamp[once_victory_words_victory], 0, str_ingame_victory); }
void Frames::victory_words_clear() { fetch_words(once_stamp[once_victory_words_clear], 1, str_ingame_clear); }
void Frames::victory_words_complete() {
    fetch_words(once_stamp[once_victory_words_complete], 2, str_ingame_complete);
}

void Frames::victory_truetype_text() {
    if (!group_ingame || !truetype_mode() || !exists(instances_Victorytext)) return;
    every_set_visible(instances_Victorytext, false);
    KekiObject::set_text_effect(3, str_congrats);
    KekiObject::draw_centered_text(str(instances_Victorytext, 0), to_int(num(instances_Data_general_5, 9) * 6 + 36),
                                   width / 2, height / 2);
    KekiObject::set_text_effect(0, empty_string);
    every_set_visible(instances_Victorytext_back, false);
    each_instance(instances_Victorytext, [](FrameObject* o) { add_num(o, 3, 1); });
}

// Outside English and the TrueType mode, the scripts draw the completion words themselves.
void Frames::victory_text_swap() {
    if (!group_ingame || string_equals(&str(instances_Data_general, 7), &str_en) || truetype_mode()) return;
    every_set_visible(instances_Victorytext, false);
    every_set_visible(instances_Victorytext_back, false);
    call_script(str_displaybigtext, str_ingame_complete, script_table(0, 3, 1, 3), true);
}
