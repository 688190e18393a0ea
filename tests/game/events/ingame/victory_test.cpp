// After a win: the win timer calls the mod hook once and starts the transition by itself or on
// the continue control; each victory text gets fifteen blobs on alternate sides that grow, and
// after a while the flowers wither and the blobs shrink away.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/constants/string_constants.h"
#include "game/events/events_fixture.h"
#include "objects/active.h"

namespace {

using VictoryTest = RunningLevelTest;

TEST_F(VictoryTest, TheWinTimerCallsTheHookOnceAndMovesOnByItselfOrOnContinue) {
    h.unrecorded = {"do_mod_hook(string always,"};  // the other mod hooks are part of what this test follows
    Frames& f = h.frame();
    struct Case {
        double mode;
        bool continued;
        int hooks, ticks_to_transition;
    };
    const Case cases[] = {{0, false, 1, 129}, {0, true, 1, 9}, {2, false, 0, 129}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.mode << " " << c.continued);
        set_num(f.instances_Data_general, 2, c.mode);
        set_num(f.instances_Data_general, 14, 0);  // no input cooldown
        set_num(f.instances_Data_general, 20, 1);  // as the script's win function starts it
        set_num(f.instances_Data_general_4, 24, 1);  // cleared by every tick of the win timer
        h.clear_records();
        // The transition's loop asks the scripts for the wipe ("dotransition").
        auto transitions = [&] {
            std::vector<std::string> names = h.call_names();
            return std::count(names.begin(), names.end(), "dotransition");
        };
        int ticks = 0;
        while (transitions() == 0 && ticks < 200) {
            // The continue control, pressed in the tick it may act in (a press before that would
            // go to the map cursor, which takes the input for a while); a press lasts its tick.
            set_num(f.instances_Data_controls, 8, c.continued && num(f.instances_Data_general, 20) >= 9 ? 1 : 0);
            h.tick();
            ++ticks;
        }
        EXPECT_EQ(ticks, c.ticks_to_transition);
        EXPECT_EQ(num(f.instances_Data_general_4, 24), 0);
        std::vector<std::string> calls = calls_besides_ticking(h);
        ASSERT_EQ(int(calls.size()) - 1, c.hooks);  // the hook, then the transition's "dotransition"
        if (c.hooks) {
            EXPECT_EQ(calls[0], "do_mod_hook(string level_win_after)");
        }
        EXPECT_EQ(num(f.instances_Data_general, 20), 0);
        EXPECT_EQ(num(f.instances_Data_general, 19), 1);
        EXPECT_EQ(num(f.instances_Data_general, 18), 1);
        set_num(f.instances_Data_general, 18, 0);
    }
}

TEST_F(VictoryTest, FifteenBlobsOnAlternateSidesGrowThenShrinkAsTheFlowersWither) {
    Frames& f = h.frame();
    FrameObject* back = create_instance(f.instances_Victorytext_back, 300, 200, 1);
    FrameObject* text = create_instance(f.instances_Victorytext, 300, 200, 1);
    FrameObject* flower = create_instance(f.instances_Level_particle, 0, 0, 1);
    set_str(flower, 0, str_flower);
    h.tick(3);
    EXPECT_EQ(f.instances_Victoryblob.instance_count(), 0);
    h.tick();
    ASSERT_EQ(f.instances_Victoryblob.instance_count(), 1);
    auto blob = [&](int k) { return static_cast<Active*>(f.instances_Victoryblob.slots[size_t(k)].instance); };
    // Blob k sits k half tiles (of 24 pixels) right of the text when k is odd, left when even.
    EXPECT_EQ(num(blob(1), 3), 312);
    EXPECT_EQ(num(blob(1), 4), 200);
    EXPECT_EQ(num(blob(1), 5), 1);
    EXPECT_EQ(num(text, 0), 1);
    EXPECT_EQ(num(text, 1), 0);
    h.tick(8);
    ASSERT_EQ(f.instances_Victoryblob.instance_count(), 3);
    EXPECT_EQ(num(blob(2), 3), 276);
    EXPECT_EQ(num(blob(3), 3), 336);
    h.tick(48);
    EXPECT_EQ(f.instances_Victoryblob.instance_count(), 15);
    EXPECT_EQ(num(text, 0), 15);
    EXPECT_NEAR(num(blob(1), 6), 94, 0.5) << "sizes eased towards 100 - 6 k percent";
    EXPECT_NEAR(num(blob(2), 6), 88, 0.5);
    h.tick(198);  // 200 updates of holding, counting the one of the fifteenth blob
    EXPECT_EQ(str(flower, 0).str(), "flower");
    h.tick();
    EXPECT_EQ(str(flower, 0).str(), "flowergone");
    EXPECT_EQ(num(blob(1), 0), 2);
    EXPECT_EQ(static_cast<Active*>(back)->forced_animation, 12);
    float scale = blob(1)->x_scale;
    h.tick();
    EXPECT_NEAR(blob(1)->x_scale, scale - 0.02f, 1e-6);
    h.tick(50);  // 0.94 shrinks to nothing in 47 updates, before the text's closing animation ends
    ASSERT_EQ(f.instances_Victoryblob.instance_count(), 15);
    EXPECT_EQ(blob(1)->x_scale, 0.0f) << "never below 0";
    // When the closing animation ends the text goes, with its backing and every blob.
    for (int i = 0; i < 200 && f.instances_Victorytext.instance_count() > 0; ++i) h.tick();
    EXPECT_EQ(f.instances_Victorytext.instance_count(), 0);
    EXPECT_EQ(f.instances_Victorytext_back.instance_count(), 0);
    EXPECT_EQ(f.instances_Victoryblob.instance_count(), 0);
}

TEST_F(VictoryTest, TwoTextsCountABlobEachButOnlyTheFirstGetsIt) {
    Frames& f = h.frame();
    create_instance(f.instances_Victorytext, 100, 50, 1);
    FrameObject* newer = create_instance(f.instances_Victorytext, 500, 60, 1);
    h.tick(4);
    ASSERT_EQ(f.instances_Victoryblob.instance_count(), 1);
    EXPECT_EQ(num(f.instances_Victoryblob.newest, 3), 512);
    EXPECT_EQ(num(f.instances_Victoryblob.newest, 4), 60);
    EXPECT_EQ(num(f.instances_Victorytext.slots[1].instance, 0), 1);
    EXPECT_EQ(num(newer, 0), 1);
    set_num(f.instances_Data_general_3, 18, 1);  // a transition: no blobs
    h.tick(8);
    EXPECT_EQ(f.instances_Victoryblob.instance_count(), 1);
}

}  // namespace
