// The editor's main menu: leaving the level with and without unsaved changes, and play-testing.
#include "button_fixture.h"

namespace {

using EditorMenu = EditorButtonTest;

TEST_F(EditorMenu, LeavingAsksOnlyWithUnsavedChanges) {
    struct Case {
        const char* button;
        double unsaved;
        bool leaves;
        std::vector<std::string> calls;
    };
    for (const Case& c : {Case{"return", 0, true, {}}, Case{"return", 1, false, {"submenu(string unsaved_confirm)"}},
                          Case{"return", 2, false, {}},
                          Case{"returnfull", 0, true, {"changemenu(string editor_start)"}},
                          Case{"returnfull", 1, false, {"submenu(string unsaved_confirmfull)"}}}) {
        set_num(f.instances_Data_editor_3, 15, c.unsaved);
        press_fresh("editormenu", c.button);
        EXPECT_EQ(handled(), c.leaves) << c.button << " " << c.unsaved;
        EXPECT_EQ(menu_calls(), c.calls) << c.button << " " << c.unsaved;
    }
    EXPECT_EQ(str(f.instances_Data_editor_4, 8), str_editor_start_level);
}

TEST_F(EditorMenu, TheQuestionsPutTheCursorBackOrLeave) {
    press_fresh("unsaved_confirm", "no");
    EXPECT_EQ(num(f.instances_Data_editor_2, 2), 4);
    EXPECT_EQ(str(f.instances_Data_editor_4, 8), str_return);
    EXPECT_EQ(num(f.instances_Data_editor, 7), 5);
    press_fresh("unsaved_confirmfull", "no");
    EXPECT_EQ(num(f.instances_Data_editor_2, 2), 5);
    EXPECT_EQ(num(f.instances_Data_editor, 7), 0);  // no lock: the next press is not held back
    press_fresh("unsaved_confirmfull", "yes");
    EXPECT_EQ(menu_calls(), (std::vector<std::string>{"closemenu()", "changemenu(string editor_start)"}));
}

TEST_F(EditorMenu, TestPlaysFromBothMenusButNotDuringATransition) {
    struct Case {
        const char* menu;
        double transition;
        bool plays;
    };
    for (const Case& c : {Case{"editormenu", 0, true}, Case{"editorquickmenu", 0, true}, Case{"editormenu", 1, false},
                          Case{"objlist", 0, false}}) {
        f.group_editor = 1;  // play-testing leaves the editor group
        set_num(f.instances_Data_general, 18, c.transition);
        press_fresh(c.menu, "test");
        EXPECT_EQ(h.placeholder_calls("loop_tempsave"), c.plays ? 1 : 0) << c.menu << " " << c.transition;
        EXPECT_EQ(num(f.instances_Data_editor_3, 14), c.plays ? 1 : 0);
        set_num(f.instances_Data_editor_3, 14, 0);
    }
}

TEST_F(EditorMenu, CloseMenuPutsTheTilePlacerOnCellZeroWithoutATileSize) {
    set_num(f.instances_Data_general, 9, 0);
    make(f.instances_Editor_tileplacer);
    set_num(f.instances_Editor_tileplacer, 1, 7);
    press_fresh("editormenu", "closemenu");
    EXPECT_EQ(num(f.instances_Editor_tileplacer, 1), 0);
    EXPECT_EQ(num(f.instances_Editor_tileplacer, 6), 1);
    EXPECT_EQ(num(f.instances_Editor_tileplacer, 21), 1);
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"closemenu()"});
}

}  // namespace
