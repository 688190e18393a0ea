// Copy, pick and empty the cell under the editor's cursor: a copy makes the unit there the current
// object through the scripts, a pick also removes it, an empty cell clears every layer; each by a
// control of the tick or by a mouse press, under the conditions of its row.
#include "game/events/editor_tools/editor_tools_test.h"

namespace {

// Places a unit at cell (3, 4) and a path at (5, 4), leaving (7, 4) empty, so each test aims the
// cursor at a unit, a path or nothing by choosing the column alone.
class CopyAndPick : public EditorToolTest {
protected:
    FrameObject* unit = nullptr;
    FrameObject* path = nullptr;
    void SetUp() override {
        EditorToolTest::SetUp();
        // Number 8 of Data_editor is the current layer; the emptying test raises it to 1 and reads
        // it back as the layer to return to.
        set_num(f.instances_Data_editor, 8, 0);
        unit = place("object001", 3, 4, 0, 0, 1, 1);
        path = place("path", 5, 4, 0, 0, 2, 2);
        // String 0 set to str_path is what sends this object to the path row; the copy test
        // expects no hotbar loops for it.
        set_str(path, 0, str_path);
        // A unit copy or pick clears this string, while a path or an empty cell leaves it, so it
        // is seeded here to make that difference visible.
        set_str(f.instances_Data_editor, 9, RuntimeString("object001"));
        make("Editor_preview_icon");  // a cursor refresh tells the scripts the object in hand
    }
    // The cursor on the cell, named by the next tick.
    void on_cell(int x, int y) {
        cursor_at(x, y);
        h.tick();
        // A successful row leaves number 7 at 10, so it is zeroed after the naming tick; a
        // leftover value would both hold the next control back and fake a success.
        set_num(f.instances_Data_editor, 7, 0);
        // Counts and recorded arguments then cover only what the test itself runs.
        h.clear_records();
    }
    // The cursor on the cell (x, 4), object009 in hand and object001 the last word.
    void ready(int x) {
        // Set again for every case, because a unit case clears it.
        set_str(f.instances_Data_editor, 9, RuntimeString("object001"));
        on_cell(x, 4);
        // A non-empty name in the placer lets the empty-cell case show that its string 0 was
        // cleared.
        set_str(placer(), 0, RuntimeString("object009"));
    }
    // The loops of the hotbar, the cursor and the eraser run since the records were cleared.
    std::vector<int> loops() {
        // The order matches the loops column of the cases, so the vectors compare directly.
        return {h.pass_count("loop_hotbar_updateslot"), h.pass_count("loop_updatecursor"),
                h.pass_count("loop_hotbar_pickselected"), h.pass_count("loop_copytile_eraser")};
    }
    FrameObject* placer() { return f.instances_Editor_levelplacer.newest; }
    // A cleared placer has an empty string 0 and -1 in each of numbers 3 to 6.
    bool placer_cleared() {
        return str(placer(), 0).empty() && num(placer(), 3) == -1 && num(placer(), 4) == -1 &&
               num(placer(), 5) == -1 && num(placer(), 6) == -1;
    }
};

TEST_F(CopyAndPick, ACopyTakesTheUnitOrThePathOrNothingAsTheCurrentObject) {
    struct Case {
        int x;
        const char* what;
        std::vector<int> loops;  // hotbar slot, cursor, hotbar mark, eraser
        bool keeps_word;         // string 9 of Data_editor
    } cases[] = {{3, "unit", {1, 1, 1, 1}, false}, {5, "path", {0, 1, 0, 1}, true}, {7, "empty", {1, 1, 1, 1}, true}};
    // The three copy functions run on every case; only the one matching the cell under the cursor
    // acts, so copytile is called at most once.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ready(c.x);
        // Reports the copy control as pressed for this tick, as the rows of the conditions test
        // do.
        set_num(f.instances_Data_controls_editor_2, 2, 1);
        expect_shared_variant([&] { f.copy_unit_by_control(); f.copy_path_by_control(); f.copy_empty_by_control(); },
                              "editor_chk", 5);
        // Column 3 copies the unit, column 5 the path, and column 7 copies nothing.
        FrameObject* copied = c.x == 3 ? unit : c.x == 5 ? path : nullptr;
        if (copied) {
            EXPECT_EQ(args_of("copytile"), (Strings{number_arg(placer()), number_arg(copied)}));
        } else {
            EXPECT_EQ(args_of("copytile"), (Strings{"<not called>"}));
            EXPECT_TRUE(placer_cleared());
            EXPECT_EQ(args_of("updatecursorthumbnail").at(0), "string ") << "the cursor shows nothing in hand";
        }
        EXPECT_EQ(loops(), c.loops);
        // The value is 10 in every case, the empty cell included.
        EXPECT_EQ(num(f.instances_Data_editor, 7), 10);
        EXPECT_EQ(str(f.instances_Data_editor, 9), RuntimeString(c.keeps_word ? "object001" : ""));
        EXPECT_EQ(args_of("removetile"), (Strings{"<not called>"}));
    }
}

