// The restart question: while the menu "restartconfirm" is open (the scripts build it and its
// buttons "no" and "yes"), the background and the selection frame stay shown, left and right move
// the selection (number 0 of Intro_selector: 0 no, 1 yes) with the menu repeat delay, and the frame
// sits beside the selected button. "no", a click on it or back closes the menu and holds the
// confirm control back in the level until it is released; "yes" runs the loop "restartnow".
#include "game/constants/string_constants.h"
#include "game/frame/state.h"

namespace {

InstanceList& selector_list() { return frames.instances_Intro_selector; }
double option() { return num(selector_list(), 0); }
double cooldown() { return num(frames.instances_Data_general, 14); }

bool asking() { return frames.group_ingame && menu_is(str_restartconfirm); }

// Selects the menu's buttons of that name; true when any.
bool select_buttons(const RuntimeString& name) {
    return select_where(frames.instances_Editor_editorbutton,
                        [&](FrameObject* o) { return string_equals(&str(o, 0), &name); });
}
// Of the selected buttons, those clicked with the mouse.
bool keep_clicked() {
    return filter(frames.instances_Editor_editorbutton, [](FrameObject* o) { return num(o, 14) == 1; });
}

// A move of the selection: once per menu repeat delay, with a click.
void move(double step) {
    if (num(frames.instances_Data_general_2, 21) != 0) return;
    add_num(selector_list(), 0, step);
    set_num(frames.instances_Data_general_2, 21, 10);
    play_variant_sound("click_", 5, true);
}

// The frame half a tile left of the first selected button's left edge, at its height.
void place_frame() {
    FrameObject* button = first_selected(frames.instances_Editor_editorbutton);
    FrameObject* frame = selector_list().newest;
    if (!frame) return;
    frame->set_x(to_int(button->get_box_edge(0) - 0.6 * num(frames.instances_Data_general, 9)));
    frame->set_y(position_y(button));
}

void hide_confirm_menu() {
    newest_set_visible(frames.instances_Pausemenu_background, false);
    newest_set_visible(selector_list(), false);
}

// "no" or back: the menu closes and the held confirm control waits for its release in the level.
void answer_no() {
    set_num(frames.instances_Data_general, 14, 5);
    set_num(frames.instances_Data_general, 3, -1);
    play_event_sound(str_confirm_short);
    call_script(str_closemenu);
    hide_confirm_menu();
    set_num(frames.instances_Data_general_2, 6, 0);
}

// "yes": the loop "restartnow" plays the restart sound.
void answer_yes() {
    hide_confirm_menu();
    set_num(selector_list(), 0, 0);
    call_script(str_closemenu);
    frames.run_loop<Loop::restartnow>(1);
    set_num(frames.instances_Data_general_2, 6, 0);
}

}  // namespace

void Frames::restart_confirm_show() {
    if (!asking()) return;
    newest_set_visible(selector_list(), true);
    if (FrameObject* background = instances_Pausemenu_background.newest) {
        background->set_visible(true);
        background->set_position(0, 0);
    }
}

void Frames::restart_confirm_left() {
    if (asking() && control(19) < 0) move(-1);
}

void Frames::restart_confirm_right() {
    if (asking() && control(19) > 0) move(+1);
}

void Frames::restart_confirm_wrap_low() {
    if (asking() && option() < 0) set_num(selector_list(), 0, 1);
}

void Frames::restart_confirm_wrap_high() {
    if (asking() && option() > 1) set_num(selector_list(), 0, 0);
}

void Frames::restart_confirm_frame_no() {
    if (asking() && option() == 0 && select_buttons(str_no)) place_frame();
}

void Frames::restart_confirm_frame_yes() {
    if (asking() && option() == 1 && select_buttons(str_yes)) place_frame();
}

void Frames::restart_confirm_click_no() {
    if (asking() && cooldown() == 0 && select_buttons(str_no) && keep_clicked()) answer_no();
}

// Confirm on "no", or back whatever is selected (back needs no button).
void Frames::restart_confirm_no_or_back() {
    if (!asking() || cooldown() != 0) return;
    bool confirmed = option() == 0 && control(8) == 1 && select_buttons(str_no);
    if (confirmed || control(5) == 1) answer_no();
}

void Frames::restart_confirm_click_yes() {
    if (asking() && cooldown() == 0 && select_buttons(str_yes) && keep_clicked()) answer_yes();
}

void Frames::restart_confirm_yes() {
    if (asking() && option() == 1 && cooldown() == 0 && control(8) == 1 && select_buttons(str_yes)) answer_yes();
}
