// The grid overlay: flat lines shown where the overlay is on, switched for the script's 3D grid
// and back; the 3D view's eased slide.
#include <SDL.h>

#include "game/constants/string_constants.h"
#include "game/events/interface_test.h"

namespace {

class GridOverlay : public InterfaceTest {
protected:
    int grid_3d_calls() {
        int n = 0;
        for (const RecordedCall& c : h.calls) n += c.name == "grid_3d";
        return n;
    }
};

TEST_F(GridOverlay, LinesShowOnlyWhereTheOverlayIsOnInPlayOrTheEditor) {
    FrameObject* across = make("Grid_horizontal");
    FrameObject* down = make("Grid_vertical");
    destroy_all(f.instances_Intro_gamejam);  // no first-start intro on the title screen to rebuild the room
    struct Case {
        double enabled, mode, ending;
        const char* menu;
        bool shown;
    };
    const Case cases[] = {{1, 0, 0, "", true},  {0, 0, 0, "editor", false}, {1, 4, 0, "", false},
                          {1, 0, 1, "", false}, {1, 5, 0, "editor", true},  {1, 5, 0, "level", false}};
    for (const Case& c : cases) {
        set_num(f.instances_Data_general_4, 0, c.enabled);
        set_num(f.instances_Data_general, 2, c.mode);
        // The mode's own screen group is on, so that no mode switch clears the level and its lines.
        f.group_ingame = c.mode == 0;
        f.group_title = c.mode == 4;
        f.group_editor = c.mode == 5;
        set_num(f.instances_Data_ending, 7, c.ending);
        set_str(f.instances_Data_editor, 2, RuntimeString(c.menu));
        h.tick();
        EXPECT_EQ(is_shown(across), c.shown) << c.enabled << c.mode << c.ending << c.menu;
        EXPECT_EQ(is_shown(down), c.shown);
    }
}

TEST_F(GridOverlay, TheLevelViewSwapsTheFlatLinesForTheScriptsGridAndBack) {
    set_num(f.instances_Data_general_4, 0, 1);
    FrameObject* line = make("Grid_horizontal");
    FrameObject* column = make("Grid_vertical");
    set_num(f.instances_Data_sprite, 16, 1);
    h.tick();
    EXPECT_EQ(grid_3d_calls(), 1);
    EXPECT_EQ(num(line, 0), 1) << "marked in the tick of the switch";
    EXPECT_EQ(num(column, 0), 1);
    EXPECT_FALSE(destroyed(line));
    h.tick();
    EXPECT_TRUE(destroyed(line)) << "removed in the next";
    EXPECT_TRUE(destroyed(column));
    h.tick(2);
    EXPECT_EQ(grid_3d_calls(), 1) << "asked once";

    set_num(f.instances_Data_sprite, 16, 0);
    h.clear_records();
    h.tick();
    EXPECT_EQ(num(f.instances_Data_3d, 8), 0);
    EXPECT_EQ(h.pass_count("loop_grid"), 1);
    EXPECT_EQ(grid_3d_calls(), 0);

    // With the overlay off, marked lines are still removed but nothing is switched.
    set_num(f.instances_Data_general_4, 0, 0);
    FrameObject* marked = make("Grid_vertical");
    set_num(marked, 0, 1);
    FrameObject* unmarked = make("Grid_horizontal");
    set_num(f.instances_Data_sprite, 16, 1);
    h.tick();
    EXPECT_TRUE(destroyed(marked));
    EXPECT_EQ(num(unmarked, 0), 0) << "never marked";
    EXPECT_EQ(num(f.instances_Data_3d, 8), 0);
    EXPECT_EQ(grid_3d_calls(), 0);
}

TEST_F(GridOverlay, ControlKSlidesTheViewCentreByTenAndAHalfCells) {
    set_num(f.instances_Data_sprite, 6, 5);
    FrameObject* unit = make("object001");
    // K needs Control and the developer switch.
    for (bool developer : {false, true}) {
        set_num(f.instances_Data_general_2, 10, developer);
        if (!developer) h.press_key(SDLK_LCTRL);
        h.press_key(SDLK_k);
        h.tick();
        h.release_key(SDLK_k);
        h.release_key(SDLK_LCTRL);
        EXPECT_EQ(num(f.instances_Data_3d, 3), 0) << developer;
        EXPECT_EQ(num(f.instances_Data_sprite, 21), 0);
    }
    set_num(f.instances_Data_vars, 7, 3);  // a speed left over: the slide starts from rest
    h.press_key(SDLK_LCTRL);
    h.press_key(SDLK_k);
    h.tick();
    h.release_key(SDLK_k);
    h.release_key(SDLK_LCTRL);
    EXPECT_EQ(num(f.instances_Data_sprite, 21), 1);
    set_num(unit, 21, 7);
    h.tick(20);
    EXPECT_NEAR(num(f.instances_Data_sprite, 6), 5 + 10.5, 1e-9);
    EXPECT_EQ(num(f.instances_Data_3d, 3), 0);
    EXPECT_EQ(num(unit, 21), 0) << "cleared on every tick of the slide";
    set_num(unit, 21, 7);
    h.tick();
    EXPECT_EQ(num(unit, 21), 7) << "and left alone once it is over";
    EXPECT_NEAR(num(f.instances_Data_sprite, 6), 5 + 10.5, 1e-9);

    // A positive counter slides the other way.
    set_num(f.instances_Data_3d, 3, 16);
    set_num(f.instances_Data_vars, 7, 0);
    h.tick(20);
    EXPECT_NEAR(num(f.instances_Data_sprite, 6), 5, 1e-9);
    EXPECT_EQ(num(f.instances_Data_3d, 3), 0);

    // Number 10 of Data_3d counts down to 0 and rests there.
    set_num(f.instances_Data_3d, 10, 2);
    h.tick();
    EXPECT_EQ(num(f.instances_Data_3d, 10), 1);
    h.tick(2);
    EXPECT_EQ(num(f.instances_Data_3d, 10), 0);
}

}  // namespace
