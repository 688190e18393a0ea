// What follows a won level once the screen transition reaches its turning point (number 19 of
// Data_general is 1 and number 17 is 1): the next level, the credits, the title menu, the editor
// after a test play, the level-sharing list, or play again in game mode 3. Each clears number 17,
// so at most one of them acts per transition.
#include "audio/channels.h"
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "platform/files.h"

namespace {

// At the turning point after a win, in the given game mode, play having started from `context`
// (number 14 of Data_editor: 0 the game's worlds, 1 a test play, 2 before an upload, 3 a shared
// level).
bool after_win(double mode, double context) {
    return frames.group_ingame && num(general(), 19) == 1 && num(general(), 17) == 1 && num(general(), 2) == mode &&
           num(frames.instances_Data_editor, 14) == context;
}

// The way back to the title screen's menus: no level, the border covers hidden, in-game off.
void leave_play(double mode) {
    Frames& f = frames;
    set_num(f.instances_Data_ending, 6, 0);
    set_num(f.instances_Data_ending, 7, 0);
    set_num(general(), 2, mode);
    call_script(str_clearunits);
    f.run_loop<Loop::clear>(1);
    call_script(str_changemenu, str_main);
}

// The credits of the world (ending code 1 or 2) when its credits file is there.
void to_credits(double ending, const RuntimeString& file) {
    Frames& f = frames;
    if (!after_win(0, 0) || num(f.instances_Data_ending, 10) != ending) return;
    RuntimeString credits = game_path((str_DOT_SLASH_Data_BS_Worlds_BS + str(general(), 1) + file).view());
    if (credits.empty() || !file_exists(credits)) return;
    end_transition();
    leave_play(2);
    call_script(str_submenu, str_credits);
    call_script(str_resetleveltree);
    every_set_visible(f.instances_Game_bordercover, false);
    every_set_visible(f.instances_Game_bordercover_2, false);
    f.group_ingame = 0;
    for (int k : {17, 18, 19}) set_num(f.instances_Data_general_2, k, 0);
    set_num(f.instances_Data_general_2, 23, 1);
    newest_set_visible(f.instances_Intro_selector, false);
}

// Back from a play of the editor's or a shared level: no level name hold, no pending level code.
void clear_play_context() {
    set_str(frames.instances_Data_general_2, 5, empty_string);
    set_num(frames.instances_Data_general_2, 13, 0);
}

}  // namespace

void Frames::after_win_next_level() {
    if (!after_win(0, 0) || num(instances_Data_ending, 10) != 0) return;
    end_transition();
    run_loop<Loop::clear>(1);
    run_loop<Loop::new_>(1);
}

void Frames::after_win_credits() { to_credits(1, str_BS_credits_DOT_txt); }

void Frames::after_win_credits_done() { to_credits(2, str_BS_credits_done_DOT_txt); }

void Frames::after_win_title() {
    if (!after_win(0, 0) || num(instances_Data_ending, 10) <= 0) return;
    end_transition();
    leave_play(4);
    every_set_visible(instances_Game_bordercover, false);
    every_set_visible(instances_Game_bordercover_2, false);
    call_script(str_resetleveltree);
    group_ingame = 0;
    group_title = 1;
    for (int k : {17, 18, 19, 23}) set_num(instances_Data_general_2, k, 0);
    run_loop<Loop::showtitle>(1);
}

void Frames::after_win_editor() {
    if (!after_win(0, 1)) return;
    end_transition();
    run_loop<Loop::swapeditor>(1);
}

void Frames::after_win_editor_upload() {
    if (!after_win(0, 2)) return;
    end_transition();
    set_num(instances_Data_editor_2, 2, 0);
    run_loop<Loop::swapeditor>(1);
    call_script(str_submenu, str_upload_do_ask);
    newest_set_visible(instances_Pausemenu_background, true);
    set_num(instances_Data_editor, 14, 1);
    clear_play_context();
}

void Frames::after_win_play_levels() {
    if (!after_win(0, 3)) return;
    set_num(instances_Data_editor, 7, 5);
    end_transition();
    run_loop<Loop::backtoplaylevels>(1);
    newest_set_visible(instances_Intro_selector, true);
    clear_play_context();
}

// Game mode 3: play starts again, with the music of channel 2 stopped and its volume restored.
void Frames::after_win_mode_3() {
    if (!after_win(3, 0)) return;
    set_num(general(), 2, 0);
    end_transition();
    run_loop<Loop::clear>(1);
    run_loop<Loop::new_>(1);
    set_num(general(), 24, 0);
    set_num(instances_Data_general_2, 23, 0);
    set_num(instances_Data_general_4, 2, 0);
    set_num(instances_Data_ending, 0, 0);
    set_num(instances_Data_ending, 1, 0);
    stop_channel(game_channels, 2);
    set_channel_volume(game_channels, 2, num(instances_Data_general_3, 5));
}
