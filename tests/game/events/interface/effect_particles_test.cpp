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

enum class Launch { plain, rising, other };

struct Kind {
    const char* name;
    bool launches;
    bool counted;
    double low, high, step;  // the counter's draw and its step per tick
    bool shown_at_launch;
    Launch launch;
    double speed_low, speed_high, factor;  // the speed draws (rising: the upward one) and factor
    double damp_x, damp_y;                 // the drift's damping per tick (1: none)
};

constexpr Launch plain = Launch::plain, rising = Launch::rising, other = Launch::other;
const Kind kinds[] = {
    {"effect_glow", true, true, -20, 10, 1, false, plain, 30, 60, 0.1, 0.98, 0.98},
    {"effect_win", true, true, -20, 60, 1, false, plain, 10, 80, 0.2, 0.98, 0.98},
    {"effect_smoke", true, false, 0, 0, 0, false, plain, 10, 80, 0.05, 1, 1},
    {"effect_hot", true, false, 0, 0, 0, false, plain, 10, 50, 0.05, 1, 1},
    {"effect_bonus", true, true, -20, 60, 1, false, plain, 10, 60, 0.05, 1, 1},
    {"effect_unlock", true, true, -5, 10, 1, false, plain, 20, 60, 0.1, 1, 1},
    {"effect_destroy", true, false, 0, 0, 0, false, plain, 50, 100, 0.05, 1, 1},
    {"effect_poof", true, false, 0, 0, 0, false, plain, 20, 40, 0.05, 1, 1},
    {"effect_wonder", true, true, -5, 10, 1, true, rising, 20, 60, 0, 1, 1},
    {"effect_eat", true, false, 0, 0, 0, false, plain, 20, 40, 0.05, 1, 1},
    {"effect_tear", true, true, -5, 10, 1, false, plain, 30, 60, 0.1, 0.98, 0.98},
    {"effect_sleep", true, true, -25, 10, 0.2, true, rising, 10, 20, 0, 0.98, 1},
    {"effect_bling", true, false, 0, 0, 0, false, plain, 10, 60, 0.1, 0.95, 0.95},
    {"effect_electricity", true, true, -5, 10, 1, true, plain, 26, 60, 0.1, 1, 1},
    {"effect_infinity", true, true, -80, 10, 1, true, plain, 5, 30, 0.1, 1, 1},
    {"effect_music", true, true, -25, 10, 1, true, rising, 10, 20, 0, 0.98, 1},
    {"effect_error", true, false, 0, 0, 0.2, false, other, 0, 0, 0, 1, 1},
    {"effect_confetti", true, true, 0, 30, 1, false, other, 0, 0, 0, 1, 1},
    {"effect_pet", false, false, 0, 0, 0, false, other, 0, 0, 0, 1, 1},
    {"effect_angry", true, true, -60, 10, 1, true, plain, 5, 30, 0.1, 1, 1},
    {"effect_happy", true, true, -60, 10, 1, true, plain, 5, 30, 0.1, 1, 1},
};

double cos_degrees(double a) { return a == 90 || a == 270 ? 0.0 : std::cos(a / 57.29577951308232); }
// An angle as Active keeps it: 0 up to 360.
float kept_angle(double a) { return float(std::fmod(std::fmod(a, 360) + 360, 360)); }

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

// Launched at 30 degrees: each speed draw times the cosine or the sine and the factor (a rising
// kind's sideways draw is 10 to 30 tenths, its upward one ignores the angle), damped once by the
// drift of the launch tick; then damped each tick.
TEST_F(EffectParticles, EveryKindLaunchesAlongItsAngleAtItsSpeedAndDamps) {
    const double c = cos_degrees(30), sn = 0.5, eps = 1e-9;
    for (const Kind& k : kinds) {
        if (k.launch == other) continue;
        SCOPED_TRACE(k.name);
        FrameObject* o = make(k.name, 300, 300);
        o->set_visible(false);
        set_num(o, 0, 1);
        set_num(o, 6, 30);
        set_num(o, 4, 300);
        set_num(o, 24, 250);  // the launch centre's y, above it
        h.tick();
        // The tear's drift adds 0.2 downward after its damping.
        double tail = std::string(k.name) == "effect_tear" ? 0.2 : 0;
        if (k.launch == plain) {
            EXPECT_GE(num(o, 1), k.speed_low * c * k.factor * k.damp_x - eps);
            EXPECT_LE(num(o, 1), k.speed_high * c * k.factor * k.damp_x + eps);
            EXPECT_GE(num(o, 2), -k.speed_high * sn * k.factor * k.damp_y + tail - eps);
            EXPECT_LE(num(o, 2), -k.speed_low * sn * k.factor * k.damp_y + tail + eps);
        } else {
            EXPECT_GE(num(o, 1), 10 * c * 0.1 * k.damp_x - eps);
            EXPECT_LE(num(o, 1), 30 * c * 0.1 * k.damp_x + eps);
            EXPECT_GE(num(o, 2), -k.speed_high * 0.1 - eps);
            EXPECT_LE(num(o, 2), -k.speed_low * 0.1 + eps);
            EXPECT_NEAR(num(o, 4), 250 + num(o, 2) * 0.2, eps) << "lifted to its centre's height, then moved";
        }
        EXPECT_FALSE(sprite(o)->active_flags & active_resample);
        set_num(o, 1, 10);
        set_num(o, 2, -10);
        h.tick();
        EXPECT_DOUBLE_EQ(num(o, 1), 10 * k.damp_x);
        EXPECT_DOUBLE_EQ(num(o, 2), -10 * k.damp_y + tail);
        o->destroy();
    }
}

