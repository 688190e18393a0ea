// Script functions of the view, the vision view and the room, called from scripts with typical
// and bad arguments: the border covers, the vision effect by depth, the viewer, the room offset
// with its script call and loops, and the size limit.
#include <algorithm>

#include "game/events/functions/function_results.h"
#include "game/events/in_game_test.h"
#include "game/events/test_palette.h"
#include "objects/active.h"
#include "support/temp_folder.h"

namespace {

// Two helpers make a sprite of a type and preset one number on it: the depth in number 14, or the
// cover side in number 0, where 0 is left or top and 1 is right or bottom.
class ViewFunctions : public InGameTest<> {
protected:
    Active* sprite(const char* type, double depth = 0) {
        auto* o = static_cast<Active*>(make(type));
        set_num(o, 14, depth);
        return o;
    }
    Active* cover(const char* type, double side) {
        auto* o = static_cast<Active*>(make(type));
        set_num(o, 0, side);
        return o;
    }
};

// With group_ingame 0, every vision, room and rotation call here leaves its numbers, effects,
// flags, visibility, script calls and loops untouched.
TEST_F(ViewFunctions, NothingMovesOutsideTheGame) {
    Active* u = sprite("object000", 12);
    h.define("u", arg(u));
    // Room offset number 15 is preset to 7, so any scroll would show up as a change.
    set_num(f.instances_Data_general_2, 15, 7);
    f.group_ingame = 0;
    h.clear_records();
    h.run_script(
        "MF_setupvision(u) MF_setupvision_single(u) MF_updatevision(3) MF_updatevisionpos(1, 2) MF_closevision()"
        " MF_scrollroom(1, 1) MF_setroomoffset(4, 4) MF_levelrotation(2)");
    EXPECT_EQ(u->effect, 0);
    EXPECT_FALSE(flag(u, 20));
    EXPECT_EQ(num(f.instances_Data_3d, 0), 0);
    EXPECT_EQ(num(f.instances_Data_sprite, 18), 0);
    EXPECT_EQ(num(f.instances_Data_general_2, 15), 7);
    EXPECT_EQ(num(f.instances_Data_general_2, 8), 0);
    EXPECT_TRUE(is_shown(u));
    EXPECT_TRUE(h.calls.empty());
    EXPECT_TRUE(h.loop_passes.empty()) << "no grid or cover loop";
}

TEST_F(ViewFunctions, TheVisionViewClosesInAndMarksTheUnitsByDepth) {
    Active* left = cover("Game_bordercover", 0);
    Active* right = cover("Game_bordercover", 1);
    Active* top = cover("Game_bordercover 2", 0);
    Active* bottom = cover("Game_bordercover 2", 1);
    top->set_position(5, 5);
    set_num(f.instances_Data_sprite, 8, 100);
    Active* wall = sprite("object000", 12);
    Active* floor = sprite("object001", 8);
    Active* high = sprite("object002", 16);
    high->set_effect(85);
    set_flag(high, 20, true);
    Active* vision = sprite("object003", 12);
    set_num(vision, 0, 4);
    Active* edge = sprite("edge", 20);
    Active* viewer = sprite("object004", 30);
    set_num(viewer, 20, 42), set_num(viewer, 5, 3), set_num(viewer, 2, 2);
    set_num(f.instances_Data_sprite, 17, 42);
    h.define("viewer", arg(viewer));
    // The horizontal covers start at y scale 3, so the test proves that the vision view puts them
    // back to 1.
    for (Active* cover : {top, bottom}) cover->set_y_scale(3.0f, false);  // as a bigger level left them
    h.clear_records();
    h.run_script("MF_setupvision(viewer)");

    EXPECT_EQ(position_x(left), -77);
    EXPECT_EQ(position_x(right), 691);
    EXPECT_EQ(left->x_scale, 2.0f);
    EXPECT_EQ(right->x_scale, 2.0f);
    EXPECT_EQ((std::vector<int>{position_x(top), position_y(top)}), (std::vector<int>{0, 0}));
    EXPECT_EQ(position_y(bottom), 380);
    EXPECT_EQ(top->y_scale, 1.0f);
    EXPECT_EQ(bottom->y_scale, 1.0f);
    // The edge at depth 20 is brought to 15 before the units are marked, which puts it among the
    // marked units.
    EXPECT_EQ(num(edge, 14), 15) << "edges come forward to depth 15 first";
    struct Expect {
        Active* unit;
        int effect;
        bool flagged;
    };
    // Units at depths 8, 12 and 15 get effect 85 and flag 20. The unit at 16 loses both even
    // though it had them. The vision object (number 0 = 4) and the viewer (number 20 matching
    // Data_sprite 17) are left unmarked.
    for (auto [unit, effect, flagged] : {Expect{wall, 85, true}, Expect{floor, 85, true}, Expect{edge, 85, true},
                                         Expect{high, 0, false}, Expect{vision, 0, false}, Expect{viewer, 0, false}})
        EXPECT_EQ((std::pair{unit->effect, flag(unit, 20)}), (std::pair{effect, flagged})) << unit->type_id;
    EXPECT_EQ(viewer->get_direction(), 8);
    EXPECT_EQ(num(f.instances_Data_3d, 0), 3) << "the view turns to the viewer's direction";
    EXPECT_EQ(num(f.instances_Data_sprite, 20), 3);
    EXPECT_EQ(h.call_count("setupvision_wall"), 2) << "the wall band: the unit at depth 12 and the edge";

    // Again: marked units keep what they have, the wall band is handed over once more.
    floor->set_effect(0);
    h.clear_records();
    h.run_script("MF_setupvision(0)");
    EXPECT_EQ(floor->effect, 0);
    EXPECT_EQ(h.call_count("setupvision_wall"), 2);
}

TEST_F(ViewFunctions, TheViewerMovesAndTheViewTurns) {
    Active* viewer = sprite("object000");
    Active* other = sprite("object001");
    set_num(viewer, 20, 5), set_num(other, 20, 6);
    set_num(f.instances_Data_sprite, 17, 5);
    viewer->set_scale(3.0f, true);
    set_num(f.instances_Data_3d, 1, 9);
    // MF_updatevision stores its value in Data_3d 0 and Data_sprite 20 and clears Data_3d 1, which
    // was preset to 9 to show that.
    h.run_script("MF_updatevision(2.5)");
    EXPECT_EQ((std::vector<double>{num(f.instances_Data_3d, 0), num(f.instances_Data_3d, 1),
                                   num(f.instances_Data_sprite, 20)}),
              (std::vector<double>{2.5, 0, 2.5}));
    set_num(f.instances_Data_3d, 1, 9);
    // The string '8' is read as the number 8. Again Data_3d 1 is cleared, and the viewer is
    // hidden, reset to scale 1 without resampling, and moved to (-10, -110). The other unit stays
    // visible.
    h.run_script("MF_updatevisionpos(7, '8')");
    EXPECT_EQ((std::vector<double>{num(f.instances_Data_sprite, 18), num(f.instances_Data_sprite, 19),
                                   num(f.instances_Data_3d, 1)}),
              (std::vector<double>{7, 8, 0}));
    EXPECT_EQ(viewer->x_scale, 1.0f);
    EXPECT_FALSE(viewer->active_flags & active_resample);
    EXPECT_FALSE(viewer->flags & object_visible);
    EXPECT_EQ((std::vector<int>{position_x(viewer), position_y(viewer)}), (std::vector<int>{-10, -110}));
    EXPECT_TRUE(other->flags & object_visible);
    h.define("u", arg(other));
    // A single setup marks just the given unit; a nil argument is ignored.
    h.run_script("MF_setupvision_single(u) MF_setupvision_single(nil)");
    EXPECT_EQ(other->effect, 85);
    EXPECT_TRUE(flag(other, 20));
}

TEST_F(ViewFunctions, ClosingTheVisionViewRemovesItsObjects) {
    Active* unit = sprite("object000", 12);
    unit->set_effect(85);
    Active* vision = sprite("object001");
    set_num(vision, 0, 4);
    Active* edge = sprite("edge", 15);
    Active* left = cover("Game_bordercover", 0);
    left->set_position(50, 50);
    set_num(f.instances_Data_sprite, 2, 1.5);
    // Closing destroys the vision object, sends edges back to depth 20, rescales units to
    // Data_sprite 2 (1.5) and returns the covers to (0, 0), but keeps effects.
    h.run_script("MF_closevision()");
    EXPECT_TRUE(destroyed(vision));
    EXPECT_FALSE(destroyed(unit));
    EXPECT_EQ(num(edge, 14), 20);
    EXPECT_EQ(unit->x_scale, 1.5f);
    EXPECT_EQ(unit->effect, 85) << "effects stay";
    EXPECT_EQ((std::vector<int>{position_x(left), position_y(left)}), (std::vector<int>{0, 0})) << "the covers go back";

    f.group_ingame = 0;
    // Clearing the borders works even with group_ingame 0 and destroys the edge.
    h.run_script("MF_clearborders()");
    EXPECT_TRUE(destroyed(edge)) << "not in game only";
}

// The room offset lives in numbers 15 and 16 of Data_general_2, starting at (100, 40). Scrolling
// truncates its step, so (1.9, -1.9) moves by (1, -1) to (101, 39). An absolute offset keeps
// fractions: 110.5 gives a shift of 9.5 and an anchor at 110. A string reads as 0, so the shift
// back is (-110.5, -30).
TEST_F(ViewFunctions, TheRoomMovesItsAnchorTellsTheScriptAndMovesTheGrid) {
    Active* unit = sprite("object000");
    set_num(f.instances_Data_general_2, 15, 100), set_num(f.instances_Data_general_2, 16, 40);
    struct Case {
        const char* call;
        double shift_x, shift_y;  // Data_vars numbers 0 and 1
        double x, y;              // the room offset
        const char* told;         // the call to the script
    };
    const Case cases[] = {
        {"MF_scrollroom(1.9, -1.9)", 1, -1, 101, 39, "updatescreen(integer 101, integer 39)"},
        {"MF_scrollroom()", 0, 0, 101, 39, "updatescreen(integer 101, integer 39)"},
        {"MF_setroomoffset(101, 39)", 0, 0, 101, 39, "updatescreen(integer 101, integer 39)"},
        {"MF_setroomoffset(110.5, 30)", 9.5, -9, 110.5, 30, "updatescreen(number 110.5, integer 30)"},
        {"MF_setroomoffset('x', 0)", -110.5, -30, 0, 0, "updatescreen(integer 0, integer 0)"},
    };
    Active* line = sprite("Grid_horizontal");
    Active* column = sprite("Grid_vertical");
    for (const Case& c : cases) {
        // Number 21 and the grid positions are reset before every case, so each case's clearing
        // and shift are measured alone.
        set_num(unit, 21, 8);
        line->set_position(200, 200);
        column->set_position(200, 200);
        h.clear_records();
        h.run_script(c.call);
        EXPECT_EQ((std::vector<double>{num(f.instances_Data_vars, 0), num(f.instances_Data_vars, 1),
                                       num(f.instances_Data_general_2, 15), num(f.instances_Data_general_2, 16)}),
                  (std::vector<double>{c.shift_x, c.shift_y, c.x, c.y}))
            << c.call;
        FrameObject* anchor = f.instances_Game_topleft.newest;
        EXPECT_EQ(position_x(anchor), int(c.x)) << c.call;
        EXPECT_EQ(position_y(anchor), int(c.y)) << c.call;
        EXPECT_EQ(num(unit, 21), 0) << c.call;
        ASSERT_EQ(h.calls.size(), 1u) << c.call;
        EXPECT_EQ(h.calls[0].text(), c.told);
        // The grid lines move by the shift, truncated: 200 + 9.5 gives 209 and 200 - 110.5 gives
        // 89.
        EXPECT_EQ((std::vector<int>{position_x(line), position_y(line)}),
                  (std::vector<int>{int(200 + c.shift_x), int(200 + c.shift_y)}))
            << c.call << ": the grid moves with the room";
        EXPECT_EQ((std::vector<int>{position_x(column), position_y(column)}),
                  (std::vector<int>{int(200 + c.shift_x), int(200 + c.shift_y)}))
            << c.call << ": its columns too";
    }

    set_num(line, 0, 0);
    // Rotation stores its value in number 8 of Data_general_2 and clears number 9.
    h.run_script("MF_levelrotation(3)");
    EXPECT_EQ(num(f.instances_Data_general_2, 8), 3);
    EXPECT_EQ(num(f.instances_Data_general_2, 9), 0);
    EXPECT_EQ(num(unit, 21), -8);
    EXPECT_EQ(num(line, 0), 1) << "the grid is drawn again: the old lines are marked to go";
}

// A separate fixture, because this test writes Data/limit.png and loads it as a frame.
class SizeLimit : public InGameTest<InTempFolder> {};

TEST_F(SizeLimit, ScalesDownOnlyAndOnce) {
    f.group_ingame = 0;                                    // not in game only
    auto* unit = static_cast<Active*>(make("object154"));  // shows a 40 x 20 picture
    write_png("Data/limit.png", 40, 20, 0xFFFFFFFFu);
    unit->replace_frame(RuntimeString("./Data/limit.png"), unit->current_animation, unit->animation_direction,
                        unit->frame_index, 0, 0, 0, 0, 0);
    unit->set_scale(1.0f, true);
    // Box edges 0 to 3 give left, top, right and bottom, so width and height come from their
    // differences, and side is the larger of the two.
    int width = unit->get_box_edge(2) - unit->get_box_edge(0), height = unit->get_box_edge(3) - unit->get_box_edge(1);
    int side = std::max(width, height);
    ASSERT_GT(side, 0);
    h.define("u", arg(unit));
    // A limit of twice the side leaves the scale at 1, but the width, height and side are still
    // written to Data_vars 3, 4 and 5.
    h.run_script("MF_limitsize(u, " + std::to_string(side * 2) + ")");
    EXPECT_EQ(unit->x_scale, 1.0f);
    EXPECT_EQ((std::vector<double>{num(f.instances_Data_vars, 3), num(f.instances_Data_vars, 4),
                                   num(f.instances_Data_vars, 5)}),
              (std::vector<double>{double(width), double(height), double(side)}));
    // Half the side scales both axes to about 0.5 without resampling. std::to_string passes the
    // limit as a decimal with six places.
    h.run_script("MF_limitsize(u, " + std::to_string(side / 2.0) + ")");
    EXPECT_NEAR(unit->x_scale, 0.5, 0.02);
    EXPECT_EQ(unit->x_scale, unit->y_scale);
    EXPECT_FALSE(unit->active_flags & active_resample);
    float halved = unit->x_scale;
    // Running again with the same limit leaves the scale near the halved value rather than halving
    // it again, because the measured box already includes the scale.
    h.run_script("MF_limitsize(u, " + std::to_string(side / 2.0) + ")");
    EXPECT_NEAR(unit->x_scale, halved, 0.05) << "the box already holds the scale";
    h.define("list", arg(f.instances_levellist.newest));
    // A non-object, a list object and a NaN limit all leave the scale unchanged.
    h.run_script("MF_limitsize(0, 1) MF_limitsize(list, 1) MF_limitsize(u, 0/0)");
    EXPECT_NEAR(unit->x_scale, halved, 0.05);
}

}  // namespace
