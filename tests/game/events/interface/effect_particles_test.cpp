// Effect particles: every kind's launch, closing at its mark and removal when its animation is
// over; the error mark's wander, Special_infinity's burst; and the particles of a long run with
// spawning, which must stay within their pools.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "game/constants/string_constants.h"
#include "game/events/interface_test.h"
#include "objects/random.h"

namespace {

using EffectParticles = InterfaceTest;

Active* sprite(FrameObject* o) { return static_cast<Active*>(o); }

struct Kind {
    const char* name;
    bool launches;
    bool counted;
    double low, high, step;  // the counter's draw and its step per tick
    bool shown_at_launch;
};

const Kind kinds[] = {
    {"effect_glow", true, true, -20, 10, 1, false},    {"effect_win", true, true, -20, 60, 1, false},
    {"effect_smoke", true, false, 0, 0, 0, false},     {"effect_hot", true, false, 0, 0, 0, false},
    {"effect_bonus", true, true, -20, 60, 1, false},   {"effect_unlock", true, true, -5, 10, 1, false},
    {"effect_destroy", true, false, 0, 0, 0, false},   {"effect_poof", true, false, 0, 0, 0, false},
    {"effect_wonder", true, true, -5, 10, 1, true},    {"effect_eat", true, false, 0, 0, 0, false},
    {"effect_tear", true, true, -5, 10, 1, false},     {"effect_sleep", true, true, -25, 10, 0.2, true},
    {"effect_bling", true, false, 0, 0, 0, false},     {"effect_electricity", true, true, -5, 10, 1, true},
    {"effect_infinity", true, true, -80, 10, 1, true}, {"effect_music", true, true, -25, 10, 1, true},
    {"effect_error", true, false, 0, 0, 0.2, false},   {"effect_confetti", true, true, 0, 30, 1, false},
    {"effect_pet", false, false, 0, 0, 0, false},      {"effect_angry", true, true, -60, 10, 1, true},
    {"effect_happy", true, true, -60, 10, 1, true},
};

TEST_F(EffectParticles, EveryKindLaunchesUpwardWithItsCounter) {
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        FrameObject* o = make(k.name, 300, 300);
        o->set_visible(false);
        set_num(o, 0, 1);   // placed and aimed
        set_num(o, 6, 90);  // straight up
        h.tick();
        EXPECT_EQ(num(o, 0), k.launches ? 2 : 1);
        if (!k.launches) continue;
        // Confetti has no launch speed; the error mark's speed comes from its wander.
        if (std::string(k.name) != "effect_confetti" && std::string(k.name) != "effect_error") {
            EXPECT_EQ(num(o, 1), 0) << "no sideways speed at exactly 90 degrees";
            EXPECT_LT(num(o, 2), 0) << "upward";
        }
        if (k.counted) {
            EXPECT_GE(num(o, 5), k.low + k.step - 1e-9);
            EXPECT_LE(num(o, 5), k.high + k.step + 1e-9);
        }
        EXPECT_EQ(is_shown(o), k.shown_at_launch);
    }
}

TEST_F(EffectParticles, EveryKindClosesAtItsMarkAndGoesWhenItsAnimationIsOver) {
    struct Closing {
        const char* name;
        double mark;  // the counter, reached in the next tick; NaN: no closing event
        int8_t closing_animation;
    };
    const Closing closings[] = {
        {"effect_glow", 20, 12},   {"effect_win", 80, 11},         {"effect_bonus", 110, 11},
        {"effect_unlock", 20, 11}, {"effect_wonder", 30, 11},      {"effect_tear", 20, 12},
        {"effect_sleep", 30, 12},  {"effect_electricity", 15, 11}, {"effect_infinity", 30, 11},
        {"effect_music", 30, 12},  {"effect_error", 1, 12},        {"effect_confetti", 90, -1},
        {"effect_angry", 30, 11},  {"effect_happy", 30, 11},       {"effect_smoke", NAN, 0},
        {"effect_hot", NAN, 0},    {"effect_destroy", NAN, 0},     {"effect_poof", NAN, 0},
        {"effect_eat", NAN, 0},    {"effect_bling", NAN, 0},       {"effect_pet", NAN, 0},
    };
    for (const Closing& c : closings) {
        SCOPED_TRACE(c.name);
        FrameObject* o = make(c.name, 300, 300);
        set_num(o, 0, 1);
        h.tick();  // launched
        const Kind* kind = nullptr;
        for (const Kind& k : kinds)
            if (std::string(k.name) == c.name) kind = &k;
        if (!std::isnan(c.mark)) set_num(o, 5, c.mark - kind->step);
        int ticks = 0;
        bool closed = false;
        while (!destroyed(o) && ticks < 400) {
            h.tick();
            ++ticks;
            closed |= c.closing_animation > 0 && sprite(o)->current_animation == c.closing_animation;
        }
        EXPECT_TRUE(destroyed(o)) << "after " << ticks << " ticks";
        if (c.closing_animation > 0) {
            EXPECT_TRUE(closed);
        }
        if (c.closing_animation < 0) {
            EXPECT_EQ(ticks, 1) << "destroyed at its mark";
        }
    }
}

