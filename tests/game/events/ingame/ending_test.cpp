// The ending: "ending" gets Data_ending every tick (not during a transition unless asked), the
// ending loop fades in and out, the blossoms swing on springs, prizes fly out of the counter, the
// flower file plants the sprouts that grow out in a wave, the HUD goes, wind and music fade as the
// stages ask and the credits roll and stop.
#include <cmath>

#include "audio/voice.h"
#include "game/constants/string_constants.h"
#include "game/events/ingame/sequence_test.h"
#include "game/events/test_palette.h"
#include "objects/active.h"
#include "objects/data_objects.h"

namespace {

class Ending : public SequenceTest {
protected:
    void set_stage(double stage, double timer) {
        set_num(ending(), 0, stage);
        set_num(ending(), 1, timer);
    }
    void TearDown() override { set_stage(0, 0); }
    static double volume(int channel) { return get_channel_volume(game_channels, uint32_t(channel)); }
    static void set_volume(int channel, double v) { set_channel_volume(game_channels, uint32_t(channel), v); }
};

TEST_F(Ending, TheScriptRunsTheEndingExceptDuringATransition) {
    struct Case {
        double stage, transition, keep_running;
        bool called;
    };
    const Case cases[] = {{1, 0, 0, true}, {4, 0, 0, true}, {0, 0, 0, false}, {2, 1, 0, false}, {2, 1, 1, true}};
    for (const Case& c : cases) {
        set_stage(c.stage, 0);
        set_num(f.instances_Data_general_3, 18, c.transition);
        set_num(f.instances_Data_general, 24, c.keep_running);
        h.clear_records();
        h.tick();
        EXPECT_EQ(calls_of({"ending"}),
                  c.called ? Strings{"ending(" + number_arg(ending().newest) + ")"} : Strings{})
            << c.stage << " " << c.transition << " " << c.keep_running;
    }
}

TEST_F(Ending, TheEndingLoopFadesInAtTwoHundredAndFourAndOutInStageTwo) {
    set_num(f.instances_Data_general_3, 4, 50);
    set_volume(2, 80);
    set_stage(1, 203);
    h.tick();
    EXPECT_EQ(sound_on(2), "");
    set_stage(1, 204);
    h.tick();
    EXPECT_EQ(sound_on(2), "ending_reverse_keki_loop");
    EXPECT_EQ(volume(2), 0);
    for (double expected : {3, 6, 9}) {
        set_num(ending(), 1, num(ending(), 1) + 1);
        h.tick();
        EXPECT_EQ(volume(2), expected);
    }
    set_volume(2, 49);
    h.tick();
    EXPECT_EQ(volume(2), 50) << "up to the music volume";
    set_stage(2, 270);
    h.tick();
    EXPECT_EQ(volume(2), 50);
    set_stage(2, 271);
    h.tick();
    EXPECT_EQ(volume(2), 49);
    // A transition back to the map or a restart fades it out fast.
    set_num(f.instances_Data_general_3, 18, 1);
    for (double kind : {1, 3, 2}) {
        set_volume(2, 20);
        set_num(f.instances_Data_general, 19, kind);
        h.tick();
        EXPECT_EQ(volume(2), kind == 2 ? 19 : 13) << kind;
    }
    set_num(f.instances_Data_general_3, 18, 0);
}

TEST_F(Ending, ReleasedBlossomsSwingAboutTheirCell) {
    set_num(f.instances_Data_general, 9, 24);
    set_num(f.instances_Data_sprite, 2, 1);
    f.instances_Game_topleft.newest->set_position(100, 50);
    auto* blossom = static_cast<Active*>(make(f.instances_object006, 0, 0));
    FrameObject* plain = make(f.instances_object006, 7, 7);
    set_num(blossom, 0, 2);  // seen, and not placed by the unit events
    set_num(plain, 0, 2);
    set_str(blossom, 2, str_blossom);
    set_num(blossom, 3, 4);
    set_num(blossom, 4, 2);
    set_stage(1, 224);
    h.tick();
    EXPECT_EQ(num(blossom, 10), 0);
    set_stage(1, 225);
    h.tick();
    EXPECT_EQ(num(blossom, 10), 3);
    EXPECT_EQ(num(blossom, 22), 4);
    EXPECT_LE(std::abs(num(blossom, 12)), 2.0 + 0.05);
    EXPECT_EQ(position_x(plain), 7);
    // From a known state: 10 right of and 6 above its cell's centre (100 + 24 x 4 + 12, 50 + 24 x 2
    // + 12) = (208, 110), moving right at 10, its direction at 359.
    set_num(blossom, 11, 10), set_num(blossom, 13, -6);
    set_num(blossom, 12, 10), set_num(blossom, 15, 10);
    set_num(blossom, 16, 359);
    h.tick();
    EXPECT_EQ(position_x(blossom), 218) << "placed before the displacement moves on";
    EXPECT_EQ(position_y(blossom), 104);
    EXPECT_DOUBLE_EQ(num(blossom, 11), 12) << "10 + 10 x 0.2";
    EXPECT_DOUBLE_EQ(num(blossom, 13), -4) << "-6 + 10 x 0.2";
    EXPECT_EQ(num(blossom, 16), 0) << "the direction wraps at 360";
    EXPECT_FLOAT_EQ(blossom->get_angle(), 15) << "15 x cos 0";
    EXPECT_DOUBLE_EQ(num(blossom, 12), 9.81) << "10 - 12 x 0.02 + cos 0 x 0.05";
    EXPECT_DOUBLE_EQ(num(blossom, 15), 10.08) << "10 + 4 x 0.02 - sin 0 x 0.05";
    for (int i = 0; i < 200; ++i) {
        h.tick();
        ASSERT_LT(std::abs(num(blossom, 11)), 100) << "the spring holds it near";
    }
}

TEST_F(Ending, PrizesFlyOutOfTheCounterEveryFourthStep) {
    each_instance(f.instances_Hud_prize, [](FrameObject* o) { o->destroy(); });
    h.tick();
    FrameObject* hud = make(f.instances_Hud_prize, 300, 20, 2);
    FrameObject* counter = make(f.instances_Hud_prizecount);
    set_num(counter, 1, 2);
    for (double timer : {176, 180, 181, 184, 188}) {
        set_stage(2, timer);
        h.tick();
    }
    ASSERT_EQ(f.instances_Prize.instance_count(), 2) << "at 180 and 184; none left for 188";
    EXPECT_EQ(num(counter, 1), 0);

    // One emission by itself: in a whole tick the HUD layout and the floating motion move the
    // icon and the new prize, and the counter layout rewrites the shown number.
    set_num(hud, 3, 12);
    set_num(hud, 4, 1);
    set_num(counter, 1, 1);
    set_stage(2, 192);
    f.ending_prize_emit();
    ASSERT_EQ(f.instances_Prize.instance_count(), 3);
    FrameObject* prize = f.instances_Prize.newest;
    EXPECT_EQ(position_x(prize), position_x(hud));
    EXPECT_EQ(position_y(prize), position_y(hud));
    EXPECT_EQ(prize->layer, &f.layers[0]);
    EXPECT_EQ(num(prize, 0), 3);
    EXPECT_LE(std::abs(num(prize, 3) - 12), 10);
    EXPECT_LE(std::abs(num(prize, 4) - 1), 10);
    EXPECT_EQ(num(counter, 1), 0);
    EXPECT_EQ(num(counter, 0), 0);

    // Without a HUD prize nothing flies, and the counters still count down.
    hud->destroy();
    h.tick();
    set_num(counter, 1, 3);
    set_stage(2, 196);
    f.ending_prize_emit();
    EXPECT_EQ(f.instances_Prize.instance_count(), 3);
    EXPECT_EQ(num(counter, 1), 2);
    EXPECT_EQ(num(counter, 0), 2);
}

TEST_F(Ending, SproutsArePlantedFromTheFlowerFileAndRevealedInAWave) {
    game.write("Data/endingflowers.txt", "1,2\r\n3,4\r\n5,6\r\n");
    set_stage(3, 5);
    h.clear_records();
    h.tick();
    EXPECT_EQ(f.loop(Loop::endingflowers).index, 3);
    EXPECT_EQ(static_cast<ListObject*>(f.instances_levellist.newest)->get_count(), 3);

    auto* near = static_cast<Active*>(make(f.instances_Ending_sprout));
    auto* far = static_cast<Active*>(make(f.instances_Ending_sprout));
    for (Active* s : {near, far}) {
        s->set_visible(false);
        s->set_scale(0.001f, false);
    }
    set_num(near, 1, 3);
    set_num(far, 1, 6);
    set_stage(3, 199);
    h.tick();
    EXPECT_EQ(num(near, 1), 3) << "not before 200";
    set_stage(3, 200);
    h.tick(2);
    EXPECT_EQ(num(near, 1), 0);
    EXPECT_EQ(num(near, 0), 1);
    EXPECT_TRUE(is_shown(near));
    EXPECT_FLOAT_EQ(near->x_scale, 0.001f) << "shown, and growing from the next tick";
    EXPECT_FALSE(is_shown(far));
    EXPECT_EQ(num(far, 1), 4);
    h.tick(3);
    EXPECT_TRUE(is_shown(far));
    set_stage(4, 0);
    h.tick(60);
    EXPECT_NEAR(near->x_scale, 1, 0.01);
}

TEST_F(Ending, TheEndingFlowerBurstsBetweenFortyAndOneTwenty) {
    TestPalette palette(f);
    FrameObject* centre = make(f.instances_Flower_center, 200, 100, 1);
    set_str(centre, 1, str_endingflower);
    set_num(centre, 3, 7);
    set_num(centre, 4, 8);
    for (double timer : {39, 40, 120, 121}) {
        set_stage(3, timer);
        h.tick();
    }
    ASSERT_EQ(f.instances_effect_unlock.instance_count(), 2);
    // One burst by itself: in a whole tick the effect particles' own events move it at once.
    set_stage(3, 80);
    set_num(centre, 3, 7);  // the floating motion keeps the centre's exact place there
    set_num(centre, 4, 8);
    f.ending_flower_burst();
    ASSERT_EQ(f.instances_effect_unlock.instance_count(), 3);
    FrameObject* burst = f.instances_effect_unlock.newest;
    EXPECT_EQ(num(burst, 0), 2);
    EXPECT_EQ(num(burst, 3), 7);
    EXPECT_EQ(num(burst, 4), 8);
    EXPECT_LE(std::abs(num(burst, 1)), 30);
    EXPECT_EQ(burst->layer, &f.layers[1]);
    EXPECT_EQ(burst->colour & 0xFFFFFF, TestPalette::colour(2, 4));
}

TEST_F(Ending, StageThreeHidesTheHudAndTradesTheMusicForWind) {
    FrameObject* prize = make(f.instances_Hud_prize);
    FrameObject* count = make(f.instances_Hud_prizecount);
    FrameObject* slash = make(f.instances_Hud_prizecount_slash);
    FrameObject* needed = make(f.instances_Hud_prizecount_needed);
    FrameObject* clear = make(f.instances_Hud_clear);
    FrameObject* clears = make(f.instances_Hud_clearcount);
    FrameObject* bonus = make(f.instances_Hud_bonus);
    FrameObject* bonuses = make(f.instances_Hud_bonuscount);
    for (FrameObject* counter : {count, needed, clears, bonuses}) set_num(counter, 4, 1);
    for (FrameObject* shown : {prize, slash, clear, bonus}) shown->set_visible(true);
    set_num(f.instances_Data_general, 2, 3);
    set_num(f.instances_Data_general_3, 4, 60);
    struct Case {
        double stage, timer;
        double music_before, wind_before;
        double music_after, wind_after;
        const char* wind_sound;
    };
    const Case cases[] = {
        {3, 10, 50, 0, 0, 3, "wind"},   // the silent wind starts again; the music is cut
        {3, 10, 0, 20, 0, 23, ""},      {3, 749, 0, 59, 0, 60, ""},  {3, 750, 0, 30, 0, 30, ""},
        {3, 1080, 30, 30, 30, 30, ""},  {3, 1081, 30, 30, 29, 29, ""},  {4, 0, 0, 30, 1, 0, ""},
        {4, 0, 59, 0, 60, 0, ""},
        {4, 0, 60, 0, 60, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stage << " " << c.timer << " " << c.music_before);
        set_stage(c.stage, c.timer);
        set_volume(0, c.music_before);
        set_volume(1, c.wind_before);
        forget_sounds();
        // The ending's music events in their order, by themselves: in a whole tick the music's own
        // fades and starts work on the same channels.
        f.ending_wind_start();
        f.ending_wind_mute();
        f.ending_wind_rise();
        f.ending_music_wind_fade_out();
        f.ending_music_fade_in();
        EXPECT_EQ(volume(0), c.music_after);
        EXPECT_EQ(volume(1), c.wind_after);
        EXPECT_EQ(sound_on(1), c.wind_sound);
    }
    set_stage(3, 10);
    h.tick();
    for (FrameObject* shown : {prize, slash, clear, bonus}) EXPECT_FALSE(is_shown(shown));
    for (FrameObject* counter : {count, needed, clears, bonuses}) EXPECT_EQ(num(counter, 4), 0);
}

// What the wind's channel held is paused before the wind takes the channel over.
TEST_F(Ending, TheWindPausesItsChannelBeforeItStarts) {
    struct HeldVoice final : Voice {
        void seek(double) override {}
        double position_seconds() const override { return 0; }
    } held;
    held.play();
    game_channels[1].voice = &held;
    set_volume(1, 0);
    set_stage(3, 10);
    f.ending_wind_start();
    if (game_channels[1].voice == &held) game_channels[1].voice = nullptr;  // not ours to release
    EXPECT_EQ(held.state(), 1) << "paused";
    EXPECT_EQ(held.release_requested, 1) << "then let go";
    EXPECT_EQ(sound_on(1), "wind");
}

TEST_F(Ending, TheCreditsRollInStageFiveAndStopInStageSix) {
    FrameObject* credits = make(f.instances_Ending_credits);
    // Already growing in: a new one (state 0, then 1 once the floating motion has placed it) would
    // be started with a random velocity in the next tick.
    set_num(credits, 0, 3);
    set_num(credits, 1, 40);
    set_stage(5, 0);
    h.tick();
    EXPECT_EQ(num(credits, 2), -7);
    EXPECT_EQ(num(credits, 6), 1);
    EXPECT_EQ(num(credits, 1), 0);
    set_stage(6, 0);
    h.tick();
    EXPECT_EQ(num(credits, 2), 0);
}

TEST_F(Ending, TheClosingTitlesWordsTakeTheirAnimationAndOrder) {
    // The word to go in front is made first, so that it starts behind.
    auto* front_word = static_cast<Active*>(make(f.instances_Ending_theend));
    auto* back_word = static_cast<Active*>(make(f.instances_Ending_theend));
    ASSERT_TRUE(display_order_less(front_word, back_word));
    set_num(front_word, 14, -1);
    set_stage(3, 800);
    h.tick();
    EXPECT_TRUE(display_order_less(back_word, front_word));
    back_word->finished_animation = 0;
    f.ending_theend_anim_end();
    EXPECT_EQ(back_word->forced_animation, 12);
    EXPECT_EQ(front_word->forced_animation, -1);
}

}  // namespace
