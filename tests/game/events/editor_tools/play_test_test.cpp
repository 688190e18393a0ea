// The play-test and the object word swap of the editor's map view.
#include "game/events/editor_tools/editor_tools_test.h"

namespace {

using PlayTest = EditorToolTest;

TEST_F(PlayTest, TheTestButtonSavesAndSwapsUnlessSomethingIsUnderWay) {
    FrameObject* test = make("Editor_editorbutton");
    set_str(test, 0, str_test);
    set_num(test, 14, 1);
    set_num(f.instances_Data_controls_editor_2, 3, 1);  // the drag control held
    set_num(f.instances_Data_editor, 13, fixed_value(place("object001", 2, 2, 0)));  // dragging
    h.tick();
    EXPECT_EQ(num(f.instances_Data_editor_3, 14), 0);
    set_num(f.instances_Data_editor, 13, 0);
    set_num(test, 14, 1);  // the click marks last one tick
    set_num(f.instances_Data_editor_3, 9, 2);
    set_num(f.instances_Data_controls, 1, 1);
    h.tick();
    EXPECT_EQ(num(f.instances_Data_editor_3, 14), 1);
    EXPECT_EQ(num(f.instances_Data_editor, 8), 2);
    EXPECT_EQ(num(f.instances_Data_controls, 1), 0);
    EXPECT_EQ(h.pass_count("loop_tempsave"), 1);
    EXPECT_EQ(h.pass_count("loop_swapeditor"), 1);
}

TEST_F(PlayTest, CtrlRSwapsTheObjectInHandOnce) {
    set_num(f.instances_Data_general_5, 21, 2);
    FrameObject* cursor = f.instances_Editor_tileplacer.newest;
    cursor_at(4, 2);
    h.press_key(SDLK_r);
    h.tick();
    h.release_key(SDLK_r);
    EXPECT_TRUE(calls_of({"objectwordswap"}).empty()) << "R alone";
    set_num(f.instances_Data_editor, 7, 0);  // R alone opened the object lists, with a cooldown
    press_with(SDLK_r, SDLK_LCTRL);
    EXPECT_EQ(args_of("objectwordswap"),
              (Strings{number_arg(f.instances_Editor_levelplacer.newest), "integer 2"}));
    EXPECT_EQ(num(f.instances_Data_editor_2, 10), 1);
    EXPECT_EQ(num(f.instances_Data_editor, 7), 5);
    EXPECT_EQ(num(cursor, 1), 4);
    EXPECT_EQ(position_x(cursor), 170);
    EXPECT_EQ(position_y(cursor), -146);
    h.calls.clear();
    press_with(SDLK_r, SDLK_LCTRL);
    EXPECT_TRUE(calls_of({"objectwordswap"}).empty()) << "during the cooldown";
}

}  // namespace
