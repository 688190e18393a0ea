// The HUD's counters and indicators: digits made once per counter, the mobile edition's larger
// digits, the gate indicators' brake, the ending's fade of channel 2, clear colours, the intro text.
#include <cmath>
#include <map>

#include "audio/channels.h"
#include "game/constants/string_constants.h"
#include "game/events/interface_test.h"

namespace {

using HudCounters = InterfaceTest;

TEST_F(HudCounters, EveryCounterGetsFourDigitsOnceAndTheMobileEditionDoublesThem) {
    FrameObject* counter = make("Editor_counter");
    h.tick();
    int mine = 0;
    select_all(&f.instances_Hud_counter);
    for_selected(f.instances_Hud_counter, [&](FrameObject* d, int32_t) { mine += num(d, 0) == fixed_value(counter); });
    EXPECT_EQ(mine, 4);
    EXPECT_TRUE(flag(counter, 1));
    int digits = f.instances_Hud_counter.instance_count();
    set_num(counter, 0, 1234);
    h.tick();
    EXPECT_EQ(f.instances_Hud_counter.instance_count(), digits) << "made once";
    std::map<double, double> shown;  // place: digit
    select_all(&f.instances_Hud_counter);
    for_selected(f.instances_Hud_counter, [&](FrameObject* d, int32_t) {
        if (num(d, 0) == fixed_value(counter)) shown[num(d, 3)] = num(d, 1);
    });
    EXPECT_EQ(shown, (std::map<double, double>{{1, 4}, {10, 3}, {100, 2}, {1000, 1}})) << "they show its value";
    FrameObject* digit = f.instances_Hud_counter.newest;
    EXPECT_EQ(num(digit, 5), 1) << "full size outside the mobile edition";
    EXPECT_EQ(sprite_of(digit)->x_scale, 1.0f);

    set_str(f.instances_Data_general, 5, str_m);
    h.tick();
    EXPECT_EQ(num(digit, 5), 2);
    EXPECT_EQ(sprite_of(digit)->x_scale, 2.0f);
    EXPECT_FALSE(sprite_of(digit)->active_flags & active_resample);
    EXPECT_EQ(digit->get_direction(), 1);
}

TEST_F(HudCounters, IndicatorsBrakeTheEndingFadesAndLevelsGetAClearColour) {
    FrameObject* indicator = make("Hud_gateindicator", 100, 300);
    set_num(indicator, 2, 8);
    set_num(f.instances_Data_general_3, 18, std::nan(""));  // any value but 0 brakes
    h.tick();
    EXPECT_EQ(num(indicator, 2), 4);
    set_num(f.instances_Data_general_3, 18, 0);
    h.tick();
    EXPECT_EQ(num(indicator, 2), 4);
    // In the mobile edition the indicators in the top 48 pixels stop moving up or down (slow ones
    // here, which stay on their pixel row).
    const RuntimeString edition = str(f.instances_Data_general, 5);
    set_str(f.instances_Data_general, 5, str_m);
    FrameObject* top = make("Hud_gateindicator", 100, 47);
    FrameObject* below = make("Hud_gateindicator", 100, 48);
    set_num(top, 2, 0.5);
    set_num(below, 2, 0.5);
    h.tick();
    EXPECT_EQ(num(top, 2), 0);
    EXPECT_EQ(num(below, 2), 0.5);
    set_str(f.instances_Data_general, 5, edition);

    // Channel 2 fades only at the ending, during its transition, when the transition ends the game.
    struct Fade {
        double ending, transition, action;
        int volume;
    } fades[] = {{1, 1, 19, 47}, {0, 2, 19, 50}, {1, 0, 19, 50}, {1, 2, 18, 50}};
    for (const Fade& c : fades) {
        set_num(f.instances_Data_ending, 0, c.ending);
        set_num(f.instances_Data_general_3, 18, c.transition);
        set_num(f.instances_Data_general, 19, c.action);
        set_channel_volume(game_channels, 2, 50);
        h.tick();
        EXPECT_EQ(get_channel_volume(game_channels, 2), c.volume) << c.ending << " " << c.transition << " " << c.action;
    }
    set_num(f.instances_Data_ending, 0, 1);
    set_num(f.instances_Data_general_3, 18, 2);
    set_num(f.instances_Data_general, 19, 19);
    set_channel_volume(game_channels, 2, 50);
    h.tick(2);
    EXPECT_EQ(get_channel_volume(game_channels, 2), 44);
    h.tick(20);
    EXPECT_EQ(get_channel_volume(game_channels, 2), 0);

    FrameObject* plain = make("level");
    set_str(plain, 8, RuntimeString(""));
    set_str(plain, 9, RuntimeString("4,1"));
    FrameObject* set = make("level");
    set_str(set, 8, RuntimeString("2,2"));
    h.tick();
    EXPECT_EQ(str(plain, 8), RuntimeString("4,1"));
    EXPECT_EQ(str(set, 8), RuntimeString("2,2"));

    // The intro text eases a tenth of the way to its scale once it is placed.
    FrameObject* intro = make("Level_introtext");
    sprite_of(intro)->set_scale(0.5f, false);
    set_num(intro, 5, 1);
    h.tick(2);
    EXPECT_FLOAT_EQ(sprite_of(intro)->x_scale, 0.55f);
    h.tick();
    EXPECT_FLOAT_EQ(sprite_of(intro)->x_scale, 0.595f) << "and again every tick after";
}

}  // namespace
