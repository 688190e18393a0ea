// The screen transition: blobs (Transition_blob, Transition_bigblob, made by the script
// "dotransition") close over the screen, the change happens while it is covered, and they open
// again. These events count the blobs' ticks, turn or hold them, signal the covered moment
// (number 17 of Data_general: 1 covered, 2 covered and holding) and remove them; two of the
// covered actions are here: the return to the level list and the return to the title.
//
// Blob variables: number 0 the phase (1 closing, 2 opening, -1 holding), number 6 the ticks of
// the phase, numbers 1 and 2 its motion (negated at the turn), number 25 the covered mark.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "audio/channels.h"

namespace {

InstanceList& blobs() { return frames.instances_Transition_blob; }
InstanceList& big_blobs() { return frames.instances_Transition_bigblob; }

// Ticks of closing until the covered mark (the turn comes one tick later), and of opening until
// the removal, by speed (number 23 of Data_general: 0 slow, 1 fast).
struct TransitionTiming {
    double speed, covered, removal;
};
constexpr TransitionTiming slow{0, 41, 50};
constexpr TransitionTiming fast{1, 21, 25};

void open_blob(FrameObject* o) {
    set_num(o, 0, 2);
    set_num(o, 6, 0);
    set_num(o, 1, -num(o, 1));
    set_num(o, 2, -num(o, 2));
}

void every_big_blob(void (*act)(FrameObject*)) {
    select_all(&big_blobs());
    for_selected(big_blobs(), [&](FrameObject* o, int32_t) { act(o); });
}

bool at_speed(const TransitionTiming& t) { return num(frames.instances_Data_general, 23) == t.speed; }

void cover_mark(const TransitionTiming& t) {
    if (!at_speed(t) ||
        !select_where(blobs(), [&](FrameObject* o) { return num(o, 6) == t.covered && num(o, 0) == 1; }))
        return;
    for_selected(blobs(), [](FrameObject* o, int32_t) { set_num(o, 25, 2); });
    every_big_blob([](FrameObject* o) { set_num(o, 25, 2); });
}

bool select_turning(const TransitionTiming& t, double hold) {
    return at_speed(t) && num(frames.instances_Data_general_3, 24) == hold &&
           select_where(blobs(), [&](FrameObject* o) { return num(o, 6) == t.covered + 1 && num(o, 0) == 1; });
}

void turn_blobs(const TransitionTiming& t) {
    if (!select_turning(t, 0)) return;
    for_selected(blobs(), [](FrameObject* o, int32_t) { open_blob(o); });
    every_big_blob(open_blob);
    set_num(frames.instances_Data_general, 17, 1);
    for_selected(blobs(), [](FrameObject* o, int32_t) { set_num(o, 25, 0); });
    every_big_blob([](FrameObject* o) { set_num(o, 25, 0); });
}

void hold_blobs(const TransitionTiming& t) {
    if (!select_turning(t, 1)) return;
    for_selected(blobs(), [](FrameObject* o, int32_t) { set_num(o, 0, -1); });
    every_big_blob([](FrameObject* o) { set_num(o, 0, -1); });
    set_num(frames.instances_Data_general, 17, 2);
    for_selected(blobs(), [](FrameObject* o, int32_t) { set_num(o, 25, 0); });
    every_big_blob([](FrameObject* o) { set_num(o, 25, 0); });
}

bool opened_for(FrameObject* o, double ticks) { return num(o, 6) == ticks && num(o, 0) == 2; }

void remove_blobs(const TransitionTiming& t) {
    if (at_speed(t)) destroy_where(blobs(), [&](FrameObject* o) { return opened_for(o, t.removal); });
}

// The big blobs go with the finish of the transition (number 18 of Data_general_3 back to 0).
void remove_big_blobs_finish(const TransitionTiming& t) {
    if (!at_speed(t) || num(frames.instances_Data_general_3, 18) != 2) return;
    if (destroy_where(big_blobs(), [&](FrameObject* o) { return opened_for(o, t.removal); }))
        set_num(frames.instances_Data_general_3, 18, 0);
}

void remove_big_blobs(const TransitionTiming& t) {
    if (at_speed(t)) destroy_where(big_blobs(), [&](FrameObject* o) { return opened_for(o, t.removal); });
}

void clear_ending_state() {
    for (int k : {0, 1, 4, 6}) set_num(frames.instances_Data_ending, k, 0);
}

}  // namespace

