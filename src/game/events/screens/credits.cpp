// The credits (game mode 2): the lines of the credits list appear one by one through the script
// "creditstext" and scroll away; when the last has left the screen, or the player skips, a
// transition with action code 16 returns to the title. Then the motion of the credits texts and
// the sprites of the ending's credits (Ending_credits).
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "audio/channels.h"
#include "objects/active.h"
#include "objects/data_objects.h"
#include "objects/display_objects.h"
#include "platform/input.h"

namespace {

// The line counter is 1-based, so line_number n shows line n - 1 of levellist; the end handlers
// below set it back to 0, which next_line treats as no line.
double line_number() { return num(frames.instances_Data_general_3, 14); }
void set_line_number(double n) { set_num(frames.instances_Data_general_3, 14, n); }
// Any positive number 7 of ending() selects the fast roll; the two show_next_line variants and the
// end handlers branch on it.
bool fast_roll() { return num(ending(), 7) > 0; }

// The next credits line (line number - 1 of levellist) while the number lies within the list and
// the line is not empty; an empty line ends the roll.
const RuntimeString* next_line() {
    auto* list = static_cast<ListObject*>(frames.instances_levellist.newest);
    double n = line_number();
    // A counter of 0 or one past the list's count gives no line; with 5 lines, n = 5 reads
    // get_line(4) and n = 6 stops.
    if (!list || n <= 0 || n > list->get_count()) return nullptr;
    const RuntimeString& line = list->get_line(to_int(n - 1));
    return line.empty() ? nullptr : &line;
}

// Number 17 of Data_general_4 is a gap timer that credits_line_timer raises by 1 per tick; a line
// shows once it is above 0, and then it restarts at the given negative value. From -37 it takes 38
// increments to reach 1, from -2 only 3.
void show_next_line(int32_t timer, bool fast) {
    const RuntimeString* line = next_line();
    // Only the variant whose fast flag matches fast_roll acts, so the normal and fast handlers
    // never both show a line in one tick.
    if (!line || num(frames.instances_Data_general_4, 17) <= 0 || fast_roll() != fast) return;
    set_num(frames.instances_Data_general_4, 17, timer);
    // The fast roll passes the line's 0-based index to creditstext; the normal roll always passes
    // 0.
    if (fast) call_script(str_creditstext, *line, line_number() - 1);
    else call_script(str_creditstext, *line, int32_t(0));
    set_line_number(line_number() + 1);
}

// A text counts as gone when it is below -2.5 cells (number 9 of Data_general).
double gone_line() { return -2.5 * num(frames.instances_Data_general, 9); }

// position is the index of the number that holds a text's height: 4 for the intro texts and 8 for
// the custom texts.
void check_end(InstanceList& texts, int position) {
    if (game_mode() != 2) return;
    double gone = gone_line();
    // One text past the limit is enough to set string 0 of Data_vars to 1 and run checkcreditend.
    if (!select_where(texts, [&](FrameObject* o) { return num(o, position) < gone; })) return;
    set_num(frames.instances_Data_vars, 0, 1);
    frames.run_loop<Loop::checkcreditend>(1);
}

bool skip_allowed() {
    // A skip needs the menu delay (number 14) at 0, number 13 of Data_general_3 at 0, number 18 at
    // 0 and no transition blob.
    return game_mode() == 2 && num(frames.instances_Data_general, 14) == 0 &&
           num(frames.instances_Data_general_3, 13) == 0 && num(frames.instances_Data_general, 18) == 0 &&
           !exists(frames.instances_Transition_blob);
}

void skip_credits() {
    set_num(frames.instances_Data_general, 19, 16);
    // Number 18 goes to 1 here, and skip_allowed demands 0, so a second skip cannot start while
    // this one runs.
    set_num(frames.instances_Data_general, 18, 1);
    set_num(frames.instances_Data_general_4, 2, 0);
    frames.run_loop<Loop::transition>(1);
}

void play_menu_music() {
    // Channel 0's volume is set to 0 before the menu track starts looping.
    set_channel_volume(game_channels, 0, 0);
    play_music_file(game_channels, str_DOT_SLASH_Data_BS_Music_BS_menu_DOT_ogg, 0, loop_forever);
}

void set_text_look(InstanceList& list, const RuntimeString& look) {
    // Every instance of the list is selected first, so each gets the look in its string 1.
    select_all(&list);
    for_selected(list, [&](FrameObject* o, int32_t) { set_str(o, 1, look); });
}

void back_on_title() {
    set_num(frames.instances_Data_general, 2, 4);
    set_num(frames.instances_Data_general, 18, 0);
    set_num(frames.instances_Data_general, 17, 0);
    show_selector(true);
    set_num(frames.instances_Intro_selector, 0, 4);
    // The title group is switched on before showtitle runs.
    frames.group_title = 1;
    frames.run_loop<Loop::showtitle>(1);
}

// --- Ending credit sprites: number 0 the state (1 new, 2 starting, 3 growing in, 4 shrinking
// out), numbers 3 and 4 the position, 12 and 13 a smoothed target, 14 and 15 the target, 16 and
// 17 the distance to it, 1 and 2 the velocity, 5 the shrinking count, 6 non-zero = held still.

template <class Keep, class Act>
void each_sprite(Keep keep, Act act) {
    // act runs only on the instances that keep selected; if none match, nothing happens.
    if (select_where(frames.instances_Ending_credits, keep))
        for_selected(frames.instances_Ending_credits, [&](FrameObject* o, int32_t) { act(static_cast<Active*>(o)); });
}

// A sprite moves in states 2 to 4 unless number 6 holds it still; state 1 sprites stay put.
bool moving(FrameObject* o) { return num(o, 0) > 1 && num(o, 6) == 0; }
bool resample_wanted() { return num(frames.instances_Data_general_3, 20) != 0; }
// A value from about -0.3 to 0.3 in steps of 0.01.
double random_wobble() { return random_int(-30, 30) * 0.01; }

void damp(int distance, int velocity, bool (*fires)(double distance, double velocity)) {
    // A velocity of 2 that fires drops to 1.4, then 0.98 on the next tick.
    each_sprite([&](FrameObject* o) { return moving(o) && fires(num(o, distance), num(o, velocity)); },
                [&](Active* o) { set_num(o, velocity, num(o, velocity) * 0.7); });
}

}  // namespace

