// The gate effect's prizes round a unit, and the effect objects of a long celebration with
// particle bursts every update staying within the effect cap.
#include "../in_game_test.h"

#include <algorithm>

#include "game/frame/state.h"
#include "objects/active.h"

namespace {

using GatePrizes = InGameTest<>;

// The instances of the effect group, which the effect cap counts.
int32_t effect_objects(Frames& f) {
    int32_t total = 0;
    for (InstanceList** list = f.qualifier_3.lists; *list; ++list) total += (*list)->instance_count();
    return total;
}

TEST_F(GatePrizes, PrizesSpreadEvenlyRoundTheNamedUnit) {
    FrameObject* unit = make("object005");
    set_num(f.instances_Data_general, 10, 12);  // the room is 12 cells of 24 pixels wide
    set_num(f.instances_Data_general, 9, 24);
    set_num(f.instances_Data_sprite, 2, 1.5);
    set_num(f.instances_Data_general_2, 12, 2);
    h.run_script("MF_gateeffect(" + arg(unit) + ", 0, 2)");
    h.run_script("MF_gateeffect(12, 4, 2)");
    EXPECT_EQ(instance_count(f.instances_Prize), 0);
    h.run_script("MF_gateeffect(" + arg(unit) + ", 4, 2)");
    ASSERT_EQ(instance_count(f.instances_Prize), 4);
    std::vector<double> angles;
    each_instance(f.instances_Prize, [&](FrameObject* o) {
        angles.push_back(num(o, 7));
        EXPECT_EQ(num(o, 0), 4);
        EXPECT_TRUE(holds(o, 6, unit));
        EXPECT_EQ(o->get_direction(), 1);
        EXPECT_TRUE(is_shown(o));
        EXPECT_EQ(num(o, 10), 576) << "they start twice the room's width out";
        EXPECT_FLOAT_EQ(static_cast<Active*>(o)->x_scale, 1.95f);
    });
    std::sort(angles.begin(), angles.end());
    EXPECT_EQ(angles, (std::vector<double>{0, 90, 180, 270}));

    // Prizes are effect objects: a script's count makes no more than the effect cap leaves room for.
    const int32_t room = 1500 - effect_objects(f);
    h.run_script("MF_gateeffect(" + arg(unit) + ", 1e5, 2)");
    EXPECT_EQ(instance_count(f.instances_Prize), 4 + room);
    EXPECT_EQ(effect_objects(f), 1500);
}

TEST_F(GatePrizes, ALongCelebrationWithBurstsStaysWithinTheEffectCap) {
    h.answer("genflowercolour", {"'x'", "1", "1"});
    set_num(f.instances_Data_general_2, 0, 1);
    FrameObject* text = make("Victorytext");
    text->set_direction(1, false);
    auto effects = [&] { return effect_objects(f); };
    int32_t most = 0;
    for (int tick = 0; tick < 400; ++tick) {
        auto* sprite = static_cast<Active*>(text);
        sprite->current_animation = 0;
        sprite->repeat = -1;
        h.run_script("MF_particles('smoke', 1, 1, 40, 0, 0, 1, 0)");
        h.tick();
        f.group_ingame = 1;
        h.clear_records();
        const int32_t pieces = instance_count(f.instances_Level_particle);
        most = std::max(most, effects() - pieces);
        ASSERT_LE(effects() - pieces, 1500) << "tick " << tick;
    }
    EXPECT_GT(most, 1000) << "the bursts did reach the cap";
}

}  // namespace