// --- Covered actions

void Frames::return_to_level_list_on_cover() {
    if (!transition_covered(61) || num(instances_Data_general, 2) != 0 || num(instances_Data_editor, 14) != 3) return;
    set_num(instances_Data_editor_3, 14, 0);
    for (int k : {18, 17, 20}) set_num(instances_Data_general, k, 0);
    run_loop<Loop::backtolevellist>(1);
    show_selector(true);
    set_num(instances_Data_general_2, 13, 0);
    set_str(instances_Data_general_2, 5, empty_string);
    set_num(instances_Data_general_2, 17, 0);
    set_num(instances_Data_general_2, 18, 0);
    clear_ending_state();
}

void Frames::return_to_title_from_shared_level() {
    if (!transition_covered(19) || num(instances_Data_editor, 14) != 3) return;
    group_title = 0;
    set_num(instances_Data_editor, 14, 0);
    set_num(instances_Data_ending, 10, 0);
}

void Frames::return_to_title_silence_music() {
    if (!transition_covered(19) || num(instances_Data_general_4, 14) != 1) return;
    set_num(instances_Data_general_4, 2, 1);
    set_channel_volume(game_channels, 0, 0);
    set_channel_volume(game_channels, 1, 0);
}

void Frames::return_to_title_on_cover() {
    if (!transition_covered(19)) return;
    set_num(instances_Data_general, 17, 0);
    set_num(instances_Data_general, 2, 4);
    set_num(instances_Data_general, 14, 10);
    set_num(instances_Data_general, 18, 0);
    set_str(instances_Data_general_2, 7, str_Data_BS_Music_BS);
    set_num(instances_Data_general_2, 13, 0);
    run_loop<Loop::showtitle>(1);
    set_str(instances_Data_general_2, 5, empty_string);
    set_num(instances_Data_general, 20, 0);
    set_num(instances_Data_general_2, 17, 0);
    set_num(instances_Data_general_2, 18, 0);
    clear_ending_state();
    stop_channel(game_channels, 2);
    set_channel_volume(game_channels, 2, 0);
}

// --- The blobs

void Frames::transition_count_step_blob() {
    if (select_where(blobs(), [](FrameObject* o) { return num(o, 0) >= 1; }))
        for_selected(blobs(), [](FrameObject* o, int32_t) { set_num(o, 6, num(o, 6) + 1); });
}

void Frames::transition_count_step_bigblob() {
    if (select_where(big_blobs(), [](FrameObject* o) { return num(o, 0) >= 1; }))
        for_selected(big_blobs(), [](FrameObject* o, int32_t) { set_num(o, 6, num(o, 6) + 1); });
}

void Frames::transition_release_hold() {
    if (!select_where(blobs(), [](FrameObject* o) { return num(o, 0) == -1; }) ||
        num(instances_Data_general_3, 24) != 0)
        return;
    for_selected(blobs(), [](FrameObject* o, int32_t) { open_blob(o); });
    every_big_blob(open_blob);
}

void Frames::transition_cover_signal_reset() {
    if (num(instances_Data_general, 17) == 1) set_num(instances_Data_general, 17, 0);
}

void Frames::transition_cover_mark_slow() { cover_mark(slow); }
void Frames::transition_cover_mark_fast() { cover_mark(fast); }
void Frames::transition_turn_slow() { turn_blobs(slow); }
void Frames::transition_hold_slow() { hold_blobs(slow); }
void Frames::transition_turn_fast() { turn_blobs(fast); }
void Frames::transition_hold_fast() { hold_blobs(fast); }

void Frames::transition_finishing() {
    if (select_where(blobs(), [](FrameObject* o) { return opened_for(o, 2); }))
        set_num(instances_Data_general_3, 18, 2);
}

void Frames::transition_remove_blobs_slow() { remove_blobs(slow); }
void Frames::transition_remove_bigblobs_slow_finish() { remove_big_blobs_finish(slow); }
void Frames::transition_remove_bigblobs_slow() { remove_big_blobs(slow); }
void Frames::transition_remove_blobs_fast() { remove_blobs(fast); }
void Frames::transition_remove_bigblobs_fast_finish() { remove_big_blobs_finish(fast); }
void Frames::transition_remove_bigblobs_fast() { remove_big_blobs(fast); }

void Frames::transition_speed_reset() {
    if (!exists(blobs())) set_num(instances_Data_general, 23, 0);
}
