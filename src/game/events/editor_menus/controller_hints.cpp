// The controller hints of the editor: the hint icons (qualifier 15: ControlIcon, each showing one
// controller button, and the D-pad picture Editor_buttons_dpad) and their labels. In the map view
// the icons sit at home around the screen edge and slide outward, away from the screen centre,
// when the placement cursor comes near or the mouse is in use; in the current-object list the
// D-pad stands at the right with the list's icons. The edition "n" shows its own controller
// pictures.
//
// An icon: numbers 7 and 8 its home, 9 takes part in the sliding (a ControlIcon with 9 = 1 has a
// label), 11 the angle from the screen centre to its home (0 not yet computed), 15 the slide
// target (1 home, 0 outward), 16 its distance from the cursor; string 1 the list it belongs to.
#include <cmath>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/active.h"
#include "objects/data_objects.h"
#include "objects/keki_object.h"
#include "platform/controllers.h"

namespace {

double cursor_mode() { return num(frames.instances_Data_controls_editor, 2); }
bool hints_on() { return num(frames.instances_Data_editor_4, 10) == 0; }
bool tutorial_off() { return num(frames.instances_Data_editor_4, 22) == 0; }
double home_x(FrameObject* icon) { return num(icon, 7); }
double home_y(FrameObject* icon) { return num(icon, 8); }

// 240 pixels beyond home on the line from the screen centre.
double outer_x(FrameObject* icon) { return home_x(icon) + 240 * cosd(num(icon, 11)); }
double outer_y(FrameObject* icon) { return home_y(icon) - 240 * sind(num(icon, 11)); }

template <class Keep>
bool select_icons(Keep keep) {
    return select_where(frames.qualifier_15, keep);
}

void set_target(double target) {
    for_selected(frames.qualifier_15, [target](FrameObject* o, int32_t) { set_num(o, 15, target); });
}

// Each selected icon eases the fraction of the way from where it is toward (x, y) and shows.
template <class X, class Y>
void ease_icons(double fraction, X target_x, Y target_y) {
    for_selected(frames.qualifier_15, [&](FrameObject* o, int32_t) {
        double fx = position_x(o), fy = position_y(o);
        o->set_x(to_int((target_x(o) - fx) * fraction + fx));
        o->set_y(to_int((target_y(o) - fy) * fraction + fy));
        o->set_visible(true);
    });
}

// The four D-pad labels (right, up, left, down: elements of the comma-separated text) around the
// first selected D-pad; the left one stands `left_gap` pixels off.
void draw_dpad_labels(int text_index, int32_t left_gap) {
    FrameObject* dpad = first_selected(frames.instances_Editor_buttons_dpad);
    StringParser* parser = static_cast<StringParser*>(frames.instances_String_Parser_comma.newest);
    if (!parser) return;
    parser->set_source(str(dpad, text_index));
    int32_t x = position_x(dpad), y = position_y(dpad);
    const RuntimeString& right = parser->get_element(1);
    KekiObject::draw_centered_text(right, 14, x + KekiObject::get_text_width(right, 14) + 16, y);
    KekiObject::draw_centered_text(parser->get_element(2), 14, x, y - 32);
    const RuntimeString& left = parser->get_element(3);
    KekiObject::draw_centered_text(left, 14, x - KekiObject::get_text_width(left, 14) - left_gap, y);
    KekiObject::draw_centered_text(parser->get_element(4), 14, x, y + 32);
}

bool dpad_labels_due() {
    return cursor_mode() == 1 && select_where(frames.instances_Editor_buttons_dpad,
                                              [](FrameObject* o) { return !str(o, 0).empty() && is_shown(o); });
}

// The labels of the labelled ControlIcons, drawn by their pass.
void draw_icon_labels(bool outside_list_only) {
    Frames& f = frames;
    if (!select_where(f.instances_ControlIcon, [](FrameObject* o) { return num(o, 9) == 1; })) return;
    if (!tutorial_off() || cursor_mode() != 1) return;
    if (!filter(f.instances_ControlIcon, is_shown)) return;
    if (outside_list_only && menu_is(str_currobjlist)) return;
    for_each_selected(f.instances_ControlIcon, f.control_icon_labels_slot, [&f] { f.control_icon_labels(); });
}

void hide_unlisted_icons() {
    show_where(frames.instances_ControlIcon, false, [](FrameObject* o) { return num(o, 0) == -1; });
}

// The edition "n" pictures of the controller buttons: an icon showing button picture `from`
// (animation 2) shows `to` instead. No `to` is a later row's `from`.
struct PictureSwap {
    int8_t from, to;
};
constexpr PictureSwap picture_swaps[] = {{4, 24},  {5, 21},  {7, 25},  {8, 26},  {9, 27}, {10, 28},
                                         {13, 16}, {15, 22}, {17, 23}, {18, 29}, {19, 30}};

void swap_picture(int row) {
    if (!edition_is(str_n)) return;
    PictureSwap swap = picture_swaps[row];
    turn_where(frames.instances_ControlIcon, swap.to, [swap](FrameObject* o) {
        return static_cast<Active*>(o)->is_animation_playing(2) && o->direction_in_mask(1u << swap.from);
    });
}

}  // namespace

