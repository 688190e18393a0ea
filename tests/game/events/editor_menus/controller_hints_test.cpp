// The editor's controller hints: icons that slide out of the cursor's way and back home, the idle
// counter, the D-pad picture and its labels, the edition "n" pictures and the icon labels.
#include <cmath>

#include "game/constants/string_constants.h"
#include "game/events/editor_tools/editor_tools_test.h"
#include "game/events/interface_test.h"

namespace {

class ControllerHints : public InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        f.group_editor = 1;
        menu(str_editor);
        set_map_size(10, 8);
        set_num(f.instances_Data_sprite, 2, 1);  // no zoom
    }
    void menu(const RuntimeString& name) { set_str(f.instances_Data_editor, 2, name); }
    void controller(bool on) { set_num(f.instances_Data_controls_editor, 2, on ? 1 : 0); }
    FrameObject* icon(double home_x, double home_y) {
        FrameObject* o = make("ControlIcon");
        set_num(o, 7, home_x);
        set_num(o, 8, home_y);
        set_num(o, 9, 1);
        set_num(o, 25, 2);  // out of the floating motion, which would hold it at its exact position
        return o;
    }
    FrameObject* cursor() { return f.instances_Editor_tileplacer.newest; }
    // The controller's cursor on the map's cell (1, 1), where the controller left it, with the map
    // placed so that the cell's centre is at (x, y): the cursor is drawn there every tick.
    void cursor_drawn_at(int x, int y) {
        f.instances_Game_topleft.newest->set_position(x - 36, y - 36);
        set_num(f.instances_Editor_tileplacer, 3, 1);
        set_num(f.instances_Editor_tileplacer, 4, 1);
    }
};

TEST_F(ControllerHints, IconsSlideOutOfTheCursorsWayAndBackHome) {
    FrameObject* hint = icon(100, 400);
    controller(true);
    cursor_drawn_at(700, 100);  // far away
    menu(str_currobjlist);
    h.tick();
    EXPECT_EQ(num(hint, 11), 0) << "the angle waits for the map view";
    menu(str_editor);
    h.tick();
    double angle = -std::atan2(400 - 240.0, 100 - 427.0) * 57.29577951308232;
    EXPECT_DOUBLE_EQ(num(hint, 11), angle);
    double outer_x = 100 + 240 * std::cos(angle / 57.29577951308232);
    double outer_y = 400 - 240 * std::sin(angle / 57.29577951308232);
    // It starts at its outer position and has come two fifths of the way home.
    EXPECT_NEAR(position_x(hint), outer_x + (100 - outer_x) * 0.4, 2);
    h.tick(30);
    // Two fifths of the way home per tick, truncated: it stops within two pixels.
    EXPECT_NEAR(position_x(hint), 100, 2);
    EXPECT_NEAR(position_y(hint), 400, 2);
    EXPECT_EQ(num(hint, 15), 1) << "home";

    // Near the cursor (the vertical distance counts half) it slides out, and so it does with the mouse.
    cursor_drawn_at(160, 300);  // 60 + 100 / 2 = 110 > 72: still far
    h.tick();
    EXPECT_EQ(num(hint, 15), 1);
    cursor_drawn_at(173, 400);  // 73: far
    h.tick();
    EXPECT_EQ(num(hint, 15), 1);
    cursor_drawn_at(172, 400);  // 72, three cells of 24: near
    h.tick();
    EXPECT_EQ(num(hint, 15), 0);
    cursor_drawn_at(130, 320);  // 30 + 80 / 2 = 70: near
    h.tick(40);
    EXPECT_EQ(num(hint, 15), 0);
    // A fifth of the way out per tick, truncated: it stops within five pixels.
    EXPECT_NEAR(position_x(hint), outer_x, 5);
    EXPECT_NEAR(position_y(hint), outer_y, 5);
    cursor_drawn_at(700, 100);
    controller(false);
    h.tick(3);
    EXPECT_EQ(num(hint, 15), 0) << "the mouse keeps every icon out";

    // While a map selection exists, icons of the left half below the top bar stay out. The
    // selection events keep only a sized selection of the select tool.
    controller(true);
    set_num(f.instances_Data_editor_2, 13, 4);
    set_num(f.instances_Data_editor_4, 19, 2);
    set_num(f.instances_Data_editor_4, 20, 2);
    set_num(f.instances_Data_editor_4, 21, 1);
    h.tick();
    EXPECT_EQ(num(hint, 15), 0);
    set_num(f.instances_Data_editor_4, 21, 0);
    h.tick();
    EXPECT_EQ(num(hint, 15), 1);
}

