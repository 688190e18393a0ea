// The selector (Intro_selector): the marker drawn at the button that the menu grid cursor names,
// hidden when navigation is off screen; its direction gives its look (0 the plain marker, 1 to 3
// the kinds "cursor", "bigcursor" and "longcursor", 5 in the current-object list). An automatic
// press holds it for one tick (number 1 of the selector).
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "platform/controllers.h"

namespace {

FrameObject* selector() { return frames.instances_Intro_selector.newest; }
bool selector_held() { return num(frames.instances_Intro_selector, 1) != 0; }
const RuntimeString& selector_kind() { return str(frames.instances_Data_editor_3, 5); }

// The shown button (of the 23 button-like lists) named like the cursor's button, first in
// selection order.
FrameObject* target() {
    const RuntimeString& name = selected_button();
    if (!select_where(frames.qualifier_7,
                      [&](FrameObject* o) { return is_shown(o) && string_equals(&str(o, 0), &name); }))
        return nullptr;
    return first_selected_in_qualifier(&frames.qualifier_7);
}

void show_at(int32_t x, int32_t y, int32_t direction) {
    FrameObject* s = selector();
    if (!s) return;
    s->set_x(x);
    s->set_y(y);
    s->set_direction(direction, true);
}

void plain_marker(bool m_edition) {
    if (!navigation_on() || !selector_kind().empty() || selector_held() || edition_is(str_m) != m_edition) return;
    FrameObject* button = target();
    if (!button || !selector()) return;
    double x = button->get_box_edge(0) - 0.6 * num(frames.instances_Data_general, 9) +
               num(frames.instances_Data_editor_2, 5) - (m_edition ? 4 : 0);
    show_at(to_int(x), to_int(position_y(button) + num(frames.instances_Data_editor_2, 6)), 0);
    selector()->set_visible(true);
}

void kind_marker(const RuntimeString& kind, int32_t direction) {
    if (!navigation_on() || !string_equals(&selector_kind(), &kind) || selector_held()) return;
    FrameObject* button = target();
    if (!button || !selector()) return;
    show_at(to_int(position_x(button) + num(frames.instances_Data_editor_2, 5)),
            to_int(position_y(button) + num(frames.instances_Data_editor_2, 6)), direction);
    move_to_front(selector());
    selector()->set_visible(true);
}

}  // namespace

void Frames::menugrid_selector_reset_dir() {
    if (num(instances_Data_general_2, 5) == 0 && selector()) selector()->set_direction(0, true);
}

// Hidden first; the markers below show it again at a button that is on screen.
void Frames::menugrid_selector_hide() {
    if (navigation_on() && !selector_held()) show_selector(false);
}

void Frames::menugrid_selector_plain() { plain_marker(false); }
void Frames::menugrid_selector_plain_m() { plain_marker(true); }
void Frames::menugrid_selector_cursor() { kind_marker(str_cursor, 1); }
void Frames::menugrid_selector_bigcursor() { kind_marker(str_bigcursor, 2); }
void Frames::menugrid_selector_longcursor() { kind_marker(str_longcursor, 3); }

void Frames::menugrid_selector_hold_countdown() {
    if (num(instances_Intro_selector, 1) > 0) add_num(instances_Intro_selector, 1, -1);
}

void Frames::menugrid_selector_currobjlist() {
    if (!menu_is(str_currobjlist) || num(instances_Data_editor_3, 23) != 0 || num(instances_Data_controls_editor, 2) != 1)
        return;
    if (selector()) selector()->set_direction(5, true);
    if (FrameObject* list_selector = instances_Editor_currobjlist_selector.newest) list_selector->set_direction(1, true);
}

// The touch edition shows the selector only with a controller or while global value 1 is above 1.
void Frames::menugrid_selector_hide_m() {
    if (edition_is(str_m) && global_values[1] <= 1 && !is_joystick_connected(1)) show_selector(false);
}
