// Effect particles: the short-lived "effect_" sprites the scripts burst from units and tiles.
// Every kind has a row of the table below and, as a rule, four events that walk it: a launch
// that gives a placed particle (number 0 = 1) its velocity and life counter, a drift that damps
// the velocity and counts the life every tick, a closing that starts the closing animation when
// the counter reaches the kind's mark, and a removal when that animation (for the simplest kinds
// their only one) is over. The floating-object motion places, aims and moves them.
//
// Numbers of a particle: 0 motion state (1 placed and aimed, 2 launched), 1 and 2 velocity,
// 4 exact y, 5 life counter, 6 launch angle in degrees (0 right, 90 up), 24 the launch centre's y;
// effect_error wanders with 12 and 13 and keeps their dominance in 14.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "game/frame/state.h"
#include "objects/active.h"

namespace {

// How a kind launches: a plain launch draws two speeds along the launch angle into numbers 1 and
// 2 (the wandering error mark into 12 and 13); a rising one gives a small sideways speed and an
// upward one whatever the angle, then lifts the particle to its centre's height and shows it.
enum class Launch : uint8_t { still, plain, rising, wander };
// What a launch does after the speeds and the counter.
enum class Extra : uint8_t {
    no_extra,
    smoke_turn,   // a quarter turn at random, a random first frame
    face_speed,   // turned along its velocity
    show_aimed,   // shown, turned 90 degrees from its launch angle
    show_tilted,  // shown, tilted at random by up to `tilt` degrees
};
// What the drift does after damping and counting.
enum class Tail : uint8_t { no_tail, tear_drop, spin };
// How the counter's mark is reached: exactly, or at least (then the closing animation is forced
// again on every later tick), and for some kinds only while animation 0 plays.
enum class Mark : uint8_t { exactly, at_least, at_least_on_0 };
using enum Launch;
using enum Extra;
using enum Tail;
using enum Mark;

struct Range {
    int16_t low, high;  // a range with low > high draws nothing
};
constexpr Range none{1, 0};

// How a kind is launched.
struct Launching {
    int16_t type_id;
    Launch launch;
    Range speed;    // plain and wander: both speed draws; rising: the upward one
    double factor;  // plain and wander: the speed factor
    Range counter;  // the life counter's draw
    Extra extra;
    int16_t tilt;
};

// How a launched particle of the kind lives and ends.
struct Life {
    double damp_x, damp_y, step;  // the drift's damping (0 = none) and the counter's step
    Tail tail;
    double mark;     // the counter's mark of the closing
    Mark reached;
    int8_t closing;  // the closing animation; -1: destroyed at once
    int8_t removal;  // removed when this animation is over; -1: never by animation
};

enum class Effect : uint8_t {
    glow, win, smoke, hot, bonus, unlock, destroy, poof, wonder, eat, tear, sleep, bling,
    electricity, infinity, music, error, confetti, pet, angry, happy,
};

// clang-format off
const Launching effect_launches[] = {
    // type launch  speed      factor counter    extra        tilt
    {90,  plain,  {30, 60},  0.1,  {-20, 10}, no_extra,    0},   // glow
    {91,  plain,  {10, 80},  0.2,  {-20, 60}, no_extra,    0},   // win
    {96,  plain,  {10, 80},  0.05, none,      smoke_turn,  0},   // smoke
    {119, plain,  {10, 50},  0.05, none,      no_extra,    0},   // hot
    {100, plain,  {10, 60},  0.05, {-20, 60}, no_extra,    0},   // bonus
    {101, plain,  {20, 60},  0.1,  {-5, 10},  no_extra,    0},   // unlock
    {123, plain,  {50, 100}, 0.05, none,      no_extra,    0},   // destroy
    {149, plain,  {20, 40},  0.05, none,      no_extra,    0},   // poof
    {151, rising, {20, 60},  0,    {-5, 10},  no_extra,    0},   // wonder
    {158, plain,  {20, 40},  0.05, none,      no_extra,    0},   // eat
    {159, plain,  {30, 60},  0.1,  {-5, 10},  face_speed,  0},   // tear
    {163, rising, {10, 20},  0,    {-25, 10}, no_extra,    0},   // sleep
    {166, plain,  {10, 60},  0.1,  none,      no_extra,    0},   // bling
    {281, plain,  {26, 60},  0.1,  {-5, 10},  show_aimed,  0},   // electricity
    {283, plain,  {5, 30},   0.1,  {-80, 10}, show_tilted, 30},  // infinity
    {284, rising, {10, 20},  0,    {-25, 10}, no_extra,    0},   // music
    {327, wander, {10, 60},  0.1,  none,      no_extra,    0},   // error
    {359, still,  none,      0,    {0, 30},   no_extra,    0},   // confetti
    {363, still,  none,      0,    none,      no_extra,    0},   // pet
    {365, plain,  {5, 30},   0.1,  {-60, 10}, show_tilted, 30},  // angry
    {366, plain,  {5, 30},   0.1,  {-60, 10}, show_tilted, 10},  // happy
};

const Life effect_lives[] = {
    // damping   step  tail       mark reached        closing, removal
    {0.98, 0.98, 1,   no_tail,   20,  exactly,       12, 12},  // glow
    {0.98, 0.98, 1,   no_tail,   80,  exactly,       11, 11},  // win
    {0,    0,    0,   no_tail,   0,   exactly,       -1, 0},   // smoke
    {0,    0,    0,   no_tail,   0,   exactly,       -1, 0},   // hot
    {0,    0,    1,   no_tail,   110, exactly,       11, 11},  // bonus
    {0,    0,    1,   no_tail,   20,  exactly,       11, 11},  // unlock
    {0,    0,    0,   no_tail,   0,   exactly,       -1, 0},   // destroy
    {0,    0,    0,   no_tail,   0,   exactly,       -1, 0},   // poof
    {0,    0,    1,   no_tail,   30,  exactly,       11, 11},  // wonder
    {0,    0,    0,   no_tail,   0,   exactly,       -1, 0},   // eat
    {0.98, 0.98, 1,   tear_drop, 20,  exactly,       12, 12},  // tear
    {0.98, 0,    0.2, no_tail,   30,  at_least,      12, 12},  // sleep
    {0.95, 0.95, 0,   no_tail,   0,   exactly,       -1, 0},   // bling
    {0,    0,    1,   no_tail,   15,  exactly,       11, 11},  // electricity
    {0,    0,    1,   no_tail,   30,  at_least_on_0, 11, 11},  // infinity
    {0.98, 0,    1,   no_tail,   30,  at_least,      12, 12},  // music
    {0,    0,    0,   no_tail,   1,   at_least,      12, 12},  // error
    {0,    0,    0,   no_tail,   90,  exactly,       -1, -1},  // confetti
    {0,    0,    0,   no_tail,   0,   exactly,       -1, 0},   // pet
    {0,    0,    1,   spin,      30,  at_least_on_0, 11, 11},  // angry
    {0,    0,    1,   no_tail,   30,  at_least_on_0, 11, 11},  // happy
};
// clang-format on
static_assert(std::size(effect_launches) == int(Effect::happy) + 1);
static_assert(std::size(effect_lives) == int(Effect::happy) + 1);

InstanceList& effect_list(Effect e) { return frames.instance_lists[effect_launches[int(e)].type_id]; }
int32_t draw(Range r) { return random_int(r.low, r.high); }
bool launched(FrameObject* o) { return num(o, 0) == 2; }

// Turned along its velocity (y grows downwards, angles count counter-clockwise).
void face_velocity(FrameObject* o) {
    o->set_angle(float(-std::atan2(num(o, 2), num(o, 1)) * degrees_per_radian), false);
}

void launch_one(const Launching& kind, FrameObject* o) {
    set_num(o, 0, 2);
    double angle = num(o, 6);
    if (kind.launch == plain || kind.launch == wander) {
        int vx = kind.launch == plain ? 1 : 12, vy = vx + 1;
        set_num(o, vx, draw(kind.speed) * cosd(angle) * kind.factor);
        set_num(o, vy, -(draw(kind.speed) * sind(angle) * kind.factor));
    } else if (kind.launch == rising) {
        set_num(o, 1, random_int(10, 30) * cosd(angle) * 0.1);
        set_num(o, 2, -(draw(kind.speed) * 0.1));
    }
    if (kind.counter.low <= kind.counter.high) set_num(o, 5, draw(kind.counter));
    if (kind.launch == rising) {
        // Moved up to the launch centre when it lies below it, and shown.
        set_num(o, 4, std::min(num(o, 4), num(o, 24)));
        o->set_y(to_int(num(o, 4)));
        o->set_visible(true);
    }
    switch (kind.extra) {
    case no_extra:
        break;
    case smoke_turn:
        o->set_angle(float(90 * random_int(0, 3)), false);
        as_sprite(o)->force_frame(random_int(0, 1));
        as_sprite(o)->restore_frame();
        break;
    case face_speed:
        face_velocity(o);
        break;
    case show_aimed:
        o->set_visible(true);
        o->set_angle(float(num(o, 6) - 90), resample_flag());
        break;
    case show_tilted:
        o->set_visible(true);
        o->set_angle(float(random_int(-kind.tilt, kind.tilt)), resample_flag());
        break;
    }
}

void drift_one(const Life& kind, FrameObject* o, int32_t now) {
    if (kind.damp_x != 0) set_num(o, 1, num(o, 1) * kind.damp_x);
    if (kind.damp_y != 0) set_num(o, 2, num(o, 2) * kind.damp_y);
    if (kind.step != 0) add_num(o, 5, kind.step);
    if (kind.tail == tear_drop) {
        add_num(o, 2, 0.2);
        face_velocity(o);
    } else if (kind.tail == spin) {
        // The fixed value is at least 2^512, so the time term is lost in it: each particle turns
        // by its own constant amount.
        double phase = now * 0.1 + fixed_value(o);
        o->set_angle(float(o->get_angle() + 4 * cosd(phase)), false);
    }
}

void effect_launch(Effect e) {
    const Launching& kind = effect_launches[int(e)];
    InstanceList& list = effect_list(e);
    if (select_where(list, [](FrameObject* o) { return num(o, 0) == 1; }))
        for_selected(list, [&kind](FrameObject* o, int32_t) { launch_one(kind, o); });
}

void effect_drift(Effect e) {
    const Life& kind = effect_lives[int(e)];
    InstanceList& list = effect_list(e);
    if (!select_where(list, launched)) return;
    int32_t now = to_int(frames.time * 1000);
    for_selected(list, [&kind, now](FrameObject* o, int32_t) { drift_one(kind, o, now); });
}

// The mark is tested whatever the motion state.
void effect_close(Effect e) {
    const Life& kind = effect_lives[int(e)];
    InstanceList& list = effect_list(e);
    if (!select_where(list, [&kind](FrameObject* o) {
            double count = num(o, 5);
            if (kind.reached == exactly) return count == kind.mark;
            return count >= kind.mark && (kind.reached == at_least || as_sprite(o)->is_animation_playing(0));
        }))
        return;
    for_selected(list, [&kind](FrameObject* o, int32_t) {
        if (kind.closing < 0) return o->destroy();
        if (kind.reached == at_least_on_0) as_sprite(o)->restore_animation();
        as_sprite(o)->force_animation(kind.closing);
    });
}

void effect_remove(Effect e) {
    const Life& kind = effect_lives[int(e)];
    InstanceList& list = effect_list(e);
    if (select_where(list, [&kind](FrameObject* o) { return as_sprite(o)->finished_animation == kind.removal; }))
        for_selected(list, [](FrameObject* o, int32_t) { o->destroy(); });
}

template <class Keep, class Act>
void for_errors_where(Keep keep, Act act) {
    if (select_where(frames.instances_effect_error, keep))
        for_selected(frames.instances_effect_error, [&](FrameObject* o, int32_t) { act(o); });
}

template <class Keep, class Act>
void for_confetti_where(Keep keep, Act act) {
    if (select_where(frames.instances_effect_confetti, keep))
        for_selected(frames.instances_effect_confetti, [&](FrameObject* o, int32_t) { act(o); });
}

}  // namespace

