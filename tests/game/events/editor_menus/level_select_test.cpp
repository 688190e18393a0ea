// The level-select cursor: the cell of the highlighted button or of the one under the mouse, the
// glide halfway per tick that rests one pixel short from the left, and the name text drawn again
// every tick for the remembered button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/constants/string_constants.h"
#include "game/events/interface_test.h"
#include "objects/data_objects.h"

namespace {

// The fixture turns the editor group on and makes the level select the current menu through string
// 2 of Data_editor. It also parks the mouse at (0, 470), where the tests expect no button under
// it.
class LevelSelect : public InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        f.group_editor = 1;
        set_str(f.instances_Data_editor, 2, str_levelselect);
        h.move_mouse(0, 470);
    }
    // The button's name goes in string 0 and its text, "text of <name>", in string 2, which is
    // what levelname_old receives. Column and row go in numbers 3 and 4, and the cursor copies
    // them into its own numbers 3 and 4.
    FrameObject* level_button(const char* name, int x, int y, double column, double row) {
        FrameObject* o = button("Editor_levelbutton", x, y);
        set_str(o, 0, RuntimeString(name));
        set_str(o, 2, RuntimeString(std::string("text of ") + name));
        set_num(o, 3, column);
        set_num(o, 4, row);
        return o;
    }
    FrameObject* placer() const { return f.instances_Editor_tileplacer.newest; }
    double cell(int k) const { return num(f.instances_Editor_tileplacer, k); }
};

TEST_F(LevelSelect, TheCursorGlidesHalfwayAndRestsOnePixelShortFromTheLeft) {
    struct Case {
        int from, to;
        std::vector<int> path;
    } cases[] = {
        {100, 140, {120, 130, 135, 137, 138, 139, 139}},
        {140, 100, {120, 110, 105, 102, 101, 100, 100}},
    };
    for (const Case& c : cases) {
        destroy_all(f.instances_Editor_levelbutton);
        h.tick();
        FrameObject* target = level_button("b", c.to, 200, 2, 1);
        // Naming "b" in string 2 of Data_editor_2 makes it the highlighted button, so the cursor
        // aims at its cell with the mouse far away.
        set_str(f.instances_Data_editor_2, 2, RuntimeString("b"));
        placer()->set_position(c.from, 200);
        for (int expected : c.path) {
            h.tick();
            EXPECT_EQ(position_x(placer()), expected) << c.from << " to " << c.to;
            EXPECT_EQ(position_y(placer()), 200);
        }
        // Number 5 of the cursor holds the button on its cell as a fixed value.
        EXPECT_EQ(object_from_fixed(cell(5)), target);
    }
}

TEST_F(LevelSelect, TheHighlightedButtonWinsAndItsNameIsDrawnAgainEveryTick) {
    FrameObject* hovered = level_button("a", 300, 100, 1, 0);
    level_button("b", 500, 100, 2, 0);
    h.move_mouse(305, 105);
    h.tick();
    EXPECT_EQ(cell(3), 1) << "the button under the mouse";
    EXPECT_EQ(object_from_fixed(cell(5)), hovered);

    // The highlighted name outranks the hovered button "a", moving the cell from column 1 to
    // column 2.
    set_str(f.instances_Data_editor_2, 2, RuntimeString("b"));
    // Only the letter and custom text tagged with str_leveltext are redrawn (destroyed); an
    // untagged letter is left alone.
    FrameObject* letter = make("Letter");
    set_str(letter, 0, str_leveltext);
    FrameObject* other_letter = make("Letter");
    FrameObject* text = make("Hud_customtext");
    set_str(text, 1, str_leveltext);
    h.clear_records();
    h.tick();
    EXPECT_EQ(cell(3), 2) << "the highlighted button";
    EXPECT_TRUE(destroyed(letter));
    EXPECT_TRUE(destroyed(text));
    EXPECT_FALSE(destroyed(other_letter));
    ASSERT_EQ(calls_of({"levelname_old"}).size(), 1u);
    for (const RecordedCall& c : h.calls)
        if (c.name == "levelname_old") {
            EXPECT_EQ(c.args, (std::vector<std::string>{"string text of b", "integer 0", "integer 1"}));
        }

    // A stale object value with no button on cell 9, no highlighted name and the mouse off every
    // button must not draw a name.
    set_num(f.instances_Editor_tileplacer, 5, stale_value());
    set_num(f.instances_Editor_tileplacer, 3, 9);  // no button on this cell keeps the stale value
    set_str(f.instances_Data_editor_2, 2, RuntimeString());
    h.move_mouse(0, 470);
    h.clear_records();
    h.tick();
    EXPECT_TRUE(calls_of({"levelname_old"}).empty()) << "no button, no call";
}

}  // namespace
