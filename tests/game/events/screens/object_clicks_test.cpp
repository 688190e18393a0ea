// Mouse clicks on objects: a press marks the first clickable instance under the mouse, the menus'
// tick events act on the mark, and the editor's own clicks act at once: a hotbar slot emptied or
// locked, a palette cell picked for a map level's colours or an object's.
#include "screen_fixture.h"

#include <optional>

#include "game/events/test_palette.h"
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

TEST_F(ObjectClicks, TheHotbarsMiddleClickEmptiesASlotAndRightClickLocksIt) {
    f.group_editor = 1;
    set_str(f.instances_Data_editor, 2, str_editor);
    FrameObject* slot = make_clickable(f.instances_Editor_hotbarbutton, 200, 150);
    set_str(slot, 0, RuntimeString("rock"));
    set_num(slot, 1, 3);
    set_num(slot, 3, 2);
    set_num(slot, 4, 5);
    FrameObject* picture = make(f.instances_Editor_thumbnail_hotbar, 600, 400);
    FrameObject* other = make(f.instances_Editor_thumbnail_hotbar, 600, 400);
    set_num(picture, 1, 3);
    set_num(other, 1, 4);
    for (FrameObject* o : {picture, other}) {
        set_str(o, 0, RuntimeString("rock"));
        o->set_visible(true);
    }
    click(205, 155, 2);
    EXPECT_EQ(str(slot, 0), "");
    EXPECT_EQ(num(slot, 3), -1);
    EXPECT_EQ(num(slot, 4), -1);
    EXPECT_EQ(str(picture, 0), "");
    EXPECT_FALSE(picture->flags & object_visible);
    EXPECT_EQ(str(other, 0), "rock") << "another slot's picture stays";

    h.tick();
    click(position_x(slot) + 5, position_y(slot) + 5, 3);  // where the hotbar's events put the slot
    EXPECT_EQ(num(slot, 2), 1) << "locked";
    EXPECT_EQ(f.instances_Editor_flair.instance_count(), 1);
    EXPECT_EQ(f.instances_Editor_flair.newest->layer->index, 2) << "the flair shows over the hotbar";
}

// The current-object list's right click: with Ctrl or Shift it removes the row under the list's
// cursor, without them it opens that row's object for editing.
TEST_F(ObjectClicks, ARightClickOnTheListsRowRemovesItWithAModifierOrEditsIt) {
    f.group_editor = 1;
    // The scripts' "submenu" opens the object's menu at once.
    h.answer("submenu", {"(function() mmf.newObject(" + lua_number(fixed_value(f.instances_Data_editor.newest)) +
                             ").strings[3] = 'objectedit' end)()"});
    for (int modifier : {0x400000E0, 0x400000E1, 0}) {
        SCOPED_TRACE(modifier);
        FrameObject* row = make_clickable(f.instances_Editor_objlistbutton, 200, 150);  // a removal takes the row
        set_str(row, 0, RuntimeString("3,rock,7"));
        h.clear_records();
        set_str(f.instances_Data_editor, 2, str_currobjlist);
        set_num(f.instances_Data_editor, 7, 0);
        set_num(f.instances_Data_editor_4, 25, 0);
        set_num(f.instances_Data_editor_3, 22, fixed_value(row));
        if (modifier) h.press_key(modifier);
        click(205, 155, 3);
        if (modifier) h.release_key(modifier);
        EXPECT_EQ(times_named("editor_currobjlist_remove"), modifier ? 1 : 0);
        EXPECT_EQ(times_called("submenu(string objectedit, string rock)"), modifier ? 0 : 1);
        if (!modifier) {
            EXPECT_EQ(num(f.instances_Data_editor_4, 25), fixed_value(row)) << "the row being edited";
            EXPECT_FALSE(is_shown(f.instances_Editor_currobjlist_selector.newest)) << "the list's cursor put away";
        }
        h.tick(6);
    }
}

TEST_F(ObjectClicks, ARightClickOnAnIconPicksItForTheLevelMarker) {
    f.group_editor = 1;
    set_str(f.instances_Data_editor, 2, str_iconselect);
    FrameObject* preview = make(f.instances_Editor_levelnum);
    set_flag(preview, 1, true);
    FrameObject* icon = make_clickable(f.instances_Editor_spritebutton, 200, 150);
    set_num(icon, 1, 6);
    click(205, 155, 3);
    EXPECT_EQ(times_named("savechange"), 1);
    EXPECT_EQ(call_texts(), std::vector<std::string>{"savechange(string Editor_levelnum, table {integer 6})"});
}

class PaletteClicks : public ObjectClicks {
protected:
    std::optional<TestPalette> palette;
    FrameObject* selector = nullptr;
    void SetUp() override {
        ObjectClicks::SetUp();
        palette.emplace(f);
        f.group_editor = 1;
        set_num(f.instances_Data_general, 9, 10);  // the palette's cells are 10 pixels wide
        set_num(f.instances_Data_sprite, 8, 10);
        selector = make_clickable(f.instances_Editor_colourselector, 100, 100);
        give_picture(selector, 80, 80);
    }
    void TearDown() override {
        palette.reset();
        ObjectClicks::TearDown();
    }
    static uint32_t tint(const FrameObject* o) { return o->colour & 0xFFFFFF; }
};

TEST_F(PaletteClicks, AMapLevelTakesItsColoursFromTheCellUnderTheMouse) {
    set_str(f.instances_Data_editor, 2, str_addlevel);
    FrameObject* level = make(f.instances_level, 600, 400);
    set_num(f.instances_Data_editor, 12, fixed_value(level));
    FrameObject* picker = make(f.instances_Editor_palettepicker, 0, 0);
    click(135, 112);  // cell (3, 1): both colours
    EXPECT_EQ(str(level, 9), "3,1");
    EXPECT_EQ(str(level, 8), "3,1");
    EXPECT_EQ(tint(level), TestPalette::colour(3, 1));
    EXPECT_EQ(position_x(picker), 135);
    EXPECT_EQ(position_y(picker), 115) << "the picker sits on the cell's middle";

    h.tick();
    click(155, 125, 3);  // cell (5, 2): the clear colour alone
    EXPECT_EQ(str(level, 8), "5,2");
    EXPECT_EQ(str(level, 9), "3,1");

    // After "setcolour": the next left click sets the level's colour alone and ends the choice.
    FrameObject* chooser = make(f.instances_Editor_editorbutton, 700, 400);
    set_str(chooser, 0, str_setcolour);
    set_num(chooser, 16, 1);
    set_num(f.instances_Data_editor_2, 22, 1);
    set_num(f.instances_Data_editor, 7, 0);
    h.tick();
    h.clear_records();
    click(115, 115);
    EXPECT_EQ(str(level, 9), "1,1");
    EXPECT_EQ(str(level, 8), "5,2");
    EXPECT_EQ(num(f.instances_Data_editor_2, 22), 0);
    EXPECT_EQ(times_called("makeselection(table {string setcolour, string setclearcolour}, integer 3)"), 1);
}

TEST_F(PaletteClicks, AnObjectBeingColouredTakesTheCellsColour) {
    set_str(f.instances_Data_editor, 2, str_object_colour);
    FrameObject* unit = make(f.instances_object001, 600, 400);
    set_num(f.instances_Data_editor, 12, fixed_value(unit));
    h.tick();  // the menu's opening: the marker takes the object's colour
    set_num(f.instances_Data_editor, 7, 0);
    click(145, 125);
    EXPECT_EQ(tint(unit), TestPalette::colour(4, 2));
}

}  // namespace