// Removals, in the trigger block (effect_win's before effect_glow's).
void Frames::effect_win_remove() { effect_remove(Effect::win); }
void Frames::effect_glow_remove() { effect_remove(Effect::glow); }
void Frames::effect_smoke_remove() { effect_remove(Effect::smoke); }
void Frames::effect_hot_remove() { effect_remove(Effect::hot); }
void Frames::effect_bonus_remove() { effect_remove(Effect::bonus); }
void Frames::effect_unlock_remove() { effect_remove(Effect::unlock); }
void Frames::effect_destroy_remove() { effect_remove(Effect::destroy); }
void Frames::effect_poof_remove() { effect_remove(Effect::poof); }
void Frames::effect_wonder_remove() { effect_remove(Effect::wonder); }
void Frames::effect_eat_remove() { effect_remove(Effect::eat); }
void Frames::effect_tear_remove() { effect_remove(Effect::tear); }
void Frames::effect_sleep_remove() { effect_remove(Effect::sleep); }
void Frames::effect_bling_remove() { effect_remove(Effect::bling); }
void Frames::effect_electricity_remove() { effect_remove(Effect::electricity); }
void Frames::effect_infinity_remove() { effect_remove(Effect::infinity); }
void Frames::effect_music_remove() { effect_remove(Effect::music); }
void Frames::effect_error_remove() { effect_remove(Effect::error); }
void Frames::effect_pet_remove() { effect_remove(Effect::pet); }
void Frames::effect_angry_remove() { effect_remove(Effect::angry); }
void Frames::effect_happy_remove() { effect_remove(Effect::happy); }

