// Undo: a press undoes whenever the input delay is not negative, a hold repeats each time the
// delay is back at 0, the delay shortens over a long hold and letting go starts slow again. The
// input delay and the four countdowns run down with the frame's ticks; the shake draws shrinking
// offsets unless the player or the level turns it off.
#include <cstdlib>

#include "game/constants/string_constants.h"
#include "game/events/ingame/sequence_test.h"

namespace {

class Undo : public SequenceTest {
protected:
    void SetUp() override {
        SequenceTest::SetUp();
        h.answer("idleblockcheck", {"true"});  // the idle control held below only keeps moves out
    }
    // Both direction sets held diagonally and the second idle control held: the command events
    // then neither send a move nor clear the delay and the repeat timers. The binding events clear
    // the controls once a tick, so they are held again before every tick.
    void hold_still() {
        for (int k : {1, 2, 9, 10, 11}) set_num(f.instances_Data_controls, k, 1);
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            hold_still();
            h.tick();
        }
    }
    InstanceList& general() { return f.instances_Data_general; }
    void control(double pressed, double held) {
        hold_still();
        set_num(f.instances_Data_controls, 6, pressed);
        set_num(f.instances_Data_controls, 7, held);
    }
    // Ticks once with the control as given; true when that tick undid.
    bool tick_undoes(double pressed, double held) {
        control(pressed, held);
        h.clear_records();
        h.tick();
        bool undid = h.call_count("undo") == 1;
        EXPECT_EQ(calls_of({"dolog"}), undid ? Strings{"dolog(string undo)"} : Strings{});
        return undid;
    }
    // Whether a channel has started one of the undo sounds since the set-up.
    static bool undo_sound_played() {
        for (int channel = 0; channel < int(game_channel_count); ++channel)
            if (sound_on(channel).rfind("undo", 0) == 0) return true;
        return false;
    }
};

TEST_F(Undo, AHoldRepeatsFasterTheLongerItLasts) {
    set_num(f.instances_Data_3d, 1, 1);  // a move's mark, which an undo clears
    std::vector<int> steps;
    for (int t = 0; t < 230; ++t)
        if (tick_undoes(t == 0 ? 1 : 0, 1)) steps.push_back(t);
    // Six steps 9 ticks apart, then six each 8, 7, 6 and 5 apart, and 4 apart from the 31st on.
    EXPECT_EQ(steps, (std::vector<int>{0,   9,   18,  27,  36,  45,  54,  62,  70,  78,  86,  94,
                                       102, 109, 116, 123, 130, 137, 144, 150, 156, 162, 168, 174,
                                       180, 185, 190, 195, 200, 205, 210, 214, 218, 222, 226}));
    EXPECT_EQ(num(general(), 16), 35);
    EXPECT_EQ(num(f.instances_Data_3d, 1), 0);
    EXPECT_FALSE(undo_sound_played()) << "the scripts undid nothing";
    EXPECT_FALSE(tick_undoes(0, 0));
    EXPECT_EQ(num(general(), 16), 0) << "let go: the next hold starts slow";
    ticks(10);
    h.answer("undo", {"1"});  // the scripts stepped back
    EXPECT_TRUE(tick_undoes(1, 1));
    EXPECT_EQ(num(general(), 3), 9 - 1) << "set to 9 and lowered in the same tick";
    EXPECT_TRUE(undo_sound_played());
}

TEST_F(Undo, APressNeedsANonNegativeDelayAndAHoldAZeroOne) {
    struct Case {
        const char* what;
        double delay, pressed, held;
        bool undoes;
    };
    const Case cases[] = {
        {"press during a delay", 3, 1, 1, true}, {"hold during a delay", 3, 0, 1, false},
        {"press while held back", -1, 1, 1, false}, {"hold while held back", -5, 0, 1, false},
        {"hold at 0", 0, 0, 1, true}, {"press at 0, not held", 0, 1, 0, true},
    };
    for (const Case& c : cases) {
        set_num(general(), 3, c.delay);
        EXPECT_EQ(tick_undoes(c.pressed, c.held), c.undoes) << c.what;
        if (c.delay < 0) {
            EXPECT_EQ(num(general(), 3), c.delay) << c.what << ": stays held back";
        }
        tick_undoes(0, 0);
        set_num(general(), 3, 0);
    }
    // Out of play, in a menu, or while something holds the game up, nothing undoes.
    struct Hold {
        InstanceList* data;
        int k;
    };
    for (Hold hold : {Hold{&general(), 2}, Hold{&general(), 18}, Hold{&general(), 24}}) {
        set_num(*hold.data, hold.k, 1);
        EXPECT_FALSE(tick_undoes(1, 1)) << hold.k;
        set_num(*hold.data, hold.k, 0);
    }
    set_str(f.instances_Data_editor, 2, str_pause);
    EXPECT_FALSE(tick_undoes(1, 1));
}

TEST_F(Undo, TheDelayAndTheCountdownsRunDownWithTheTicks) {
    set_num(general(), 3, 3);
    for (int k : {9, 10, 11, 12}) set_num(f.instances_Data_general_3, k, k - 7);  // 2, 3, 4, 5
    ticks(2);
    EXPECT_EQ(num(general(), 3), 1);
    for (int k : {9, 10, 11, 12}) EXPECT_EQ(num(f.instances_Data_general_3, k), k - 9) << k;
    ticks(5);
    EXPECT_EQ(num(general(), 3), 0);
    for (int k : {9, 10, 11, 12}) EXPECT_EQ(num(f.instances_Data_general_3, k), 0) << k;
    set_num(general(), 3, -5);
    ticks(3);
    EXPECT_EQ(num(general(), 3), -5) << "a negative delay waits for another event";
}

TEST_F(Undo, TheShakeShrinksAndStopsOrOnlyRunsDownWhenOff) {
    FrameObject* unit = make(f.instances_object002, 100, 100);
    set_num(unit, 0, 2);  // seen and not appearing: only the shake touches its number 21
    struct Case {
        double setting, level;
        bool shakes;
    };
    for (const Case& c : {Case{0, 0, true}, Case{1, 0, false}, Case{0, 1, false}}) {
        SCOPED_TRACE(::testing::Message() << c.setting << " " << c.level);
        set_num(f.instances_Data_general_4, 20, c.setting);
        set_num(f.instances_Data_general_5, 7, c.level);
        set_num(general(), 5, 30);
        set_num(f.instances_Data_general_3, 1, 5);  // offsets left from before
        set_num(f.instances_Data_general_3, 2, 5);
        bool moved = false;
        for (int left = 29; left >= 0; --left) {
            set_num(unit, 21, 8);
            h.tick();
            EXPECT_EQ(num(general(), 5), left);
            double dx = num(f.instances_Data_general_3, 1), dy = num(f.instances_Data_general_3, 2);
            EXPECT_LE(std::abs(dx), left);
            EXPECT_LE(std::abs(dy), left);
            if (left <= 1 || !c.shakes) {
                EXPECT_TRUE(dx == 0 && dy == 0) << left;
            }
            moved |= dx != 0 || dy != 0;
            EXPECT_EQ(num(unit, 21), c.shakes ? 0 : 8) << left;
        }
        EXPECT_EQ(moved, c.shakes);
        set_num(unit, 21, 8);
        h.tick();
        EXPECT_EQ(num(unit, 21), 8) << "no shake left";
    }
}

}  // namespace
