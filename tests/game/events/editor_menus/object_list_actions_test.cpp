// Acting on the current-object list: a click or the controller's confirm picks through the list's
// click loop, the list's modes remove or edit (never with Left Ctrl held), a button is dragged to
// another grid cell with one swap check per new cell, the search, tag, add-by-name and pairing
// controls, typing to search, and the "nothing" button that empties the hand.
#include <SDL.h>

#include <string>
#include <tuple>

#include "game/events/editor_tools/editor_tools_test.h"
#include "objects/display_objects.h"
#include "objects/text_input.h"

namespace {

// Fixture for the current-object list. The grid's top-left corner is at (50, 100), and the mouse
// starts at (0, 0), away from every button.
class ObjectListActions : public EditorToolTest {
protected:
    void SetUp() override {
        EditorToolTest::SetUp();
        menu(str_currobjlist);
        f.instances_Game_objlisttopleft.newest->set_position(50, 100);
        h.move_mouse(0, 0);
    }
    void TearDown() override {
        text_input.active = false;  // the name entries the tests opened
        EditorToolTest::TearDown();
    }
    // Data_editor string 2 names the open menu.
    void menu(const RuntimeString& name) { set_str(f.instances_Data_editor, 2, name); }
    // A list button for the entry, on grid cell (column, row), 20 x 20 pixels at (x, y).
    FrameObject* list_button(const char* entry, double column, double row, int32_t x = 300, int32_t y = 300) {
        FrameObject* o = button("Editor_objlistbutton", x, y);
        set_str(o, 0, RuntimeString(entry));
        set_num(o, 6, column);
        set_num(o, 7, row);
        return o;
    }
    // The controller's grid cursor on the button, which is then the button under the cursor.
    void cursor_on(FrameObject* o) {
        // Sets controller mode, the cursor's cell in Data_editor_3 values 20 and 21, and the
        // button's handle in value 22.
        set_num(f.instances_Data_controls_editor, 2, 1);
        set_num(f.instances_Data_editor_3, 20, num(o, 6));
        set_num(f.instances_Data_editor_3, 21, num(o, 7));
        set_num(f.instances_Data_editor_3, 22, fixed_value(o));
    }
    // Clears both menu cooldowns so each case's input is taken. Accepted actions raise Data_editor
    // value 7 again, to at least 4.
    void unlock() {
        set_num(f.instances_Data_editor, 7, 0);
        set_num(f.instances_Data_editor_2, 7, 0);
    }
    double editor3(int k) { return num(f.instances_Data_editor_3, k); }
    double drag(int k) { return num(f.instances_Editor_objectcursor, k); }
    FrameObject* drag_cursor() { return f.instances_Editor_objectcursor.newest; }
};

// Picking runs the list's click loop only when focus is on the grid and the tutorial is off. A
// confirm with focus on the menu buttons, or a click in the tutorial, runs it zero times.
TEST_F(ObjectListActions, AClickOrTheControllersConfirmOnTheGridPicks) {
    struct Case {
        const char* what;
        bool click, confirm, tutorial;
        double focus;  // 0 the grid, 1 the menu buttons
        int runs;
    };
    const Case cases[] = {
        {"a click", true, false, false, 0, 1},
        {"the confirm on the grid", false, true, false, 0, 1},
        {"the confirm on the menu buttons", false, true, false, 1, 0},
        {"a click in the tutorial", true, false, true, 0, 0},
    };
    FrameObject* rock = list_button("3,rock,0", 2, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        unlock();
        cursor_on(rock);
        set_num(rock, 14, c.click);
        set_num(f.instances_Data_controls_editor_2, 17, c.confirm);
        set_num(f.instances_Data_editor_3, 23, c.focus);
        set_num(f.instances_Data_editor_4, 22, c.tutorial);
        // Resetting the loop before each tick makes its index count only this tick's runs.
        f.loop(Loop::currobjlist_click) = {0, 0};
        h.tick();
        EXPECT_EQ(f.loop(Loop::currobjlist_click).index, c.runs) << "the list's click loop";
    }
}

// The list's mode decides what a click does; Left Ctrl keeps a click from removing or editing,
// and the controller's remove and edit act on the button under the cursor in any mode.
TEST_F(ObjectListActions, RemoveAndEditFollowTheModeAndNeverActWithCtrlHeld) {
    struct Case {
        const char* what;
        double mode;
        bool click, ctrl;
        int pad_control;  // of Data_controls_editor_2: 21 remove, 10 edit
        bool removes, edits;
    };
    const Case cases[] = {
        {"click in remove mode", 1, true, false, 0, true, false},
        {"Ctrl+click in remove mode", 1, true, true, 0, false, false},
        {"click in edit mode", 2, true, false, 0, false, true},
        {"Ctrl+click in edit mode", 2, true, true, 0, false, false},
        {"click in pick mode", 0, true, false, 0, false, false},
        {"the controller's remove", 0, false, false, 21, true, false},
        {"the controller's edit", 0, false, false, 10, false, true},
    };
    FrameObject* rock = list_button("3,rock,7", 2, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        unlock();
        cursor_on(rock);
        // Data_editor_3 value 2 is the list mode (0 pick, 1 remove, 2 edit), and value 15 is the
        // unsaved-changes flag.
        set_num(f.instances_Data_editor_3, 2, c.mode);
        set_num(f.instances_Data_editor_3, 15, 0);
        set_num(rock, 14, c.click);
        if (c.pad_control) set_num(f.instances_Data_controls_editor_2, c.pad_control, 1);
        // Ctrl is released after the tick so later cases never see it held.
        if (c.ctrl) h.press_key(SDLK_LCTRL);
        f.loop(Loop::currobjlist_removalcheck) = {0, 0};
        h.tick();
        if (c.ctrl) h.release_key(SDLK_LCTRL);
        EXPECT_EQ(args_of("editor_currobjlist_remove"),
                  (c.removes ? Strings{"integer 7", "string rock"} : Strings{"<not called>"}));
        EXPECT_EQ(args_of("submenu"), (c.edits ? Strings{"string objectedit", "string rock"} : Strings{"<not called>"}));
        EXPECT_EQ(editor3(15), c.removes || c.edits) << "unsaved changes";
        if (c.removes) {
            // A removal calls the scripts in this order: remove, then change to the update menu,
            // then set the undo.
            EXPECT_EQ(calls_of({"editor_currobjlist_remove", "changemenu", "setundo_editor"}),
                      (Strings{"editor_currobjlist_remove", "changemenu", "setundo_editor"}));
            EXPECT_EQ(args_of("changemenu"), Strings{"string currobjlist_update"});
            EXPECT_EQ(editor3(2), 0) << "back to pick mode";
            EXPECT_EQ(f.loop(Loop::currobjlist_removalcheck).index, 1) << "the hand checked";
        }
        if (c.edits) {
            // Editing keeps the button's handle in Data_editor_4 value 25, sets Data_editor_3
            // value 13, and hides the tile placer and the list selector.
            EXPECT_EQ(num(f.instances_Data_editor_4, 25), fixed_value(rock));
            EXPECT_EQ(editor3(13), 1);
            EXPECT_FALSE(is_shown(f.instances_Editor_tileplacer.newest));
            EXPECT_FALSE(is_shown(f.instances_Editor_currobjlist_selector.newest));
        }
    }
}

// The entry "3,rock" has no third element, so the scripts get integer 0. Their answer lands in
// Data_vars string 0. In the next tick the update menu switches back to "currobjlist".
TEST_F(ObjectListActions, ARemovalTellsTheScriptsTheEntryAndTheListIsRebuiltNextTick) {
    FrameObject* rock = list_button("3,rock", 2, 1);  // no third element: 0
    cursor_on(rock);
    set_num(f.instances_Data_editor_3, 2, 1);
    set_num(rock, 14, 1);
    h.answer("editor_currobjlist_remove", {"'rock'"});
    EXPECT_EQ(sounds_in(), 1) << "it burns";
    EXPECT_EQ(args_of("editor_currobjlist_remove"), (Strings{"integer 0", "string rock"}));
    EXPECT_EQ(str(f.instances_Data_vars, 0), "rock");

    h.clear_records();
    menu(str_currobjlist_update);
    h.tick();
    EXPECT_EQ(args_of("changemenu"), Strings{"string currobjlist"});
}

// Out of the list the mode goes back to picking, and the scripts mark the pick button once.
TEST_F(ObjectListActions, LeavingTheListInEditModeComesBackInPickMode) {
    // Edit mode is set and the editor menu is opened. Over two ticks the mode goes back to 0, and
    // "makeselection" runs once with the three mode names and index 1.
    set_num(f.instances_Data_editor_3, 2, 2);
    menu(str_editor);
    h.tick(2);
    EXPECT_EQ(editor3(2), 0);
    EXPECT_EQ(calls_of({"makeselection"}).size(), 1u);
    EXPECT_EQ(args_of("makeselection"), (Strings{"table {string , string remove, string editobject}", "integer 1"}));
}

// The grab control on the button under the cursor: the drag follows the mouse cell by cell, the
// swap check runs once for each new cell (not for the origin), every button is disabled, and
// letting go drops it.
TEST_F(ObjectListActions, ADragFollowsTheMouseChecksEachNewCellOnceAndDrops) {
    // "rock" sits in cell (2, 1) under the mouse. "other" sits far off in (5, 3) and only shows
    // that every button gets disabled.
    FrameObject* rock = list_button("3,rock,0", 2, 1, 115, 130);
    FrameObject* other = list_button("4,keke,0", 5, 3);
    cursor_on(rock);
    set_num(f.instances_Data_controls_editor, 2, 0);  // the mouse drives
    h.move_mouse(122, 136);                          // over the button, in the origin cell
    // Whether the swap check ran in each tick.
    auto tick_holding = [&](bool held) {
        set_num(f.instances_Data_controls_editor_2, 3, held);
        // Resetting makes an index of 1 mean the swap check ran in this very tick.
        f.loop(Loop::editor_objectgrid_check) = {0, 0};
        h.tick();
        return f.loop(Loop::editor_objectgrid_check).index == 1;
    };
    EXPECT_FALSE(tick_holding(true)) << "no swap check for the origin cell";
    // Data_editor_3 value 0 holds the dragged button. The cursor's values 3, 5 and 7 take the
    // column, and 4, 6 and 8 take the row.
    EXPECT_EQ(editor3(0), fixed_value(rock));
    for (int k : {3, 5, 7}) EXPECT_EQ(drag(k), 2) << k;
    for (int k : {4, 6, 8}) EXPECT_EQ(drag(k), 1) << k;
    EXPECT_EQ(num(other, 12), 1) << "every button disabled while dragging";

    // Cells are 36 pixels apart from the grid's corner. (50 + 5 × 36, 100 + 3 × 36) = (230, 208)
    // is the corner of cell (5, 3).
    h.move_mouse(50 + 5 * 36, 100 + 3 * 36);
    int32_t x = position_x(drag_cursor()), y = position_y(drag_cursor());
    EXPECT_TRUE(tick_holding(true)) << "the swap check for the new cell";
    EXPECT_FALSE(tick_holding(true)) << "only once for that cell";
    EXPECT_EQ(drag(3), 5);
    EXPECT_EQ(drag(4), 3);
    // The cursor moves half its remaining distance in each of the two ticks since x was read. If x
    // = 130, the first tick puts it at (230 + 130) / 2 = 180 and the second at (230 + 180) / 2 =
    // 205.
    int32_t halfway = (50 + 5 * 36 + x) / 2;
    EXPECT_EQ(position_x(drag_cursor()), (50 + 5 * 36 + halfway) / 2) << "half the way each tick";
    EXPECT_EQ(position_y(drag_cursor()), (100 + 3 * 36 + (100 + 3 * 36 + y) / 2) / 2);
    EXPECT_EQ(position_x(rock), position_x(drag_cursor())) << "the button goes with the cursor";

    h.move_mouse(50 + 6 * 36, 100 + 3 * 36);
    EXPECT_TRUE(tick_holding(true)) << "a new cell on the same row";

    // A cell reaches half a cell to each side of its corner.
    for (auto [mx, my, column, row] : {std::tuple{0, 0, 0, 0}, std::tuple{853, 479, 14, 9},
                                        std::tuple{50 + 17, 100 + 17, 0, 0}, std::tuple{50 + 18, 100 + 18, 1, 1}}) {
        h.move_mouse(mx, my);
        tick_holding(true);
        EXPECT_EQ(drag(3), column);
        EXPECT_EQ(drag(4), row);
    }

    // Moving the drag changes nothing until the drop. Letting go runs the drag-end loop once and
    // only then sets the unsaved-changes flag.
    EXPECT_EQ(editor3(15), 0);
    f.loop(Loop::editor_objectgrid_dragend) = {0, 0};
    tick_holding(false);
    EXPECT_EQ(f.loop(Loop::editor_objectgrid_dragend).index, 1) << "the drop";
    EXPECT_EQ(editor3(15), 1) << "the level changed";
}

// Data_editor_4 string 5 is the search text and string 7 the tag filter. In every case the grab
// control starts no drag, so Data_editor_3 value 0 stays 0.
TEST_F(ObjectListActions, NoDragWhileSearchedFilteredOrFocusedOnTheMenuButtons) {
    FrameObject* rock = list_button("3,rock,0", 2, 1);
    struct Case {
        const char* what;
        const char* search;
        const char* tags;
        double focus, mode;
    };
    const Case cases[] = {
        {"searched", "ro", "", 0, 0},
        {"filtered by tag", "", "push,", 0, 0},
        {"focus on the menu buttons", "", "", 1, 0},
        {"remove mode", "", "", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cursor_on(rock);
        set_str(f.instances_Data_editor_4, 5, RuntimeString(c.search));
        set_str(f.instances_Data_editor_4, 7, RuntimeString(c.tags));
        set_num(f.instances_Data_editor_3, 23, c.focus);
        set_num(f.instances_Data_editor_3, 2, c.mode);
        set_num(f.instances_Data_controls_editor_2, 3, 1);
        h.tick();
        EXPECT_EQ(editor3(0), 0);
    }
}

// The controller's list controls and F4: which entry or menu opens, and the tutorial keeps them shut.
TEST_F(ObjectListActions, SearchTagsAddByNameAndPairingControls) {
    // Each case fires either a control (list and index) or a key. naming_code is the value
    // Data_editor value 3 should take, and entry_text is the text the opened entry starts with.
    struct Case {
        const char* what;
        InstanceList* controls;
        int control;
        int key;
        bool tutorial;
        double naming_code;  // 0: no name entry
        const char* entry_text;
    };
    const Case cases[] = {
        {"search", &f.instances_Data_controls_editor_2, 7, 0, false, 7, "ro"},
        {"add by name (F4)", nullptr, 0, SDLK_F4, false, 18, ""},
        {"add by name (controller)", &f.instances_Data_controls_editor_3, 4, 0, false, 18, ""},
        {"F4 in the tutorial", nullptr, 0, SDLK_F4, true, 0, ""},
        {"tags", &f.instances_Data_controls_editor_2, 19, 0, false, 0, ""},
        {"pairing", &f.instances_Data_controls_editor_2, 18, 0, false, 0, ""},
    };
    auto* naming = static_cast<EditObject*>(f.instances_Editor_naming.newest);
    set_str(f.instances_Data_editor_4, 5, RuntimeString("ro"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        unlock();
        menu(str_currobjlist);
        set_num(f.instances_Data_controls_editor, 2, 1);
        set_num(f.instances_Data_editor, 3, 0);
        set_num(f.instances_Data_editor_4, 22, c.tutorial);
        // The naming object is set to "old" each time. The add-by-name entries are expected to
        // start empty, so this text must not carry into them.
        naming->set_text(RuntimeString("old"));
        text_input.active = false;  // the entry an earlier case opened
        // Pairing flips Data_editor_2 value 12 between 0 and 1. Every other case must leave it as
        // it was.
        double pairs = num(f.instances_Data_editor_2, 12);
        if (c.controls) set_num(*c.controls, c.control, 1);
        if (c.key) h.press_key(c.key);
        h.tick();
        if (c.key) h.release_key(c.key);
        EXPECT_EQ(num(f.instances_Data_editor, 3), c.naming_code);
        // The title is asked for exactly once, and only when a name entry opens.
        EXPECT_EQ(h.call_count("getnamegivingtitle"), c.naming_code != 0 ? 1 : 0) << "the name entry opened";
        if (c.naming_code) {
            EXPECT_EQ(text_input.entered, c.entry_text);
        }
        bool tags = c.control == 19, pairing = c.control == 18;
        const Strings opened = tags ? Strings{"string objlist_tags"}
                               : c.naming_code ? Strings{"string name"}
                                               : Strings{"<not called>"};
        EXPECT_EQ(args_of("submenu"), opened);
        if (tags) {
            // Opening the tags menu also sets Data_editor_2 value 11.
            EXPECT_EQ(num(f.instances_Data_editor_2, 11), 1);
        }
        EXPECT_EQ(num(f.instances_Data_editor_2, 12), pairing ? 1 - pairs : pairs);
        if (!c.tutorial) {
            EXPECT_GE(num(f.instances_Data_editor, 7), 4) << "the menu lock";
        }
    }
}

TEST_F(ObjectListActions, TypingInTheListAsksTheScriptsBeforeTheSheetRunsButNotWithCtrl) {
    h.answer("editor_testforsearch", {"1"});
    h.press_key(SDLK_f);
    h.tick();
    h.release_key(SDLK_f);
    // 102 is SDLK_f, the keycode of 'f'. The answer 1 is kept in Data_vars value 12, and the
    // search entry opens with naming code 7.
    EXPECT_EQ(args_of("editor_testforsearch"), (Strings{"string F", "integer 102"}));
    EXPECT_EQ(num(f.instances_Data_vars, 12), 1);
    EXPECT_EQ(num(f.instances_Data_editor, 3), 7) << "the list's search entry opened";
    // Closes the entry and clears the naming code and the cooldown, so the second tick is not held
    // back by them.
    text_input.active = false;
    set_num(f.instances_Data_editor, 3, 0);
    set_num(f.instances_Data_editor, 7, 0);
    h.clear_records();
    h.tick();
    EXPECT_EQ(args_of("editor_testforsearch"), Strings{"<not called>"}) << "no key this tick";

    h.clear_records();
    press_with(SDLK_f, SDLK_LCTRL);
    EXPECT_EQ(args_of("editor_testforsearch"), Strings{"<not called>"});
}

// The "nothing" button clears the held object's name in two places and sets the placer's value 5
// to -1. It calls "closemenu" before "updatecursorthumbnail" and hides the pause-menu background.
TEST_F(ObjectListActions, TheNothingButtonEmptiesTheHandAndClosesTheList) {
    FrameObject* nothing = make("Editor_editorbutton");
    set_str(nothing, 0, str_nothing);
    set_num(nothing, 14, 1);
    set_str(f.instances_Editor_levelplacer, 0, RuntimeString("rock"));
    set_str(f.instances_Data_editor, 9, RuntimeString("rock"));
    set_num(f.instances_Editor_levelplacer, 5, 4);
    f.instances_Pausemenu_background.newest->set_visible(true);
    // Makes sure exactly one preview icon exists before the tick.
    if (!exists(f.instances_Editor_preview_icon)) make("Editor_preview_icon");
    ASSERT_EQ(instance_count(f.instances_Editor_preview_icon), 1);
    h.tick();
    EXPECT_EQ(str(f.instances_Editor_levelplacer, 0), "");
    EXPECT_EQ(str(f.instances_Data_editor, 9), "");
    EXPECT_EQ(num(f.instances_Editor_levelplacer, 5), -1);
    EXPECT_EQ(calls_of({"closemenu", "updatecursorthumbnail"}), (Strings{"closemenu", "updatecursorthumbnail"}));
    EXPECT_FALSE(f.instances_Pausemenu_background.newest->flags & object_visible);
}

}  // namespace
