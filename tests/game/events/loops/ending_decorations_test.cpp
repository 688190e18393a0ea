// Decorations made one per pass: the ending's sprouts from the flower list, the ring of small
// blobs round a finished blob, and a transition's blobs.
#include "../in_game_test.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/data_objects.h"

namespace {

using EndingDecorations = InGameTest<>;

TEST_F(EndingDecorations, SproutsNeedTheEndingFlowerAndSitAtTheCornerWithoutALine) {
    auto* list = static_cast<ListObject*>(f.instances_levellist.newest);
    ASSERT_NE(list, nullptr);
    list->clear();
    list->add_line(RuntimeString("6,8"));
    FrameObject* corner = newest(f.instances_Game_topleft);
    corner->set_position(270, 160);
    make("Flower_center");  // a flower of the level
    f.run_loop<Loop::endingflowers>(3);
    EXPECT_EQ(instance_count(f.instances_Ending_sprout), 0) << "no ending flower";

    // The flower 30 right of and 40 below the corner: 50 from it, and 40 from (6, 8) past it.
    FrameObject* flower = make("Flower_center", position_x(corner) + 30, position_y(corner) + 40);
    set_str(flower, 1, str_endingflower);
    f.run_loop<Loop::endingflowers>(3);
    ASSERT_EQ(instance_count(f.instances_Ending_sprout), 3);
    std::vector<std::tuple<int32_t, int32_t, double>> sprouts;  // place from the corner, distance
    each_instance(f.instances_Ending_sprout, [&](FrameObject* o) {
        sprouts.emplace_back(position_x(o) - position_x(corner), position_y(o) - position_y(corner), num(o, 1));
        EXPECT_FALSE(is_shown(o));
        EXPECT_FLOAT_EQ(static_cast<Active*>(o)->x_scale, 0.001f) << "they grow from nothing";
    });
    std::sort(sprouts.begin(), sprouts.end());
    EXPECT_EQ(sprouts, (std::vector<std::tuple<int32_t, int32_t, double>>{{0, 0, 50}, {0, 0, 50}, {6, 8, 40}}));

    // The small-screen edition scales the place by its cell size and moves it up and left.
    destroy_all(f.instances_Ending_sprout);
    h.tick();
    f.group_ingame = 1;
    set_str(f.instances_Data_general, 5, str_m);
    set_num(f.instances_Data_sprite, 1, 20);
    f.run_loop<Loop::endingflowers>(1);
    ASSERT_EQ(instance_count(f.instances_Ending_sprout), 1);
    FrameObject* small = f.instances_Ending_sprout.newest;
    EXPECT_EQ(position_x(small) - position_x(corner), 6 * 20 - 64);
    EXPECT_EQ(position_y(small) - position_y(corner), 8 * 20 - 28);
}

TEST_F(EndingDecorations, AFinishedBlobIsRingedEveryFifteenDegrees) {
    f.run_loop<Loop::ending_done_subblob>(24);
    EXPECT_EQ(instance_count(f.instances_Ending_done_subblob), 0) << "no finished blob";
    finished_blob(400, 200, 2);
    f.run_loop<Loop::ending_done_subblob>(24);
    ASSERT_EQ(instance_count(f.instances_Ending_done_subblob), 24);
    // A ring of radius 2 x 1.2 x 49 = 117.6 about (400, 200).
    std::map<double, std::pair<double, double>> ring;
    each_instance(f.instances_Ending_done_subblob, [&](FrameObject* o) {
        ring[num(o, 6)] = {num(o, 3), num(o, 4)};
        EXPECT_GE(num(o, 5), 0.95 * 2 / 6);
        EXPECT_LE(num(o, 5), 1.05 * 2 / 6);
        EXPECT_DOUBLE_EQ(num(o, 8), num(o, 5) * 0.95);
    });
    ASSERT_EQ(ring.size(), 24u);
    EXPECT_EQ(ring.begin()->first, 0);
    EXPECT_EQ(ring.rbegin()->first, 345);
    struct Case {
        double angle, x, y;
    };
    for (const Case& c : {Case{0, 517.6, 200}, Case{30, 501.844587485, 141.2}, Case{90, 400, 82.4},
                          Case{180, 282.4, 200}, Case{270, 400, 317.6}}) {
        SCOPED_TRACE(c.angle);
        EXPECT_NEAR(ring[c.angle].first, c.x, 1e-9);
        EXPECT_NEAR(ring[c.angle].second, c.y, 1e-9);
    }
}

TEST_F(EndingDecorations, ATransitionScattersTwoBlobsAPassFromOutsideAnEdge) {
    f.run_loop<Loop::blobsy>(5);
    EXPECT_EQ(instance_count(f.instances_Transition_blob), 10);
    // Pass i sends one blob toward (-80, 64i - 80) and one toward the left edge, from row 0 on down
    // in steps of 64 after the second pass.
    std::multiset<std::pair<double, double>> targets;
    each_instance(f.instances_Transition_blob, [&](FrameObject* o) { targets.insert({num(o, 12), num(o, 13)}); });
    EXPECT_EQ(targets, (std::multiset<std::pair<double, double>>{{-80, -80}, {-80, -16}, {-80, 48}, {-80, 112}, {-80, 176},
                                                                 {0, 0}, {0, 0}, {0, 0}, {0, 64}, {0, 128}}));
    each_instance(f.instances_Transition_blob, [&](FrameObject* o) {
        const int32_t x = position_x(o), y = position_y(o);
        const bool side = num(o, 5) == 1;
        if (side) EXPECT_TRUE((x == -64 || x == f.width + 64) && y >= 0 && y <= f.height) << x << "," << y;
        else EXPECT_TRUE((y == -64 || y == f.height + 64) && x >= 0 && x <= f.width) << x << "," << y;
        EXPECT_TRUE(flag(o, 10));
    });
}

}  // namespace
