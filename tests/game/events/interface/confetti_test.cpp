// Completion confetti: pieces rise from below the frame every 30 idle ticks in the main menu of a
// completed game, turn and slow down, stay at the back and go above the top.
#include "game/constants/string_constants.h"
#include "game/events/interface_test.h"

namespace {

class Confetti : public InterfaceTest {
protected:
    int pieces() {
        int n = 0;
        select_all(&f.instances_customsprite);
        for_selected(f.instances_customsprite, [&](FrameObject* o, int32_t) { n += str(o, 0) == "AllDone"; });
        return n;
    }
};

TEST_F(Confetti, ACompletedGameSpawnsAPieceEveryThirtyTicksInTheMenus) {
    paint_palette(0, 0, 0x112233);
    paint_palette(0, 1, 0x445566);
    paint_palette(0, 2, 0x778899);
    set_num(f.instances_Data_general_4, 14, 1);
    set_num(f.instances_Data_general, 2, 4);
    set_num(f.instances_Data_general_3, 8, 30);
    // Three seeds and what they draw, in order: x of 0 to 854, speed of 20 to 55 tenths, angle of
    // 0 to 359 and spin of -25 to 25 tenths. The speed class (|speed| - 2) / 1.3 picks the row.
    struct Case {
        uint32_t seed;
        int32_t x;
        double speed, speed_class;
        uint32_t colour;
        float angle;
        double spin;
    };
    const Case cases[] = {
        {8, 746, -2.0, 0, 0x112233, 348, -1.3},              // the slowest: row 0
        {83, 219, -4.0, 1.538461538, 0x445566, 246, 1.7},    // row 1
        {1, 356, -5.5, 2.692307692, 0x778899, 259, 2.2},     // the fastest: row 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        FrameHarness::seed_random(c.seed);
        f.confetti_spawn_mode_4();
        FrameObject* piece = f.instances_customsprite.newest;
        ASSERT_EQ(str(piece, 0), "AllDone");
        EXPECT_EQ(position_x(piece), c.x);
        EXPECT_EQ(position_y(piece), 480 + 24) << "below the frame";
        EXPECT_DOUBLE_EQ(num(piece, 2), c.speed);
        EXPECT_NEAR(num(piece, 14), c.speed_class, 1e-9);
        EXPECT_EQ(piece->colour & 0xFFFFFF, c.colour);
        EXPECT_EQ(piece->get_angle(), c.angle);
        EXPECT_DOUBLE_EQ(num(piece, 5), c.spin);
        EXPECT_EQ(num(piece, 6), 1);
        piece->destroy();
    }
    // Its shape, one of the directions 0 to 16, is a draw of the shared generator:
    // 0x2468ACE1 * 214013 + 2531011 draws 26491, and 26491 * 17 >> 15 is 13.
    shared_random_state = 0x2468ACE1u;
    f.confetti_spawn_mode_4();
    EXPECT_EQ(f.instances_customsprite.newest->get_direction(), 13);
    f.instances_customsprite.newest->destroy();

    h.tick();
    EXPECT_EQ(pieces(), 1);
    h.tick(59);
    EXPECT_EQ(pieces(), 2) << "one more at the next multiple of 30";
    set_num(f.instances_Data_general, 2, 1);
    h.tick(30);
    EXPECT_EQ(pieces(), 3);
    set_num(f.instances_Data_general, 2, 2);
    h.tick(30);
    EXPECT_EQ(pieces(), 3) << "not in other modes";
}

TEST_F(Confetti, PiecesTurnStayBehindAndGoAboveTheTop) {
    set_num(f.instances_Data_general, 9, 24);
    auto piece = [&](int32_t y, bool tagged) {
        FrameObject* o = make("customsprite", 100, y);
        set_num(o, 6, 1);
        set_num(o, 5, 2.5);
        set_num(o, 2, -2);
        if (tagged) set_str(o, 0, str_AllDone);
        return o;
    };
    FrameObject* older = piece(200, true);
    FrameObject* newer = piece(200, true);
    FrameObject* ending = piece(200, false);
    FrameObject* gone = piece(-24, true);
    h.tick();
    EXPECT_TRUE(destroyed(gone));
    EXPECT_FALSE(destroyed(ending));
    EXPECT_FLOAT_EQ(older->get_angle(), 2.5f);
    EXPECT_FLOAT_EQ(ending->get_angle(), 2.5f) << "the ending's confetti turns too";
    EXPECT_DOUBLE_EQ(num(older, 2), -2 * 0.9995);

    f.confetti_to_back();
    Layer* layer = older->layer;
    EXPECT_EQ(layer->first(), older) << "the oldest at the very back";
    EXPECT_EQ(older->next, newer);
    EXPECT_NE(layer->first(), ending);
}

}  // namespace
