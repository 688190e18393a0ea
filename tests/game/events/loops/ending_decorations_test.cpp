// Decorations made one per pass: the ending's sprouts from the flower list, the ring of small
// blobs round a finished blob, and a transition's blobs.
#include "../in_game_test.h"

#include <algorithm>
#include <cmath>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/data_objects.h"

namespace {

using EndingDecorations = InGameTest<>;

TEST_F(EndingDecorations, SproutsNeedTheEndingFlowerAndSitAtTheCornerWithoutALine) {
    auto* list = static_cast<ListObject*>(f.instances_levellist.newest);
    ASSERT_NE(list, nullptr);
    list->clear();
    list->add_line(RuntimeString("10,20"));
    f.run_loop<Loop::endingflowers>(3);
    EXPECT_EQ(instance_count(f.instances_Ending_sprout), 0) << "no ending flower";

    FrameObject* flower = make("Flower_center", 300, 200);
    set_str(flower, 1, str_endingflower);
    f.run_loop<Loop::endingflowers>(3);
    ASSERT_EQ(instance_count(f.instances_Ending_sprout), 3);
    FrameObject* corner = newest(f.instances_Game_topleft);
    std::vector<std::pair<int32_t, int32_t>> places;
    each_instance(f.instances_Ending_sprout, [&](FrameObject* o) {
        places.emplace_back(position_x(o) - position_x(corner), position_y(o) - position_y(corner));
        EXPECT_FALSE(is_shown(o));
        const double dx = position_x(o) - position_x(flower), dy = position_y(o) - position_y(flower);
        EXPECT_DOUBLE_EQ(num(o, 1), std::sqrt(dx * dx + dy * dy));
    });
    std::sort(places.begin(), places.end());
    EXPECT_EQ(places, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {0, 0}, {10, 20}}));
}

TEST_F(EndingDecorations, AFinishedBlobIsRingedEveryFifteenDegrees) {
    f.run_loop<Loop::ending_done_subblob>(24);
    EXPECT_EQ(instance_count(f.instances_Ending_done_subblob), 0) << "no finished blob";
    FrameObject* blob = make("Ending_done_blob");
    set_num(blob, 0, 1);
    set_num(blob, 6, 1);
    set_num(blob, 3, 400);
    set_num(blob, 4, 200);
    set_num(blob, 5, 2);
    f.run_loop<Loop::ending_done_subblob>(24);
    ASSERT_EQ(instance_count(f.instances_Ending_done_subblob), 24);
    each_instance(f.instances_Ending_done_subblob, [](FrameObject* o) {
        const double angle = num(o, 6);
        EXPECT_EQ(std::fmod(angle, 15), 0);
        EXPECT_DOUBLE_EQ(num(o, 3), 400 + 2 * 1.2 * 49 * cosd(angle));
        EXPECT_DOUBLE_EQ(num(o, 4), 200 - 2 * 1.2 * 49 * sind(angle));
        EXPECT_LE(num(o, 5), 1.2);
    });
}

TEST_F(EndingDecorations, ATransitionScattersTwoBlobsAPassFromOutsideAnEdge) {
    f.run_loop<Loop::blobsy>(5);
    EXPECT_EQ(instance_count(f.instances_Transition_blob), 10);
    each_instance(f.instances_Transition_blob, [&](FrameObject* o) {
        const int32_t x = position_x(o), y = position_y(o);
        const bool side = num(o, 5) == 1;
        if (side) EXPECT_TRUE((x == -64 || x == f.width + 64) && y >= 0 && y <= f.height) << x << "," << y;
        else EXPECT_TRUE((y == -64 || y == f.height + 64) && x >= 0 && x <= f.width) << x << "," << y;
        EXPECT_TRUE(flag(o, 10));
    });
}

}  // namespace
