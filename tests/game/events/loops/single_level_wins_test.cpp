// A won single level counts among its world's prizes once: its save value goes to 3 and the
// "_prize" group counts one more under its key and in the total.
#include "game/events/in_game_test.h"
#include "game/frame/state.h"
#include "objects/ini.h"

namespace {

using SingleLevelWins = InGameTest<>;

TEST_F(SingleLevelWins, AWinIsCountedOnceAndOnlyInPlay) {
    INI* save = newest_ini(f.instances_Ini_save);
    ASSERT_NE(save, nullptr);
    const RuntimeString world("pack"), prizes("pack_prize"), level("3level"), key("map1");
    set_str(f.instances_Data_general, 1, world);
    set_str(f.instances_Data_general, 2, level);
    set_str(f.instances_Data_general, 4, key);
    set_num(f.instances_Data_general, 2, 0);
    struct Case {
        double mode, held;  // number 2 of Data_general, number 25 of Data_general_4
        int32_t before, after;  // the level's save value
        bool counted;
    };
    const Case cases[] = {{0, 0, 2, 3, true}, {0, 0, 3, 3, false}, {0, 0, 5, 5, false}, {5, 0, 0, 0, false},
                          {0, 1, 0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.held << " " << c.before);
        save->set_value(world, level, c.before);
        save->set_value(prizes, key, 0);
        save->set_value(prizes, str_total, 4);
        set_num(f.instances_Data_general, 2, c.mode);
        set_num(f.instances_Data_general_4, 25, c.held);
        f.win_single_prize_count();
        f.win_single_prize_count();  // the same level won again
        EXPECT_EQ(save->get_value(world, level, 0), c.after);
        EXPECT_EQ(save->get_value(prizes, key, 0), c.counted ? 1 : 0);
        EXPECT_EQ(save->get_value(prizes, str_total, 0), c.counted ? 5 : 4);
    }
}

}  // namespace
