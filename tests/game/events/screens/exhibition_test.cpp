// The exhibition mode: the timed reset or Ctrl + T wipes exactly the current world's progress
// groups once the screen is covered; the thanks screen counts while no transition is on screen.
#include "screen_fixture.h"

#include "objects/ini.h"

namespace {

class Exhibition : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        set_num(f.instances_Data_general_4, 3, 2);  // on, without the timed reset
        set_str(f.instances_Data_general, 1, RuntimeString("wood"));
        set_num(f.instances_Data_general, 2, 0);
    }
};

TEST_F(Exhibition, CtrlTWipesTheFourGroupsOfTheCurrentWorld) {
    INI* save = newest_ini(f.instances_Ini_save);
    for (const char* group : {"wood", "wood_prize", "wood_bonus", "wood_clears", "wood_complete", "stone"})
        save->set_value(RuntimeString(group), RuntimeString("1level"), 1);
    set_num(f.instances_Data_general_3, 23, 60000);
    h.tick();
    EXPECT_EQ(times_called("dotransition()"), 0) << "no timed reset in mode 2";

    h.press_key(0x400000E0);
    h.press_key('t');
    h.tick();
    EXPECT_EQ(times_called("dotransition()"), 1);
    // The wipe is carried out in the tick in which the blobs cover the screen.
    FrameObject* blob = make(f.instances_Transition_blob);
    set_num(blob, 0, 1);
    set_num(blob, 6, 41);
    h.tick();
    for (auto [group, kept] : {std::pair{"wood", false}, std::pair{"wood_prize", false}, std::pair{"wood_bonus", false},
                               std::pair{"wood_clears", false}, std::pair{"wood_complete", true}, std::pair{"stone", true}})
        EXPECT_EQ(save->get_value(RuntimeString(group), RuntimeString("1level"), 0), kept ? 1 : 0) << group;
    EXPECT_EQ(num(f.instances_Data_general, 2), 6);
}

TEST_F(Exhibition, TheThanksScreenCountsOnlyWithoutATransition) {
    set_num(f.instances_Data_general, 2, 6);
    h.tick(3);
    EXPECT_EQ(num(f.instances_Demo_thanks, 0), 3);
    FrameObject* blob = make(f.instances_Transition_blob);
    h.tick(3);
    EXPECT_EQ(num(f.instances_Demo_thanks, 0), 3);
    blob->destroy();
    set_num(f.instances_Demo_thanks, 0, -5);
    h.tick(3);
    EXPECT_EQ(num(f.instances_Demo_thanks, 0), -5) << "a negative start is never counted";
}

}  // namespace
