// The object-editing preview (colour every tick, a direction step every 26 ticks, the blink of a
// text object) and the object colour menu (its marker loaded once, moved and clamped on the
// palette, the object tinted with it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/constants/string_constants.h"
#include "game/events/interface_test.h"
#include "objects/data_objects.h"

namespace {

// Fixture for the object-editing screens. The edited object is a hidden "object001" that the code
// finds through the handle in Data_editor value 12. An 8 by 3 palette is painted with a different
// colour in each cell, so any tint read back names the cell it came from.
class ObjectEditing : public InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        f.group_editor = 1;
        set_num(f.instances_Data_general, 2, 5);  // the editor's game state
        object = make("object001");
        object->set_visible(false);
        set_num(f.instances_Data_editor, 12, fixed_value(object));
        // The palette is 8 columns by 3 rows, matching the 8 and 3 that ObjectColourMenu gives the
        // selector.
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 3; ++y) paint_palette(x, y, pixel(x, y));
    }
    // Every cell gets a different value, and the 0x100000 base keeps each one away from 0. For
    // example, pixel(3, 2) = 0x100000 + 0x30 + 0x2000 + 1 = 0x102031.
    static uint32_t pixel(int x, int y) { return uint32_t(0x100000 + 0x10 * x + 0x1000 * y + 1); }
    // Only the low 24 bits are compared, so whatever the top byte of the colour holds never enters
    // the checks.
    uint32_t tint() const { return object->colour & 0xFFFFFFu; }
    // Keeps the second argument of each "getobjectcolour" call, such as "string colour" or "string
    // active". This shows which colour was asked for and how many times.
    std::vector<std::string> colour_calls() const {
        std::vector<std::string> out;
        for (const RecordedCall& c : h.calls)
            if (c.name == "getobjectcolour") out.push_back(c.args.at(1));
        return out;
    }
    FrameObject* object = nullptr;
};

TEST_F(ObjectEditing, ThePreviewTintsEveryTickAndTurnsEvery26Ticks) {
    set_str(f.instances_Data_editor, 2, str_objectedit);
    h.answer("getobjectcolour", {"3", "2"});
    FrameObject* numbers = make("Editor_number");
    set_str(numbers, 0, str_objectedit);
    numbers->set_visible(false);
    set_num(f.instances_Data_editor_4, 22, 1);  // the tutorial keeps the numbers hidden
    set_num(object, 2, 4);
    object->set_direction(7, true);
    // Across 25 ticks the colour is asked for on every tick, but the direction does not move. So
    // 25 calls are expected and the direction is still 7.
    h.tick(25);
    EXPECT_EQ(object->get_direction(), 7);
    EXPECT_EQ(tint(), pixel(3, 2));
    EXPECT_TRUE(is_shown(object));
    EXPECT_FALSE(is_shown(numbers));
    EXPECT_EQ(h.call_count("getobjectcolour"), 25);
    ASSERT_FALSE(h.calls.empty());
    EXPECT_EQ(h.calls[0].args, (std::vector<std::string>{h.results(arg(object))[0], "string colour"}));
    h.tick();
    EXPECT_EQ(object->get_direction(), 0) << "type 4: (7 + 1) mod 4";
    // The step resets the tick counter in Data_vars value 2.
    EXPECT_EQ(num(f.instances_Data_vars, 2), 0);
    set_num(f.instances_Data_editor_4, 22, 0);
    // The next step comes 26 ticks later. With the tutorial flag cleared, the numbers show again.
    h.tick(26);
    EXPECT_EQ(object->get_direction(), 1);
    EXPECT_TRUE(is_shown(numbers));
}

// Each case gives an animation type, a starting direction and the direction expected after each
// step. For example, type 0 from 24 goes 24 + 8 = 32, which wraps to 0, then 8. Type -1 drops to 0
// and stays there.
TEST_F(ObjectEditing, EachAnimationTypeStepsThroughItsDirections) {
    struct Case {
        double type;
        int from;
        std::vector<int> steps;
    } cases[] = {
        {1, 14, {15, 0, 1}}, {-1, 5, {0, 0}}, {0, 24, {0, 8}}, {2, 30, {6, 14}}, {3, 0, {8, 16}}, {4, 7, {0, 1, 2, 3, 0}},
    };
    set_str(f.instances_Data_editor, 2, str_objectedit);
    for (const Case& c : cases) {
        set_num(object, 2, c.type);
        object->set_direction(c.from, true);
        for (int expected : c.steps) {
            // The counter then stands one short of the 26-tick step, so every tick here is a step.
            set_num(f.instances_Data_vars, 2, 25);  // the step falls in the next tick
            h.tick();
            EXPECT_EQ(object->get_direction(), expected) << "type " << c.type << " from " << c.from;
        }
    }
}

// The object is a text object, so its tint changes only at the direction steps. It alternates
// between the cell returned for 'colour' (2, 1) and the cell returned otherwise (5, 0).
TEST_F(ObjectEditing, ATextObjectBlinksBetweenItsColours) {
    set_str(object, 1, str_text);
    h.define("getobjectcolour", "function(o, which) if which == 'colour' then return 2, 1 end return 5, 0 end");
    set_str(f.instances_Data_editor, 2, str_objectedit);
    uint32_t untouched = tint();
    h.tick(25);
    EXPECT_EQ(tint(), untouched) << "a text object is tinted only at the steps";
    h.tick();
    EXPECT_EQ(tint(), pixel(2, 1));
    h.tick(26);
    EXPECT_EQ(tint(), pixel(5, 0));
    h.tick(26);
    EXPECT_EQ(tint(), pixel(2, 1));
}

