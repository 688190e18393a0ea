// Menu buttons: their three looks (normal, hovered, pressed), the click sound when the pointer
// first rests on one, the press countdown after a click, and the touch edition's click, which a
// finger makes by lifting off the button it rested on. The editor's buttons carry frame pieces
// and a shade that follow them.
//
// Per button: direction 0 normal, 1 hovered or touched, 2 pressed; number 12 a fixed highlight
// (the button keeps its look); number 13 the press countdown; number 14 the click pulse; flag 6
// the hover sound played; flag 7 touched in the last touch tick; flag 8 touched in this one.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "platform/input.h"
#include "platform/window.h"

namespace {

bool touch_edition() { return edition_is(str_m); }

// Neither held by a fixed highlight nor counting down a press.
bool free_button(FrameObject* o) { return num(o, 12) == 0 && num(o, 13) == 0; }

bool is_direction(FrameObject* o, int32_t d) { return o->get_direction() == d; }

void set_flag_on_selected(const Qualifier& buttons, int k, bool on) {
    for_selected(buttons, [&](FrameObject* o, int32_t) { set_flag(o, k, on); });
}

bool pointer_in_frame() {
    int32_t x = get_mouse_frame_x(&frames), y = get_mouse_frame_y(&frames);
    return x >= 0 && x < frames.width && y >= 0 && y < frames.height;
}

}  // namespace

void Frames::menu_button_reset_look() { turn_where(qualifier_8, 0, free_button); }

void Frames::menu_button_hover() {
    if (touch_edition()) return;
    if (select_where(qualifier_8, [](FrameObject* o) { return o->is_under_mouse() && free_button(o) && is_shown(o); }))
        turn_selected(qualifier_8, 1);
}

void Frames::menu_button_touch_tick_start() {
    if (!touch_edition()) return;
    select_all_qualifier(&qualifier_8);
    set_flag_on_selected(qualifier_8, 8, false);
}

void Frames::menu_button_touch() {
    if (!touch_edition() || !is_mouse_down(1)) return;
    if (!select_where(qualifier_8, [](FrameObject* o) { return o->is_under_mouse() && free_button(o) && is_shown(o); }))
        return;
    turn_selected(qualifier_8, 1);
    set_flag_on_selected(qualifier_8, 8, true);
    set_num(instances_Data_general_5, 11, fixed_value(first_selected(qualifier_8)));
}

void Frames::menu_button_touch_arm() {
    if (touch_edition() && select_where(qualifier_8, [](FrameObject* o) { return flag(o, 8) && !flag(o, 7); }))
        set_flag_on_selected(qualifier_8, 7, true);
}

void Frames::menu_button_hover_end() {
    if (select_where(qualifier_8, [](FrameObject* o) { return is_direction(o, 0) && flag(o, 6); }))
        set_flag_on_selected(qualifier_8, 6, false);
}

// One sound for every button that becomes hovered in the tick, while the window has the focus and
// the pointer is inside the frame; until then the buttons wait unmarked.
void Frames::menu_button_hover_sound() {
    if (!select_where(qualifier_8, [](FrameObject* o) { return is_direction(o, 1); })) return;
    if (num(instances_Data_general_3, 18) == 1) return;
    if (!filter(qualifier_8, [](FrameObject* o) { return is_shown(o) && !flag(o, 6); })) return;
    if (!has_input_focus() || !pointer_in_frame()) return;
    set_flag_on_selected(qualifier_8, 6, true);
    play_variant_sound("click_", 5, true);
}

void Frames::menu_button_hover_silent() {
    if (!select_where(qualifier_8, [](FrameObject* o) { return is_direction(o, 1); })) return;
    if (num(instances_Data_general_3, 18) != 1) return;
    if (filter(qualifier_8, [](FrameObject* o) { return !flag(o, 6); })) set_flag_on_selected(qualifier_8, 6, true);
}

// A button shown under a resting pointer stays silent until the pointer has left it once.
void Frames::menu_button_hidden_mark() {
    if (select_where(qualifier_8, [](FrameObject* o) { return !is_shown(o) && !flag(o, 6); }))
        set_flag_on_selected(qualifier_8, 6, true);
}

void Frames::menu_button_pulse_reset() {
    select_all_qualifier(&qualifier_8);
    for_selected(qualifier_8, [](FrameObject* o, int32_t) { set_num(o, 14, 0); });
}

// The touch click: runs before the disarm, so the tick in which the finger lifts still sees the
// arming of the last touched tick.
void Frames::menu_button_touch_click() {
    if (is_mouse_down(1)) return;
    if (!select_where(qualifier_8, [](FrameObject* o) { return o->is_under_mouse() && flag(o, 7); })) return;
    if (num(instances_Data_general_4, 8) != 0 || num(instances_Data_general, 18) != 0) return;
    if (!filter(qualifier_8, [](FrameObject* o) { return free_button(o) && is_shown(o); })) return;
    if (!has_input_focus() || !touch_edition()) return;
    set_num(instances_Data_general_4, 8, 1);
    for_selected(qualifier_8, [](FrameObject* o, int32_t) {
        set_num(o, 13, 5);
        set_num(o, 14, 1);
        set_flag(o, 7, false);
    });
    set_num(instances_Data_general_5, 11, 0);
}

void Frames::menu_button_touch_release() {
    if (!is_mouse_down(1) && touch_edition()) set_num(instances_Data_general_5, 11, 0);
}

void Frames::menu_button_touch_disarm() {
    if (touch_edition() && select_where(qualifier_8, [](FrameObject* o) { return flag(o, 7) && !flag(o, 8); }))
        set_flag_on_selected(qualifier_8, 7, false);
}

void Frames::menu_button_press_countdown() {
    if (!select_where(qualifier_8, [](FrameObject* o) { return num(o, 13) > 0; })) return;
    for_selected(qualifier_8, [](FrameObject* o, int32_t) {
        add_num(o, 13, -1);
        o->set_direction(2, true);
    });
}

void Frames::menu_button_fixed_tint() {
    if (!select_where(qualifier_8, [](FrameObject* o) { return num(o, 12) == 1; })) return;
    uint32_t tint = palette_colour(0, 1);
    for_selected(qualifier_8, [&](FrameObject* o, int32_t) { o->set_colour(tint); });
}

// The frame pieces and the shade of every editor button follow it.
void Frames::editor_button_frames() {
    select_all(&instances_Editor_editorbutton);
    for_each_selected(instances_Editor_editorbutton, editor_button_attachments_slot,
                      [this] { editor_button_attachments(); });
}

void Frames::editor_button_shade_off() {
    show_where(instances_Editor_button_s_edge, false, [](FrameObject* o) { return num(o, 15) == 0; });
}

void Frames::editor_button_shade_on() {
    show_where(instances_Editor_button_s_edge, true, [](FrameObject* o) { return num(o, 15) == 1 && num(o, 2) == 0; });
}

void Frames::editor_button_shade_suppressed() {
    show_where(instances_Editor_button_s_edge, false, [](FrameObject* o) { return num(o, 15) == 1 && num(o, 2) > 0; });
}
