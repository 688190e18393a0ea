// The editor's quick menu: saving through the delayed save, and the settings menu sliding in.
#include "button_fixture.h"

namespace {

// Adds nothing to EditorButtonTest; it only groups the quick menu's tests under one name.
class EditorQuickMenu : public EditorButtonTest {};

TEST_F(EditorQuickMenu, SaveAsksForTheDelayedSaveAndPlacingGoesOn) {
    FrameObject* placer = make(f.instances_Editor_tileplacer);
    placer->set_visible(false);
    // The placer's numbers 3 and 4, here 4 and 6, are the cell that the save press restores into
    // its numbers 1 and 2.
    set_num(placer, 3, 4);
    set_num(placer, 4, 6);
    // Save closes the menu and asks for the delayed save by writing 3 into number 24 of
    // Data_editor_3 and 1 into number 18 of Data_general. Placing then goes on from the stored
    // cell.
    press_fresh("editorquickmenu", "save");
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"closemenu()"});
    EXPECT_EQ(num(f.instances_Data_editor_3, 24), 3);
    EXPECT_EQ(num(f.instances_Data_general, 18), 1);
    EXPECT_EQ(num(placer, 1), 4);
    EXPECT_EQ(num(placer, 2), 6);
    EXPECT_EQ(num(placer, 21), 1);
    EXPECT_EQ(num(placer, 6), 1) << "the press places nothing on the cell";
    EXPECT_TRUE(placer->flags & object_visible);
    // Both the placer's position and its visibility are checked, so a placer that is shown but
    // left where it was still fails.
    EXPECT_EQ(position_x(placer), 170);
    EXPECT_EQ(position_y(placer), -146);
}

TEST_F(EditorQuickMenu, CloseMenuGoesBackToPlacing) {
    FrameObject* placer = make(f.instances_Editor_tileplacer);
    // The stored cell in number 3 becomes the placer's number 1 again when the quick menu closes.
    set_num(placer, 3, 4);
    FrameObject* background = make(f.instances_Pausemenu_background);
    FrameObject* selector = make(f.instances_Editor_selector);
    selector->set_visible(false);
    // The intro selector is shown before the close, so its being hidden afterwards comes from the
    // close.
    show_selector(true);
    // Number 0 of Data_editor starts at 2 and must be reset to 0 by the close.
    set_num(f.instances_Data_editor, 0, 2);
    press_fresh("editorquickmenu", "closemenu");
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"closemenu()"});
    EXPECT_FALSE(is_shown(f.instances_Intro_selector.newest));
    EXPECT_FALSE(is_shown(background));
    EXPECT_TRUE(is_shown(selector));
    EXPECT_EQ(num(f.instances_Data_editor, 0), 0);
    EXPECT_EQ(num(placer, 1), 4);
    EXPECT_EQ(num(f.instances_Data_general, 18), 0) << "no save asked for";
}

TEST_F(EditorQuickMenu, SettingsSlideInFromBelow) {
    // The cursor starts on row 3 and the lock in number 7 of Data_editor at 2.
    set_num(f.instances_Data_editor_2, 2, 3);
    set_num(f.instances_Data_editor, 7, 2);
    // This first press runs under the lock of 2 set just above and must change nothing.
    press("editorquickmenu", "editorsettingsmenu");
    EXPECT_EQ(num(f.instances_Data_editor_2, 25), 0) << "not while the menu is locked";
    // The same press through press_fresh acts: it changes to the settings menu, writes 480 into
    // number 25 of Data_editor_2 and puts the cursor on row 0.
    press_fresh("editorquickmenu", "editorsettingsmenu");
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"changemenu(string editorsettingsmenu)"});
    EXPECT_EQ(num(f.instances_Data_editor_2, 25), 480);
    EXPECT_EQ(num(f.instances_Data_editor_2, 2), 0);
    EXPECT_TRUE(handled());
}

}  // namespace
