// The current-object list: a click picks the button's object (and leaves the select tool), the
// button of the object in hand is looked up, a removed object leaves the hand; the buttons make
// room for a dragged one and settle where it is dropped; the tag filter collects its tags.
#include "game/events/editor_tools/editor_tools_test.h"
#include "game/frame/state.h"

namespace {

// Each test starts with string 2 of Data_editor naming the current-object list, because the list's
// loops act only while it is open.
class ObjectList : public EditorToolTest {
protected:
    void SetUp() override {
        EditorToolTest::SetUp();
        set_str(f.instances_Data_editor, 2, str_currobjlist);
    }
    // Makes a list button. String 0 holds its "id,name" record, and numbers 6 and 7 hold its
    // column and row, which the old-tile loop copies into numbers 20 and 21 of Data_editor_3.
    FrameObject* list_button(const char* record, double column = 0, double row = 0) {
        FrameObject* b = make("Editor_objlistbutton");
        set_str(b, 0, RuntimeString(record));
        set_num(b, 6, column);
        set_num(b, 7, row);
        return b;
    }
    // String 0 of Editor_levelplacer is the name a pick writes and a removal clears.
    void in_hand(const char* name) { set_str(f.instances_Editor_levelplacer, 0, RuntimeString(name)); }
};

TEST_F(ObjectList, AClickPicksTheObjectAndLeavesTheSelectTool) {
    // The record "12,rock" is split at its comma, so editor_pickobj later receives integer 12 and
    // string rock.
    FrameObject* button = list_button("12,rock");
    set_num(f.instances_Data_editor_2, 13, 4);
    // The script answers 'rock', 2 and 3. These return values reappear as string 0 and numbers 5
    // and 6 of the level placer.
    h.answer("editor_pickobj", {"'rock'", "2", "3"});

    // A tick with left Control held or let go, then the list open and idle again.
    auto tick_with_ctrl = [&](bool held) {
        held ? h.press_key(SDLK_LCTRL) : h.release_key(SDLK_LCTRL);
        h.tick();
        set_str(f.instances_Data_editor, 2, str_currobjlist);
        // Number 7 of Data_editor is 10 after a pick, and the list then stays silent. Zeroing it
        // lets every case start unlocked.
        set_num(f.instances_Data_editor, 7, 0);
        // The list finds the button under its cursor afresh every tick: the button is put there
        // after the tick.
        set_num(f.instances_Data_editor_3, 22, fixed_value(button));
        // Only calls made by the single click-loop run below are kept for the expectations.
        h.clear_records();
        f.run_loop<Loop::currobjlist_click>(1);
    };
    tick_with_ctrl(true);
    EXPECT_TRUE(h.calls.empty()) << "left Control held";
    // Nor during a drag in the list (number 2 of Data_editor_3), nor a pick under another brush.
    for (auto [list, n] : {std::pair{&f.instances_Data_editor_3, 2}, {&f.instances_Data_editor, 1}}) {
        // The flag is raised for one tick and lowered again, so no case leaks into the next.
        set_num(*list, n, 1);
        tick_with_ctrl(false);
        set_num(*list, n, 0);
        EXPECT_EQ(h.call_count("editor_pickobj"), 0) << n;
    }
    // Number 13 is armed again, so that the pick's reset of it to 0 can be seen.
    set_num(f.instances_Data_editor_2, 13, 4);
    // The pause menu's background is shown, so that its hiding by the pick can be seen.
    f.instances_Pausemenu_background.newest->set_visible(true);
    tick_with_ctrl(false);
    EXPECT_EQ(h.call_names(), (Strings{"makeselection", "editor_pickobj", "closemenu"}));
    EXPECT_EQ(args_of("makeselection").back(), "integer 1");
    EXPECT_EQ(args_of("editor_pickobj"), (Strings{"integer 12", "string rock"}));
    EXPECT_EQ(num(f.instances_Data_editor_2, 13), 0);
    EXPECT_EQ(str(f.instances_Editor_levelplacer, 0), "rock");
    EXPECT_EQ(num(f.instances_Editor_levelplacer, 5), 2);
    EXPECT_EQ(num(f.instances_Editor_levelplacer, 6), 3);
    EXPECT_EQ(str(f.instances_Data_editor, 9), "rock");
    EXPECT_EQ(str(f.instances_Data_editor_4, 0), "rock") << "the hotbar queue took it";
    EXPECT_EQ(num(f.instances_Data_editor, 7), 10);
    EXPECT_FALSE(f.instances_Intro_selector.newest->flags & object_visible);
    EXPECT_FALSE(f.instances_Pausemenu_background.newest->flags & object_visible);

    h.clear_records();
    f.run_loop<Loop::currobjlist_click>(1);
    EXPECT_TRUE(h.calls.empty()) << "the list is locked after a pick";
}

TEST_F(ObjectList, TheButtonOfTheObjectInHandIsFound) {
    FrameObject* oldest = list_button("1,rock", 4, 1);
    list_button("2,tree", 2, 2);
    list_button("3,rock", 5, 5);
    // Each button's string 4 gets the second comma field of its record ("rock" from "1,rock"). The
    // loop compares that field with the name in hand.
    each_instance(f.instances_Editor_objlistbutton, [](FrameObject* b) { set_str(b, 4, comma_field(str(b, 0), 2)); });
    // -7 is a marker: with no matching button, the loop leaves it in place.
    set_num(f.instances_Data_editor_3, 20, -7);
    in_hand("flag");
    f.run_loop<Loop::currobjlist_oldtile>(1);
    EXPECT_EQ(num(f.instances_Data_editor_3, 20), -7) << "no button: unchanged";
    in_hand("rock");
    f.run_loop<Loop::currobjlist_oldtile>(1);
    // Two rock buttons sit at (4, 1) and (5, 5), and the result is (4, 1).
    EXPECT_EQ(num(f.instances_Data_editor_3, 20), num(oldest, 6)) << "the last visited, the oldest, wins";
    EXPECT_EQ(num(f.instances_Data_editor_3, 21), num(oldest, 7));
}

TEST_F(ObjectList, ARemovedObjectLeavesTheHandOnlyWhenItIsTheOneInHand) {
    make("Editor_preview_icon");  // a cursor refresh tells the scripts
    for (const char* removed : {"tree", "rock"}) {
        SCOPED_TRACE(removed);
        in_hand("rock");
        set_str(f.instances_Data_editor, 9, RuntimeString("rock"));
        // Every one of numbers 3 to 6 is set to 4, so a removal of the held object shows as -1 in
        // each.
        for (int k : {3, 4, 5, 6}) set_num(f.instances_Editor_levelplacer, k, 4);
        // String 0 of Data_vars names the removed object. Only "rock" matches the name in hand.
        set_str(f.instances_Data_vars, 0, RuntimeString(removed));
        h.clear_records();
        f.run_loop<Loop::currobjlist_removalcheck>(1);
        const bool gone = std::string(removed) == "rock";
        EXPECT_EQ(str(f.instances_Editor_levelplacer, 0), gone ? "" : "rock");
        for (int k : {3, 4, 5, 6}) EXPECT_EQ(num(f.instances_Editor_levelplacer, k), gone ? -1 : 4) << k;
        EXPECT_EQ(str(f.instances_Data_editor, 9), gone ? "" : "rock");
        // The cursor thumbnail is refreshed once, and only when the held object was removed.
        EXPECT_EQ(h.call_count("updatecursorthumbnail"), gone ? 1 : 0);
    }
}

TEST_F(ObjectList, TheButtonUnderADraggedOneMakesRoomAndSettlesOnTheDrop) {
    // The grid's corner must exist. At (100, 50) it puts cell column 0 at x 100, with the other
    // button one cell along at x 136.
    FrameObject* corner = newest(f.instances_Game_objlisttopleft);
    ASSERT_NE(corner, placeholder_instance);
    corner->set_position(100, 50);
    FrameObject* dragged = list_button("1,rock");
    FrameObject* other = list_button("2,tree", 1, 0);
    // Each button's numbers 3 and 4 hold its home position. The drop later gives the other button
    // the dragged one's home of 100.
    for (auto [b, x] : {std::pair{dragged, 100}, std::pair{other, 136}}) {
        b->set_position(x, 50);
        set_num(b, 3, x);
        set_num(b, 4, 50);
    }
    // Number 0 of Data_editor_3 holds the dragged button's handle, and the drop clears it.
    set_num(f.instances_Data_editor_3, 0, fixed_value(dragged));
    InstanceList& cursor = f.instances_Editor_objectcursor;
    // Sets the cursor's cell and runs the grid check once.
    auto cursor_on = [&](double column, double row) {
        set_num(cursor, 3, column);
        set_num(cursor, 4, row);
        f.run_loop<Loop::editor_objectgrid_check>(1);
    };
    set_num(cursor, 5, 0);  // the drag began in cell (0, 0)
    set_num(cursor, 6, 0);

    // With the cursor over its cell, the other button is recorded in number 1 and moves into the
    // drag's starting cell.
    cursor_on(1, 0);
    EXPECT_EQ(object_from_fixed(num(f.instances_Data_editor_3, 1)), other);
    EXPECT_EQ(position_x(other), 100) << "in the cell where the drag began";
    cursor_on(2, 0);
    EXPECT_EQ(num(f.instances_Data_editor_3, 1), 0);
    EXPECT_EQ(position_x(other), 136) << "back home";
    // The cursor returns over the other button, so the drop has a displaced button to swap with.
    cursor_on(1, 0);

    h.clear_records();
    // On the drop the buttons trade places. The dragged button goes to x 136, and the other takes
    // home 100 and column 0.
    f.run_loop<Loop::editor_objectgrid_dragend>(1);
    EXPECT_EQ(position_x(dragged), 136);
    EXPECT_EQ(num(other, 3), 100);
    EXPECT_EQ(num(other, 6), 0);
    EXPECT_EQ((std::vector<double>{num(dragged, 17), num(dragged, 18), num(other, 17), num(other, 18)}),
              (std::vector<double>{136, 50, 100, 50}))
        << "the places the buttons glide back to";
    EXPECT_EQ(h.call_count("changeobjectgridpos_tempid"), 2);
    // The arguments carry the dragged button's id and name from its record, and its new cell (1,
    // 0).
    EXPECT_EQ(args_of("changeobjectgridpos_tempid"), (Strings{"integer 1", "string rock", "integer 1", "integer 0"}));
    EXPECT_EQ(num(f.instances_Data_editor_3, 0), 0);
    EXPECT_EQ(num(f.instances_Data_editor_3, 1), 0);

    // A displaced button that has gone: nothing moves, and the handle stays.
    set_num(f.instances_Data_editor_3, 1, fixed_value(other));
    other->destroy();
    h.tick();
    const double stale = num(f.instances_Data_editor_3, 1);
    cursor_on(3, 3);
    EXPECT_EQ(num(f.instances_Data_editor_3, 1), stale);
    EXPECT_EQ(position_x(dragged), 136);
}

TEST_F(ObjectList, TheSwitchedOnTagsAreCollected) {
    // A tag is an editor button. String 1 names its list, and number 16 switches it on.
    auto tag = [&](const char* record, double on, const RuntimeString& list) {
        FrameObject* b = make("Editor_editorbutton");
        set_str(b, 0, RuntimeString(record));
        set_str(b, 1, list);
        set_num(b, 16, on);
    };
    // Only switched-on buttons of the tag list count. Green is off, pink belongs to another list,
    // and "return" and "cleartags" are left out although switched on.
    tag("1,red", 1, str_EditorObjectList_tags);
    tag("2,blue", 1, str_EditorObjectList_tags);
    tag("3,green", 0, str_EditorObjectList_tags);
    tag("4,pink", 1, RuntimeString("other"));
    tag("return", 1, str_EditorObjectList_tags);
    tag("cleartags", 1, str_EditorObjectList_tags);
    // The old text "old," shows that the loop replaces string 7 rather than adding to it.
    set_str(f.instances_Data_editor_4, 7, RuntimeString("old,"));
    h.clear_records();
    // The loop's tags fill a Lua argument table opened and closed around the run. tags_probe
    // receives that table, so its contents can be read.
    begin_lua_arg_table();
    f.run_loop<Loop::objlist_tags_get>(1);
    end_lua_arg_table();
    call_script(RuntimeString("tags_probe"));
    EXPECT_EQ(args_of("tags_probe"), (Strings{"table {string blue, string red}"})) << "newest first";
    EXPECT_EQ(str(f.instances_Data_editor_4, 7), "blue,red,");

    // With every tag off, string 7 is emptied rather than kept.
    each_instance(f.instances_Editor_editorbutton, [](FrameObject* b) { set_num(b, 16, 0); });
    f.run_loop<Loop::objlist_tags_get>(1);
    EXPECT_EQ(str(f.instances_Data_editor_4, 7), "") << "no tag: emptied";
}

}  // namespace
