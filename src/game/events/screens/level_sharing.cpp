// The level-sharing screens: the waits for a level fetched by its code and for the featured
// list, with their outcomes, time-outs and cancelling; typing to search the local levels and
// packs; leaving the slot menu of the play-levels screen; and playing a fetched level.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/active.h"
#include "objects/display_objects.h"
#include "online/level_operations.h"
#include "online/level_requests.h"

namespace {

// The wait for a request failed: the menu shows the error word.
void show_failure(Frames& f, const RuntimeString& word, const RuntimeString& fail_menu) {
    // The error word goes into string 9 of Data_editor_2.
    set_str(f.instances_Data_editor_2, 9, word);
    set_num(f.instances_Data_editor_2, 2, 0);
    call_script(str_changemenu, fail_menu);
    show_selector(true);
    // Number 7 of Data_editor is the input lock; at 5 it blocks the handlers that require it to be
    // 0, and the time-out handlers fire when it reaches 1.
    set_num(f.instances_Data_editor, 7, 5);
}

// Back out of a wait: every pending request is cancelled, not only the one waited for.
void leave_wait(Frames& f, const RuntimeString& wait_menu, const RuntimeString& return_name) {
    // Number 5 of Data_controls is the back control.
    if (num(f.instances_Data_controls, 5) != 1 || !menu_is(wait_menu)) return;
    set_num(f.instances_Data_editor_2, 2, 0);
    show_selector(true);
    cancel_level_requests();
    call_script(str_changemenu, str_playlevels_getmenu);
    set_num(f.instances_Data_editor, 7, 5);
    // The return name is stored in string 8 of Data_editor_4.
    set_str(f.instances_Data_editor_4, 8, return_name);
}

// The search entry of a level list, opened by the controller.
void open_search_by_pad(Frames& f, const RuntimeString& menu, int32_t entry_kind) {
    // The pad's search flag is number 10 of Data_controls_editor_3, and both the lock and number 7
    // of Data_editor_2 must be 0.
    if (num(f.instances_Data_controls_editor_3, 10) != 1 || num(f.instances_Data_editor_4, 22) != 0 ||
        !menu_is(menu) || num(f.instances_Data_editor, 7) != 0 || num(f.instances_Data_editor_2, 7) != 0)
        return;
    // The editor group is switched on before givename runs.
    if (!f.group_editor) f.group_editor = 1;
    set_num(f.instances_Data_editor, 7, 5);
    // The naming field starts with the current search text, string 3 of Data_editor_2.
    if (auto* naming = static_cast<EditObject*>(f.instances_Editor_naming.newest))
        naming->set_text(str(f.instances_Data_editor_2, 3));
    // The entry kind tells givename which list is searched: 21 the single levels, 20 the packs.
    set_num(f.instances_Data_editor, 3, entry_kind);
    f.run_loop<Loop::givename>(1);
    // Number 7 of Data_editor_2 set to 1 keeps this and slots_playlevels_back from acting again.
    set_num(f.instances_Data_editor_2, 7, 1);
}

}  // namespace

void Frames::playlevels_single_search_key() { search_by_typed_key(str_playlevels_single); }

void Frames::playlevels_get_success() {
    if (!level_get_succeeded() || !menu_is(str_playlevels_get_wait)) return;
    // Name, author and difficulty are kept in strings 0 to 2 of Data_vars and passed to the
    // success menu.
    set_str(instances_Data_vars, 0, get_level_name());
    set_str(instances_Data_vars, 1, get_level_author());
    set_str(instances_Data_vars, 2, get_level_difficulty());
    call_script(str_changemenu, str_playlevels_get_success,
                script_table(str(instances_Data_vars, 0), str(instances_Data_vars, 1), str(instances_Data_vars, 2)));
    show_selector(true);
    set_num(instances_Data_editor_2, 2, 0);
    // The fetched code, from string 1 of Data_general_4, is added to the history with the level's
    // name.
    call_script(str_addcodetohistory, str(instances_Data_general_4, 1), str(instances_Data_vars, 0), str_get_d);
    set_num(instances_Data_editor, 7, 5);
}

void Frames::playlevels_get_fail() {
    if (level_get_failed() && menu_is(str_playlevels_get_wait))
        show_failure(*this, get_level_request_error(), str_playlevels_get_fail);
}

