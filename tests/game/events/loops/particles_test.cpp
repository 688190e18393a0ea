// Particle bursts stay within the effect cap however many the scripts ask for, and an end spark
// without a background picture to colour it is skipped; a fresh start of the level's particles
// clears every effect first.
#include "../in_game_test.h"

#include "game/constants/string_constants.h"
#include "game/frame/state.h"

namespace {

using Particles = InGameTest<>;

TEST_F(Particles, ABurstStopsAtTheEffectCap) {
    set_num(f.instances_Data_general_2, 0, 1);
    auto effects = [&] {
        int32_t total = 0;
        for (InstanceList** list = f.qualifier_3.lists; *list; ++list) total += (*list)->instance_count();
        return total;
    };
    h.run_script("MF_particles('smoke', 1, 1, 2000, 0, 0, 1, 0)");
    EXPECT_EQ(effects(), 1500);
    h.run_script("MF_particles_for_unit('smoke', 1, 1, 10, 0, 0, 1, 0, 7)");
    h.run_script("MF_particle('smoke', 1, 1, 0, 0, 1)");
    EXPECT_EQ(effects(), 1500);
}

TEST_F(Particles, APlainParticleStartsAtItsTileAndCarriesItsOwner) {
    set_num(f.instances_Data_general, 9, 24);
    h.run_script("MF_particles_for_unit('smoke', 2, 3, 0, 0, 0, 1, 0, 7)");
    ASSERT_EQ(instance_count(f.instances_effect_smoke), 1);
    FrameObject* o = f.instances_effect_smoke.newest;
    FrameObject* corner = newest(f.instances_Game_topleft);
    EXPECT_EQ(num(o, 23), 2 * 24 + position_x(corner) + 12);
    EXPECT_EQ(num(o, 24), 3 * 24 + position_y(corner) + 12);
    EXPECT_LE(std::abs(position_x(o) - num(o, 23)), 12);
    EXPECT_EQ(num(o, 22), 7);
    EXPECT_EQ(num(o, 3), -20);
}

TEST_F(Particles, AnEndSparkWithoutABackgroundPictureIsSkipped) {
    FrameObject* blob = make("Ending_done_blob");
    set_num(blob, 0, 1);
    set_num(blob, 6, 1);
    destroy_all(f.instances_Background_image);
    h.tick();
    const int32_t before = instance_count(f.instances_Level_particle);
    frames.run_loop<Loop::ending_done_particle>(10);
    EXPECT_EQ(instance_count(f.instances_Level_particle), before);
}

TEST_F(Particles, AFreshStartClearsEveryEffectAndAsksForTheLevelsParticles) {
    for (bool with_effects : {true, false}) {
        if (with_effects) {
            make("effect_win");
            make("Level_particle");
        }
        set_str(f.instances_Data_editor_2, 7, RuntimeString("snow"));
        h.clear_records();
        frames.run_loop<Loop::spawnparticles>(1);
        h.tick();
        EXPECT_EQ(instance_count(f.instances_effect_win), 0) << with_effects;
        EXPECT_EQ(instance_count(f.instances_Level_particle), 0) << with_effects;
        ASSERT_GE(h.calls.size(), 1u);
        EXPECT_EQ(h.calls[0].text(), "levelparticles(string snow)") << with_effects;
    }
}

}  // namespace
