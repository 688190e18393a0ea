// The editor's selection loops: a one-row selection from the scripts' automatic pick, the ring of
// outline pieces around a selection, its rebuilding after a change, and forgetting the selection.
#include "game/events/editor_tools/editor_tools.h"
#include "objects/active.h"
#include "objects/data_objects.h"

using namespace editor_tools;

namespace {

// Where an outline piece goes in a W x H selection: the column (row) test of each piece 0 to 7.
struct Piece {
    Edge column, row;
};
constexpr Piece pieces[8] = {
    {Edge::first, Edge::first}, {Edge::inner, Edge::first}, {Edge::last, Edge::first},
    {Edge::first, Edge::inner}, {Edge::last, Edge::inner},  {Edge::first, Edge::last},
    {Edge::inner, Edge::last},  {Edge::last, Edge::last},
};

}  // namespace

void Frames::loop_createselection() {
    if (!group_editor) return;
    call_script(str_editor_autopick, str(instances_Data_editor, 0));
    RuntimeString picked = script_string(1);
    int32_t width = script_int(2);
    if (StringParser* parser = comma_parser()) parser->set_source(picked);
    if (!group_editor || width <= 0) return;
    set_num(editor2(), 13, 4);
    set_num(editor4(), 21, 1);
    set_num(editor4(), 19, width);
    set_num(editor4(), 20, 1);
    show_chosen_tool(4);
}

void Frames::loop_createselectionrect_x() {
    if (!group_editor) return;
    run_loop<Loop::createselectionrect_y>(to_int(num(editor4(), 20)));
}

// One cell of the ring: every piece whose place it is (a selection one cell wide or high gets
// several pieces in a cell).
void Frames::loop_createselectionrect_y() {
    double i = loop(Loop::createselectionrect_x).index, j = loop(Loop::createselectionrect_y).index;
    for (int32_t n = 0; n < 8; ++n) {
        if (!group_editor) return;
        double w = num(editor4(), 19), h = num(editor4(), 20);
        if (!on_edge(pieces[n].column, i, w) || !on_edge(pieces[n].row, j, h)) continue;
        select_none(instances_Editor_selection);
        FrameObject* piece = create_instance(instances_Editor_selection, 196, -90, 1);
        if (!piece) continue;
        set_num(piece, 0, n);
        if (Active* sprite = sprite_of(piece)) sprite->force_frame(n);
        set_num(piece, 3, i);
        set_num(piece, 4, j);
    }
}

void Frames::loop_recreaterect() {
    destroy_all(instances_Editor_selection);
    if (!group_editor) return;
    run_loop<Loop::createselectionrect_x>(to_int(num(editor4(), 19)));
}

// The outline pieces stay; the display events remove them once the selection is no longer shown.
void Frames::loop_clearselection() {
    if (!group_editor || !has_selection()) return;
    forget_selection();
}
