// The level-select menu's cursor: the tile placer takes the cell of the level button under the
// mouse or of the highlighted one (the highlighted wins), glides halfway to the button of its cell
// every tick and remembers that button, whose name text the scripts draw again every tick after
// the old one is removed.
#include "game/events/editor_tools/editor_tools.h"
#include "game/frame/state.h"

namespace {

InstanceList& buttons() { return frames.instances_Editor_levelbutton; }

bool in_levelselect() { return frames.group_editor && menu_is(str_levelselect); }

// The cursor takes the cell (numbers 3 and 4) of the first selected button.
void take_cell_of_selected() {
    FrameObject* button = first_selected(buttons());
    set_num(editor_tools::cursor(), 3, num(button, 3));
    set_num(editor_tools::cursor(), 4, num(button, 4));
}

}  // namespace

void Frames::editor_levelselect_cursor_hover() {
    if (in_levelselect() && select_where(buttons(), [](FrameObject* o) { return o->is_under_mouse(); }))
        take_cell_of_selected();
}

void Frames::editor_levelselect_cursor_selected() {
    if (in_levelselect() && select_where(buttons(), [](FrameObject* o) { return str_is(o, 0, selected_button()); }))
        take_cell_of_selected();
}

// Halfway each tick, truncated toward zero: approaching from the left or from above the cursor
// comes to rest one pixel short of the button.
void Frames::editor_levelselect_cursor_glide() {
    if (!in_levelselect()) return;
    double cell_x = num(editor_tools::cursor(), 3), cell_y = num(editor_tools::cursor(), 4);
    if (!select_where(buttons(), [&](FrameObject* o) { return num(o, 3) == cell_x && num(o, 4) == cell_y; })) return;
    FrameObject* button = first_selected(buttons());
    FrameObject* placer = editor_tools::cursor().newest;
    if (!placer) return;
    double tx = position_x(placer);
    placer->set_x(to_int(tx + (position_x(button) - tx) * 0.5));
    double ty = position_y(placer);
    placer->set_y(to_int(ty + (position_y(button) - ty) * 0.5));
    set_num(placer, 5, fixed_value(button));
}

void Frames::editor_levelselect_clear_letters() {
    if (in_levelselect()) destroy_where(instances_Letter, [](FrameObject* o) { return str_is(o, 0, str_leveltext); });
}

void Frames::editor_levelselect_clear_texts() {
    if (in_levelselect())
        destroy_where(instances_Hud_customtext, [](FrameObject* o) { return str_is(o, 1, str_leveltext); });
}

void Frames::editor_levelselect_show_name() {
    if (!in_levelselect()) return;
    if (!select_just(buttons(), frame_instance(num(editor_tools::cursor(), 5)))) return;
    call_script(str_levelname_old, str(first_selected(buttons()), 2), 0, 1);
}