// --- Credits lines

void Frames::credits_line_timer() {
    // The gap timer freezes once the list runs out, so nothing more is shown.
    if (next_line()) add_num(instances_Data_general_4, 17, 1);
}

void Frames::credits_next_line_normal() { show_next_line(-37, false); }
void Frames::credits_next_line_fast() { show_next_line(-2, true); }

// The intro texts keep their height in number 4.
void Frames::credits_end_check_introtext() { check_end(instances_Level_introtext, 4); }
// The custom texts keep their height in number 8.
void Frames::credits_end_check_customtext() { check_end(instances_Hud_customtext, 8); }

void Frames::credits_skip_click() {
    if (!is_mouse_pressed(1) || !skip_allowed()) return;
    auto* window = static_cast<WindowControl*>(instances_Window_Control.newest);
    // The click counts only while the window has focus.
    if (window && window->has_focus()) skip_credits();
}

void Frames::credits_skip_control() {
    // Number 8 of Data_controls is one of the flags control_flags_reset clears each tick, so a
    // held control skips only in the tick it is set.
    if (num(instances_Data_controls, 8) == 1 && skip_allowed()) skip_credits();
}

void Frames::credits_noise_takeover() {
    // Number 14 of Data_general_4 is the flag credits_end_fast_title sets; skip_credits and
    // credits_end_normal put number 2 back to 0.
    if (game_mode() == 2 && num(instances_Data_general_3, 18) == 1 && num(instances_Data_general_4, 2) == 0 &&
        num(instances_Data_general_4, 14) == 1)
        set_num(instances_Data_general_4, 2, 1);
}

// --- The end of the credits, once the screen is covered

void Frames::credits_end_normal() {
    if (!transition_covered(16) || fast_roll()) return;
    set_num(ending(), 1, 0);
    // Clearing number 7 ends the fast roll, so fast_roll is false afterwards.
    set_num(ending(), 7, 0);
    destroy_all(instances_customsprite);
    set_num(instances_Data_general_2, 23, 0);
    set_num(instances_Data_general_4, 2, 0);
    set_line_number(0);
}

