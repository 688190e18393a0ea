// Choosing the editor's tool (the seven tool buttons, left Shift with the wheel, the controller's
// next and previous controls) and the tool displays: the tool bar's indicators with their label
// and the small tool icon beside the cursor.
#include <cmath>

#include "game/events/editor_tools/editor_tools.h"
#include "objects/active.h"
#include "objects/keki_object.h"

using namespace editor_tools;

namespace {

constexpr int32_t tool_count = 7;
// The cursor's tool icon waits here while it is not placed.
constexpr int32_t icon_park_x = 148, icon_park_y = -58;

// The wheel and the controller change the tool only between strokes and without a selection.
bool stepping_allowed() {
    return menu_is(str_editor) && !stroking() && !scripts_block_input() && num(editor4(), 21) == 0;
}

void step_tool(int32_t step) {
    set_num(editor(), 7, 4);
    set_num(editor2(), 13, std::fmod(tool() + step + tool_count, tool_count));
    show_chosen_tool(tool());
}

// A tool button reported clicked, while no other press was handled this tick.
void tool_button(const RuntimeString& name, int32_t index) {
    if (!menu_is(str_editor) || !editor_button_clicked(name) || press_handled() || num(editor(), 7) != 0) return;
    mark_press_handled();
    set_num(editor2(), 13, index);
    set_num(editor(), 7, 4);
    // The select and erase tools work without a current object.
    if (index == 4 || index == 6) set_str(frames.instances_Editor_levelplacer, 0, empty_string);
    show_chosen_tool(index);
    frames.run_loop<Loop::updatecursor>(1);
}

void force_indicator_frames(int32_t frame) {
    select_all(&frames.instances_Editor_toolindicator);
    for_selected(frames.instances_Editor_toolindicator, [frame](FrameObject* o, int32_t) {
        if (Active* indicator = sprite_of(o)) indicator->force_frame(frame);
    });
}

}  // namespace

void Frames::next_tool_by_control() {
    if (!group_editor || num(controls2(), 12) != 1 || num(editor(), 7) != 0 || !stepping_allowed()) return;
    step_tool(1);
}

void Frames::previous_tool_by_control() {
    if (!group_editor || num(controls2(), 13) != 1 || num(editor(), 7) != 0 || !stepping_allowed()) return;
    step_tool(-1);
}

// The wheel acts in every tick it moves, lock or not.
void Frames::next_tool_by_wheel() {
    if (!group_editor || get_mouse_wheel() >= 0 || !lshift_held() || !stepping_allowed()) return;
    step_tool(1);
}

void Frames::previous_tool_by_wheel() {
    if (!group_editor || get_mouse_wheel() <= 0 || !lshift_held() || !stepping_allowed()) return;
    step_tool(-1);
}

void Frames::tool_button_normal() { if (group_editor) tool_button(str_tool_normal, 0); }
void Frames::tool_button_line() { if (group_editor) tool_button(str_tool_line, 1); }
void Frames::tool_button_rectangle() { if (group_editor) tool_button(str_tool_rectangle, 2); }
void Frames::tool_button_fillrectangle() { if (group_editor) tool_button(str_tool_fillrectangle, 3); }
void Frames::tool_button_select() { if (group_editor) tool_button(str_tool_select, 4); }
void Frames::tool_button_fill() { if (group_editor) tool_button(str_tool_fill, 5); }
void Frames::tool_button_erase() { if (group_editor) tool_button(str_tool_erase, 6); }

void Frames::show_tool_indicator_frames() {
    if (!group_editor) return;
    if (FrameObject* icon = instances_Editor_toolselection.newest) {
        icon->set_position(icon_park_x, icon_park_y);
        icon->set_visible(false);
    }
    force_indicator_frames(to_int(tool()));
}

void Frames::place_tool_selection_icon() {
    if (!group_editor || !menu_is(str_editor) || num(editor(), 1) != 0 || num(editor(), 0) != 0) return;
    FrameObject* pointer = instances_Editor_tileplacer.newest;
    FrameObject* icon = instances_Editor_toolselection.newest;
    if (!pointer || !is_shown(pointer) || !cell_inside() || !icon) return;
    icon->set_position(position_x(pointer) + 20, position_y(pointer) - 20);
    set_num(icon, 0, tool());
    icon->set_direction(to_int(num(icon, 0)), true);
}

// The normal tool shows no icon.
void Frames::show_tool_selection_icon() {
    if (!group_editor || num(instances_Editor_toolselection, 0) <= 0) return;
    newest_set_visible(instances_Editor_toolselection, true);
}

void Frames::mark_tool_indicator_empty() {
    if (!group_editor || tool() != 0 || !current_object().empty()) return;
    force_indicator_frames(7);
}

void Frames::hide_tool_indicators() {
    if (!group_editor || !scripts_block_input() || num(instances_Data_general_5, 14) != 0) return;
    every_set_visible(instances_Editor_toolindicator, false);
}

void Frames::draw_tool_indicator_label() {
    if (!group_editor || num(controls(), 2) != 0 || edition_is(str_n)) return;
    if (!select_where(instances_Editor_toolindicator, [](FrameObject* o) {
            Active* a = sprite_of(o);
            return a && a->get_frame() != 6 && is_shown(o);
        }))
        return;
    FrameObject* indicator = first_selected(instances_Editor_toolindicator);
    const RuntimeString& label = str(indicator, 3);
    int32_t width = KekiObject::get_text_width(label, 12);
    KekiObject::draw_centered_text(label, 12, to_int(position_x(indicator) - width * 0.5 - 16), position_y(indicator));
}