// Fixture for the colour menu. The selector sits at (400, 100) with values 8 and 3, and
// Data_sprite value 8 sets 20 pixels per palette cell.
class ObjectColourMenu : public ObjectEditing {
protected:
    void SetUp() override {
        ObjectEditing::SetUp();
        set_str(f.instances_Data_editor, 2, str_object_colour);
        selector = make("Editor_colourselector", 400, 100);
        set_str(selector, 1, str_object_colour);
        set_num(selector, 0, 8);
        set_num(selector, 1, 3);
        set_num(f.instances_Data_sprite, 8, 20);
    }
    // One update with the direction held and the menu cooldown run down; the sounds it played.
    int hold(int dx, int dy) {
        set_num(f.instances_Data_editor, 7, 0);
        set_num(f.instances_Data_controls, 1, dx);
        set_num(f.instances_Data_controls, 2, dy);
        int sounds = sounds_in();
        set_num(f.instances_Data_controls, 1, 0);
        set_num(f.instances_Data_controls, 2, 0);
        return sounds;
    }
    FrameObject* marker() const { return f.instances_Editor_palettepicker.newest; }
    FrameObject* selector = nullptr;
};

TEST_F(ObjectColourMenu, TheMarkerLoadsOncePerOpeningAndStopsOnThePalettesEdges) {
    h.answer("getobjectcolour", {"0", "2"});
    h.tick(3);
    EXPECT_EQ(colour_calls(), (std::vector<std::string>{"string colour"}));
    EXPECT_EQ(tint(), pixel(0, 2));
    EXPECT_TRUE(is_shown(marker()));
    // The marker is centred in its cell: left edge + column 0 × 20 + 10. The y line below gives
    // top edge + row 2 × 20 + 10.
    EXPECT_EQ(position_x(marker()), to_int(selector->get_box_edge(0) + 0 * 20 + 10));
    EXPECT_EQ(position_y(marker()), to_int(selector->get_box_edge(1) + 2 * 20 + 10));

    EXPECT_EQ(hold(-1, 0), 1) << "the click plays even when the marker cannot move";
    EXPECT_EQ(num(marker(), 3), 0);
    // An accepted move sets the menu cooldown to 10.
    EXPECT_EQ(num(f.instances_Data_editor, 7), 10);
    hold(0, 1);
    EXPECT_EQ(num(marker(), 4), 2) << "the last row";
    // Nine moves right from column 0 stop at 7.
    for (int i = 0; i < 9; ++i) hold(1, 0);
    EXPECT_EQ(num(marker(), 3), 7) << "the last column of a palette 8 wide";
    EXPECT_EQ(tint(), pixel(7, 2));
    EXPECT_EQ(position_x(marker()), to_int(selector->get_box_edge(0) + 7 * 20 + 10));
    EXPECT_EQ(colour_calls().size(), 1u) << "moving does not ask again";

    h.clear_records();
    // With value 20 set, the next load asks for "active" once.
    set_num(f.instances_Data_editor, 20, 1);  // the active colour
    h.tick(2);
    EXPECT_EQ(colour_calls(), (std::vector<std::string>{"string active"}));
}

// "-1, -1" means no cell, so the tint is left alone. A right move clamps the column to 0, but row
// -1 is still off the palette, so the tint becomes 0 and the marker stays hidden. A down move
// brings the row to 0.
TEST_F(ObjectColourMenu, NoCellHidesTheMarkerUntilAMoveClampsIt) {
    h.answer("getobjectcolour", {"-1", "-1"});
    object->set_colour(0x123456);
    h.tick(2);
    EXPECT_FALSE(is_shown(marker()));
    EXPECT_EQ(tint(), 0x123456u);
    hold(1, 0);
    EXPECT_EQ(num(marker(), 3), 0);
    EXPECT_EQ(tint(), 0u) << "row -1 is off the palette";
    EXPECT_FALSE(is_shown(marker()));
    hold(0, 1);
    EXPECT_EQ(tint(), pixel(0, 0));
    h.tick();
    EXPECT_TRUE(is_shown(marker())) << "row 0 is on the palette";
    EXPECT_EQ(tint(), pixel(0, 0));
}

// With a stale handle, the move asks for no colour and leaves the cooldown at 0, so nothing
// happens.
TEST_F(ObjectColourMenu, AStaleObjectIsLeftAlone) {
    set_num(f.instances_Data_editor, 12, stale_value());
    h.answer("getobjectcolour", {"1", "1"});
    h.clear_records();
    hold(1, 0);
    EXPECT_TRUE(colour_calls().empty());
    EXPECT_EQ(num(f.instances_Data_editor, 7), 0);
}

TEST_F(ObjectColourMenu, TheClickDrawsFromTheSharedGenerator) {
    h.answer("getobjectcolour", {"2", "1"});
    h.tick(2);
    set_num(f.instances_Data_editor, 7, 0);
    set_num(f.instances_Data_controls, 1, 1);
    // After one move right, the loaded column 2 becomes 3.
    expect_shared_variant([&] { f.editor_objcolour_move_right(); }, "click_", 5);
    EXPECT_EQ(num(marker(), 3), 3);
}

}  // namespace
