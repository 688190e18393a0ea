// Completion confetti: pieces rise from below the frame every 30 idle ticks in the main menu of a
// completed game, turn and slow down, stay at the back and go above the top.
#include <algorithm>
#include <cmath>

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
    h.tick();
    ASSERT_EQ(pieces(), 1);
    FrameObject* piece = f.instances_customsprite.newest;
    double speed = num(piece, 2) / 0.9995;  // spun once already
    EXPECT_GE(speed, -5.5);
    EXPECT_LE(speed, -2.0);
    double speed_class = std::clamp((std::fabs(speed) - 2) / 1.3, 0.0, 3.0);
    EXPECT_NEAR(num(piece, 14), speed_class, 1e-12);
    const uint32_t rows[] = {0x112233, 0x445566, 0x778899};
    EXPECT_EQ(piece->colour & 0xFFFFFF, rows[int(num(piece, 14))]);
    EXPECT_GE(position_x(piece), 0);
    EXPECT_LE(position_x(piece), 854);
    EXPECT_LE(position_y(piece), 504) << "below the frame, rising";
    // The spin: whole tenths of a degree, up to 2.5 either way, turned once from a whole degree.
    const double spin = num(piece, 5);
    EXPECT_LE(std::fabs(spin), 2.5);
    EXPECT_NEAR(spin * 10, std::round(spin * 10), 1e-9);
    const double start = piece->get_angle() - spin;
    EXPECT_NEAR(start, std::round(start), 1e-4);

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
