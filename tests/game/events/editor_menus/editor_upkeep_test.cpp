// What the editor keeps fresh every tick: the hover flag over shown buttons, the menu lock's
// countdown in and out of the editor screen, the pending undo step, disabled palette buttons, the
// tutorial arrows, and the pause background and continue boxes put away.
#include "game/events/editor_tools/editor_tools_test.h"
#include "support/temp_folder.h"

namespace {

class EditorUpkeep : public EditorToolTest {
protected:
    // A fresh game folder: the frame reads ./Data from it and saves the level data there.
    TempFolder game;
    InFolder inside{game.path()};

    void SetUp() override {
        EditorToolTest::SetUp();
        h.move_mouse(600, 450);
        h.tick();
        h.clear_records();
    }
    double hover_flag() { return num(f.instances_Data_editor_2, 0); }
};

TEST_F(EditorUpkeep, TheHoverFlagHoldsOnlyOverAShownButtonOrButtonPiece) {
    struct Case {
        const char* type;
        bool hidden, layer_hidden;
        double flag;
    };
    const Case cases[] = {
        {"Editor_levelbutton", false, false, 1}, {"Editor_button_u_edge", false, false, 1},
        {"Editor_levelbutton", true, false, 0},  {"Editor_sliderknob", false, true, 0},
        {"Editor_selector", false, false, 0},
    };
    set_str(f.instances_Data_editor, 2, str_level);  // the map view shows every button it holds
    int32_t x = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        FrameObject* o = button(c.type, x, 100);
        if (c.hidden) o->set_visible(false);
        if (c.layer_hidden) o->flags &= ~object_layer_visible;
        h.move_mouse(x + 5, 105);
        h.tick();
        EXPECT_EQ(hover_flag(), c.flag);
        h.move_mouse(600, 450);
        h.tick();
        EXPECT_EQ(hover_flag(), 0) << "cleared when the mouse leaves";
        x += 50;
    }
}

// The editor's countdown needs the editor group, the other one a screen other than the editor's
// (game state 5): with both, the lock falls by 2 a tick.
TEST_F(EditorUpkeep, TheMenuLockCountsDownOnEveryScreen) {
    struct Case {
        uint8_t group;
        double state;
        double after;
    };
    const Case cases[] = {{1, 5, 5}, {1, 3, 4}, {0, 3, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "group " << int(c.group) << " state " << c.state);
        f.group_editor = c.group;
        set_num(f.instances_Data_general, 2, c.state);
        set_num(f.instances_Data_editor, 7, 6);
        h.tick();
        EXPECT_EQ(num(f.instances_Data_editor, 7), c.after);
    }
    set_num(f.instances_Data_editor, 7, 1);
    f.group_editor = 1;
    set_num(f.instances_Data_general, 2, 3);
    h.tick();
    EXPECT_EQ(num(f.instances_Data_editor, 7), 0) << "stops at 0";
}

TEST_F(EditorUpkeep, ContinueBoxesShownAreHiddenAndMovedAway) {
    f.group_editor = 0;
    set_num(f.instances_Data_general, 2, 3);
    FrameObject* hidden_box = make("Continue_box", 10, 10);
    hidden_box->set_visible(false);
    FrameObject* icon = make("Continue_icon");
    icon->set_visible(true);
    h.tick();
    EXPECT_EQ(position_x(hidden_box), 10) << "a hidden box stays where it is";
    EXPECT_TRUE(icon->flags & object_visible) << "and the icons are left alone";

    FrameObject* box = make("Continue_box", 20, 20);
    box->set_visible(true);
    h.tick();
    EXPECT_FALSE(box->flags & object_visible);
    EXPECT_EQ(std::make_pair(position_x(box), position_y(box)), std::make_pair(247, -78));
    EXPECT_EQ(position_x(hidden_box), 10);
    EXPECT_FALSE(icon->flags & object_visible);
}

TEST_F(EditorUpkeep, StateAndLooksKeptEveryTick) {
    // The pending undo step lasts only on the map view, also outside the editor's group.
    f.group_editor = 0;
    set_num(f.instances_Data_general, 2, 3);
    set_num(f.instances_Data_editor_3, 18, 1);
    h.tick();
    EXPECT_EQ(num(f.instances_Data_editor_3, 18), 1);
    set_str(f.instances_Data_editor, 2, str_currobjlist);
    h.tick();
    EXPECT_EQ(num(f.instances_Data_editor_3, 18), 0);

    // Disabled palette buttons face direction 3; in the current-object list the shown buttons
    // play animation 1.
    FrameObject* disabled = make("Editor_objlistbutton");
    set_num(disabled, 12, 1);
    FrameObject* enabled = make("Editor_objlistbutton");
    FrameObject* hidden = make("Editor_objlistbutton");
    hidden->set_visible(false);
    h.tick();
    EXPECT_EQ(disabled->get_direction(), 3);
    EXPECT_EQ(enabled->get_direction(), 0);
    EXPECT_EQ(static_cast<Active*>(enabled)->forced_animation, 1);
    EXPECT_EQ(static_cast<Active*>(hidden)->forced_animation, -1);

    // The tutorial arrows' sides sit on their base.
    FrameObject* base = make("Tutorial_arrow_base", 120, 80);
    FrameObject* side = make("Tutorial_arrow_side", 0, 0);
    set_num(side, 0, fixed_value(base));
    h.tick();
    EXPECT_EQ(std::make_pair(position_x(side), position_y(side)), std::make_pair(120, 80));

    // The pause background goes on the map view, but not in the tutorial.
    f.group_editor = 1;
    set_num(f.instances_Data_general, 2, 5);
    set_str(f.instances_Data_editor, 2, str_editor);
    FrameObject* background = f.instances_Pausemenu_background.newest;
    set_num(f.instances_Data_editor_4, 22, 1);
    background->set_visible(true);
    h.tick();
    EXPECT_TRUE(background->flags & object_visible);
    set_num(f.instances_Data_editor_4, 22, 0);
    h.tick();
    EXPECT_FALSE(background->flags & object_visible);
}

}  // namespace
