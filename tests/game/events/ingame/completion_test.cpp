// The completion sequence: the countdown that MF_allisdone starts runs to 8, then the stage is 1,
// the units are shaken loose and "allisdone" gets Data_ending every tick; the blobs grow and shed
// sub-blobs and particles, the hot sprites rise and burst in stage 3, and the music fades into
// wind and noise.
#include <cmath>

#include "game/constants/string_constants.h"
#include "game/events/ingame/sequence_test.h"
#include "game/events/test_palette.h"
#include "objects/active.h"

namespace {

class Completion : public SequenceTest {
protected:
    void set_stage(double stage, double timer) {
        set_num(ending(), 7, stage);
        set_num(ending(), 1, timer);
    }
};

TEST_F(Completion, TheCountdownStartsTheSequenceOnceAndTheScriptGetsItEveryTick) {
    FrameObject* unit = make(f.instances_object001, 10, 10);
    set_num(unit, 0, 2);  // seen and not appearing: its appear counter stays
    set_num(ending(), 8, 1);  // as MF_allisdone sets it
    h.clear_records();
    h.tick(6);
    EXPECT_EQ(num(ending(), 8), 7);
    EXPECT_EQ(num(ending(), 7), 0);
    EXPECT_TRUE(calls_of({"allisdone"}).empty());
    EXPECT_FALSE(flag(unit, 15));
    h.tick();
    EXPECT_EQ(num(ending(), 8), 0);
    EXPECT_EQ(num(ending(), 7), 1);
    EXPECT_EQ(calls_of({"allisdone"}), Strings{"allisdone(" + number_arg(ending().newest) + ")"});
    EXPECT_TRUE(flag(unit, 15));
    EXPECT_EQ(num(unit, 10), 2);
    EXPECT_EQ(num(unit, 21), 15);
    EXPECT_GE(num(unit, 7), -10);
    EXPECT_LE(num(unit, 7), 10);
    EXPECT_NEAR(num(unit, 7) * 10, std::round(num(unit, 7) * 10), 1e-9) << "tenths";
    h.tick(3);
    EXPECT_EQ(calls_of({"allisdone"}).size(), 3u);
    EXPECT_EQ(num(ending(), 8), 0) << "started once";
}

TEST_F(Completion, AGrowingBlobShedsSubBlobsAndMoreParticlesAsItGrows) {
    auto* blob = static_cast<Active*>(make(f.instances_Ending_done_blob, 400, 240));
    auto* still = static_cast<Active*>(make(f.instances_Ending_done_blob, 400, 240));
    set_num(blob, 6, 1);
    set_num(blob, 5, 0);
    set_num(blob, 8, 960);
    h.clear_records();
    h.tick();
    EXPECT_FLOAT_EQ(blob->x_scale, 0.001f) << "the size before this tick's growth";
    EXPECT_DOUBLE_EQ(num(blob, 5), 10);
    EXPECT_DOUBLE_EQ(num(blob, 8), 961.7);
    EXPECT_EQ(still->x_scale, 1.0f);
    EXPECT_EQ(f.loop(Loop::ending_done_subblob).index, 24);
    EXPECT_EQ(f.loop(Loop::ending_done_particle).index, 20) << "a blob of size 10";
    h.clear_records();
    set_num(blob, 8, 0);
    h.tick();
    EXPECT_FLOAT_EQ(blob->x_scale, 10.0f);
    EXPECT_EQ(f.loop(Loop::ending_done_particle).index, 10) << "never fewer than 10";
    set_num(blob, 6, 0);
    h.clear_records();
    f.loop(Loop::ending_done_subblob).index = 0;
    h.tick();
    EXPECT_EQ(f.loop(Loop::ending_done_subblob).index, 0);
}

TEST_F(Completion, SubBlobsShrinkAwayAndOldParticlesOffTheScreenGo) {
    auto* sub = static_cast<Active*>(make(f.instances_Ending_done_subblob, 400, 240));
    set_num(sub, 0, 1);
    set_num(sub, 5, 0.5);
    set_num(sub, 8, 0.49);
    h.tick();
    EXPECT_FLOAT_EQ(sub->x_scale, 0.5f);
    EXPECT_DOUBLE_EQ(num(sub, 5), 0.495);
    EXPECT_FALSE(destroyed(sub));
    h.tick(2);
    EXPECT_NEAR(num(sub, 10), 0.005, 1e-12);
    EXPECT_TRUE(destroyed(sub)) << "gone once its size is below its threshold";

    auto* on_screen = static_cast<Active*>(make(f.instances_Level_particle, 400, 240));
    auto* off_screen = static_cast<Active*>(make(f.instances_Level_particle, -500, 240));
    auto* flower = static_cast<Active*>(make(f.instances_Level_particle, -500, 240));
    set_str(on_screen, 0, str_allisdone);
    set_str(off_screen, 0, str_allisdone);
    set_str(flower, 0, str_flower);
    // Kept out of the ambient particles' common wrap, which would bring them back onto the screen.
    for (Active* p : {on_screen, off_screen, flower}) set_flag(p, 1, true);
    h.tick(9);
    EXPECT_EQ(num(off_screen, 6), 9);
    EXPECT_EQ(on_screen->get_angle(), 90);
    EXPECT_FALSE(destroyed(off_screen)) << "not before the age of 10";
    h.tick();
    EXPECT_TRUE(destroyed(off_screen));
    EXPECT_FALSE(destroyed(on_screen));
    EXPECT_FALSE(destroyed(flower));
    EXPECT_EQ(num(flower, 6), 0);
    // The particle's animation 0 has ended: it goes at the start of the tick.
    on_screen->finished_animation = 0;
    f.completion_particle_end();
    EXPECT_TRUE(destroyed(on_screen));
}

TEST_F(Completion, HotSpritesRiseInStageThreeAndBurstIntoParticles) {
    TestPalette palette(f);
    set_num(f.instances_Data_general, 9, 24);
    set_stage(3, 30);
    h.clear_records();
    h.tick();
    ASSERT_EQ(f.instances_customsprite.instance_count(), 1);
    FrameObject* sprite = f.instances_customsprite.newest;
    // In its first tick the confetti spin slows it a little and the floating motion moves it up
    // from 480 + 24, so its drawn speed is the one-decimal value before the slowing.
    const double speed = std::round(num(sprite, 2) * 10) / 10;
    EXPECT_NEAR(num(sprite, 4), 480 + 24 + speed * 0.2, 0.01);
    EXPECT_EQ(position_y(sprite), int(num(sprite, 4)));
    EXPECT_GE(position_x(sprite), 0);
    EXPECT_LE(position_x(sprite), 854);
    EXPECT_LE(speed, -2);
    EXPECT_GE(speed, -5.5);
    const double row = std::min(3.0, std::max(0.0, (-speed - 2) / 1.3));
    EXPECT_DOUBLE_EQ(num(sprite, 14), row);
    EXPECT_EQ(sprite->colour & 0xFFFFFF, TestPalette::colour(0, int(row)));
    EXPECT_EQ(num(sprite, 6), 1);
    EXPECT_LT(sprite->get_direction(), 17);
    set_num(ending(), 1, 31);
    h.tick();
    EXPECT_EQ(f.instances_customsprite.instance_count(), 1) << "every 30 timer steps";

    set_num(sprite, 2, -0.6);
    set_num(sprite, 0, 1);
    set_num(sprite, 3, 60);
    set_num(sprite, 4, 30);
    h.clear_records();
    h.tick();
    EXPECT_EQ(calls_of({"particles"}),
              Strings{"particles(string hot, number 2.5, number 1.25, integer 10, table {integer 0, integer 1}, nil, "
                      "integer 0)"});
    EXPECT_TRUE(destroyed(sprite));
}

TEST_F(Completion, TheMusicFadesIntoWindAndNoise) {
    set_num(f.instances_Data_general_3, 4, 60);  // the music volume
    struct Case {
        double stage, timer;
        double music_before, wind_before;
        double music_after, wind_after;
        const char* wind_sound;  // started on channel 1, or ""
    };
    const Case cases[] = {
        {1, 0, 50, 1, 48, 0, ""},        {2, 20, 50, 10, 0, 11, "wind"}, {2, 100, 50, 59, 50, 60, ""},
        {2, 300, 50, 10, 50, 10, ""},    {2, 451, 50, 10, 49, 9, ""},    {3, 1, 0, 10, 0, 11, "noise"},
        {4, 500, 0, 60, 0, 60, ""},      {0, 20, 50, 10, 50, 10, ""},
        {2, 199, 50, 10, 50, 11, ""},    {2, 200, 50, 10, 50, 10, ""},   {2, 450, 50, 10, 50, 10, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stage << " " << c.timer);
        set_stage(c.stage, c.timer);
        set_channel_volume(game_channels, 0, c.music_before);
        set_channel_volume(game_channels, 1, c.wind_before);
        forget_sounds();
        // The sequence's music events in their order, by themselves: in a whole tick the music's
        // own fades and starts work on the same channels.
        f.completion_music_fade_out();
        f.completion_wind_start();
        f.completion_wind_rise();
        f.completion_wind_fall();
        f.completion_noise_start();
        f.completion_noise_rise();
        EXPECT_EQ(get_channel_volume(game_channels, 0), c.music_after);
        EXPECT_EQ(get_channel_volume(game_channels, 1), c.wind_after);
        EXPECT_EQ(sound_on(1), c.wind_sound);
    }
    set_stage(0, 0);
}

}  // namespace
