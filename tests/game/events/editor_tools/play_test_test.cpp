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
    // Nor with a selection shown, during number 18 of Data_general or a play-test.
    for (auto [list, n] : {std::pair{&f.instances_Data_editor_4, 21}, {&f.instances_Data_general, 18},
                           {&f.instances_Data_general, 14}}) {
        set_num(*list, n, 1);
        set_num(f.instances_Data_editor, 7, 0);
        set_num(f.instances_Data_controls_editor_3, 8, 1);  // the controller's test control
        f.editor_play_test();
        set_num(*list, n, 0);
        EXPECT_EQ(num(f.instances_Data_editor_3, 14), 0) << n;
    }
    set_num(f.instances_Data_controls_editor_3, 8, 0);
    set_num(test, 14, 1);  // the click marks last one tick
    set_num(f.instances_Data_editor_3, 9, 2);
    set_num(f.instances_Data_controls, 1, 1);
    h.clear_records();
    h.tick();
    EXPECT_EQ(num(f.instances_Data_editor_3, 14), 1);
    EXPECT_EQ(num(f.instances_Data_editor, 8), 2);
    EXPECT_EQ(num(f.instances_Data_controls, 1), 0);
    EXPECT_EQ(h.pass_count("loop_tempsave"), 1);
    EXPECT_EQ(h.pass_count("loop_swapeditor"), 1);
    auto at = [&](Loop loop) { return std::find(h.loop_passes.begin(), h.loop_passes.end(), int32_t(loop)); };
    EXPECT_LT(at(Loop::tempsave), at(Loop::swapeditor)) << "saved before the swap";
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
    EXPECT_EQ(num(cursor, 6), 1) << "the cell is not placed on by the same press";
    EXPECT_EQ(num(cursor, 21), 1);
    h.calls.clear();
    press_with(SDLK_r, SDLK_LCTRL);
    EXPECT_TRUE(calls_of({"objectwordswap"}).empty()) << "during the cooldown";
}

// The controller's object-view control swaps too; neither it nor Ctrl+R in the tutorial, and
// nothing under another brush than the normal one.
TEST_F(PlayTest, TheControllerSwapsOutsideTheTutorialWithTheNormalBrush) {
    make("Editor_preview_icon");  // the cursor's picture, which follows the object in hand
    struct Case {
        bool pad, tutorial;
        double brush;
        int swaps;
    };
    const Case cases[] = {{true, false, 0, 1}, {true, true, 0, 0}, {false, true, 0, 0}, {true, false, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pad ? "pad" : "Ctrl+R") + (c.tutorial ? " in the tutorial" : "") + " brush " +
                     std::to_string(int(c.brush)));
        set_num(f.instances_Data_editor, 7, 0);
        set_num(f.instances_Data_editor_4, 22, c.tutorial);
        set_num(f.instances_Data_editor, 1, c.brush);
        h.clear_records();
        if (c.pad) {
            set_num(f.instances_Data_controls_editor_2, 6, 1);
            f.editor_word_swap();
            set_num(f.instances_Data_controls_editor_2, 6, 0);
        } else {
            press_with(SDLK_r, SDLK_LCTRL);
        }
        EXPECT_EQ(h.call_count("objectwordswap"), c.swaps);
        EXPECT_EQ(h.call_count("updatecursorthumbnail"), c.swaps);
    }
    set_num(f.instances_Data_editor_4, 22, 0);
}

}  // namespace
