// Dragging placed objects with left Ctrl and the left button: a drop writes the unit's tile into
// its new cell and records an undo step, a right click puts a unit back, the corner cell
// deletes, and an object that goes while carried ends the drag.
#include "game/events/editor_tools/editor_tools_test.h"

namespace {

class Dragging : public EditorToolTest {
protected:
    FrameObject* unit = nullptr;

    void SetUp() override {
        EditorToolTest::SetUp();
        unit = place("object001", 3, 4, 1, 2, 5, 6);
        // The unit's layer is the current one: a carried unit takes the current layer.
        set_num(f.instances_Data_editor, 8, 1);
        cursor_at(3, 4);
    }
    // Ticks with the drag control held (left Ctrl with the left button), as the binding events
    // report it to the next tick.
    void held_ticks(int n) {
        for (int i = 0; i < n; ++i) {
            set_num(f.instances_Data_controls_editor_2, 3, 1);
            h.tick();
        }
    }
    void grab() { held_ticks(1); }
    void release() {
        h.release_mouse(3);
        h.tick();
    }
    double carried() { return num(f.instances_Data_editor, 13); }
};

TEST_F(Dragging, ADropWritesTheUnitsTileInItsNewCellAndRecordsTheMove) {
    grab();
    ASSERT_EQ(carried(), fixed_value(unit));
    EXPECT_EQ(map()->get_tile_x(1, 3, 4), -1) << "picked up: the cell is empty";
    EXPECT_EQ(str(f.instances_Editor_tileplacer, 0), "5,6");

    cursor_at(6, 2);
    held_ticks(1);
    EXPECT_EQ(num(unit, 3), 6);
    EXPECT_EQ(position_x(unit), position_x(f.instances_Editor_tileplacer.newest)) << "follows the cursor";
    h.clear_records();
    release();
    EXPECT_EQ(carried(), 0);
    EXPECT_EQ(map()->get_tile_x(1, 6, 2), 5);
    EXPECT_EQ(map()->get_tile_y(1, 6, 2), 6);
    EXPECT_EQ(map()->get_data(1, 6, 2), 2) << "the direction goes with it";
    EXPECT_EQ(map()->get_tile_x(1, 3, 4), -1);
    ASSERT_EQ(calls_of({"addundo_editor", "updateundo_editor"}), (Strings{"addundo_editor", "updateundo_editor"}));
    EXPECT_EQ(args_of("addundo_editor"),
              (Strings{"string dragunit", "table {string object001, integer 6, integer 2, integer 1, integer 3, "
                                          "integer 4, integer 1}"}));
}

// Each cell a carried object enters: an ordinary unit and a level icon tell the scripts of the
// move, in that order, a special object moves silently; only an ordinary unit takes the layer,
// which it also does without leaving its cell.
TEST_F(Dragging, ACarriedObjectTellsTheScriptsOfEachCellItEnters) {
    FrameObject* icon = place("level", 4, 2, 1);
    set_str(icon, 2, str_level);
    FrameObject* special = place("specialobject", 2, 2, 1);
    set_str(special, 2, str_specialobject);
    const std::vector<std::string> names = {"updateunitmap", "dynamicat", "dynamic"};
    for (FrameObject* o : {unit, icon, special}) {
        SCOPED_TRACE(o == unit ? "unit" : o == icon ? "level icon" : "special object");
        const bool tells = o != special;
        const int x = to_int(num(o, 3)), y = to_int(num(o, 4));
        set_num(f.instances_Data_editor, 8, 1);
        cursor_at(x, y);
        grab();
        ASSERT_EQ(carried(), fixed_value(o));
        set_num(f.instances_Data_editor_3, 15, 0);
        h.clear_records();
        cursor_at(x + 1, y);
        held_ticks(1);
        EXPECT_EQ((std::vector<double>{num(o, 3), num(o, 4)}), (std::vector<double>{double(x + 1), double(y)}));
        EXPECT_EQ(num(f.instances_Data_editor_3, 15), 1) << "the level has changed";
        if (tells) {
            ASSERT_EQ(calls_of({"updateunitmap", "dynamicat", "dynamic"}), names);
            EXPECT_EQ(args_of("updateunitmap"),
                      (Strings{number_arg(o), "integer " + std::to_string(x), "integer " + std::to_string(y),
                               "integer " + std::to_string(x + 1), "integer " + std::to_string(y),
                               "string " + str(o, 2).str()}));
            EXPECT_EQ(args_of("dynamicat"),
                      (Strings{"integer " + std::to_string(x), "integer " + std::to_string(y)}));
            EXPECT_EQ(args_of("dynamic"), (Strings{number_arg(o)}));
        } else {
            EXPECT_TRUE(calls_of({"updateunitmap", "dynamicat", "dynamic"}).empty());
        }
        h.clear_records();
        held_ticks(1);
        EXPECT_TRUE(calls_of({"updateunitmap"}).empty()) << "once per cell";
        // Not while number 0 of Data_editor holds the editor.
        set_num(f.instances_Data_editor, 0, 1);
        cursor_at(x + 2, y);
        held_ticks(1);
        EXPECT_TRUE(calls_of({"updateunitmap"}).empty());
        set_num(f.instances_Data_editor, 0, 0);
        cursor_at(x + 1, y);
        held_ticks(1);

        // Another layer while it stays on its cell.
        set_num(f.instances_Data_editor, 8, 2);
        h.clear_records();
        held_ticks(1);
        EXPECT_EQ(num(o, 8), o == unit ? 2 : 1);
        EXPECT_EQ(calls_of({"updateunitmap"}).size(), o == unit ? 1u : 0u);
        if (o == unit) {
            EXPECT_EQ(args_of("updateunitmap").at(1), args_of("updateunitmap").at(3)) << "old and new cell agree";
        }
        h.clear_records();
        held_ticks(1);
        EXPECT_TRUE(calls_of({"updateunitmap"}).empty()) << "once per layer";
        // A cell straight below.
        cursor_at(x + 1, y + 1);
        held_ticks(1);
        EXPECT_EQ(num(o, 4), y + 1);
        EXPECT_EQ(calls_of({"updateunitmap"}).size(), tells ? 1u : 0u);
        release();
        set_num(f.instances_Data_editor, 7, 0);
    }
}

// A cancelled unit goes back with its tile (its cell was emptied at the pick-up); a level icon,
// and a special object that flag 15 keeps, stay on the cell they were carried to.
TEST_F(Dragging, ACancelledDragPutsAUnitBackAndLeavesOtherObjectsWhereCarried) {
    FrameObject* icon = place("level", 4, 2, 1);
    set_str(icon, 2, str_level);
    FrameObject* special = place("specialobject", 2, 2, 1);
    set_str(special, 2, str_specialobject);
    set_flag(special, 15, true);
    for (FrameObject* o : {unit, icon, special}) {
        bool back = o == unit;
        SCOPED_TRACE(o == unit ? "unit" : o == icon ? "level icon" : "special object with flag 15");
        std::vector<uint8_t> before = map_planes();
        int32_t x = position_x(o), y = position_y(o);
        double cell_x = num(o, 3), cell_y = num(o, 4);
        cursor_at(int(cell_x), int(cell_y));
        grab();
        ASSERT_EQ(carried(), fixed_value(o));
        cursor_at(7, 5);
        held_ticks(1);
        int32_t carried_x = position_x(o), carried_y = position_y(o);
        h.clear_records();
        h.press_mouse(3);
        held_ticks(1);
        EXPECT_EQ(carried(), 0);
        EXPECT_EQ(map_planes(), before);
        EXPECT_EQ(position_x(o), back ? x : carried_x);
        EXPECT_EQ(position_y(o), back ? y : carried_y);
        EXPECT_EQ(num(o, 3), back ? cell_x : 7);
        EXPECT_EQ(num(o, 4), back ? cell_y : 5);
        EXPECT_TRUE(calls_of({"editordelete", "addundo_editor"}).empty());
        release();
        set_num(f.instances_Data_editor, 7, 0);  // the cancel's cooldown over
    }
}

TEST_F(Dragging, ASpecialObjectCancelledGoesBackAndIsDeleted) {
    FrameObject* special = place("specialobject", 2, 2, 1);
    set_str(special, 2, str_specialobject);
    cursor_at(2, 2);
    grab();
    cursor_at(7, 5);
    held_ticks(1);
    h.clear_records();
    h.press_mouse(3);
    held_ticks(1);
    EXPECT_EQ(num(special, 3), 2);
    EXPECT_EQ(num(special, 4), 2);
    EXPECT_EQ(calls_of({"editordelete"}), (Strings{"editordelete"}));
}

// Off the map the cursor has no cell (-1, -1): the corner that deletes.
TEST_F(Dragging, DroppedInTheCornerCellTheObjectIsDeleted) {
    grab();
    cursor_off_map();
    held_ticks(1);
    h.clear_records();
    release();
    EXPECT_EQ(carried(), 0);
    ASSERT_EQ(calls_of({"editordelete", "updateundo_editor", "setundo_editor"}),
              (Strings{"editordelete", "updateundo_editor", "setundo_editor"}));
    EXPECT_EQ(args_of("editordelete"), (Strings{number_arg(unit)}));
}

TEST_F(Dragging, DroppingOnAnotherObjectWaitsForAFreeCell) {
    FrameObject* other = place("object002", 6, 2, 1, 0, 7, 8);
    const int32_t x = position_x(other), y = position_y(other);
    grab();
    cursor_at(6, 2);
    release();
    EXPECT_EQ(carried(), fixed_value(unit));
    cursor_at(6, 3);
    h.tick();
    EXPECT_EQ(carried(), 0);
    EXPECT_EQ(map()->get_tile_x(1, 6, 3), 5);
    // The occupied cell keeps its object and its tile.
    EXPECT_EQ(map()->get_tile_x(1, 6, 2), 7);
    EXPECT_EQ(map()->get_tile_y(1, 6, 2), 8);
    EXPECT_EQ(num(other, 3), 6);
    EXPECT_EQ(num(other, 4), 2);
    EXPECT_EQ(position_x(other), x);
    EXPECT_EQ(position_y(other), y);
}

// The carried value names an object only while it lives: once it has gone, the drag is over, and
// an object made later in its storage is not carried off.
TEST_F(Dragging, AnObjectThatGoesWhileCarriedEndsTheDrag) {
    grab();
    unit->destroy();
    h.tick();
    EXPECT_EQ(carried(), 0);
    FrameObject* newer = place("object001", 8, 6, 0);
    cursor_at(2, 2);
    h.tick(2);
    EXPECT_EQ(num(newer, 3), 8);
}

}  // namespace