void Frames::effect_glow_launch() { effect_launch(Effect::glow); }
void Frames::effect_glow_drift() { effect_drift(Effect::glow); }
void Frames::effect_glow_close() { effect_close(Effect::glow); }
void Frames::effect_win_launch() { effect_launch(Effect::win); }
void Frames::effect_win_drift() { effect_drift(Effect::win); }
void Frames::effect_win_close() { effect_close(Effect::win); }
void Frames::effect_smoke_launch() { effect_launch(Effect::smoke); }
void Frames::effect_hot_launch() { effect_launch(Effect::hot); }
void Frames::effect_bonus_launch() { effect_launch(Effect::bonus); }
void Frames::effect_bonus_drift() { effect_drift(Effect::bonus); }
void Frames::effect_bonus_close() { effect_close(Effect::bonus); }
void Frames::effect_unlock_launch() { effect_launch(Effect::unlock); }
void Frames::effect_unlock_drift() { effect_drift(Effect::unlock); }
void Frames::effect_unlock_close() { effect_close(Effect::unlock); }
void Frames::effect_destroy_launch() { effect_launch(Effect::destroy); }
void Frames::effect_poof_launch() { effect_launch(Effect::poof); }
void Frames::effect_wonder_launch() { effect_launch(Effect::wonder); }
void Frames::effect_wonder_drift() { effect_drift(Effect::wonder); }
void Frames::effect_wonder_close() { effect_close(Effect::wonder); }
void Frames::effect_eat_launch() { effect_launch(Effect::eat); }
void Frames::effect_tear_launch() { effect_launch(Effect::tear); }
void Frames::effect_tear_drift() { effect_drift(Effect::tear); }
void Frames::effect_tear_close() { effect_close(Effect::tear); }
void Frames::effect_sleep_launch() { effect_launch(Effect::sleep); }
void Frames::effect_sleep_drift() { effect_drift(Effect::sleep); }
void Frames::effect_sleep_close() { effect_close(Effect::sleep); }
void Frames::effect_bling_launch() { effect_launch(Effect::bling); }
void Frames::effect_bling_drift() { effect_drift(Effect::bling); }
void Frames::effect_electricity_launch() { effect_launch(Effect::electricity); }
void Frames::effect_electricity_drift() { effect_drift(Effect::electricity); }
void Frames::effect_electricity_close() { effect_close(Effect::electricity); }
void Frames::effect_infinity_launch() { effect_launch(Effect::infinity); }
void Frames::effect_infinity_drift() { effect_drift(Effect::infinity); }
void Frames::effect_infinity_close() { effect_close(Effect::infinity); }
void Frames::effect_music_launch() { effect_launch(Effect::music); }
void Frames::effect_music_drift() { effect_drift(Effect::music); }
void Frames::effect_music_close() { effect_close(Effect::music); }
void Frames::effect_error_launch() { effect_launch(Effect::error); }
void Frames::effect_error_close() { effect_close(Effect::error); }
void Frames::effect_confetti_launch() { effect_launch(Effect::confetti); }
void Frames::effect_angry_launch() { effect_launch(Effect::angry); }
void Frames::effect_angry_drift() { effect_drift(Effect::angry); }
void Frames::effect_angry_close() { effect_close(Effect::angry); }
void Frames::effect_happy_launch() { effect_launch(Effect::happy); }
void Frames::effect_happy_drift() { effect_drift(Effect::happy); }
void Frames::effect_happy_close() { effect_close(Effect::happy); }