void Frames::playlevels_pack_search_key() { search_by_typed_key(str_playlevels_pack); }

void Frames::playlevels_featured_ready() {
    if (!level_list_succeeded() || !menu_is(str_playlevels_featured_wait)) return;
    show_selector(true);
    // Number 3 of Data_editor_3 is handed to the featured menu.
    call_script(str_changemenu, str_playlevels_featured, num(instances_Data_editor_3, 3));
    set_num(instances_Data_editor, 7, 5);
}

void Frames::playlevels_featured_fail() {
    if (!level_list_failed() || !menu_is(str_playlevels_featured_wait)) return;
    show_selector(true);
    set_str(instances_Data_editor_2, 9, get_level_request_error());
    set_num(instances_Data_editor_2, 2, 0);
    call_script(str_changemenu, str_playlevels_featured_fail);
    set_num(instances_Data_editor, 7, 5);
}

void Frames::slots_playlevels_back() {
    if (num(instances_Data_controls, 5) != 1 || !menu_is(str_slots_playlevels) ||
        num(instances_Data_editor_2, 7) != 0 || num(instances_Data_editor, 7) != 0)
        return;
    set_num(instances_Data_general, 14, 5);
    // Number 24 of Data_editor_2 takes the frame width and number 25 goes to 0.
    set_num(instances_Data_editor_2, 24, width);
    set_num(instances_Data_editor_2, 25, 0);
    set_num(instances_Data_editor_4, 2, 0);
    call_script(str_closemenu);
    set_num(instances_Data_editor_2, 1, 0);
    set_num(instances_Data_editor_2, 2, 0);
    set_num(instances_Data_editor_2, 7, 1);
    play_variant_sound("click_", 5);
    set_num(instances_Intro_selector, 0, 0);
    set_num(instances_Data_editor, 7, 5);
    set_str(instances_Data_editor_4, 8, str_slot_change);
}

void Frames::playlevels_single_play() {
    // This acts only when transition action 60 is at stage 2 while the single-level wait menu is
    // open.
    if (num(instances_Data_general, 19) != 60 || num(instances_Data_general, 17) != 2 ||
        !menu_is(str_playlevels_single_wait))
        return;
    set_num(instances_Data_ending, 10, 0);
    set_num(instances_Data_editor, 14, 3);
    // playlevel runs before showlevelintro, and the title background is hidden afterwards.
    run_loop<Loop::playlevel>(1);
    run_loop<Loop::showlevelintro>(1);
    set_num(instances_Data_general, 18, 0);
    every_set_visible(instances_Title_background, false);
}

void Frames::playlevels_single_open_search() { open_search_by_pad(*this, str_playlevels_single, 21); }

// The request events put the time-out in the input lock; its count reaching 1 ends the wait.
void Frames::playlevels_featured_timeout() {
    // The time-out fires when the lock's count is exactly 1.
    if (num(instances_Data_editor, 7) != 1 || !menu_is(str_playlevels_featured_wait)) return;
    set_str(instances_Data_editor_2, 9, str_TIMEOUT);
    set_num(instances_Data_editor_2, 2, 0);
    show_selector(true);
    call_script(str_changemenu, str_playlevels_featured_fail);
    set_num(instances_Data_editor, 7, 5);
}

void Frames::playlevels_featured_back() {
    leave_wait(*this, str_playlevels_featured_wait, str_playlevels_get_featured);
}

void Frames::playlevels_get_back() { leave_wait(*this, str_playlevels_get_wait, str_playlevels_get_code); }

void Frames::playlevels_get_timeout() {
    // This uses the same time-out test as the featured wait.
    if (num(instances_Data_editor, 7) == 1 && menu_is(str_playlevels_get_wait))
        show_failure(*this, str_TIMEOUT, str_playlevels_get_fail);
}

void Frames::playlevels_pack_open_search() { open_search_by_pad(*this, str_playlevels_pack, 20); }

void Frames::playlevels_featured_thumbnails() {
    if (!menu_is(str_playlevels_featured)) return;
    select_all(&instances_Editor_thumbnail_active);
    // While the featured menu is open, each thumbnail is set to 0.35 scale every tick.
    for_selected(instances_Editor_thumbnail_active,
                 [](FrameObject* o, int32_t) { static_cast<Active*>(o)->set_scale(0.35f, false); });
}
