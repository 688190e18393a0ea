// Particle bursts stay within the effect cap however many the scripts ask for, and an end spark
// without a background picture to colour it is skipped; a fresh start of the level's particles
// clears every effect first.
#include "../in_game_test.h"

#include "game/constants/string_constants.h"
#include "game/events/interface_test.h"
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

TEST_F(Particles, BlockedMarkersAreRemovedByTheirValueOrAll) {
    FrameObject* three = make("Ingame_blocked");
    FrameObject* five = make("Ingame_blocked");
    set_num(three, 1, 3);
    set_num(five, 1, 5);
    h.run_script("MF_removeblockeffect(3)");
    EXPECT_TRUE(destroyed(three));
    EXPECT_FALSE(destroyed(five));
    h.run_script("MF_removeblockeffect(0)");
    EXPECT_TRUE(destroyed(five));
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

// The view of these tests: tiles of 24 pixels at zoom 1, the level's origin at (188, -160), the
// rotation centre tile (4.5, 2.5) drawn 100 right of and 50 below the origin, turned by 90 degrees.
class ParticlePlacement : public InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        f.group_ingame = 1;
        paint_palette(2, 3, 0x112233);
        view();
    }
    // The tick's own events move the view: it is set again after each.
    void view() {
        set_num(f.instances_Data_general, 9, 24);
        set_num(f.instances_Data_sprite, 2, 1);
        set_num(f.instances_Data_general_2, 12, 1);
        set_num(f.instances_Data_general_2, 0, 1);
        set_num(f.instances_Data_sprite, 6, 5);
        set_num(f.instances_Data_sprite, 7, 3);
        set_num(f.instances_Data_sprite, 4, 100);
        set_num(f.instances_Data_sprite, 5, 50);
        set_num(f.instances_Data_general_2, 3, 90);
    }
    std::vector<FrameObject*> smoke() {
        std::vector<FrameObject*> out;
        each_instance(f.instances_effect_smoke, [&](FrameObject* o) { out.push_back(o); });
        return out;
    }
};

// A burst particle starts at its tile's centre, plain or on the turned map by the placement mode,
// jittered by up to half a tile, in the palette colour and on the layer the script names.
TEST_F(ParticlePlacement, BurstParticlesTakeTheirPlaceColourAndLayer) {
    struct Case {
        double mode;
        int32_t x, y;  // before the jitter; no particle when x is 0
        int32_t layer;
    };
    // Tile (6, 2.5) lies 1.5 tiles right of the centre: turned by 90 degrees, 36 pixels above it.
    for (const Case& c : {Case{0, 6 * 24 + 188 + 12, int32_t(2.5 * 24 - 160 + 12), 1}, Case{1, 188 + 100, -160 + 50 - 36, 2},
                          Case{2, 0, 0, 1}}) {
        SCOPED_TRACE(c.mode);
        destroy_all(f.instances_effect_smoke);
        h.tick();
        view();
        h.run_script("MF_particles('smoke', 6, 2.5, 40, 2, 3, " + std::to_string(c.layer) + ", " + std::to_string(c.mode) + ")");
        std::vector<FrameObject*> made = smoke();
        ASSERT_EQ(made.size(), c.x ? 40u : 0u);
        bool moved_x = false, moved_y = false;
        for (FrameObject* o : made) {
            EXPECT_EQ(num(o, 23), c.x);
            EXPECT_EQ(num(o, 24), c.y);
            EXPECT_LE(std::abs(position_x(o) - c.x), 12);
            EXPECT_LE(std::abs(position_y(o) - c.y), 12);
            moved_x |= position_x(o) != c.x;
            moved_y |= position_y(o) != c.y;
            EXPECT_EQ(o->colour & 0xFFFFFF, 0x112233u);
            EXPECT_EQ(o->layer, &f.layers[size_t(c.layer)]);
        }
        if (c.x) {
            EXPECT_TRUE(moved_x && moved_y) << "each axis is jittered";
        }
    }
}

