// The map view's held-object preview and the placed units' scaling. The preview icon shows the
// object in hand on the map cursor; it is hidden again every tick unless it is the only icon, names
// an object, the cursor is shown, the tool places things and no map selection exists. Units in
// state 3 (number 0) grow to the map's drawing scale and sit on their cell's centre; units in state
// 2 shrink back to scale 1, both by a tenth per tick.
#include <algorithm>

#include "game/events/editor_tools/editor_tools.h"
#include "game/frame/state.h"
#include "objects/active.h"

using namespace editor_tools;

namespace {

// The units in the state, selected in qualifier 0; false when none is.
bool select_units_in_state(double state) {
    return select_where(frames.qualifier_0, [state](FrameObject* o) { return num(o, 0) == state; });
}

// Each selected unit's scale becomes step(its x scale), without resampling. The sums are taken in
// doubles from the float scale.
template <class Step>
void rescale_selected_units(Step step) {
    for_selected(frames.qualifier_0, [&](FrameObject* o, int32_t) {
        if (Active* unit = sprite_of(o)) unit->set_scale(float(step(double(unit->x_scale))), false);
    });
}

// The one preview icon of the map view; null outside the map view or unless exactly one exists.
FrameObject* single_preview() {
    if (!frames.group_editor || !menu_is(str_editor)) return nullptr;
    const InstanceList& icons = frames.instances_Editor_preview_icon;
    return instance_count(icons) == 1 ? icons.newest : nullptr;
}

void hide_preview_with_tool(double tool_index) {
    if (frames.group_editor && menu_is(str_editor) && tool() == tool_index)
        every_set_visible(frames.instances_Editor_preview_icon, false);
}

// The shown preview icons hidden when the condition holds.
template <class Condition>
void hide_shown_previews_when(Condition condition) {
    if (!frames.group_editor) return;
    if (!select_where(frames.instances_Editor_preview_icon, [](FrameObject* o) { return is_shown(o); })) return;
    if (condition()) show_selected(frames.instances_Editor_preview_icon, false);
}

}  // namespace

void Frames::editor_units_shrink() {
    if (!group_editor || !select_units_in_state(2)) return;
    rescale_selected_units([](double scale) { return std::max(1.0, scale - 0.1); });
}

void Frames::editor_units_grow() {
    if (!group_editor || !select_units_in_state(3)) return;
    double full = num(instances_Data_sprite, 2) * num(instances_Data_sprite, 1);
    rescale_selected_units([full](double scale) { return std::min(full, scale + 0.1); });
}

void Frames::editor_units_snap_to_cells() {
    if (!group_editor || !select_units_in_state(3)) return;
    double tile = num(instances_Data_general, 9);
    double zoom = num(instances_Data_sprite, 2);
    double left = map_origin_x(), top = map_origin_y();
    for_selected(qualifier_0, [&](FrameObject* o, int32_t) {
        o->set_x(to_int(left + tile * num(o, 3) * zoom + tile * 0.5 * zoom));
        o->set_y(to_int(top + tile * num(o, 4) * zoom + tile * 0.5 * zoom));
    });
}

void Frames::editor_preview_hide() {
    if (FrameObject* icon = single_preview()) icon->set_visible(false);
}

void Frames::editor_preview_hide_empty() {
    FrameObject* icon = single_preview();
    if (icon && str(icon, 0).empty()) icon->set_visible(false);
}

void Frames::editor_preview_show() {
    FrameObject* icon = single_preview();
    if (icon && !str(icon, 0).empty()) icon->set_visible(true);
}

void Frames::editor_preview_set_direction() {
    if (FrameObject* icon = single_preview()) icon->set_direction(1, true);
}

void Frames::editor_preview_follow_cursor() {
    if (FrameObject* icon = single_preview()) {
        FrameObject* placer = newest(cursor());
        icon->set_position(position_x(placer), position_y(placer));
    }
}

void Frames::editor_preview_hide_no_cursor() {
    hide_shown_previews_when([] { return !is_shown(newest(cursor())); });
}

void Frames::editor_preview_hide_erase_tool() { hide_preview_with_tool(6); }
void Frames::editor_preview_hide_fill_tool() { hide_preview_with_tool(5); }
void Frames::editor_preview_hide_select_tool() { hide_preview_with_tool(4); }

void Frames::editor_preview_hide_selection() {
    hide_shown_previews_when([] { return num(editor4(), 21) > 0; });
}
