// The editor passes that hand units to the scripts, run as their starting events run them: the
// line tool's cells as a table argument, the removal of selected units and the deletion of
// special objects. (The result passes of the lookups run in the unit lookup functions' tests.)
#include <sstream>

#include "game/constants/string_constants.h"
#include "game/events/in_game_test.h"

namespace {

// Fixture that starts in the editor group, with group_ingame off and no recorded calls.
class EditorScriptPasses : public InGameTest<> {
protected:
    void SetUp() override {
        InGameTest<>::SetUp();
        f.group_ingame = 0;
        f.group_editor = 1;
        h.clear_records();
    }
    // Writes the fixed value at 17 digits after "number ", so that it matches the recorded
    // argument text exactly.
    static std::string fixed(FrameObject* o) {
        std::ostringstream text;
        text.precision(17);
        text << "number " << fixed_value(o);
        return text.str();
    }
    // Numbers 3 and 4 hold the unit's cell, which the passes below read.
    FrameObject* at(const char* type, double x, double y) {
        FrameObject* o = make(type);
        set_num(o, 3, x), set_num(o, 4, y);
        return o;
    }
    // The coordinate table that the line tool's three events build for one script call.
    std::string line_table() {
        // Clearing the records first makes the last recorded call this placetile_table call.
        h.clear_records();
        begin_lua_arg_table();
        run_pass_over_all(f.instances_Editor_line_indicator, f.line_tool_coords_slot, &Frames::line_tool_coords);
        end_lua_arg_table();
        call_script(RuntimeString("placetile_table"));
        // "<no call>" makes a missing call fail the comparison instead of reading past an empty
        // list.
        return h.calls.empty() ? "<no call>" : h.calls.back().args.at(0);
    }
};

// Each indicator becomes a two-entry table of its numbers 3 and 4, with whole values shown as
// integers. With no indicators, or outside the editor, the table is empty.
TEST_F(EditorScriptPasses, TheLineToolsCellsBecomeNestedTablesNewestFirst) {
    EXPECT_EQ(line_table(), "table {}");
    at("Editor_line_indicator", 1, 2);
    at("Editor_line_indicator", 3.5, 4);
    EXPECT_EQ(line_table(), "table {table {number 3.5, integer 4}, table {integer 1, integer 2}}");
    f.group_editor = 0;
    EXPECT_EQ(line_table(), "table {}");
}

// Units with flag 15 set, and the unit whose fixed value is in Data_editor number 13, are passed
// over. The plain unit gets removetile with its fixed value, its cell 3, 4, nil and true. A single
// resetundo_editor call follows.
TEST_F(EditorScriptPasses, SelectedUnitsAreRemovedThroughTheScriptButTheHeldOne) {
    FrameObject* plain = at("object000", 3, 4);
    FrameObject* removed = at("object000", 5, 5);
    set_flag(removed, 15, true);
    FrameObject* held = at("object000", 6, 6);
    set_num(f.instances_Data_editor, 13, fixed_value(held));
    run_pass_over_all(f.instances_object000, f.foreach_border_cleanup_slot, &Frames::foreach_border_cleanup);
    std::vector<std::string> calls;
    for (const RecordedCall& c : h.calls) calls.push_back(c.text());
    EXPECT_EQ(calls,
              (std::vector<std::string>{"removetile(" + fixed(plain) + ", integer 3, integer 4, nil, boolean true)",
                                        "resetundo_editor()"}));
    h.clear_records();
    // Outside the editor the pass makes no call at all.
    f.group_editor = 0;
    run_pass_over_all(f.instances_object000, f.foreach_border_cleanup_slot, &Frames::foreach_border_cleanup);
    EXPECT_TRUE(h.calls.empty());
}

// Only the special object whose string 2 is str_specialobject and whose flag 15 is off is handled.
// It is moved to the cell in Data_3d numbers 5 and 6 (8, 9) and handed to editordelete. The other
// two keep their cell.
TEST_F(EditorScriptPasses, SpecialObjectsAreDeletedFromTheirNewCell) {
    set_num(f.instances_Data_3d, 5, 8), set_num(f.instances_Data_3d, 6, 9);
    FrameObject* special = at("object000", 1, 1);
    FrameObject* removed = at("object000", 1, 1);
    FrameObject* unit = at("object000", 1, 1);
    set_str(special, 2, str_specialobject), set_str(removed, 2, str_specialobject);
    set_flag(removed, 15, true);
    f.group_editor = 0;
    run_pass_over_all(f.instances_object000, f.foreach_drag_cancel_slot, &Frames::foreach_drag_cancel);
    EXPECT_TRUE(h.calls.empty()) << "only in the editor";
    EXPECT_EQ(num(special, 3), 1);
    f.group_editor = 1;
    run_pass_over_all(f.instances_object000, f.foreach_drag_cancel_slot, &Frames::foreach_drag_cancel);
    ASSERT_EQ(h.calls.size(), 1u);
    EXPECT_EQ(h.calls[0].text(), "editordelete(" + fixed(special) + ")");
    EXPECT_EQ((std::vector<double>{num(special, 3), num(special, 4)}), (std::vector<double>{8, 9}));
    for (FrameObject* o : {removed, unit}) EXPECT_EQ(num(o, 3), 1);
}

}  // namespace