// effect_error wanders: its two wander speeds change at random every tick and the stronger one
// alone moves it, facing right (direction 0) or down (direction 8) when it clearly leads.
void Frames::effect_error_wander() {
    for_errors_where(launched, [](FrameObject* o) {
        int32_t a = random_int(0, 20);
        add_num(o, 12, (a - random_int(0, 20)) * 0.1);
        int32_t b = random_int(0, 20);
        add_num(o, 13, (b - random_int(0, 20)) * 0.1);
        set_num(o, 14, std::fabs(num(o, 12)) - std::fabs(num(o, 13)));
    });
}
void Frames::effect_error_axis_x() {
    for_errors_where([](FrameObject* o) { return num(o, 14) > 0; }, [](FrameObject* o) {
        set_num(o, 1, num(o, 12));
        set_num(o, 2, 0);
    });
}
void Frames::effect_error_axis_y() {
    for_errors_where([](FrameObject* o) { return num(o, 14) < 0; }, [](FrameObject* o) {
        set_num(o, 1, 0);
        set_num(o, 2, num(o, 13));
    });
}
void Frames::effect_error_dir_0() {
    for_errors_where([](FrameObject* o) { return num(o, 14) > 1; }, [](FrameObject* o) { o->set_direction(0, true); });
}
void Frames::effect_error_dir_8() {
    for_errors_where([](FrameObject* o) { return num(o, 14) < -1; }, [](FrameObject* o) { o->set_direction(8, true); });
}
void Frames::effect_error_count() {
    for_errors_where(launched, [](FrameObject* o) { add_num(o, 5, 0.2); });
}

