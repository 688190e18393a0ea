// The counter pass: where a counter's digits stand, which digit each shows and which are shown.
#include "game/events/in_game_test.h"
#include "objects/active.h"

namespace {

class CounterPass : public InGameTest<> {
protected:
    void SetUp() override {
        InGameTest<>::SetUp();
        counter = make("Hud_prizecount", 300, 100);
        set_flag(counter, 1, true);
        for (int place = 0; place < 3; ++place) {
            FrameObject* d = make("Hud_counter");
            set_num(d, 0, fixed_value(counter));
            set_num(d, 2, place);
            set_num(d, 3, place == 0 ? 1 : place == 1 ? 10 : 100);
            set_num(d, 4, 10);
            set_num(d, 5, 1);
            digits[place] = static_cast<Active*>(d);
        }
        set_num(f.instances_Hud_prizecount_slash, 0, 1);
        set_num(f.instances_Hud_prizecount_slash, 1, 1);
    }
    void run(double value, double mode = 1) {
        set_num(counter, 0, value);
        set_num(counter, 4, mode);
        select_only(f.instances_Hud_prizecount, counter);
        run_pass(f.instances_Hud_prizecount, f.foreach_counter_slot, &Frames::foreach_counter);
    }
    FrameObject* counter = nullptr;
    Active* digits[3] = {};  // by place from the right
};

TEST_F(CounterPass, TheNumberShowsWithoutLeadingZeros) {
    struct Case {
        double value, mode;
        double shown_digits[3];  // by place from the right
        bool visible[3];
    };
    const Case cases[] = {
        {7, 1, {7, 0, 0}, {true, false, false}},   {0, 1, {0, 0, 0}, {true, false, false}},
        {1234, 1, {4, 3, 2}, {true, true, true}},  {1234, 0, {4, 3, 2}, {false, false, false}},
        {0, 1, {0, 0, 0}, {true, false, false}},   // a lone zero shows again after all were hidden
        {105, 1, {5, 0, 1}, {true, true, true}},   // the zero inside the number shows again
        {70, 1, {0, 7, 0}, {true, true, false}},
        {70, 5, {0, 7, 0}, {true, true, false}},   // another mode leaves the visibility alone
    };
    for (const Case& c : cases) {
        run(c.value, c.mode);
        for (int place = 0; place < 3; ++place) {
            EXPECT_EQ(num(digits[place], 1), c.shown_digits[place]) << c.value << " place " << place;
            EXPECT_EQ(digits[place]->get_frame(), int(c.shown_digits[place])) << c.value << " place " << place;
            EXPECT_EQ(bool(digits[place]->flags & object_visible), c.visible[place]) << c.value << " place " << place;
        }
    }
}

TEST_F(CounterPass, DigitsStandLeftOfTheCounterAtTheHudScale) {
    run(5);
    int right = counter->get_box_edge(2);
    for (int place = 0; place < 3; ++place) {
        EXPECT_EQ(position_x(digits[place]), right - 4 - place * 8) << place;
        EXPECT_EQ(position_y(digits[place]), 100) << place;
    }
    set_num(f.instances_Hud_prizecount_slash, 0, 1.5);
    set_num(f.instances_Hud_prizecount_slash, 1, 2);
    set_num(digits[2], 5, 2.5);
    run(5);
    EXPECT_EQ(position_y(digits[0]), 150 - 28);
    EXPECT_EQ(position_x(digits[2]), right - 4 - 40);
}

TEST_F(CounterPass, OddDigitsAndOtherCountersAreSafe) {
    FrameObject* other = make("Hud_counter");
    set_num(other, 0, 0);  // belongs to no counter
    other->set_position(7, 7);
    set_num(digits[1], 3, 0);  // no place value
    set_num(digits[2], 4, 0);  // no base
    run(-5);
    EXPECT_EQ(num(digits[0], 1), -5);  // the remainder keeps the sign; the frame clamps to 0
    EXPECT_EQ(digits[0]->get_frame(), 0);
    EXPECT_EQ(num(digits[1], 1), 0);
    EXPECT_EQ(num(digits[2], 1), 0);
    EXPECT_EQ(position_x(other), 7);
    set_num(counter, 0, 0.0 / 0.0);
    run(0.0 / 0.0);  // a value that is no number: frame 0, nothing else
    EXPECT_EQ(digits[0]->get_frame(), 0);
}

}  // namespace