// One particle by itself: at its place on the turned map, jittered or not, its fixed value then
// nil as the results; the particle switches and the level view make none.
TEST_F(ParticlePlacement, SingleParticlesAreMadeOnlyThroughTheOpenGate) {
    for (const char* function : {"MF_staticparticle", "MF_particle"}) {
        SCOPED_TRACE(function);
        std::vector<std::string> results = h.results(std::string(function) + "('smoke', 6, 2.5, 2, 3, 2)");
        ASSERT_EQ(results.size(), 2u);
        EXPECT_EQ(results[1], "nil");
        FrameObject* o = f.instances_effect_smoke.newest;
        EXPECT_EQ(object_from_fixed(std::stod(results[0].substr(7))), o);
        EXPECT_EQ(num(o, 23), 288);
        EXPECT_EQ(num(o, 24), -146);
        if (std::string(function) == "MF_staticparticle") {
            EXPECT_EQ(position_x(o), 288);
            EXPECT_EQ(position_y(o), -146);
        }
        EXPECT_EQ(o->colour & 0xFFFFFF, 0x112233u);
    }
    struct Gate {
        InstanceList& object;
        int k;
    };
    for (const Gate& g : {Gate{f.instances_Data_general, 22}, Gate{f.instances_Data_sprite, 16},
                          Gate{f.instances_Data_general_5, 5}}) {
        set_num(g.object, g.k, 1);
        const int32_t before = instance_count(f.instances_effect_smoke);
        EXPECT_EQ(h.results("MF_particle('smoke', 6, 2.5, 2, 3, 2)"), std::vector<std::string>{"nil"}) << g.k;
        h.run_script("MF_particles('smoke', 6, 2.5, 4, 2, 3, 1, 0)");
        EXPECT_EQ(instance_count(f.instances_effect_smoke), before) << g.k;
        set_num(g.object, g.k, 0);
    }
}

// The end's sparks lie on a circle of 1.44 blob radii below the finished blob's centre; none
// while particles are off.
TEST_F(ParticlePlacement, EndSparksCircleBelowTheFinishedBlob) {
    make("Background_image");
    finished_blob(400, 200, 2);
    const int32_t before = instance_count(f.instances_Level_particle);
    frames.run_loop<Loop::ending_done_particle>(20);
    int32_t made = 0;
    each_instance(f.instances_Level_particle, [&](FrameObject* o) {
        if (!str_is(o, 0, str_allisdone)) return;
        ++made;
        const double dx = num(o, 3) - 400, dy = num(o, 4) - 200;
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 2 * 49 * 1.44, 1e-9);
        EXPECT_GE(dy, -1e-9) << "the lower half";
        EXPECT_TRUE(flag(o, 1));
        EXPECT_EQ(num(o, 2), -5);
    });
    EXPECT_EQ(made, 20);
    EXPECT_EQ(instance_count(f.instances_Level_particle), before + 20);
    for (auto [object, k] : {std::pair{&f.instances_Data_general, 22}, std::pair{&f.instances_Data_general_5, 5}}) {
        set_num(*object, k, 1);
        frames.run_loop<Loop::ending_done_particle>(5);
        EXPECT_EQ(instance_count(f.instances_Level_particle), before + 20) << k;
        set_num(*object, k, 0);
    }
}

// The infinity sparks are scattered over the whole play field, in the palette's spark colour.
TEST_F(ParticlePlacement, InfinitySparksCoverThePlayField) {
    paint_palette(4, 1, 0x445566);
    set_num(f.instances_Data_general, 10, 12);
    set_num(f.instances_Data_general, 12, 2);
    frames.run_loop<Loop::infinityparts>(80);
    int32_t widest = 0;
    each_instance(f.instances_effect_infinity, [&](FrameObject* o) {
        const int32_t x = position_x(o) - 188, y = position_y(o) + 160;
        EXPECT_TRUE(x >= 0 && x <= 12 * 24 && y >= 0 && y <= 2 * 24) << x << "," << y;
        widest = std::max(widest, x);
        EXPECT_EQ(o->colour & 0xFFFFFF, 0x445566u);
    });
    EXPECT_GT(widest, 2 * 24) << "across the room's width";
}

}  // namespace