// effect_confetti falls, gathering speed up to 5, and ends when its counter reaches 90.
void Frames::effect_confetti_fall() {
    for_confetti_where([](FrameObject* o) { return launched(o) && num(o, 2) < 5; },
                       [](FrameObject* o) { add_num(o, 2, 0.5); });
}
void Frames::effect_confetti_drift() {
    for_confetti_where(launched, [](FrameObject* o) {
        add_num(o, 5, 1);
        set_num(o, 1, num(o, 1) * 0.95);
    });
}
void Frames::effect_confetti_close() { effect_close(Effect::confetti); }

// Special_infinity counts to 11: the burst of 80 infinity particles at 5, its own animation 13 and
// showing at 10.
void Frames::special_infinity_count() {
    if (select_where(instances_Special_infinity, [](FrameObject* o) { return num(o, 0) < 11; }))
        for_selected(instances_Special_infinity, [](FrameObject* o, int32_t) { add_num(o, 0, 1); });
}
void Frames::special_infinity_show() {
    if (!select_where(instances_Special_infinity, [](FrameObject* o) { return num(o, 0) == 10; })) return;
    for_selected(instances_Special_infinity, [](FrameObject* o, int32_t) {
        as_sprite(o)->force_animation(13);
        o->set_visible(true);
    });
}
void Frames::special_infinity_burst() {
    if (select_where(instances_Special_infinity, [](FrameObject* o) { return num(o, 0) == 5; }))
        run_loop<Loop::infinityparts>(80);
}
