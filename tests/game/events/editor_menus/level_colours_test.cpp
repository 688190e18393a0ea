// The add-level menu's colour pickers: markers walk the palette with the held direction, the level
// keeps both cells as text and takes the colour cell's tint, and select leaves picking mode.
#include "game/constants/string_constants.h"
#include "game/events/interface_test.h"
#include "objects/data_objects.h"

namespace {

// Every test starts in the add-level menu with picking on, a 4 by 3 colour selector, and a level
// linked through number 12 of Data_editor; string 2 of Data_editor_2 chooses which marker the held
// direction moves.
class LevelColours : public InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        f.group_editor = 1;
        set_str(f.instances_Data_editor, 2, str_addlevel);
        selector = make("Editor_colourselector");
        set_str(selector, 1, str_addlevel);
        set_num(selector, 0, 4);  // columns
        set_num(selector, 1, 3);  // rows
        level = make("level");
        set_num(f.instances_Data_editor, 12, fixed_value(level));
        set_num(f.instances_Data_editor_2, 22, 1);  // picking
        // Only row 0 is painted: column x gets 0x101010 times x + 1, so column 3 holds 0x404040,
        // the tint expected once the colour marker reaches the last column.
        for (int x = 0; x < 4; ++x) paint_palette(x, 0, 0x101010u * uint32_t(x + 1));
    }
    // One update with the direction held and the menu cooldown run down.
    void hold(int dx, int dy) {
        // The cooldown is zeroed before every held tick, since a move leaves it at 9, as the first
        // test checks.
        set_num(f.instances_Data_editor, 7, 0);
        set_num(f.instances_Data_controls, 1, dx);
        set_num(f.instances_Data_controls, 2, dy);
        h.tick();
    }
    // The level keeps the colour cell in string 9 and the clear cell in string 8, each as
    // column,row text such as 3,0.
    std::string colour() const { return std::string(str(level, 9).view()); }
    std::string clear() const { return std::string(str(level, 8).view()); }
    FrameObject* selector = nullptr;
    FrameObject* level = nullptr;
};

TEST_F(LevelColours, TheColourMarkerStopsOnThePalettesLastColumn) {
    set_str(f.instances_Data_editor_2, 2, str_setcolour);
    set_str(level, 9, RuntimeString("2,0"));
    set_str(level, 8, RuntimeString("1,2"));
    hold(0, 0);  // the markers are read from the level
    hold(1, 0);
    EXPECT_EQ(colour(), "3,0");
    EXPECT_EQ(clear(), "1,2");
    EXPECT_EQ(num(f.instances_Data_editor, 7), 9) << "set to 10, then counted down later in the tick";
    hold(1, 0);
    EXPECT_EQ(colour(), "3,0") << "column 4 is past the palette";
    EXPECT_EQ(level->colour & 0xFFFFFFu, 0x404040u) << "the last column's pixel, not black";
    hold(0, -1);
    EXPECT_EQ(colour(), "3,0") << "row 0 is the top";

    // The picker's x is the selector's left edge plus three cells plus half a cell, the centre of
    // column 3, with the cell size read from number 9 of Data_general.
    h.tick();  // the markers are rebuilt from the level and placed on the palette
    FrameObject* marker = f.instances_Editor_palettepicker.newest;
    double cell = num(f.instances_Data_general, 9);
    EXPECT_EQ(position_x(marker), to_int(selector->get_box_edge(0) + 3 * cell + cell * 0.5));
    EXPECT_TRUE(is_shown(marker));
}

// An empty clear cell starts at 0,0, so holding down gives 0,1; right twice then left goes 1,1,
// 2,1 and back to 1,1, while the colour cell stays 1,1 throughout.
TEST_F(LevelColours, TheClearMarkerMovesAndSelectEndsPicking) {
    set_str(f.instances_Data_editor_2, 2, str_setclearcolour);
    set_str(level, 9, RuntimeString("1,1"));
    set_str(level, 8, RuntimeString());
    hold(0, 0);
    hold(0, 1);
    EXPECT_EQ(clear(), "0,1") << "an empty clear colour starts on cell 0,0";
    EXPECT_EQ(colour(), "1,1");
    hold(1, 0);
    hold(1, 0);
    hold(-1, 0);
    EXPECT_EQ(clear(), "1,1");

    set_num(f.instances_Data_editor, 7, 0);
    set_num(f.instances_Data_controls, 8, 1);
    // Records are cleared so that only the select tick's makeselection call is counted.
    h.clear_records();
    h.tick();
    EXPECT_EQ(num(f.instances_Data_editor_2, 22), 0);
    EXPECT_EQ(num(f.instances_Data_editor, 7), 4) << "set to 5, then counted down later in the tick";
    ASSERT_EQ(calls_of({"makeselection"}).size(), 1u);
    for (const RecordedCall& c : h.calls)
        if (c.name == "makeselection") {
            EXPECT_EQ(c.args, (std::vector<std::string>{"table {string setcolour, string setclearcolour}", "integer 3"}));
        }
}

// With no colour cell, both pickers are hidden even though the clear cell is set, and the second
// picker's number 3 is -1.
TEST_F(LevelColours, ALevelWithoutColourShowsNoMarker) {
    set_str(level, 9, RuntimeString());
    set_str(level, 8, RuntimeString("2,2"));
    h.tick();
    EXPECT_FALSE(is_shown(f.instances_Editor_palettepicker.newest));
    EXPECT_FALSE(is_shown(f.instances_Editor_palettepicker_2.newest));
    EXPECT_EQ(num(f.instances_Editor_palettepicker_2, 3), -1);
}

TEST_F(LevelColours, TheClicksDrawFromTheSharedGenerator) {
    set_str(f.instances_Data_editor_2, 2, str_setcolour);
    set_str(level, 9, RuntimeString("1,0"));
    set_str(level, 8, RuntimeString("1,1"));
    hold(0, 0);
    set_num(f.instances_Data_editor, 7, 0);
    set_num(f.instances_Data_controls, 1, 1);
    // The move and done handlers are called directly through expect_shared_variant with click_ and
    // 5; the state checks after each call show that the handler still acted.
    expect_shared_variant([&] { f.editor_levelcolour_move_right(); }, "click_", 5);
    EXPECT_EQ(colour(), "2,0");

    set_num(f.instances_Data_editor, 7, 0);
    set_num(f.instances_Data_controls, 1, 0);
    set_num(f.instances_Data_controls, 8, 1);
    expect_shared_variant([&] { f.editor_levelcolour_done_colour(); }, "click_", 5);
    EXPECT_EQ(num(f.instances_Data_editor_2, 22), 0);
}

}  // namespace
