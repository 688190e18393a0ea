// The moments after a won level: the win timer (number 20 of Data_general) calls the mod hook
// "level_win_after" and then starts the screen transition, early on the continue control; and
// the victory decoration of each victory text: fifteen coloured blobs, one every 4 updates on
// alternate sides of the text, that grow and turn, then shrink away while the flowers wither.
#include <algorithm>
#include <cmath>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/active.h"
#include "objects/random.h"

namespace {

constexpr double blobs_per_text = 15;
// Updates that a text with all its blobs holds before the decoration ends.
constexpr double hold_updates = 200;

double win_timer() { return num(frames.instances_Data_general, 20); }

// Each victory text counts its updates (number 1): while it makes blobs, or, with all made, holding.
void count_texts(bool holding) {
    if (select_where(frames.instances_Victorytext, [&](FrameObject* o) {
            return holding ? num(o, 0) == blobs_per_text : num(o, 0) < blobs_per_text;
        }))
        for_selected(frames.instances_Victorytext, [](FrameObject* o, int32_t) { set_num(o, 1, num(o, 1) + 1); });
}

// The texts that have all their blobs and have held them long enough (selected).
bool texts_done() {
    return select_where(frames.instances_Victorytext,
                        [](FrameObject* o) { return num(o, 0) == blobs_per_text && num(o, 1) == hold_updates; });
}

}  // namespace

void Frames::win_timer_count() {
    if (!group_ingame || win_timer() < 1) return;
    add_num(instances_Data_general, 20, 1);
    set_num(instances_Data_general_4, 24, 0);
}

void Frames::win_hook_level_win_after() {
    if (group_ingame && win_timer() == 9 && num(instances_Data_general, 2) == 0 && num(instances_Data_general, 14) == 0)
        call_script(str_do_mod_hook, str_level_win_after);
}

// By itself at 130 updates; from 10 on with the continue control while nothing else is busy.
void Frames::win_transition() {
    if (!group_ingame) return;
    bool continued = win_timer() >= 10 && num(instances_Data_general, 2) == 0 && num(instances_Data_general, 14) == 0 &&
                     num(instances_Data_general, 24) == 0 && num(instances_Data_controls, 8) == 1;
    if (win_timer() != 130 && !continued) return;
    set_num(instances_Data_general, 19, 1);
    set_num(instances_Data_general, 20, 0);
    set_num(instances_Data_general, 18, 1);
    run_loop<Loop::transition>(1);
}

void Frames::victory_text_count() {
    if (group_ingame) count_texts(false);
}

void Frames::victory_blob_spawn() {
    if (!group_ingame || num(instances_Data_general_3, 18) != 0) return;
    if (!select_where(instances_Victorytext,
                      [](FrameObject* o) { return num(o, 1) == 4 && num(o, 0) < blobs_per_text; }))
        return;
    for_selected(instances_Victorytext, [](FrameObject* o, int32_t) {
        set_num(o, 1, 0);
        set_num(o, 0, num(o, 0) + 1);
    });
    // One blob, whatever the number of texts: beside the first of them.
    FrameObject* text = first_selected(instances_Victorytext);
    auto* blob = static_cast<Active*>(create_instance(instances_Victoryblob, -224, 169, 1));
    if (!blob) return;
    const double k = num(text, 0);
    blob->set_scale(0.01f, false);
    // Blob k sits k half tiles right of the text when k is odd, left when it is even.
    set_num(blob, 3, (2 * std::fmod(k, 2) - 1) * k * (num(instances_Data_general, 9) * 0.5) + position_x(text));
    set_num(blob, 4, position_y(text));
    set_num(blob, 0, 1);
    blob->set_colour(palette_colour(1, 0));
    set_num(blob, 5, k);
    if (FrameObject* back = instances_Victorytext_back.newest) move_behind(blob, back);
    blob->set_angle(float(random_int(0, 359)), false);
    move_to_back(blob);
}

// Towards 100 - 6 k percent, a tenth of the way per update, turning.
void Frames::victory_blob_grow() {
    if (!group_ingame || !select_where(instances_Victoryblob, [](FrameObject* o) { return num(o, 0) == 1; })) return;
    for_selected(instances_Victoryblob, [](FrameObject* o, int32_t) {
        auto* blob = static_cast<Active*>(o);
        blob->set_scale(float(std::max(0.01, num(o, 6) * 0.01)), false);
        set_num(o, 6, num(o, 6) + ((100 - 6 * num(o, 5)) - num(o, 6)) * 0.1);
        blob->set_angle(blob->get_angle() + 1, false);
    });
}

void Frames::victory_text_hold_count() {
    if (group_ingame) count_texts(true);
}

void Frames::victory_flowers_gone() {
    if (!group_ingame || !texts_done()) return;
    if (select_where(instances_Level_particle, [](FrameObject* o) { return string_equals(&str(o, 0), &str_flower); }))
        for_selected(instances_Level_particle, [](FrameObject* o, int32_t) { set_str(o, 0, str_flowergone); });
}

void Frames::victory_finish() {
    if (!group_ingame || !texts_done()) return;
    select_all(&instances_Victorytext_back);
    for_selected(instances_Victorytext_back, [](FrameObject* o, int32_t) { static_cast<Active*>(o)->force_animation(12); });
    for_selected(instances_Victorytext, [](FrameObject* o, int32_t) { static_cast<Active*>(o)->force_animation(12); });
    select_all(&instances_Victoryblob);
    for_selected(instances_Victoryblob, [](FrameObject* o, int32_t) { set_num(o, 0, 2); });
}

void Frames::victory_blob_shrink() {
    if (!group_ingame || !select_where(instances_Victoryblob, [](FrameObject* o) { return num(o, 0) == 2; })) return;
    const bool resample = to_int(num(instances_Data_general_3, 20)) != 0;
    for_selected(instances_Victoryblob, [&](FrameObject* o, int32_t) {
        auto* blob = static_cast<Active*>(o);
        blob->set_scale(blob->x_scale - 0.02f, resample);
    });
}