void Frames::credits_end_fast_title() {
    // This handler leaves number 7 of ending() set, while credits_end_fast_reset clears it; once
    // that has run, this handler and credits_end_normal see a normal roll.
    if (!transition_covered(16) || !fast_roll()) return;
    play_menu_music();
    // The title letters turn dim purple, the other title parts dim white.
    for (InstanceList* letter : {&instances_Title_h, &instances_Title_l, &instances_Title_v, &instances_Title_k,
                                 &instances_Title_j})
        set_text_look(*letter, str_dim_purple);
    for (InstanceList* part : {&instances_Title_c, &instances_Title_n, &instances_Title_dash, &instances_Intro_presents_2})
        set_text_look(*part, str_dim_white);
    destroy_all(instances_Title_background);
    // This is the flag credits_noise_takeover waits for.
    set_num(instances_Data_general_4, 14, 1);
    set_line_number(0);
    set_text_look(instances_Title_editorhype, str_dim_white);
}

void Frames::credits_end_fast_reset() {
    if (!transition_covered(16) || !fast_roll()) return;
    set_num(ending(), 1, 0);
    set_num(ending(), 7, 0);
    set_num(instances_Data_general_2, 23, 0);
    call_script(str_setbackcolour);
    set_line_number(0);
    set_num(instances_Data_general_3, 19, 1);
    group_ingame = 0;
}

void Frames::credits_to_title() {
    // Number 6 of ending() picks the exit: 0 goes here, 1 or more goes to credits_to_main_menu.
    if (!transition_covered(16) || num(ending(), 6) != 0) return;
    back_on_title();
    call_script(str_closemenu);
    every_set_visible(instances_Title_background, true);
    set_num(instances_Data_editor_2, 2, 0);
    destroy_all(instances_Level_introtext);
    set_line_number(0);
    // String 8 of Data_editor_4 is the same name field the level-sharing handlers fill when
    // leaving a menu.
    set_str(instances_Data_editor_4, 8, str_credits);
}

void Frames::credits_to_main_menu() {
    if (!transition_covered(16) || num(ending(), 6) < 1) return;
    // Number 6 is cleared first, so this exit acts only once per covered transition.
    set_num(ending(), 6, 0);
    back_on_title();
    every_set_visible(instances_Title_background, true);
    call_script(str_changemenu, str_main);
    run_loop<Loop::removecredits>(1);
    set_num(instances_Data_general_2, 23, 0);
    set_num(instances_Data_editor_2, 2, 0);
    destroy_all(instances_Level_introtext);
    play_menu_music();
    set_num(ending(), 0, 0);
    set_num(ending(), 1, 0);
    set_line_number(0);
    set_num(ending(), 10, 0);
    group_ingame = 0;
    set_str(instances_Data_editor_4, 8, str_credits);
}

void Frames::credits_clear_texts() {
    // The custom texts, except the main text, go on each tick the screen stays covered.
    if (transition_covered(16)) destroy_where(instances_Hud_customtext, not_main_text);
}

// --- Motion of the credits texts

void Frames::credits_text_countdown() {
    // Number 6 of an intro text is a negative delay that rises by 1 each tick until it reaches 0.
    if (select_where(instances_Level_introtext, [](FrameObject* o) { return num(o, 6) < 0; }))
        for_selected(instances_Level_introtext, [](FrameObject* o, int32_t) { set_num(o, 6, num(o, 6) + 1); });
}

void Frames::credits_text_release() {
    // A text is released (number 0 set to 1) when its delay stands at -1; from -3 it rises to -2
    // and then -1.
    if (select_where(instances_Level_introtext, [](FrameObject* o) { return num(o, 6) == -1; }))
        for_selected(instances_Level_introtext, [](FrameObject* o, int32_t) { set_num(o, 0, 1); });
}

void Frames::credits_text_turn() {
    if (!fast_roll()) return;
    bool quality = resample_wanted();
    select_all(&instances_Level_introtext);
    for_selected(instances_Level_introtext, [&](FrameObject* o, int32_t) {
        // In the fast roll each text turns by its number 8 every tick.
        o->set_angle(float(o->get_angle() + num(o, 8)), quality);
    });
}

void Frames::credits_text_wobble() {
    if (!fast_roll()) return;
    // Only texts whose number 1 is 0 get a new wobble; since the draw can be 0, such a text may
    // draw again on the next tick.
    if (select_where(instances_Level_introtext, [](FrameObject* o) { return num(o, 1) == 0; }))
        for_selected(instances_Level_introtext, [](FrameObject* o, int32_t) {
            set_num(o, 1, random_wobble());
            set_num(o, 2, num(o, 2) + random_wobble());
        });
}

