// The editor's upkeep in every tick: the cursor's auto-repeat stops when the sticks rest, objects
// on the level's border ring go to the scripts for removal, and a special object in hand is
// dropped when its brush is not chosen.
#include "game/events/editor_tools/editor_tools_test.h"

#include <algorithm>

namespace {

using Upkeep = EditorToolTest;

// Stage 3 with 3 ticks to go: a channel the upkeep leaves alone counts down to 2.
TEST_F(Upkeep, TheAutoRepeatStopsWhenTheSticksThatMoveTheCursorRest) {
    struct Case {
        const char* what;
        double first_x, first_y, second_x, second_y, modifier;
        bool x_stops, y_stops;
    } cases[] = {
        {"both at rest", 0, 0, 0, 0, 0, true, true},
        {"first stick right", 1, 0, 0, 0, 0, false, true},
        {"first stick up, second ignored", 0, -1, 1, 1, 0, true, false},
        {"modifier, second stick right", 0, 0, 1, 0, 1, false, true},
        {"modifier, second stick down", 0, 0, 0, 1, 1, true, false},
        {"modifier, first stick left", -1, 0, 0, 0, 1, false, true},
        {"modifier, both at rest", 0, 0, 0, 0, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int k : {12, 14}) set_num(f.instances_Data_editor_4, k, 3);
        for (int k : {13, 15}) set_num(f.instances_Data_editor_4, k, 3);
        set_num(f.instances_Data_controls_editor, 6, c.first_x);
        set_num(f.instances_Data_controls_editor, 7, c.first_y);
        set_num(f.instances_Data_controls_editor, 8, c.second_x);
        set_num(f.instances_Data_controls_editor, 9, c.second_y);
        set_num(f.instances_Data_controls_editor_2, 23, c.modifier);
        h.tick();
        EXPECT_EQ(num(f.instances_Data_editor_4, 12), c.x_stops ? 0 : 2);
        EXPECT_EQ(num(f.instances_Data_editor_4, 13), c.x_stops ? 0 : 3);
        EXPECT_EQ(num(f.instances_Data_editor_4, 14), c.y_stops ? 0 : 2);
        EXPECT_EQ(num(f.instances_Data_editor_4, 15), c.y_stops ? 0 : 3);
    }
}

TEST_F(Upkeep, ObjectsOnTheBorderRingGoToTheScriptsOnceEachUntilRemoved) {
    set_num(f.instances_Data_general, 10, 10);
    set_num(f.instances_Data_general, 12, 8);
    FrameObject* corner = place("object001", 0, 0, 0);
    FrameObject* right = place("object002", 9, 3, 1);
    FrameObject* bottom = place("specialobject", 4, 7, 0);
    place("object003", 4, 4, 0);                               // inside
    set_flag(place("object004", 0, 5, 0), 15, true);          // exempt
    set_num(place("object005", 9, 7, 0), 0, 2);               // not placed
    FrameObject* carried = place("object006", 0, 3, 0);
    set_num(f.instances_Data_editor, 13, fixed_value(carried));
    // Carried with the mouse off the map, it follows the cursor to no cell (-1, -1), past the
    // border, and stays in hand while the drag control is held.
    cursor_off_map();
    auto hold_drag = [&] { set_num(f.instances_Data_controls_editor_2, 3, 1); };

    hold_drag();
    h.tick();
    std::vector<std::string> removed;
    for (size_t i = 0; i < h.calls.size(); ++i) {
        const RecordedCall& c = h.calls[i];
        if (c.name != "removetile") continue;
        ASSERT_EQ(c.args.size(), 5u);
        EXPECT_EQ(c.args[3], "nil");
        EXPECT_EQ(c.args[4], "boolean true");
        ASSERT_LT(i + 1, h.calls.size());
        EXPECT_EQ(h.calls[i + 1].text(), "resetundo_editor()");
        removed.push_back(c.args[0] + " at " + c.args[1] + "," + c.args[2]);
    }
    std::sort(removed.begin(), removed.end());
    std::vector<std::string> expected{number_arg(corner) + " at integer 0,integer 0",
                                      number_arg(right) + " at integer 9,integer 3",
                                      number_arg(bottom) + " at integer 4,integer 7"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(removed, expected);
    EXPECT_EQ(num(f.instances_Data_editor, 13), fixed_value(carried)) << "still carried, on the border";

    h.clear_records();
    hold_drag();
    h.tick();
    EXPECT_EQ(h.call_count("removetile"), 3) << "the scripts left them in place";
    h.clear_records();
    set_str(f.instances_Data_editor, 2, str_currobjlist);
    h.tick();
    EXPECT_EQ(h.call_count("removetile"), 0) << "only in the map view";
}

// Level icons take the editor's drawing depth (number 20 of Data_general_5) in the map view.
TEST_F(Upkeep, LevelIconsKeepTheEditorsDepth) {
    FrameObject* icon = place("level", 3, 3, 3);
    set_num(f.instances_Data_general_5, 20, 7);
    set_str(f.instances_Data_editor, 2, str_currobjlist);
    set_num(icon, 14, 2);
    f.editor_level_depth();
    EXPECT_EQ(num(icon, 14), 2) << "only in the map view";
    set_str(f.instances_Data_editor, 2, str_editor);
    f.editor_level_depth();
    EXPECT_EQ(num(icon, 14), 7);
}

TEST_F(Upkeep, ASpecialObjectInHandIsDroppedWhenItsBrushIsNotChosen) {
    struct Case {
        const char* in_hand;
        double brush;
        bool kept;
    } cases[] = {
        {"level", 1, true},          {"level", 3, false},        {"path", 3, true},
        {"path", 1, false},          {"specialobject", 4, true}, {"specialobject", 0, false},
        {"object001", 0, true},      {"object001", 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.in_hand) + " with brush " + std::to_string(int(c.brush)));
        set_str(f.instances_Editor_levelplacer, 0, RuntimeString(c.in_hand));
        set_num(f.instances_Data_editor, 1, c.brush);
        h.tick();
        EXPECT_EQ(str(f.instances_Editor_levelplacer, 0), c.kept ? c.in_hand : "");
    }
}

}  // namespace
