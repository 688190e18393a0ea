// Uploading the edited level: the test play before it, the scripts' check of the level, the
// request to the level-sharing service, its outcome and the report in the menu "upload_done".
// The upload state (number 10 of Data_editor_3): 0 none, -1 refused by the check, 1 request
// under way, 2 result ready (text in string 1, success in number 11).
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "online/level_operations.h"

namespace {

// True only while the editor group is on, the upload menu is showing and the upload state equals
// the given value. Each event below waits on its own state, so the steps run one after another
// across ticks.
bool upload_menu_in_state(Frames& f, double state) {
    return f.group_editor && menu_is(str_upload_do) && num(f.instances_Data_editor_3, 10) == state;
}

// The text and the success flag are written before the state moves to 2, so upload_report, which
// waits on state 2, finds both values in place.
void upload_result(Frames& f, const RuntimeString& text, bool success) {
    set_str(f.instances_Data_editor_3, 1, text);
    set_num(f.instances_Data_editor_3, 11, success ? 1 : 0);
    set_num(f.instances_Data_editor_3, 10, 2);
}

// Runs the testlevel loop and then the showlevelintro loop, once each, and then clears number 18
// of Data_general.
void test_play(Frames& f) {
    f.run_loop<Loop::testlevel>(1);
    f.run_loop<Loop::showlevelintro>(1);
    set_num(f.instances_Data_general, 18, 0);
}

// The action code in number 19 of Data_general tells the two callers apart: 62 for the title side
// and 20 for the editor.
bool test_play_due(Frames& f, double action) {
    return num(f.instances_Data_general, 19) == action && num(f.instances_Data_general, 17) == 2 &&
           menu_is(str_uploadlevel_wait);
}

}  // namespace

void Frames::upload_sent_ok() {
    // Acts only in state 1. Once upload_result has moved the state to 2, a repeated success signal
    // no longer passes this gate.
    if (!group_editor || !level_upload_succeeded() || !upload_menu_in_state(*this, 1)) return;
    upload_result(*this, get_uploaded_level_code(), true);
    // The new code (string 1, just written) goes to the history script together with string 3 of
    // Data_general.
    call_script(str_addcodetohistory, str(instances_Data_editor_3, 1), str(instances_Data_general, 3), str_get_u);
    // Also stored in the newest level ini under general/levelcode; this is skipped when no such
    // ini instance exists.
    if (INI* level = newest_ini(instances_Ini_levels))
        level->set_string(str_general, str_levelcode, str(instances_Data_editor_3, 1));
}

// Mirrors the success path, with the request's error text and success 0, and no history entry.
void Frames::upload_sent_fail() {
    if (group_editor && level_upload_failed() && upload_menu_in_state(*this, 1))
        upload_result(*this, get_level_request_error(), false);
}

void Frames::upload_test_play() {
    // The title side must first run the worldinit script and hide the title backgrounds; the
    // editor variant skips both.
    if (!test_play_due(*this, 62)) return;
    call_script(str_worldinit);
    every_set_visible(instances_Title_background, false);
    test_play(*this);
}

void Frames::upload_test_play_editor() {
    if (group_editor && test_play_due(*this, 20)) test_play(*this);
}

void Frames::upload_sanity_check() {
    if (!upload_menu_in_state(*this, 0)) return;
    call_script(str_sanitycheck);
    // The sanity script's integer result becomes the state. A result of -1 is picked up by
    // upload_incompatible. A result of 0 leaves state 0, which lets upload_send go ahead.
    set_num(instances_Data_editor_3, 10, script_int(1));
}

void Frames::upload_send() {
    if (!upload_menu_in_state(*this, 0)) return;
    // State 1 is set before the request, so upload_send cannot pass its gate again while the
    // request runs. Only then do the success and failure handlers accept a result.
    set_num(instances_Data_editor_3, 10, 1);
    const RuntimeString &world = str(instances_Data_general, 1), &stem = str(instances_Data_general, 2);
    // Sends the .l and .ld files of the current world (string 1) and stem (string 2), along with
    // string 3 of Data_general and strings 4 and 5 of Data_editor_2.
    request_level_upload(world_level_file(world, stem, str_DOT_l), world_level_file(world, stem, str_DOT_ld),
                         str(instances_Data_general, 3), str(instances_Data_editor_2, 4), str(instances_Data_editor_2, 5));
}

void Frames::upload_incompatible() {
    if (upload_menu_in_state(*this, -1)) upload_result(*this, str_Incompatible_SP_level, false);
}

void Frames::upload_report() {
    if (!upload_menu_in_state(*this, 2)) return;
    // The state goes back to 0 before the menu change, so the report is shown once. The success
    // number is turned into a boolean for the script table.
    set_num(instances_Data_editor_3, 10, 0);
    call_script(str_changemenu, str_upload_done,
                script_table(str(instances_Data_editor_3, 1), to_int(num(instances_Data_editor_3, 11)) != 0));
}
