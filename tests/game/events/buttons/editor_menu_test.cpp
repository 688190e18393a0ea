// The editor's main menu: leaving the level with and without unsaved changes, and play-testing.
#include "button_fixture.h"

namespace {

// Fixture over EditorButtonTest that adds a single helper, so the main menu's tests compare only
// the menu moves a press makes.
class EditorMenu : public EditorButtonTest {
protected:
    // The recorded calls that open, change or close a menu: leaving runs the level list's own
    // loop, whose other calls belong to its tests.
    std::vector<std::string> menu_moves() const {
        // The calls are kept in the recorder's order, so each test also checks the order in which
        // menus close and change.
        std::vector<std::string> out;
        for (const RecordedCall& c : h.calls)
            if (c.name == "submenu" || c.name == "changemenu" || c.name == "closemenu") out.push_back(c.text());
        return out;
    }
};

TEST_F(EditorMenu, LeavingAsksOnlyWithUnsavedChanges) {
    // One row per press: the button, the value written into number 15 of Data_editor_3, whether
    // the press is handled, and the menu moves expected, in order.
    struct Case {
        const char* button;
        double unsaved;
        bool leaves;
        std::vector<std::string> calls;
    };
    // With 0 both buttons leave at once, and "returnfull" adds a move back to editor_start. With 1
    // each button opens its own question, "unsaved_confirm" or "unsaved_confirmfull". With 2
    // "return" does nothing at all: it is not handled and makes no menu move.
    for (const Case& c : {Case{"return", 0, true, {"closemenu()", "changemenu(string level, integer 0)"}},
                          Case{"return", 1, false, {"submenu(string unsaved_confirm)"}},
                          Case{"return", 2, false, {}},
                          Case{"returnfull", 0, true,
                               {"closemenu()", "changemenu(string level, integer 0)", "changemenu(string editor_start)"}},
                          Case{"returnfull", 1, false, {"submenu(string unsaved_confirmfull)"}}}) {
        // The only input that differs between rows that share a button, so each row's result comes
        // from this value alone.
        set_num(f.instances_Data_editor_3, 15, c.unsaved);
        press_fresh("editormenu", c.button);
        // The streamed button and value name the failing row.
        EXPECT_EQ(handled(), c.leaves) << c.button << " " << c.unsaved;
        EXPECT_EQ(menu_moves(), c.calls) << c.button << " " << c.unsaved;
    }
    // Checked once after all rows: string 8 of Data_editor_4 is left holding
    // str_editor_start_level.
    EXPECT_EQ(str(f.instances_Data_editor_4, 8), str_editor_start_level);
}

TEST_F(EditorMenu, TheQuestionsPutTheCursorBackOrLeave) {
    // Answering no to the plain question puts the cursor (number 2 of Data_editor_2) on row 4,
    // makes "return" the target and sets the lock in number 7 of Data_editor to 5.
    press_fresh("unsaved_confirm", "no");
    EXPECT_EQ(num(f.instances_Data_editor_2, 2), 4);
    EXPECT_EQ(str(f.instances_Data_editor_4, 8), str_return);
    EXPECT_EQ(num(f.instances_Data_editor, 7), 5);
    // The full question's no puts the cursor on row 5 and, unlike the plain one, leaves the lock
    // at 0.
    press_fresh("unsaved_confirmfull", "no");
    EXPECT_EQ(num(f.instances_Data_editor_2, 2), 5);
    EXPECT_EQ(num(f.instances_Data_editor, 7), 0);  // no lock: the next press is not held back
    press_fresh("unsaved_confirmfull", "yes");
    // Yes on the full question gives the full leave's three moves with one extra closemenu() in
    // front of them.
    EXPECT_EQ(menu_moves(), (std::vector<std::string>{"closemenu()", "closemenu()", "changemenu(string level, integer 0)",
                                                      "changemenu(string editor_start)"}));
    EXPECT_TRUE(handled());
    press_fresh("unsaved_confirm", "yes");
    // Yes on the plain question likewise gives the plain leave's two moves after one extra
    // closemenu().
    EXPECT_EQ(menu_moves(), (std::vector<std::string>{"closemenu()", "closemenu()", "changemenu(string level, integer 0)"}));
    EXPECT_TRUE(handled());
}

TEST_F(EditorMenu, TestPlaysFromBothMenusButNotDuringATransition) {
    struct Case {
        const char* menu;
        double transition;
        bool plays;
    };
    // Both the editor menu and the quick menu play-test. A value of 1 in number 18 of Data_general
    // blocks the editor menu, and a "test" press on objlist never plays.
    for (const Case& c : {Case{"editormenu", 0, true}, Case{"editorquickmenu", 0, true}, Case{"editormenu", 1, false},
                          Case{"objlist", 0, false}}) {
        f.group_editor = 1;  // play-testing leaves the editor group
        set_num(f.instances_Data_general, 18, c.transition);
        press_fresh(c.menu, "test");
        // The level is saved for the play-test first: the save loop stores the level's changes.
        EXPECT_EQ(times_called("storechanges()"), c.plays ? 1 : 0) << c.menu << " " << c.transition;
        // Number 14 of Data_editor_3 becomes 1 only when the level plays.
        EXPECT_EQ(num(f.instances_Data_editor_3, 14), c.plays ? 1 : 0);
        EXPECT_EQ(handled(), c.plays);
        // It is reset at the end of each row, so a row that must not play cannot pass on the
        // previous row's 1.
        set_num(f.instances_Data_editor_3, 14, 0);
    }
}

TEST_F(EditorMenu, CloseMenuPutsTheTilePlacerOnCellZeroWithoutATileSize) {
    // A 0 in number 9 of Data_general is the missing tile size that the test name refers to. With
    // it, the placer's cell in its number 1 goes from 7 to 0.
    set_num(f.instances_Data_general, 9, 0);
    // The placer starts hidden, so its being shown afterwards comes from the press.
    make(f.instances_Editor_tileplacer)->set_visible(false);
    set_num(f.instances_Editor_tileplacer, 1, 7);
    press_fresh("editormenu", "closemenu");
    EXPECT_TRUE(is_shown(f.instances_Editor_tileplacer.newest));
    EXPECT_EQ(num(f.instances_Editor_tileplacer, 1), 0);
    // The placer's numbers 6 and 21 both end at 1 after the close.
    EXPECT_EQ(num(f.instances_Editor_tileplacer, 6), 1);
    EXPECT_EQ(num(f.instances_Editor_tileplacer, 21), 1);
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"closemenu()"});
}

}  // namespace