TEST_F(CopyAndPick, APickAlsoRemovesTheUnitAndLeavesAnUndoStep) {
    struct Case {
        int x;
        const char* what;
        std::vector<int> loops;
        const char* sound;
    } cases[] = {{3, "unit", {1, 1, 1, 0}, "editor_chuk"}, {5, "path", {0, 1, 0, 0}, "editor_chuk"},
                 {7, "empty", {1, 1, 1, 0}, "editor_chk"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ready(c.x);
        // Preset to 1 so that the pick's reset to 0 can be seen.
        set_num(f.instances_Editor_tileplacer, 6, 1);
        // Numbers 15 and 18 start at 0, so their rise to 1 shows that a unit or path was taken; on
        // an empty cell number 18 stays 0.
        set_num(f.instances_Data_editor_3, 15, 0);
        set_num(f.instances_Data_editor_3, 18, 0);
        // The pick control's reading, as the pick row of the conditions test also sets it.
        set_num(f.instances_Data_controls_editor, 13, -1);
        expect_shared_variant([&] { f.pick_unit_by_control(); f.pick_path_by_control(); f.pick_empty_by_control(); },
                              c.sound, 5);
        FrameObject* picked = c.x == 3 ? unit : c.x == 5 ? path : nullptr;
        EXPECT_EQ(loops(), c.loops);
        EXPECT_EQ(num(f.instances_Editor_tileplacer, 6), 0) << "the cell may be placed on again";
        if (picked) {
            EXPECT_EQ(args_of("copytile"), (Strings{number_arg(placer()), number_arg(picked)}));
            EXPECT_EQ(args_of("removetile"), (Strings{number_arg(picked), "integer " + std::to_string(c.x), "integer 4"}));
            // The removed object's fixed value is kept in number 0 of Data_vars.
            EXPECT_EQ(num(f.instances_Data_vars, 0), fixed_value(picked));
            EXPECT_EQ(num(f.instances_Data_editor_3, 15), 1);
            EXPECT_EQ(num(f.instances_Data_editor_3, 18), 1);
            EXPECT_EQ(str(f.instances_Data_editor, 9), RuntimeString(picked == unit ? "" : "object001"));
        } else {
            EXPECT_TRUE(placer_cleared());
            EXPECT_EQ(args_of("updatecursorthumbnail").at(0), "string ") << "the cursor shows nothing in hand";
            EXPECT_EQ(args_of("removetile"), (Strings{"<not called>"}));
            EXPECT_EQ(num(f.instances_Data_editor_3, 18), 0);
        }
    }
}

TEST_F(CopyAndPick, EmptyingACellClearsEveryLayerInsideTheBorder) {
    // With layer 1 current, number 9 of Data_editor_3 is expected to end at 1.
    set_num(f.instances_Data_editor, 8, 1);
    on_cell(3, 4);
    set_num(f.instances_Data_controls_editor_2, 25, 1);
    expect_shared_variant([&] { f.empty_cell_by_control(); }, "editor_chuk", 5);
    EXPECT_EQ(h.pass_count("loop_emptytile"), 3 + 2) << "the map's layers and two more";
    EXPECT_EQ(num(f.instances_Data_editor_3, 9), 1) << "the layer to come back to";
    EXPECT_EQ(num(f.instances_Data_editor, 7), 10);
    h.clear_records();
    // Column 0 lies on the border, so the same control empties nothing there.
    on_cell(0, 4);
    set_num(f.instances_Data_controls_editor_2, 25, 1);
    f.empty_cell_by_control();
    EXPECT_EQ(h.pass_count("loop_emptytile"), 0) << "not on the border";
}

// Which conditions hold each kind back: the selection, the drag, left Ctrl, the select tool, the
// brushes, another menu, a script lock and the pointer on an interface object.
TEST_F(CopyAndPick, EachRowWaitsForItsConditions) {
    struct Case {
        const char* what;
        std::function<void()> set;
        bool copies_unit, copies_path, picks, empties;
    } cases[] = {
        {"nothing in the way", [] {}, true, true, true, true},
        {"a selection", [&] { set_num(f.instances_Data_editor_4, 21, 1); }, false, true, false, false},
        {"a drag", [&] { set_num(f.instances_Data_editor, 13, 5); }, false, false, true, true},
        {"left Ctrl", [&] { h.press_key(SDLK_LCTRL); h.tick(); }, true, true, false, true},
        {"the select tool", [&] { set_num(f.instances_Data_editor_2, 13, 4); }, false, false, false, true},
        {"the level brush", [&] { set_num(f.instances_Data_editor, 1, 1); }, false, false, false, false},
        {"the path brush", [&] { set_num(f.instances_Data_editor, 1, 3); }, true, true, true, false},
        {"another menu", [&] { menu(str_currobjlist); }, false, false, false, false},
        {"a script lock", [&] { set_num(f.instances_Data_editor_4, 22, 1); }, false, false, false, false},
        {"the pointer on a button", [&] { set_num(f.instances_Data_editor_2, 0, 1); }, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        struct Row {
            int x;
            std::function<void()> run;
            bool expected;
        } rows[] = {
            {3, [&] { set_num(f.instances_Data_controls_editor_2, 2, 1); f.copy_unit_by_control(); }, c.copies_unit},
            {5, [&] { set_num(f.instances_Data_controls_editor_2, 2, 1); f.copy_path_by_control(); }, c.copies_path},
            {3, [&] { set_num(f.instances_Data_controls_editor, 13, -1); f.pick_unit_by_control(); }, c.picks},
            {3, [&] { set_num(f.instances_Data_controls_editor_2, 25, 1); f.empty_cell_by_control(); }, c.empties},
        };
        int row = 0;
        // Each of the four rows runs under the condition of the current case; a row counts as
        // acted when number 7 reaches 10.
        for (Row& r : rows) {
            // The naming tick runs before the condition is set, so the condition is in force only
            // for the row's call; the left Ctrl case adds its own tick so the held key is seen.
            on_cell(r.x, 4);
            c.set();
            // Clears what the condition's own tick recorded.
            h.clear_records();
            r.run();
            EXPECT_EQ(num(f.instances_Data_editor, 7) == 10, r.expected) << "row " << row++;
            // Every condition is undone after each row, whatever the case set, along with number
            // 7, so the next row starts from the fixture's state.
            h.release_key(SDLK_LCTRL);
            menu(str_editor);
            for (int k : {21, 22}) set_num(f.instances_Data_editor_4, k, 0);
            set_num(f.instances_Data_editor, 13, 0);
            set_num(f.instances_Data_editor, 1, 0);
            set_num(f.instances_Data_editor_2, 13, 0);
            set_num(f.instances_Data_editor_2, 0, 0);
            set_num(f.instances_Data_editor, 7, 0);
        }
    }
}

// The mouse twins: Shift with the left button copies, the middle button picks, with left Ctrl it
// empties the cell.
TEST_F(CopyAndPick, TheMouseCopiesPicksAndEmpties) {
    // Between steps, on_cell clears the records and number 7, so each step's expectations see only
    // that step.
    on_cell(3, 4);
    h.press_key(SDLK_LSHIFT);
    h.press_mouse(1);
    // One tick with the inputs held is enough; they are released before the next step so it does
    // not inherit them.
    h.tick();
    h.release_mouse(1);
    h.release_key(SDLK_LSHIFT);
    EXPECT_EQ(args_of("copytile"), (Strings{number_arg(placer()), number_arg(unit)}));
    EXPECT_EQ(args_of("removetile"), (Strings{"<not called>"}));

    on_cell(5, 4);
    h.press_mouse(2);
    h.tick();
    h.release_mouse(2);
    EXPECT_EQ(args_of("removetile"), (Strings{number_arg(path), "integer 5", "integer 4"}));

    on_cell(3, 4);
    h.press_key(SDLK_LCTRL);
    h.press_mouse(2);
    h.tick();
    h.release_mouse(2);
    h.release_key(SDLK_LCTRL);
    EXPECT_EQ(args_of("copytile"), (Strings{"<not called>"})) << "left Ctrl: no pick";
    // Five passes, the same count as emptying the cell by its control.
    EXPECT_EQ(h.pass_count("loop_emptytile"), 5);
}

}  // namespace