void Frames::editor_hints_dpad_reset() {
    if (!group_editor || !exists(instances_Editor_buttons_dpad)) return;
    select_all(&instances_Editor_buttons_dpad);
    for_selected(instances_Editor_buttons_dpad, [](FrameObject* o, int32_t) {
        o->set_direction(0, true);
        o->set_visible(false);
    });
}

void Frames::editor_hints_dpad_edition_n() {
    if (!group_editor || !edition_is(str_n)) return;
    select_all(&instances_Editor_buttons_dpad);
    turn_selected(instances_Editor_buttons_dpad, 1);
}

void Frames::editor_hints_dpad_place_list() {
    if (!group_editor || !menu_is(str_currobjlist) || !hints_on() || !tutorial_off()) return;
    if (cursor_mode() != 1 && !edition_is(str_n)) return;
    double unit = num(instances_Data_sprite, 8);
    select_all(&instances_Editor_buttons_dpad);
    for_selected(instances_Editor_buttons_dpad, [&](FrameObject* o, int32_t) {
        o->set_x(to_int(width - unit * 6));
        o->set_y(to_int(unit * 8.5));
        o->set_visible(true);
    });
}

// The idle counter of the hints runs in the map view while the controller (or the edition "n")
// drives the editor.
void Frames::editor_hints_idle_count() {
    if (group_editor && menu_is(str_editor) && hints_on() && (cursor_mode() == 1 || edition_is(str_n)))
        add_num(instances_Data_editor_4, 9, 1);
}

void Frames::editor_hints_idle_reset() {
    if (!group_editor) return;
    bool mass_direction = cursor_mode() == 1 && num(instances_Data_controls_editor_2, 24) == 1;
    bool left_map_view = !menu_is(str_editor) && num(instances_Data_editor_4, 9) > 0;
    if (mass_direction || left_map_view || cursor_mode() == 0) set_num(instances_Data_editor_4, 9, 0);
}

void Frames::editor_hints_idle_reset_pad() {
    if (group_editor && JoyToKey::is_any_pressed() && num(instances_Data_controls_editor_2, 23) == 0 &&
        cursor_mode() == 1)
        set_num(instances_Data_editor_4, 9, 0);
}

// An icon's angle from the screen centre, once (an icon straight to the right of the centre,
// angle 0, is placed again every tick); it starts at its outer position.
void Frames::editor_hints_angle_init() {
    if (!group_editor || !menu_is(str_editor)) return;
    if (!select_icons([](FrameObject* o) { return num(o, 11) == 0 && num(o, 9) >= 1; })) return;
    for_selected(qualifier_15, [this](FrameObject* o, int32_t) {
        set_num(o, 11, -std::atan2(home_y(o) - height * 0.5, home_x(o) - width * 0.5) * degrees_per_radian);
        o->set_x(to_int(outer_x(o)));
        o->set_y(to_int(outer_y(o)));
    });
}

// The distance weighs the vertical half.
void Frames::editor_hints_distance() {
    if (!group_editor || !menu_is(str_editor)) return;
    FrameObject* cursor = newest(instances_Editor_tileplacer);
    double cx = position_x(cursor), cy = position_y(cursor);
    select_all_qualifier(&qualifier_15);
    for_selected(qualifier_15, [cx, cy](FrameObject* o, int32_t) {
        set_num(o, 16, std::fabs(home_y(o) - cy) * 0.5 + std::fabs(home_x(o) - cx));
        set_num(o, 15, 0);
    });
}

