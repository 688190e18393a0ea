// The pause menu of a level in play (opened and left with the back control; the in-game texts
// hidden while it is open), the result of a level report, the cursor during one kind of
// transition, and the end-of-pass clearing of the press-handled mark.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "online/level_operations.h"

namespace {

// Sets number 7 of Data_editor to 5 before the script switches to the result menu.
// reportlevel_wait_timeout acts only while that number is 0, so a reported result keeps the
// timeout from also showing one. menu_lock_countdown then lowers it by 1 per call while number 2
// of Data_general is 4.
void show_report_result(Frames& f, int32_t success) {
    set_num(f.instances_Data_editor, 7, 5);
    call_script(str_changemenu, str_reportlevel_result, success);
    show_selector(true);
}

bool is_ingame_text(FrameObject* o) { return string_equals(&str(o, 1), &str_InGame); }

// Only in-game texts whose number 2 equals `from` are changed. Hiding moves 0 to 2 and showing
// moves 2 to 0, so a text in any other state is left alone.
void set_ingame_text_state(double from, double to) {
    if (select_where(frames.instances_Hud_customtext,
                     [&](FrameObject* o) { return is_ingame_text(o) && num(o, 2) == from; }))
        for_selected(frames.instances_Hud_customtext, [&](FrameObject* o, int32_t) { set_num(o, 2, to); });
}

}  // namespace

void Frames::reportlevel_succeeded() {
    // The success script value is 1 and the failure value is 0. Either result is shown only while
    // the report-wait menu is open, so a result arriving after the menu has changed is dropped.
    if (level_report_succeeded() && menu_is(str_reportlevel_wait)) show_report_result(*this, 1);
}

void Frames::reportlevel_failed() {
    if (level_report_failed() && menu_is(str_reportlevel_wait)) show_report_result(*this, 0);
}

void Frames::pause_open() {
    // Opens only on a back press in the in-game menu, with Data_general numbers 14, 24 and 18 at
    // 0, number 2 not 2, and no transition blob.
    if (num(instances_Data_controls, 5) != 1 || !menu_is(str_ingame) || num(instances_Data_general, 2) == 2 ||
        num(instances_Data_general, 14) != 0 || num(instances_Data_general, 24) != 0 ||
        num(instances_Data_general, 18) != 0 || exists(instances_Transition_blob))
        return;
    show_backdrop();
    // With number 14 at 5, both this method and pause_back_resume refuse to act until something
    // brings it back to 0. So the same press cannot open the pause and then close it.
    set_num(instances_Data_general, 14, 5);
    show_selector(true);
    set_num(instances_Data_editor_2, 2, 0);
    call_script(str_submenu, str_pause);
    set_num(instances_Intro_selector, 0, 0);
    set_num(instances_Data_general_2, 1, 0);
    set_num(instances_Data_editor_2, 1, 0);
}

// Sets number 6 of Data_general_2 to 1 while the pause menu is up. pause_back_resume puts it back
// to 0 when the menu closes.
void Frames::pause_mark_shown() {
    if (!menu_is(str_pause)) return;
    show_selector(true);
    set_num(instances_Data_general_2, 6, 1);
}

void Frames::pause_back_resume() {
    if (num(instances_Data_controls, 5) != 1 || num(instances_Data_general, 14) != 0 || !menu_is(str_pause)) return;
    // Resumes only while an Editor_editorbutton whose string 0 is "return" exists.
    if (!select_where(instances_Editor_editorbutton, [](FrameObject* o) { return string_equals(&str(o, 0), &str_return); }))
        return;
    // A press already marked handled in this pass is ignored.
    if (num(instances_Data_editor_2, 7) != 0) return;
    if (FrameObject* background = instances_Pausemenu_background.newest) background->set_visible(false);
    call_script(str_closemenu);
    set_num(instances_Data_general, 18, 0);
    set_num(instances_Data_general, 14, 5);
    set_num(instances_Intro_selector, 0, 0);
    show_selector(false);
    set_num(instances_Data_general, 3, -1);
    set_num(instances_Data_general_2, 6, 0);
    // Marks the press handled. Any handler that checks this mark skips it until press_mark_reset
    // clears it at the end of the pass.
    set_num(instances_Data_editor_2, 7, 1);
}

void Frames::intro_letters_cleanup() {
    // Letters with number 0 equal to 1 are removed only outside the pause menu and while number 22
    // of Data_general_4 is 0.
    if (!menu_is(str_pause) && num(instances_Data_general_4, 22) == 0)
        destroy_where(instances_Letter, [](FrameObject* o) { return num(o, 0) == 1; });
}

void Frames::custom_text_cleanup() {
    if (!menu_is(str_pause)) destroy_where(instances_Hud_customtext, [](FrameObject* o) { return num(o, 0) == 1; });
}

void Frames::ingame_texts_hide() {
    if (menu_is(str_pause)) set_ingame_text_state(0, 2);
}

void Frames::ingame_texts_show() {
    if (menu_is(str_ingame)) set_ingame_text_state(2, 0);
}

void Frames::reportlevel_wait_timeout() {
    // Gives up waiting for the report and shows the failure result (0). It leaves number 7 at 0,
    // unlike show_report_result.
    if (!menu_is(str_reportlevel_wait) || num(instances_Data_editor, 7) != 0) return;
    show_selector(true);
    call_script(str_changemenu, str_reportlevel_result, int32_t(0));
}

void Frames::hide_cursor_in_transition() {
    // The cursor is hidden only if Data_general_3 number 18 is 1, Data_general numbers 2 and 19
    // are 0 and 1, the menu is in-game, and qualifier_1 has a selected object.
    if (num(instances_Data_general_3, 18) == 1 && num(instances_Data_general, 2) == 0 && menu_is(str_ingame) &&
        first_selected_in_qualifier(&qualifier_1) != nullptr && num(instances_Data_general, 19) == 1)
        call_script(str_hidecursor);
}

void Frames::press_mark_reset() {
    // Clears only a set mark (1). Any other value is left as it is.
    if (num(instances_Data_editor_2, 7) == 1) set_num(instances_Data_editor_2, 7, 0);
}