// --- Ending credit sprites

void Frames::ending_sprite_show() {
    each_sprite([](FrameObject* o) { return num(o, 0) == 2; }, [](Active* o) {
        // Starting sprites become visible and grow in.
        set_num(o, 0, 3);
        o->set_visible(true);
    });
}

void Frames::ending_sprite_start() {
    bool quality = resample_wanted();
    each_sprite([](FrameObject* o) { return num(o, 0) == 1; }, [&](Active* o) {
        set_num(o, 0, 2);
        // A new sprite starts flat at a y-scale of 0.1, with its smoothed target and its target
        // both at its current position.
        o->set_y_scale(0.1f, quality);
        set_num(o, 12, num(o, 3));
        set_num(o, 14, num(o, 3));
        set_num(o, 13, num(o, 4));
        set_num(o, 15, num(o, 4));
        // The starting velocity is from about -2 to 2 in steps of 0.1 on each axis.
        set_num(o, 1, random_int(-20, 20) * 0.1);
        set_num(o, 2, random_int(-20, 20) * 0.1);
    });
}

void Frames::ending_sprite_grow() {
    bool quality = resample_wanted();
    each_sprite([](FrameObject* o) { return num(o, 0) == 3; },
                [&](Active* o) { o->set_y_scale(float(o->y_scale + (1 - o->y_scale) * 0.2), quality); });
}

void Frames::ending_sprite_pull() {
    each_sprite(moving, [](Active* o) {
        // The velocity is pulled by 2% of the gap to the smoothed target: at position 100 with a
        // smoothed target of 150 it gains 1.
        set_num(o, 1, num(o, 1) + (num(o, 12) - num(o, 3)) * 0.02);
        set_num(o, 2, num(o, 2) + (num(o, 13) - num(o, 4)) * 0.02);
    });
}

void Frames::ending_sprite_shrink() {
    bool quality = resample_wanted();
    each_sprite([](FrameObject* o) { return num(o, 0) == 4; }, [&](Active* o) {
        // The scale loses 20% a tick, so after 15 ticks about 0.035 of it is left.
        o->set_y_scale(float(o->y_scale - o->y_scale * 0.2), quality);
        set_num(o, 5, num(o, 5) + 1);
    });
}

void Frames::ending_sprite_remove() {
    // A shrinking sprite goes once its count reaches 15.
    destroy_where(instances_Ending_credits, [](FrameObject* o) { return num(o, 0) == 4 && num(o, 5) >= 15; });
}

void Frames::ending_sprite_follow() {
    each_sprite(moving, [](Active* o) {
        // The smoothed target closes 20% of its gap to the target.
        set_num(o, 12, num(o, 12) + (num(o, 14) - num(o, 12)) * 0.2);
        // The position's step reads number 12 after its update: with 12 at 100 and 14 at 150,
        // number 12 becomes 110 and the position moves (150 - 110) * 0.2 = 8.
        set_num(o, 3, num(o, 3) + (num(o, 14) - num(o, 12)) * 0.2);
        set_num(o, 13, num(o, 13) + (num(o, 15) - num(o, 13)) * 0.2);
        set_num(o, 4, num(o, 4) + (num(o, 15) - num(o, 13)) * 0.2);
        // Numbers 16 and 17 are the target minus the position; the damp handlers read them.
        set_num(o, 16, num(o, 14) - num(o, 3));
        set_num(o, 17, num(o, 15) - num(o, 4));
    });
}

void Frames::ending_sprite_damp_x_neg() {
    // The target lies more than 8 below on x while the sprite moves up the axis, so its velocity
    // shrinks.
    damp(16, 1, [](double d, double v) { return d < -8 && v > 0; });
}
void Frames::ending_sprite_damp_x_pos() {
    // The target lies more than 8 above on x while the sprite moves down the axis.
    damp(16, 1, [](double d, double v) { return d > 8 && v < 0; });
}
void Frames::ending_sprite_damp_y_pos() {
    // The same test as on x, for y, with the target ahead.
    damp(17, 2, [](double d, double v) { return d > 8 && v < 0; });
}
void Frames::ending_sprite_damp_y_neg() {
    // The same test for y, with the target behind.
    damp(17, 2, [](double d, double v) { return d < -8 && v > 0; });
}