// The kinds that turn: a tear along its velocity, electricity across its launch angle, smoke by
// quarter turns, an angry mark by a constant amount of its own every tick.
TEST_F(EffectParticles, TurningKindsFaceTheirWay) {
    auto launched = [&](const char* name) {
        FrameObject* o = make(name, 300, 300);
        set_num(o, 0, 1);
        set_num(o, 6, 30);
        h.tick();
        return o;
    };
    FrameObject* tear = launched("effect_tear");
    EXPECT_FLOAT_EQ(tear->get_angle(), kept_angle(-std::atan2(num(tear, 2), num(tear, 1)) * 57.29577951308232));
    FrameObject* spark = launched("effect_electricity");
    EXPECT_FLOAT_EQ(spark->get_angle(), 300.0f) << "30 - 90";
    FrameObject* smoke = launched("effect_smoke");
    EXPECT_EQ(std::fmod(smoke->get_angle(), 90.0f), 0.0f);
    FrameObject* angry = launched("effect_angry");
    double turn = 4 * cos_degrees(fixed_value(angry));
    float before = angry->get_angle();
    h.tick();
    float once = angry->get_angle();
    EXPECT_NEAR(once, kept_angle(before + turn), 1e-3);
    h.tick();
    EXPECT_NEAR(angry->get_angle(), kept_angle(once + turn), 1e-3) << "the same amount again";
    EXPECT_NE(turn, 0);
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
        // (effect_infinity closes once its animation 0 plays, which it does not yet.)
        if (c.closing_animation > 0 && std::string(c.name) != "effect_infinity") {
            h.tick();
            EXPECT_EQ(sprite(o)->current_animation, c.closing_animation) << "in the tick of its mark";
        }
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
    // Marks that live long (their counters far below the mark), so that they change axes.
    std::vector<FrameObject*> errors;
    for (int i = 0; i < 6; ++i) {
        FrameObject* error = make("effect_error", 300, 300);
        set_num(error, 0, 1);
        errors.push_back(error);
    }
    h.tick();
    for (FrameObject* error : errors) set_num(error, 5, -100);
    int moves[2][2] = {};  // per wander speed: steps down, steps up
    for (int i = 0; i < 40; ++i) {
        std::vector<double> before;
        for (FrameObject* error : errors) before.insert(before.end(), {num(error, 12), num(error, 13)});
        h.tick();
        for (size_t e = 0; e < errors.size(); ++e) {
            FrameObject* error = errors[e];
            double x = num(error, 12), y = num(error, 13);
            // Each wander speed moves by a tenth of the difference of two draws of 0 to 20.
            const double steps[2] = {x - before[2 * e], y - before[2 * e + 1]};
            for (int axis = 0; axis < 2; ++axis) {
                EXPECT_LE(std::fabs(steps[axis]), 2 + 1e-9);
                if (steps[axis] != 0) ++moves[axis][steps[axis] > 0];
            }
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
        }
    }
    for (int axis = 0; axis < 2; ++axis) {
        EXPECT_GT(moves[axis][0], 0) << axis;
        EXPECT_GT(moves[axis][1], 0) << axis;
    }

    // Confetti gathers speed downward up to 5 and slows sideways.
    FrameObject* confetti = make("effect_confetti", 300, 300);
    set_num(confetti, 0, 1);
    h.tick();
    set_num(confetti, 1, 10);
    set_num(confetti, 5, -100);
    h.tick();
    EXPECT_DOUBLE_EQ(num(confetti, 1), 9.5);
    h.tick(12);
    EXPECT_EQ(num(confetti, 2), 5);

    FrameObject* infinity = make("Special_infinity");
    h.clear_records();
    h.tick(4);
    EXPECT_EQ(h.pass_count("loop_infinityparts"), 0);
    h.tick();
    EXPECT_EQ(num(infinity, 0), 5);
    EXPECT_EQ(h.pass_count("loop_infinityparts"), 80) << "one burst of up to 80";
    EXPECT_FALSE(is_shown(infinity));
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
