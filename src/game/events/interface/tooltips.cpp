// Editor tooltips: which button of the editor (qualifier 7) is hovered, by the gamepad cursor's
// selected button name or by the mouse; how long it has been hovered; when its tooltip (string 5)
// is due; and the drawing of the due tooltip beside the mouse or the selection marker. The same
// stretch keeps the editor's thumbnails on their buttons and clears the hover mark (flag 8) of
// hidden buttons.
//
// Data_editor_3: number 6 the button hovered in this tick (its fixed value, 0 none), 5 the one of
// the tick before, 25 the ticks spent on it, 7 the tooltip requested.
#include <algorithm>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/active.h"
#include "objects/keki_object.h"
#include "platform/input.h"

namespace {

bool has_tooltip(FrameObject* button) { return !str(button, 5).empty(); }
double hovered_tooltip() { return num(frames.instances_Data_editor_3, 6); }
void request_tooltip() { set_num(frames.instances_Data_editor_3, 7, 1); }

// The hovered button is the first of the selection; the tick's hover count goes up.
void hover_first_selected() {
    set_num(frames.instances_Data_editor_3, 6, fixed_value(first_selected(frames.qualifier_7)));
    add_num(frames.instances_Data_editor_3, 25, 1);
}

// The gamepad cursor rests on the button whose name is the selected button's, when the first of
// them has a tooltip and one of them is shown.
void hover_by_cursor() {
    if (num(frames.instances_Data_general_2, 5) != 1 || input_mode() != 1) return;
    const RuntimeString& name = selected_button();
    if (!select_where(frames.qualifier_7, [&name](FrameObject* o) { return string_equals(&str(o, 0), &name); })) return;
    if (name.empty() || !has_tooltip(first_selected(frames.qualifier_7))) return;
    if (filter(frames.qualifier_7, is_shown)) hover_first_selected();
}

// The due tooltip of the button that number 5 names: white text beside the anchor, kept 16 pixels
// from the left and top edges and 8 and 16 from the right and bottom ones, on a stretched box.
void draw_tooltip(double wanted_mode, int32_t anchor_x, int32_t anchor_y) {
    FrameObject* button = held_instance(frames.qualifier_7, num(frames.instances_Data_editor_3, 5));
    if (!button || !has_tooltip(button)) return;
    if (num(frames.instances_Data_editor_3, 7) != 1 || input_mode() != wanted_mode) return;
    const RuntimeString& text = str(button, 5);
    int32_t w = KekiObject::get_text_width(text, 14);
    int32_t x = std::min(frames.width - w - 8, std::max(anchor_x + 8, 16));
    int32_t y = std::min(frames.height - 16, std::max(anchor_y - 12, 16));
    Active* box = static_cast<Active*>(frames.instances_Editor_tooltip_background.newest);
    if (box) {
        box->set_visible(true);
        box->set_x(x - 2);
        box->set_y(y - 13);
    }
    KekiObject::set_text_colour(255, 255, 255, 255);
    KekiObject::draw_text(text, 14, x, y, 0, 0);
    if (box) {
        box->set_x_scale(float((w + 4) * 0.25), false);
        box->set_y_scale(4.5f, false);
    }
}

}  // namespace

void Frames::thumbnail_follow_button() {
    if (select_where(instances_Editor_thumbnail_active,
                     [](FrameObject* o) { return num(o, 4) == 1 && num(o, 5) == 0; }))
        for_each_selected(instances_Editor_thumbnail_active, foreach_active_thumbnail_slot,
                          [this] { foreach_active_thumbnail(); });
}

void Frames::level_thumbnail_follow_button() {
    if (select_where(instances_Editor_thumbnail_level, [](FrameObject* o) { return num(o, 0) != 0; }))
        for_each_selected(instances_Editor_thumbnail_level, foreach_level_thumbnail_slot,
                          [this] { foreach_level_thumbnail(); });
}

void Frames::thumbnail_to_front() {
    if (num(instances_Data_editor_4, 22) != 0) return;
    select_all(&instances_Editor_thumbnail_active);
    for_selected(instances_Editor_thumbnail_active, [](FrameObject* o, int32_t) { move_to_front(o); });
}

void Frames::editor_buttons_clear_hidden_mark() {
    if (select_where(qualifier_7, [](FrameObject* o) { return !is_shown(o); }))
        for_selected(qualifier_7, [](FrameObject* o, int32_t) { set_flag(o, 8, false); });
}

// Every tick starts with nothing hovered and the tooltip box parked off screen.
void Frames::tooltip_reset() {
    set_num(instances_Data_editor_3, 6, 0);
    if (FrameObject* box = instances_Editor_tooltip_background.newest) {
        box->set_position(173, -95);
        box->set_visible(false);
        move_to_front(box);
    }
}

void Frames::tooltip_hover_cursor() {
    if (!menu_is(str_currobjlist)) hover_by_cursor();
}

void Frames::tooltip_hover_cursor_list() {
    if (menu_is(str_currobjlist) && num(instances_Data_editor_3, 23) == 1) hover_by_cursor();
}

void Frames::tooltip_hover_mouse() {
    if (num(instances_Data_editor_4, 22) != 0 || input_mode() != 0) return;
    if (!select_where(qualifier_7, [](FrameObject* o) { return o->is_under_mouse(); })) return;
    if (!has_tooltip(first_selected(qualifier_7))) return;
    if (filter(qualifier_7, is_shown)) hover_first_selected();
}

void Frames::tooltip_unhovered() {
    if (hovered_tooltip() == 0) set_num(instances_Data_editor_3, 25, 0);
}

// A new button (or none) withdraws the request and starts the count again.
void Frames::tooltip_target_changed() {
    if (num(instances_Data_editor_3, 5) == hovered_tooltip()) return;
    set_num(instances_Data_editor_3, 5, hovered_tooltip());
    set_num(instances_Data_editor_3, 7, 0);
    set_num(instances_Data_editor_3, 25, 0);
}

// The tooltip is due while editor action 11 is held outside the map view and the object list, or
// on the 51st tick on a button with the mouse, the 91st with the gamepad cursor.
void Frames::tooltip_show() {
    if (hovered_tooltip() == 0) return;
    double count = num(instances_Data_editor_3, 25);
    bool held = num(instances_Data_controls_editor_2, 11) == 1 && !menu_is(str_editor) && !menu_is(str_currobjlist);
    if (held || (count == 50 && input_mode() == 0) || (count == 90 && input_mode() == 1)) request_tooltip();
}

void Frames::tooltip_show_list() {
    if (hovered_tooltip() != 0 && num(instances_Data_controls_editor_2, 11) == 1 && menu_is(str_currobjlist))
        request_tooltip();
}

void Frames::tooltip_right_click() {
    if (is_mouse_pressed(3) && hovered_tooltip() != 0) request_tooltip();
}

void Frames::tooltip_draw_mouse() { draw_tooltip(0, get_mouse_frame_x(this), get_mouse_frame_y(this)); }

void Frames::tooltip_draw_pad() {
    FrameObject* marker = newest(instances_Intro_selector);
    draw_tooltip(1, position_x(marker), position_y(marker));
}
