// The side column of layer and tool buttons: marked by name, sliding 8 pixels out of the map
// cursor's way on a level 35 cells wide (halving the distance each tick), and carrying its
// letters and icons along.
#include "game/events/editor_tools/editor_tools_test.h"

namespace {

class SideColumn : public EditorToolTest {
protected:
    // With S = 24 on the 854-pixel frame the column rests at 836, moves away toward 844, and the
    // band beside it runs from x 806 to 830.
    void SetUp() override {
        EditorToolTest::SetUp();
        set_num(f.instances_Data_sprite, 8, 24);
        set_num(f.instances_Data_general, 10, 35);
    }
    FrameObject* column_button(const char* name, int32_t x = 836, int32_t y = 100) {
        FrameObject* b = make("Editor_editorbutton", x, y);
        set_str(b, 0, RuntimeString(name));
        return b;
    }
    // The cursor's frame x for the next ticks, and the button's x after each. The map is moved so
    // that its cell (1, 1), with the mouse over it, is centred at that x.
    std::vector<int32_t> xs_with_cursor_at(FrameObject* button, int32_t cursor_x, int ticks) {
        f.instances_Game_topleft.newest->set_x(cursor_x - to_int(cell_size() * 1.5));
        cursor_at(1, 1);
        std::vector<int32_t> out;
        for (int i = 0; i < ticks; ++i) {
            h.tick();
            out.push_back(position_x(button));
        }
        return out;
    }
};

TEST_F(SideColumn, TheTenColumnButtonsAreMarkedOnlyInTheMapView) {
    const char* names[] = {"layer1",         "layer2",             "layer3",      "tool_normal", "tool_line",
                           "tool_rectangle", "tool_fillrectangle", "tool_select", "tool_fill",   "tool_erase"};
    set_str(f.instances_Data_editor, 2, str_level);
    FrameObject* early = column_button("layer2");
    h.tick();
    EXPECT_FALSE(flag(early, 10));
    set_str(f.instances_Data_editor, 2, str_editor);
    std::vector<FrameObject*> marked;
    for (const char* name : names) marked.push_back(column_button(name));
    FrameObject* other = column_button("return");
    h.tick();
    for (size_t i = 0; i < marked.size(); ++i) EXPECT_TRUE(flag(marked[i], 10)) << names[i];
    EXPECT_TRUE(flag(early, 10));
    EXPECT_FALSE(flag(other, 10));
}

TEST_F(SideColumn, TheColumnMovesAwayWhileTheCursorIsInTheBandAndBackAfter) {
    FrameObject* b = column_button("tool_fill");
    EXPECT_EQ(xs_with_cursor_at(b, 820, 4), (std::vector<int32_t>{840, 842, 843, 843}));
    EXPECT_EQ(xs_with_cursor_at(b, 806, 1), (std::vector<int32_t>{843})) << "still away at the band's left edge";
    EXPECT_EQ(xs_with_cursor_at(b, 840, 3), (std::vector<int32_t>{839, 837, 836}));
    EXPECT_EQ(xs_with_cursor_at(b, 806, 1), (std::vector<int32_t>{840})) << "the band's left edge";
    EXPECT_EQ(xs_with_cursor_at(b, 805, 1), (std::vector<int32_t>{838})) << "left of the band";

    set_num(f.instances_Data_editor_4, 22, 1);
    EXPECT_EQ(xs_with_cursor_at(b, 830, 1), (std::vector<int32_t>{838})) << "not away during the tutorial";
    set_num(f.instances_Data_editor_4, 22, 0);
    set_num(f.instances_Data_general, 10, 34);
    EXPECT_EQ(xs_with_cursor_at(b, 820, 1), (std::vector<int32_t>{838})) << "a narrower level";
    EXPECT_EQ(xs_with_cursor_at(b, 700, 1), (std::vector<int32_t>{838}));
    set_num(f.instances_Data_general, 10, 35);
    EXPECT_EQ(xs_with_cursor_at(b, 830, 1), (std::vector<int32_t>{841})) << "the band's right edge";
    // Outside the map view the column stays, wherever the cursor was left.
    EXPECT_EQ(xs_with_cursor_at(b, 700, 1), (std::vector<int32_t>{838}));
    b->set_x(841);
    set_str(f.instances_Data_editor, 2, str_level);
    EXPECT_EQ(xs_with_cursor_at(b, 700, 1), (std::vector<int32_t>{841})) << "only in the map view";
    b->set_x(836);
    set_str(f.instances_Data_editor, 2, str_editor);
    xs_with_cursor_at(b, 820, 1);
    b->set_x(836);
    set_str(f.instances_Data_editor, 2, str_level);
    EXPECT_EQ(xs_with_cursor_at(b, 820, 1), (std::vector<int32_t>{836}));
}

TEST_F(SideColumn, LettersAndIconsFollowTheirButtonInTheSameTick) {
    FrameObject* b = column_button("layer1", 820, 100);
    FrameObject* letter = make("Letter");
    set_num(letter, 0, fixed_value(b));
    set_num(letter, 3, -5);
    set_num(letter, 4, 7);
    FrameObject* icon = make("Editor_ebutton_icon", 3, 4);
    set_num(icon, 0, fixed_value(b));
    FrameObject* stray = make("Editor_ebutton_icon", 3, 4);
    set_num(stray, 0, fixed_value(column_button("return")));
    xs_with_cursor_at(b, 500, 1);
    EXPECT_EQ(position_x(b), 828);
    EXPECT_EQ(position_x(letter), 823);
    EXPECT_EQ(position_y(letter), 107);
    EXPECT_EQ(position_x(icon), 828);
    EXPECT_EQ(position_x(stray), 3) << "its button is not in the column";
    set_str(f.instances_Data_editor, 2, str_level);
    b->set_x(600);
    h.tick();
    EXPECT_EQ(position_x(letter), 823) << "only in the map view";
}

}  // namespace
