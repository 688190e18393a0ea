// The column of layer and tool buttons at the right edge of the editor's map view. Its buttons
// are marked with flag 10; on a level 35 cells wide the column slides 8 pixels further right
// while the map cursor is in the band of 2 S pixels beside it (S: number 8 of Data_sprite), and
// back when it leaves. Each tick moves a button halfway to its target, truncated; the letters,
// texts and icon of each button follow it in the same tick.
#include "game/constants/string_constants.h"
#include "game/events/editor_tools/editor_tools.h"

using namespace editor_tools;

namespace {

// The only level width on which the column gets in the cursor's way.
constexpr double widest_level = 35;

void mark(const RuntimeString& name) {
    if (!map_view()) return;
    each_where(frames.instances_Editor_editorbutton, [&](FrameObject* o) { return str_is(o, 0, name); },
               [](FrameObject* o) { set_flag(o, 10, true); });
}

bool select_column() {
    return select_where(frames.instances_Editor_editorbutton, [](FrameObject* o) { return flag(o, 10); });
}

double band() { return num(frames.instances_Data_sprite, 8); }
double cursor_frame_x() { return position_x(newest(cursor())); }
bool widest() { return num(frames.instances_Data_general, 10) == widest_level; }

// Every selected column button halfway to `rest`.
void slide_column_toward(double rest) {
    for_selected(frames.instances_Editor_editorbutton,
                 [rest](FrameObject* o, int32_t) { o->set_x(to_int((position_x(o) + rest) * 0.5)); });
}

double resting_x() { return frames.width - 0.75 * band(); }

}  // namespace

void Frames::editor_sidecolumn_mark_layer1() { mark(str_layer1); }
void Frames::editor_sidecolumn_mark_layer2() { mark(str_layer2); }
void Frames::editor_sidecolumn_mark_layer3() { mark(str_layer3); }
void Frames::editor_sidecolumn_mark_tool_normal() { mark(str_tool_normal); }
void Frames::editor_sidecolumn_mark_tool_line() { mark(str_tool_line); }
void Frames::editor_sidecolumn_mark_tool_rectangle() { mark(str_tool_rectangle); }
void Frames::editor_sidecolumn_mark_tool_fillrect() { mark(str_tool_fillrectangle); }
void Frames::editor_sidecolumn_mark_tool_select() { mark(str_tool_select); }
void Frames::editor_sidecolumn_mark_tool_fill() { mark(str_tool_fill); }
void Frames::editor_sidecolumn_mark_tool_erase() { mark(str_tool_erase); }

// The cursor right or left of the band: the column back at its resting place.
void Frames::editor_sidecolumn_back() {
    if (!map_view()) return;
    double x = cursor_frame_x(), s = band();
    if (!(x > width - s || x < width - 2 * s) || !widest() || !select_column()) return;
    slide_column_toward(resting_x());
}

// The cursor in the band: the column out of its way, unless the tutorial runs.
void Frames::editor_sidecolumn_away() {
    if (!map_view()) return;
    double x = cursor_frame_x(), s = band();
    if (x < width - 2 * s || x > width - s || !widest() || !select_column() || scripts_block_input()) return;
    slide_column_toward(resting_x() + 8);
}

void Frames::editor_sidecolumn_followers() {
    if (!map_view() || !select_column()) return;
    for_each_selected(instances_Editor_editorbutton, foreach_editor_button_parts_slot,
                      [this] { foreach_editor_button_parts(); });
}