TEST_F(EffectParticles, ErrorMarksWanderAlongTheStrongerAxisAndInfinityBursts) {
    FrameObject* error = make("effect_error", 300, 300);
    set_num(error, 0, 1);
    for (int i = 0; i < 20; ++i) {
        h.tick();
        double x = num(error, 12), y = num(error, 13);
        EXPECT_DOUBLE_EQ(num(error, 14), std::fabs(x) - std::fabs(y));
        if (num(error, 14) > 0) {
            EXPECT_EQ(num(error, 1), x);
            EXPECT_EQ(num(error, 2), 0);
        }
        if (num(error, 14) < 0) {
            EXPECT_EQ(num(error, 1), 0);
            EXPECT_EQ(num(error, 2), y);
        }
        if (num(error, 14) > 1) {
            EXPECT_EQ(error->get_direction(), 0);
        }
        if (num(error, 14) < -1) {
            EXPECT_EQ(error->get_direction(), 8);
        }
        if (destroyed(error)) break;
    }

    FrameObject* infinity = make("Special_infinity");
    h.clear_records();
    h.tick(4);
    EXPECT_EQ(h.pass_count("loop_infinityparts"), 0);
    h.tick();
    EXPECT_EQ(num(infinity, 0), 5);
    EXPECT_EQ(h.pass_count("loop_infinityparts"), 80) << "one burst of up to 80";
    h.tick(5);
    EXPECT_EQ(sprite(infinity)->current_animation, 13);
    EXPECT_TRUE(is_shown(infinity));
    h.tick(10);
    EXPECT_EQ(num(infinity, 0), 11);
    EXPECT_EQ(h.pass_count("loop_infinityparts"), 80);
}

// Many ticks of bursts of every kind among a level's ambient particles and the completion
// confetti: every particle ends, so the instances and the pools they come from stop growing.
TEST_F(EffectParticles, ParticlesStayWithinTheirPoolsOverALongRun) {
    // A completed game in the main menu: a confetti piece every 30 ticks.
    set_num(f.instances_Data_general_4, 14, 1);
    set_num(f.instances_Data_general, 2, 4);
    // The level's ambient particles, made once as the level's script makes them.
    for (const char* name : {"rain", "glitter", "stars", "snow", "clouds", "leaves", "world", "confetti", "flowergone"})
        for (int i = 0; i < 3; ++i) {
            FrameObject* p = make("Level_particle", random_int(0, 854), random_int(0, 480));
            set_str(p, 0, RuntimeString(name));
            set_num(p, 2, 3);
            set_num(p, 5, random_int(0, 90));
        }
    auto particles = [&] {
        int n = f.instances_effect_bling.instance_count() + f.instances_effect_pet.instance_count() +
                f.instances_customsprite.instance_count();
        for (InstanceList** l = f.qualifier_6.lists; *l; ++l) n += (*l)->instance_count();
        return n;
    };
    // Three particles a tick, of every kind in turn, as the particle loop bursts them: around a
    // tile centre, which they are aimed away from.
    int next_kind = 0;
    auto burst = [&](int tick) {
        for (int i = 0; i < 3; ++i) {
            const Kind& k = kinds[next_kind++ % std::size(kinds)];
            int32_t cx = random_int(100, 700), cy = random_int(100, 400);
            FrameObject* o = make(k.name, cx + random_int(-12, 12), cy + random_int(-12, 12));
            set_num(o, 23, cx);
            set_num(o, 24, cy);
        }
        if (tick % 400 == 0) make("Special_infinity", 300, 200);
    };
    int tick = 0;
    for (; tick < 2500; ++tick) {  // longer than the slowest confetti piece takes to leave
        burst(tick);
        h.tick();
    }
    int peak = 0;
    int chunk_active = active_pool.chunk_size, chunk_variables = object_variables_pool.chunk_size;
    for (; tick < 5000; ++tick) {
        burst(tick);
        h.tick();
        peak = std::max(peak, particles());
    }
    EXPECT_LT(peak, 1000) << "three a tick, each ending within a few hundred ticks";
    EXPECT_EQ(active_pool.chunk_size, chunk_active) << "no storage taken after the first half";
    EXPECT_EQ(object_variables_pool.chunk_size, chunk_variables);
}

}  // namespace