void Frames::editor_hints_target_home() {
    if (!group_editor || !menu_is(str_editor) || cursor_mode() != 1 || !hints_on()) return;
    double near = 3 * tile_size();
    if (select_icons([near](FrameObject* o) { return num(o, 16) > near; })) set_target(1);
}

// Outward for every icon in mouse use, for the near ones with the controller.
void Frames::editor_hints_target_out() {
    if (!group_editor || !menu_is(str_editor) || !hints_on()) return;
    double near = 3 * tile_size();
    double mode = cursor_mode();
    if (select_icons([mode, near](FrameObject* o) { return mode == 0 || (mode == 1 && num(o, 16) <= near); }))
        set_target(0);
}

// While a map selection exists, the icons of the left half below the top bar stay out.
void Frames::editor_hints_target_out_selection() {
    if (!group_editor || !menu_is(str_editor) || num(instances_Data_editor_4, 21) != 1) return;
    int32_t half = width / 2;
    if (select_icons([half](FrameObject* o) { return home_x(o) < half && home_y(o) >= 64; })) set_target(0);
}

void Frames::editor_hints_slide_out() {
    if (!group_editor || !menu_is(str_editor) || !tutorial_off() || !hints_on()) return;
    if (select_icons([](FrameObject* o) { return num(o, 15) == 0; })) ease_icons(0.2, outer_x, outer_y);
}

void Frames::editor_hints_slide_home() {
    if (!group_editor || !menu_is(str_editor) || !tutorial_off() || !hints_on()) return;
    if (select_icons([](FrameObject* o) { return num(o, 15) == 1; })) ease_icons(0.4, home_x, home_y);
}

void Frames::editor_hints_show_list_icons() {
    if (!group_editor || !menu_is(str_currobjlist) || cursor_mode() != 1 || !tutorial_off() || !hints_on()) return;
    show_where(qualifier_15, true, [](FrameObject* o) { return string_equals(&str(o, 1), &str_CurrentObjectList); });
}

void Frames::editor_hints_dpad_labels_map() {
    if (group_editor && hints_on() && dpad_labels_due() && menu_is(str_editor)) draw_dpad_labels(0, 16);
}

void Frames::editor_hints_dpad_labels_list() {
    if (group_editor && tutorial_off() && hints_on() && dpad_labels_due() && menu_is(str_currobjlist))
        draw_dpad_labels(1, 8);
}

void Frames::editor_hints_hide_list_mouse() {
    if (group_editor && menu_is(str_currobjlist) && cursor_mode() == 0) hide_unlisted_icons();
}

void Frames::editor_hints_hide_list_tutorial() {
    if (group_editor && num(instances_Data_editor_4, 22) > 0 && menu_is(str_currobjlist)) hide_unlisted_icons();
}

void Frames::editor_hints_pad_picture_4() { swap_picture(0); }
void Frames::editor_hints_pad_picture_5() { swap_picture(1); }
void Frames::editor_hints_pad_picture_7() { swap_picture(2); }
void Frames::editor_hints_pad_picture_8() { swap_picture(3); }
void Frames::editor_hints_pad_picture_9() { swap_picture(4); }
void Frames::editor_hints_pad_picture_10() { swap_picture(5); }
void Frames::editor_hints_pad_picture_13() { swap_picture(6); }
void Frames::editor_hints_pad_picture_15() { swap_picture(7); }
void Frames::editor_hints_pad_picture_17() { swap_picture(8); }
void Frames::editor_hints_pad_picture_18() { swap_picture(9); }
void Frames::editor_hints_pad_picture_19() { swap_picture(10); }

// Outside the editor group: in the current-object list with the mouse the labelled icons hide.
void Frames::editor_hints_hide_labelled_mouse() {
    if (!select_where(instances_ControlIcon, [](FrameObject* o) { return num(o, 9) == 1; })) return;
    if (menu_is(str_currobjlist) && cursor_mode() == 0) show_selected(instances_ControlIcon, false);
}

// Outside the current-object list both passes draw, so the labels are queued twice there.
void Frames::editor_hints_labels_outside_list() { draw_icon_labels(true); }
void Frames::editor_hints_labels() { draw_icon_labels(false); }