TEST_F(ControllerHints, TheIdleCounterRunsInTheMapViewWithTheController) {
    controller(true);
    h.tick(3);
    EXPECT_EQ(num(f.instances_Data_editor_4, 9), 3);
    h.press_pad_button(1);
    h.tick();
    h.release_pad_button(1);
    EXPECT_EQ(num(f.instances_Data_editor_4, 9), 1) << "a pad press resets it before the tick counts";
    menu(RuntimeString("currobjlist"));
    h.tick();
    EXPECT_EQ(num(f.instances_Data_editor_4, 9), 0);
    menu(str_editor);
    h.tick(2);
    controller(false);
    h.tick();
    EXPECT_EQ(num(f.instances_Data_editor_4, 9), 0) << "the mouse resets it";
    controller(true);
    set_num(f.instances_Data_controls_editor_2, 24, 1);
    h.tick(2);
    EXPECT_EQ(num(f.instances_Data_editor_4, 9), 1) << "mass direction resets it before each tick counts";
    set_num(f.instances_Data_controls_editor_2, 24, 0);
    set_num(f.instances_Data_editor_4, 10, 1);
    set_num(f.instances_Data_editor_4, 9, 0);
    h.tick(2);
    EXPECT_EQ(num(f.instances_Data_editor_4, 9), 0) << "not with the hints off";
}

TEST_F(ControllerHints, TheDpadShowsItsLabelsAndTheEditionsPictures) {
    FrameObject* dpad = make("Editor_buttons_dpad", 300, 200);
    set_str(dpad, 0, RuntimeString("move,up,left,down"));
    set_str(dpad, 1, RuntimeString("next,up,prev"));  // the fourth is missing
    h.tick();
    EXPECT_TRUE(queued_texts().empty()) << "no labels with the mouse";

    controller(true);
    menu(str_currobjlist);
    h.tick();
    ASSERT_TRUE(is_shown(dpad));
    EXPECT_EQ(position_x(dpad), 854 - 24 * 6);
    EXPECT_EQ(position_y(dpad), 204);
    EXPECT_EQ(queued_texts(), (std::vector<std::string>{"next", "up", "prev", ""}));
    set_num(f.instances_Data_editor_4, 10, 1);
    h.tick();
    EXPECT_FALSE(is_shown(dpad)) << "not with the hints off";
    set_num(f.instances_Data_editor_4, 10, 0);
    h.tick();
    queued_texts();

    // In the map view the D-pad is drawn by the scripts' placement; the labels come from string 0.
    menu(str_editor);
    f.editor_hints_dpad_labels_map();
    EXPECT_EQ(queued_texts(), (std::vector<std::string>{"move", "up", "left", "down"}));

    // The edition "n" has pictures of its own.
    FrameObject* a = make("ControlIcon");
    static_cast<Active*>(a)->force_animation(2);
    a->set_direction(4, true);
    FrameObject* b = make("ControlIcon");
    static_cast<Active*>(b)->force_animation(2);
    b->set_direction(6, true);
    h.tick();
    EXPECT_EQ(a->get_direction(), 4) << "only in the edition n";
    std::vector<std::pair<FrameObject*, int>> others;
    for (auto [from, to] : {std::pair{5, 21}, {7, 25}, {8, 26}, {9, 27}, {10, 28}, {13, 16}, {15, 22}, {17, 23}, {18, 29},
                            {19, 30}}) {
        FrameObject* o = make("ControlIcon");
        static_cast<Active*>(o)->force_animation(2);
        o->set_direction(from, true);
        others.emplace_back(o, to);
    }
    set_str(f.instances_Data_general, 5, str_n);
    h.tick();
    EXPECT_EQ(a->get_direction(), 24);
    EXPECT_EQ(b->get_direction(), 6);
    EXPECT_EQ(dpad->get_direction(), 1);
    for (auto [o, to] : others) EXPECT_EQ(o->get_direction(), to);
}

TEST_F(ControllerHints, InTheListOnlyItsOwnIconsShowAndOnlyWithTheController) {
    menu(str_currobjlist);
    FrameObject* unlisted = icon(50, 50);
    set_str(unlisted, 1, str_CurrentObjectList);
    set_num(unlisted, 0, -1);
    unlisted->set_visible(false);
    controller(true);
    h.tick();
    EXPECT_TRUE(is_shown(unlisted));

    FrameObject* own = icon(60, 60);
    set_str(own, 1, str_CurrentObjectList);
    set_num(own, 9, 0);
    own->set_visible(false);
    controller(false);
    h.tick();
    EXPECT_FALSE(is_shown(own)) << "not with the mouse";
    EXPECT_FALSE(is_shown(unlisted));
}

TEST_F(ControllerHints, LabelledIconsAreDrawnTwiceOutsideTheListAndHiddenThereWithTheMouse) {
    icon(100, 100);
    controller(true);
    h.clear_records();
    h.tick();
    EXPECT_EQ(h.pass_count("control_icon_labels"), 2);
    menu(str_currobjlist);
    h.clear_records();
    h.tick();
    EXPECT_EQ(h.pass_count("control_icon_labels"), 1);
    FrameObject* listed = icon(50, 50);
    set_num(listed, 0, -1);
    controller(false);
    f.group_editor = 0;  // the hiding of labelled icons needs no group
    h.clear_records();
    h.tick();
    EXPECT_EQ(h.pass_count("control_icon_labels"), 0);
    EXPECT_FALSE(is_shown(listed));
}

}  // namespace
