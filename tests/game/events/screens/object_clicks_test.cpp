// Mouse clicks on objects: a press marks the first clickable instance under the mouse, the menus'
// tick events act on the mark, and the editor's own clicks act at once.
#include "screen_fixture.h"

#include "objects/ini.h"
#include "platform/input.h"

namespace {

class ObjectClicks : public ScreenTest {
protected:
    // A left click at (x, y) in this update.
    void click(int x, int y, int button = 1) {
        h.move_mouse(x - f.camera_x, y - f.camera_y);
        h.press_mouse(button);
        h.tick();
        h.release_mouse(button);
    }
    // Marked by the press: the press countdown (number 13) set to 5, which the button feedback of
    // the same update has already lowered to 4 and shows as the pressed look.
    bool marked(FrameObject* o) { return num(o, 13) == 4 && o->get_direction() == 2; }
    // A clickable instance: 40 x 20 pixels from (x, y).
    FrameObject* make_clickable(InstanceList& list, int x, int y) {
        FrameObject* o = make(list, x, y);
        give_picture(o, 40, 20);
        return o;
    }
};

TEST_F(ObjectClicks, OnePressMarksOnlyTheFirstShownButtonUnderTheMouse) {
    FrameObject* hidden = make_clickable(f.instances_Editor_editorbutton, 300, 200);
    hidden->set_visible(false);
    FrameObject* first = make_clickable(f.instances_Editor_editorbutton, 300, 200);
    FrameObject* second = make_clickable(f.instances_Editor_editorbutton, 300, 200);
    click(305, 205);
    EXPECT_FALSE(marked(hidden)) << "hidden buttons are not marked even where the hit test finds them";
    EXPECT_TRUE(marked(first));
    EXPECT_FALSE(marked(second)) << "one press marks at most one instance";
    EXPECT_EQ(num(f.instances_Data_general_4, 8), 1);

    // The mark of the press stays until the button is released.
    set_num(first, 13, 0);
    set_num(first, 14, 0);
    click(305, 205);
    EXPECT_FALSE(marked(first));
    // Released: the flag's reset reads the held left button as the editor bindings recorded it
    // at the end of the previous tick, so the second tick after the release clears it.
    h.tick(2);
    EXPECT_EQ(num(f.instances_Data_general_4, 8), 0);
    click(305, 205);
    EXPECT_TRUE(marked(first));
}

TEST_F(ObjectClicks, NothingIsMarkedDuringATransitionOrWithoutFocus) {
    FrameObject* button = make_clickable(f.instances_Editor_editorbutton, 300, 200);
    set_num(f.instances_Data_general, 18, 1);
    click(305, 205);
    EXPECT_FALSE(marked(button));
    set_num(f.instances_Data_general, 18, 0);
    h.set_focus(false);
    click(305, 205);
    EXPECT_FALSE(marked(button));
}

TEST_F(ObjectClicks, TheTouchEditionMarksOnlyInItsModeAndHandsTheButtonOver) {
    FrameObject* button = make_clickable(f.instances_Editor_editorbutton, 300, 200);
    set_str(f.instances_Data_general, 5, str_m);
    global_values[1] = 1;
    click(305, 205);
    EXPECT_FALSE(marked(button));
    h.move_mouse(600, 400);  // the finger lifts elsewhere: a lift on the button would click it
    h.tick();
    global_values[1] = 2;
    click(305, 205);
    EXPECT_TRUE(marked(button));
    EXPECT_EQ(object_from_fixed(num(f.instances_Data_general_5, 11)), button);
    global_values[1] = 0;
}

// The road of a click: the continue box is marked in the input pass, and the title's tick event
// of the same update continues that game.
TEST_F(ObjectClicks, AClickOnAContinueBoxReachesTheTitle) {
    f.group_title = 1;
    set_str(f.instances_Data_editor, 2, str_main);
    FrameObject* box = f.instances_Continue_box.newest;
    ASSERT_NE(box, nullptr);
    box->set_visible(true);
    box->set_position(400, 300);
    give_picture(box, 40, 20);
    set_str(box, 0, RuntimeString("wood"));
    set_num(box, 1, 2);
    click(405, 305);
    EXPECT_EQ(times_called("dotransition()"), 1);
    EXPECT_EQ(num(f.instances_Data_general, 19), 4);
    EXPECT_EQ(str(f.instances_Data_general, 1), "wood");
}

TEST_F(ObjectClicks, TheEditorsRightClickOnALevelButtonAsksToDeleteIt) {
    FrameObject* button = make_clickable(f.instances_Editor_levelbutton, 200, 150);
    set_str(button, 0, RuntimeString("3level"));
    set_str(f.instances_Data_editor, 2, str_level);
    click(205, 155, 3);
    EXPECT_EQ(times_named("submenu"), 0) << "only while the editor group is on";

    f.group_editor = 1;
    h.tick();
    click(205, 155, 3);
    EXPECT_EQ(times_called("submenu(string deleteconfirm)"), 1);
    EXPECT_EQ(str(f.instances_Data_editor, 3), "3level");
    EXPECT_EQ(object_from_fixed(num(f.instances_Data_vars, 0)), button);
    EXPECT_FALSE(marked(button)) << "a right click marks nothing";
}

TEST_F(ObjectClicks, CtrlClickRaisesAMapLevelsStateUpToThree) {
    FrameObject* level = make_clickable(f.instances_level, 250, 250);
    set_str(level, 3, RuntimeString("2level"));
    set_num(level, 11, 1);
    f.group_ingame = 1;
    set_num(f.instances_Data_general, 2, 0);
    set_str(f.instances_Data_general, 1, RuntimeString("wood"));
    newest_ini(f.instances_Ini_settings)->set_value(str_settings, str_debug, 1);
    h.press_key(0x400000E0);
    for (int i = 0; i < 3; ++i) {
        level->set_position(250, 250);  // the map's events place the icon by its cell in every tick
        click(255, 255);
        h.tick();
    }
    EXPECT_EQ(num(level, 11), 3);
    EXPECT_EQ(newest_ini(f.instances_Ini_save)->get_value(RuntimeString("wood"), RuntimeString("2level"), 0), 3);
}

}  // namespace
