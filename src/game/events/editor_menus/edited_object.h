#pragma once
// What the editor's object and level menus share: the object or level being edited, named by the
// fixed value in number 12 of Data_editor, and the palette markers that stand on a cell of a
// colour selector.
#include "game/frame/state.h"

namespace editor_menus {

// The unit of qualifier 0 that number 12 of Data_editor holds; null for anything else.
inline FrameObject* edited_object() { return held_instance(frames.qualifier_0, num(frames.instances_Data_editor, 12)); }
// That unit alone selected in qualifier 0; false (nothing selected) when there is none.
inline bool select_edited_object() { return select_just(frames.qualifier_0, edited_object()); }
// The level being edited, alone in the level list's selection; false when the fixed value names no
// level.
inline bool select_edited_level() {
    return select_just(frames.instances_level, frame_instance(num(frames.instances_Data_editor, 12)));
}

// The marker's centre on the centre of its cell (numbers 3 and 4: column, row) of the selector,
// whose cells are `cell` pixels wide; edges 0 without a selector.
inline void place_on_cell(FrameObject* marker, FrameObject* selector, double cell) {
    double left = selector ? selector->get_box_edge(0) : 0;
    double top = selector ? selector->get_box_edge(1) : 0;
    marker->set_x(to_int(left + num(marker, 3) * cell + cell * 0.5));
    marker->set_y(to_int(top + num(marker, 4) * cell + cell * 0.5));
}

}  // namespace editor_menus
