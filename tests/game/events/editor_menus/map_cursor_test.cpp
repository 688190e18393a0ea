// The editor's map cursor: it follows the mouse over the map's inner cells, the controller's stick
// steps it with wrap-around and repeats, the mouse takes it back when it moves into another tile
// (except in the edition "n"), a cursor that lost its cell under the controller comes back to the
// remembered cell or the middle, the unit under it is found on the current layer, and Q drops the
// object in hand.
#include <SDL.h>

#include <string>

#include "game/events/editor_tools/editor_tools_test.h"

namespace {

// A map of 10 x 8 cells of 24 pixels (inner columns 1 to 8, rows 1 to 6) from (100, 40).
class EditorMapCursor : public EditorToolTest {
protected:
    void SetUp() override {
        EditorToolTest::SetUp();
        f.instances_Game_topleft.newest->set_x(100);
        f.instances_Game_topleft.newest->set_y(40);
        set_num(f.instances_Data_general, 9, 24);
        set_num(f.instances_Data_general, 10, 10);
        set_num(f.instances_Data_general, 12, 8);
        set_num(f.instances_Data_sprite, 1, 1);
        set_num(f.instances_Data_sprite, 2, 1);
        h.move_mouse(0, 0);  // off the map
    }
    FrameObject* placer() { return f.instances_Editor_tileplacer.newest; }
    double cell(int k) { return num(f.instances_Editor_tileplacer, k); }
    double control(int k) { return num(f.instances_Data_controls_editor, k); }
    void set_control(int k, double v) { set_num(f.instances_Data_controls_editor, k, v); }
    // The controller drives, the cursor on (x, y).
    void controller_at(double x, double y) {
        set_control(2, 1);
        set_num(f.instances_Editor_tileplacer, 3, x);
        set_num(f.instances_Editor_tileplacer, 4, y);
    }
};

TEST_F(EditorMapCursor, TheMouseDrivesTheCursorOverTheInnerCellsAtTheMapsZoom) {
    struct Case {
        double zoom;
        int mouse_x, mouse_y;
        double column, row;  // -1: no cell, hidden
        int x, y;            // the cursor's frame position when it has a cell
    };
    const Case cases[] = {
        {1, 100 + 24 * 3 + 5, 40 + 24 * 2 + 5, 3, 2, 100 + 72 + 12, 40 + 48 + 12},
        {1, 100 + 24 * 8 + 23, 40 + 24 * 6 + 23, 8, 6, 100 + 192 + 12, 40 + 144 + 12},
        {1, 100 + 24, 40 + 24, 1, 1, 100 + 24 + 12, 40 + 24 + 12},  // the first inner cell's corner
        {1, 100 + 5, 40 + 24 * 2 + 5, -1, -1, 0, 0},      // the border column
        {1, 100 + 24 * 9 + 5, 40 + 24 * 2 + 5, -1, -1, 0, 0},  // the far border
        {1, 20, 20, -1, -1, 0, 0},                        // off the map
        {2, 100 + 48 * 2 + 5, 40 + 48 + 5, 2, 1, 100 + 96 + 24, 40 + 48 + 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("zoom " + std::to_string(c.zoom) + " at " + std::to_string(c.mouse_x) + ", " +
                     std::to_string(c.mouse_y));
        set_num(f.instances_Data_sprite, 2, c.zoom);
        h.move_mouse(c.mouse_x, c.mouse_y);
        h.tick();
        EXPECT_EQ(cell(3), c.column);
        EXPECT_EQ(cell(4), c.row);
        EXPECT_EQ(control(2), 0) << "the mouse's mode";
        EXPECT_EQ(is_shown(placer()), c.column != -1);
        if (c.column == -1) continue;
        EXPECT_EQ(position_x(placer()), c.x);
        EXPECT_EQ(position_y(placer()), c.y);
        EXPECT_EQ(control(0), c.column) << "the controller's starting cell";
        EXPECT_EQ(control(1), c.row);
    }

    // Over an editor button the cursor has no cell.
    set_num(f.instances_Data_editor_2, 0, 1);
    h.tick();
    EXPECT_EQ(cell(3), -1);
    EXPECT_FALSE(is_shown(placer()));
}

TEST_F(EditorMapCursor, TheMouseTakesTheCursorBackOnlyWhenItEntersAnotherTile) {
    h.move_mouse(100 + 24 * 3 + 5, 40 + 24 * 2 + 5);
    h.tick();
    controller_at(6, 5);
    h.move_mouse(100 + 24 * 3 + 15, 40 + 24 * 2 + 15);  // the same tile
    h.tick();
    EXPECT_EQ(control(2), 1);
    EXPECT_EQ(cell(3), 6);
    EXPECT_EQ(cell(4), 5);
    EXPECT_TRUE(is_shown(placer()));

    h.move_mouse(100 + 24 * 4 + 5, 40 + 24 * 2 + 5);
    h.tick();
    EXPECT_EQ(control(2), 0);
    EXPECT_EQ(cell(3), 4);
    EXPECT_EQ(cell(4), 2);

    // The edition "n" keeps the controller's mode; the cursor still goes to the mouse's cell.
    set_str(f.instances_Data_general, 5, str_n);
    set_num(f.instances_Data_3d, 9, 1);
    controller_at(6, 5);
    h.move_mouse(100 + 24 * 2 + 5, 40 + 24 * 3 + 5);
    h.tick();
    EXPECT_EQ(control(2), 1);
    EXPECT_EQ(cell(3), 2);
    EXPECT_EQ(cell(4), 3);
}

// One controller step from the cell: the axis values as the bindings left them last tick.
TEST_F(EditorMapCursor, ControllerStepsWrapInsideTheBorderAndArmTheRepeat) {
    struct Case {
        const char* what;
        int axis;
        double value;
        bool second_pair;
        double hold_off;  // of the step's axis
        double stage;
        double from_x, from_y, to_x, to_y, stage_after;
    };
    const Case cases[] = {
        {"right", 6, 1, false, 0, 0, 3, 2, 4, 2, 2},
        {"right from the last column", 6, 1, false, 0, 0, 8, 2, 1, 2, 2},
        {"left from the first column", 6, -1, false, 0, 0, 1, 2, 8, 2, 2},
        {"down from the last row", 7, 1, false, 0, 0, 3, 6, 3, 1, 2},
        {"up from the first row", 7, -1, false, 0, 0, 3, 1, 3, 6, 2},
        {"a due repeat goes on with its stage", 6, 1, false, 0, -3, 3, 2, 4, 2, 3},
        {"a running repeat delay waits", 6, 1, false, 0, 2, 3, 2, 3, 2, 2},
        {"a hold-off against the step waits", 6, 1, false, 2, 0, 3, 2, 3, 2, 0},
        {"a hold-off the other way does not", 6, -1, false, 2, 0, 3, 2, 2, 2, 2},
        {"the second stick without the modifier", 8, 1, false, 0, 0, 3, 2, 3, 2, 0},
        {"the second stick down without the modifier", 9, 1, false, 0, 0, 3, 2, 3, 2, 0},
        {"the second stick up without the modifier", 9, -1, false, 0, 0, 3, 2, 3, 2, 0},
        {"the second stick with the modifier", 9, -1, true, 0, 0, 3, 2, 3, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool vertical = c.axis == 7 || c.axis == 9;
        controller_at(c.from_x, c.from_y);
        set_control(vertical ? 4 : 3, c.hold_off);
        set_control(vertical ? 3 : 4, 0);
        set_num(f.instances_Data_editor_4, 13, vertical ? 0 : c.stage);
        set_num(f.instances_Data_editor_4, 15, vertical ? c.stage : 0);
        set_num(f.instances_Data_editor_4, 12, 0);
        set_num(f.instances_Data_editor_4, 14, 0);
        set_num(f.instances_Data_controls_editor_2, 23, c.second_pair ? 1 : 0);
        set_control(c.axis, c.value);
        bool moved = c.to_x != c.from_x || c.to_y != c.from_y;
        EXPECT_EQ(sounds_in(), moved ? 1 : 0);
        EXPECT_EQ(cell(3), c.to_x);
        EXPECT_EQ(cell(4), c.to_y);
        EXPECT_EQ(num(f.instances_Data_editor_4, vertical ? 15 : 13), c.stage_after);
        EXPECT_EQ(cell(12), c.to_x) << "remembered";
        EXPECT_EQ(cell(13), c.to_y);
    }

    // The hold-offs run out by one a tick, from either side.
    set_control(6, 0);
    set_control(9, 0);
    set_control(3, 2);
    set_control(4, -2);
    h.tick();
    EXPECT_EQ(control(3), 1);
    EXPECT_EQ(control(4), -1);
}

// The stick held right: the controller takes the cursor from the mouse's last cell and steps it,
// then waits for the repeat delay, then repeats faster.
TEST_F(EditorMapCursor, TheStickTakesOverFromTheMouseAndRepeats) {
    set_num(f.instances_Data_general, 10, 30);  // room for the repeats
    auto* controls = static_cast<ArrayObject*>(f.instances_Array.newest);
    for (int row = 0; row < 26; ++row) controls->set(RuntimeString(), 2, row, 0);
    controls->set(RuntimeString("a0"), 2, 0, 0);  // the editor stick
    h.move_mouse(100 + 24 * 3 + 5, 40 + 24 * 2 + 5);
    h.tick();
    h.move_pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    h.tick(2);  // the binding sets the axis late in the first tick
    EXPECT_EQ(control(2), 1);
    EXPECT_EQ(cell(3), 4);
    EXPECT_EQ(cell(4), 2);
    h.tick(5);
    EXPECT_EQ(cell(3), 4) << "the first repeat waits";
    int steps_in_30 = 0;
    for (int i = 0; i < 30; ++i) {
        double before = cell(3);
        h.tick();
        steps_in_30 += cell(3) != before;
    }
    EXPECT_GE(steps_in_30, 4) << "then it repeats";
    h.move_pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    h.tick(2);
    double resting = cell(3);
    h.tick(20);
    EXPECT_EQ(cell(3), resting);
}

TEST_F(EditorMapCursor, ACursorWithoutACellUnderTheControllerComesBackOrGoesToTheMiddle) {
    controller_at(-1, -1);
    placer()->set_visible(false);
    h.tick();
    EXPECT_EQ(cell(3), 5) << "nothing remembered yet: the middle";
    EXPECT_EQ(cell(4), 4);
    EXPECT_TRUE(is_shown(placer()));

    controller_at(2, 3);
    h.tick();
    controller_at(-1, 3);
    h.tick();
    EXPECT_EQ(cell(3), 2);
    EXPECT_EQ(cell(4), 3);

    // The tutorial leaves it alone.
    set_num(f.instances_Data_editor_4, 22, 1);
    controller_at(-1, -1);
    h.tick();
    EXPECT_EQ(cell(3), -1);
}

TEST_F(EditorMapCursor, TheUnitUnderTheCursorIsOnTheCurrentLayerAndNotTheCarriedOne) {
    FrameObject* top = place("object001", 3, 2, 1);
    FrameObject* bottom = place("object002", 3, 2, 0);
    place("object003", 4, 2, 0);
    auto unit_under = [&](double layer, double carried) {
        set_num(f.instances_Data_editor, 8, layer);
        set_num(f.instances_Data_editor_3, 9, layer);
        set_num(f.instances_Data_editor, 13, carried);
        controller_at(3, 2);
        h.tick();
        return object_from_fixed(cell(5));
    };
    EXPECT_EQ(unit_under(0, 0), bottom);
    EXPECT_EQ(unit_under(1, 0), top);
    EXPECT_EQ(unit_under(0, fixed_value(bottom)), nullptr) << "the carried unit";
    EXPECT_EQ(unit_under(0, stale_value()), bottom) << "a value naming nothing excludes nothing";
}

TEST_F(EditorMapCursor, QDropsTheObjectInHandInTheMapViewOutsideTheTutorial) {
    struct Case {
        const RuntimeString* menu;
        bool tutorial;
        bool drops;
    };
    const RuntimeString list("currobjlist");
    const Case cases[] = {{&str_editor, false, true}, {&str_editor, true, false}, {&list, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.menu->view()) + (c.tutorial ? " in the tutorial" : ""));
        set_str(f.instances_Data_editor, 2, *c.menu);
        set_num(f.instances_Data_editor_4, 22, c.tutorial);
        set_num(f.instances_Data_editor, 7, 0);
        set_str(f.instances_Editor_levelplacer, 0, RuntimeString("baba"));
        set_str(f.instances_Data_editor, 9, RuntimeString("baba"));
        set_num(f.instances_Editor_levelplacer, 5, 3);
        set_num(f.instances_Data_editor, 1, 4);
        set_num(f.instances_Data_editor_3, 9, 2);
        h.press_key(SDLK_q);
        int sounds = sounds_in();
        h.release_key(SDLK_q);
        EXPECT_EQ(str(f.instances_Editor_levelplacer, 0), c.drops ? "" : "baba");
        EXPECT_EQ(str(f.instances_Data_editor, 9), c.drops ? "" : "baba");
        if (!c.drops) continue;
        EXPECT_EQ(sounds, 1);
        EXPECT_EQ(num(f.instances_Editor_levelplacer, 5), -1);
        EXPECT_EQ(num(f.instances_Data_editor, 1), 0) << "the brush";
        EXPECT_EQ(num(f.instances_Data_editor, 8), 2) << "the chosen layer";
        EXPECT_GE(num(f.instances_Data_editor, 7), 4) << "the menu lock";
    }
}

}  // namespace
