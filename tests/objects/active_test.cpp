/*
 * Exercises the Active animation state machine through a SpriteClass fixture: create() yields an
 * instance whose update() advances one tick, and get_frame(), frame_image and the animation fields
 * are read back after each step. Tests either own the instance through ActivePtr or put it in a
 * one-layer TestFrame when destruction or frame rates must be seen. Missing animations, directions
 * and frames each fall back to an existing record. Forced animations and frames override the
 * chosen ones until they are released, and a disappear animation delays destruction. One test
 * changes the global frame_time and restores it at its end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "frame/frame.h"
#include "objects/sprite_fixture.h"
#include "platform/log.h"
#include "support/runtime_fixture.h"
#include "support/stdout_capture.h"

namespace {
// The frames shown on each of n ticks.
std::vector<int> frames_over(Active* a, int ticks) {
    // Each entry is read after update(), so the list starts with the frame shown after the first
    // tick, never the starting frame.
    std::vector<int> shown;
    for (int i = 0; i < ticks; ++i) {
        a->update();
        shown.push_back(a->get_frame());
    }
    return shown;
}

TEST(ActiveAnimation, MissingAnimationsFallBackByTheTable) {
    SpriteClass sprite(12);
    sprite.add(0);
    sprite.add(2);
    ActivePtr a(sprite.create(0, 0));
    // With only animations 0 and 2 in the 12 slots, every asked number lands on one of them,
    // including 20 past the table and the negative -5, while 2 asks for itself.
    struct Case {
        int asked, chosen;
    } cases[] = {{1, 2}, {7, 2}, {20, 0}, {-5, 2}, {4, 0}, {3, 0}, {2, 2}};
    for (auto c : cases) {
        a->set_animation(c.asked);
        EXPECT_EQ(a->chosen_animation, c.chosen) << "asked " << c.asked;
        EXPECT_EQ(a->current_animation, c.chosen) << "asked " << c.asked;
        // Choosing an animation also resets the shown image to frame 0 of direction 0 of the
        // chosen one.
        EXPECT_EQ(a->frame_image, sprite.frame_image(c.chosen, 0, 0)) << "asked " << c.asked;
    }
    // Asked every tick for an animation it lacks, it keeps playing the substitute.
    for (int tick = 0; tick < 2; ++tick) {
        a->set_animation(1);
        a->update();
    }
    // Two ticks reach frame 2, so repeating set_animation with a number that falls back to the
    // animation already playing does not restart it.
    EXPECT_EQ(a->get_frame(), 2);

    SpriteClass high(16);  // no row for 13: the lowest existing slot
    high.add(9);
    high.add(14);
    ActivePtr b(high.create(0, 0, 2, 14));
    b->set_animation(13);
    EXPECT_EQ(b->chosen_animation, 9);

    // Numbers past the table are lowered to its last slot first; 12 and up have no row.
    SpriteClass gaps(16);
    for (int n : {1, 2, 3, 15}) gaps.add(n);
    SpriteClass ends(14);
    ends.add(0);
    ends.add(13);
    ActivePtr g(gaps.create(0, 0, 2, 1)), e(ends.create(0, 0));
    // Traced: in gaps 20 is lowered to 15, the last of its 16 slots, which exists; in ends 30 is
    // lowered to 13, the last of its 14, which exists.
    struct Nearest {
        Active* instance;
        int asked, found;
    } nearest[] = {
        {g.get(), 0, 3}, {g.get(), 20, 15}, {g.get(), 12, 1}, {g.get(), 4, 1}, {e.get(), 12, 0}, {e.get(), 30, 13},
    };
    for (auto c : nearest)
        EXPECT_EQ(c.instance->nearest_animation(c.asked), c.found)
            << "asked " << c.asked << " of " << c.instance->animations->count;
}

TEST(ActiveAnimation, MissingDirectionsWalkTowardTheLastExactOne) {
    SpriteClass sprite(1);
    sprite.add_directions(0, {0, 3, 20});
    ActivePtr a(sprite.create(0, 0));
    // records[n] is the record added for direction n; the expectations compare pointers, so one
    // record stored at two slots counts as the same result.
    Direction* const* records = sprite.table.animations[0]->directions;
    ASSERT_EQ(a->direction_record, records[0]);
    EXPECT_EQ(a->last_exact_direction, 0);

    a->set_direction(16, false);  // 16 steps either way: forward, 17, 18, ... 20
    EXPECT_EQ(a->direction_record, records[20]);
    EXPECT_EQ(a->last_exact_direction, 0) << "a walk does not change it";
    EXPECT_EQ(a->get_direction(), 16);
    a->set_direction(5, false);  // back toward 0: 4, 3
    EXPECT_EQ(a->direction_record, records[3]);
    a->set_direction(3 + 64, false);  // only the low five bits count
    EXPECT_EQ(a->last_exact_direction, 3);
    a->set_direction(31, false);  // from 3, 31 is 28 ahead: forward, wrapping to 0
    EXPECT_EQ(a->direction_record, records[0]);

    // The edges of the walk. Direction 24 shares the record made for 20: not an exact match.
    sprite.table.animations[0]->directions[24] = records[20];
    // Distance is counted forward from the last exact direction modulo 32: under 16 the walk goes
    // back toward it, 16 or more goes forward, and 255 means no exact match yet, so it goes
    // forward.
    struct Walk {
        int direction, last_exact, found, last_exact_after;
    } walks[] = {
        {18, 3, 3, 3},       // 15 ahead of the last exact one: back
        {19, 3, 20, 3},      // 16 ahead: forward
        {1, 255, 3, 255},    // none matched exactly yet: forward
        {24, 3, 20, 3},
        {20, 3, 20, 20},
    };
    // Setting the fields directly tests nearest_direction alone; slot 24 returns the shared record
    // of 20 without making 24 the last exact direction, while 20 matches exactly and updates it.
    for (auto w : walks) {
        a->animation_direction = uint8_t(w.direction);
        a->last_exact_direction = uint8_t(w.last_exact);
        EXPECT_EQ(a->nearest_direction(), records[w.found]) << w.direction << " from " << w.last_exact;
        EXPECT_EQ(a->last_exact_direction, w.last_exact_after) << w.direction << " from " << w.last_exact;
    }
    // A lone record one step behind is found on the walk's last step, all the way round.
    SpriteClass lone(1);
    lone.add_directions(0, {19});
    ActivePtr b(lone.create(0, 0));
    // From 0, direction 20 is 20 ahead, so the walk goes forward through 21..31 and 0..18 before
    // it reaches 19.
    b->animation_direction = 20;
    b->last_exact_direction = 0;
    EXPECT_EQ(b->nearest_direction(), lone.table.animations[0]->directions[19]);
}

TEST(ActiveAnimation, ARecordWithFewerFramesDropsTheFramesPastItsEnd) {
    SpriteClass sprite(1);
    sprite.add_directions(0, {0}, {.frames = 3});
    sprite.add_directions(0, {8}, {.frames = 2});
    ActivePtr a(sprite.create(0, 0));
    // Two ticks leave frame 2, which the two-frame record for direction 8 does not have.
    frames_over(a.get(), 2);
    ASSERT_EQ(a->get_frame(), 2);
    a->set_direction(8, false);
    EXPECT_EQ(a->get_frame(), 0);
    EXPECT_EQ(a->frame_image, sprite.frame_image(0, 8, 0));

    a->set_direction(0, false);
    // A forced frame past the new record's end is dropped as well: forced_frame goes back to -1
    // instead of being clamped.
    a->force_frame(2);
    a->set_direction(8, false);
    EXPECT_EQ(a->forced_frame, -1);
    EXPECT_EQ(a->get_frame(), 0);
    EXPECT_EQ(a->frame_image, sprite.frame_image(0, 8, 0));
}

TEST(ActiveAnimation, ACurrentAnimationWithoutSlotIsLoggedAndChangesNothing) {
    SpriteClass sprite(3);
    sprite.add(0);
    ActivePtr a(sprite.create(0, 0));
    Direction* record = a->direction_record;
    LogEnabledScope log;
    StdoutCapture capture;
    // Slot 2 lies inside the 3-slot table but holds no animation; select_direction logs the number
    // as a raw byte and keeps the old direction record.
    a->current_animation = 2;
    a->select_direction(nullptr);
    log_flush();
    EXPECT_EQ(capture.text(), std::string("Invalid animation: \x02\n"));
    EXPECT_EQ(a->direction_record, record);
}

TEST(ActiveAnimation, FramesAdvanceBySpeedAndFrameRate) {
    struct Case {
        int16_t speed;
        int32_t custom_rate;  // 0 = none: factor 1
        int16_t back_to;
        std::vector<int> frames;
    } cases[] = {
        {100, 0, 0, {1, 2, 0, 1, 2, 0}},
        {50, 0, 0, {0, 1, 1, 2, 2, 0}},
        {100, 0, 1, {1, 2, 1, 2, 1, 2}},
        {100, 0, 3, {1, 2, 0, 1, 2, 0}},  // a back-to frame past the last: from the first
        {100, 50, 0, {1, 2, 0, 1, 1, 2}},  // 83 a tick
        {0, 0, 0, {0, 0, 0, 0, 0, 0}},
    };
    // A fresh frame and sprite for each case keep the counter and frame rate of one case from
    // reaching the next.
    for (const auto& c : cases) {
        TestFrame frame;
        frame.with_layers(1);
        frame.custom_frame_rate = c.custom_rate;
        // The factor is the custom rate over 60, so 50 gives 0.833 and a speed of 100 moves 83 a
        // tick; the six frames show one tick held.
        frame.frame_rate_factor = c.custom_rate ? float(c.custom_rate) * (1.0f / 60.0f) : 1.0f;
        SpriteClass sprite(1);
        sprite.add(0, {.frames = 3, .speed = c.speed, .back_to = c.back_to});
        Active* a = static_cast<Active*>(frame.add_instance(sprite.create(0, 0), 0));
        EXPECT_EQ(a->get_frame(), 0);
        EXPECT_EQ(frames_over(a, 6), c.frames) << "speed " << c.speed << " rate " << c.custom_rate;
        EXPECT_EQ(a->frame_image, sprite.frame_image(0, 0, a->get_frame()));
    }
}

TEST(ActiveAnimation, AnAnimationOfSomePlaysStopsOnItsLastFrame) {
    struct Case {
        int16_t repeat;
        std::vector<int> frames, finished;
    } cases[] = {
        {1, {1, 1, 1, 1, 1}, {255, 0, 255, 255, 255}},
        {2, {1, 0, 1, 1, 1}, {255, 255, 255, 0, 255}},
    };
    // finished_animation reports the animation number, 0, on the tick after the last frame is
    // reached and 255 otherwise: tick 2 with one play, tick 4 with two plays (frames 1, 0, 1).
    for (const auto& c : cases) {
        SpriteClass sprite(2);
        sprite.add(0, {.frames = 2, .repeat = c.repeat});
        ActivePtr a(sprite.create(0, 0));
        // An ordinary animation starts its counter at 100; animations 3 and 4 start at 200 in the
        // next test.
        EXPECT_EQ(a->counter, 100);
        std::vector<int> frames, finished;
        for (int i = 0; i < 5; ++i) {
            a->update();
            frames.push_back(a->get_frame());
            finished.push_back(a->finished_animation);
        }
        EXPECT_EQ(frames, c.frames) << c.repeat << " plays";
        EXPECT_EQ(finished, c.finished) << c.repeat << " plays: reported for exactly one tick";
        EXPECT_FALSE(a->is_animation_playing(0));
        a->force_frame(0);
        EXPECT_EQ(a->get_frame(), 1) << "an ended animation ignores forced frames";
        a->set_direction(8, false);  // the same record in every direction: still ended
        EXPECT_FALSE(a->is_animation_playing(0));
    }
}

TEST(ActiveAnimation, AnimationsThreeAndFourPlayOnceFromConstruction) {
    SpriteClass sprite(5);
    sprite.add(0, {.frames = 2});
    sprite.add(3, {.frames = 2, .speed = 100});
    sprite.add(4, {.frames = 2, .speed = 100});
    ActivePtr four(sprite.create(0, 0, 2, 4));
    ActivePtr a(sprite.create(0, 0, 2, 3));
    for (Active* opening : {four.get(), a.get()}) {
        EXPECT_EQ(opening->repeat, 1) << int(opening->current_animation);
        EXPECT_EQ(opening->counter, 200) << int(opening->current_animation) << ": twice the speed";
    }
    a->chosen_animation = 0;
    a->forced_animation = 3;  // the classes that open with animation 3 force it
    a->set_animation_speed(50);  // for the forced animation only: it goes when that ends
    // The counter carries over into animation 0, which shows from the tick after 3 ended.
    EXPECT_EQ(frames_over(a.get(), 3), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(a->current_animation, 0) << "the forced animation ended and released itself";
    EXPECT_EQ(a->forced_animation, -1);
}

TEST(ActiveAnimation, ForcedAnimationAndFrameRestore) {
    SpriteClass sprite(3);
    sprite.add(0, {.frames = 4});
    sprite.add(2, {.frames = 3});
    ActivePtr a(sprite.create(0, 0));
    // Speed 100 moves one frame a tick, so the single tick after force_animation(0) reaches frame
    // 1.
    a->set_animation_speed(100);
    a->force_animation(2);
    EXPECT_EQ(a->current_animation, 2);
    a->set_animation(1);  // 1 is missing: chosen becomes 2 but the forced one stays shown
    EXPECT_EQ(a->chosen_animation, 2);
    a->set_animation(0);
    EXPECT_EQ(a->current_animation, 2);
    a->restore_animation();
    EXPECT_EQ(a->current_animation, 0);
    EXPECT_EQ(a->forced_animation, -1);
    EXPECT_EQ(a->frame_image, sprite.frame_image(0, 0, 0));
    a->force_animation(0);  // the one shown: it plays on, and restoring it keeps its frame
    frames_over(a.get(), 1);
    a->restore_animation();
    EXPECT_EQ(a->get_frame(), 1);

    // With four frames, 9 is clamped to 3, and the forced frame then holds through any number of
    // ticks.
    a->force_frame(9);
    EXPECT_EQ(a->get_frame(), 3) << "clamped to the last frame";
    EXPECT_EQ(a->frame_image, sprite.frame_image(0, 0, 3));
    frames_over(a.get(), 3);
    EXPECT_EQ(a->get_frame(), 3) << "held";
    // restore_frame releases the hold but keeps index 3, so the next tick wraps to 0.
    a->restore_frame();
    EXPECT_EQ(a->frame_index, 3);
    EXPECT_EQ(frames_over(a.get(), 1), (std::vector<int>{0}));
}

TEST(ActiveAnimation, SpeedIsAPercentOfTheRecordsRange) {
    SpriteClass sprite(1);
    sprite.add(0, {.speed = 60, .min_speed = 20});
    ActivePtr a(sprite.create(0, 0));
    // Speed is the record's minimum plus percent of its range, clamped: 50 gives 20 + 40 * 50 /
    // 100 = 40, 150 stops at 60 and -3 at 20.
    struct Case {
        int percent, speed;
    } cases[] = {{50, 40}, {100, 60}, {150, 60}, {-3, 20}};
    for (auto c : cases) {
        a->set_animation_speed(c.percent);
        EXPECT_EQ(a->speed, c.speed) << c.percent;
    }
    SpriteClass fixed(1);
    fixed.add(0, {.speed = 25});
    ActivePtr b(fixed.create(0, 0));
    b->set_animation_speed(70);
    EXPECT_EQ(b->speed, 70) << "min = max: the percentage itself";
}

TEST(ActiveAnimation, FlashingTurnsTheInstanceOffAndOnEveryInterval) {
    SpriteClass sprite(1);
    sprite.add(0);
    ActivePtr a(sprite.create(0, 0));
    // frame_time is a global; it is restored at the end, which the non-fatal EXPECTs still reach.
    const float saved_frame_time = frame_time;
    frame_time = 0.25f;
    auto shown_over = [&](int ticks) {
        std::vector<bool> shown;
        for (int i = 0; i < ticks; ++i) {
            a->update();
            shown.push_back(a->flags & object_visible);
        }
        return shown;
    };
    // An interval of 0.5 at 0.25 a tick toggles visibility every two ticks, on the second and
    // fourth here.
    a->flash(0.5f);
    EXPECT_EQ(shown_over(4), (std::vector<bool>{true, false, false, true}));
    a->flash(0.5f);
    shown_over(2);
    a->flash(0);  // stops it where it is
    EXPECT_EQ(shown_over(3), (std::vector<bool>{false, false, false}));
    frame_time = saved_frame_time;
}

TEST(ActiveDestroy, DisappearAnimationPlaysOnceThenTheInstanceGoes) {
    TestFrame frame;
    frame.with_layers(1);
    SpriteClass with_four(5);
    with_four.add(0, {.frames = 2});
    with_four.add(4, {.frames = 2, .repeat = -1});
    SpriteClass without(4);
    without.add(0);

    // Type id 3 is used here and 2 below, so both instance lists are checked empty at the end.
    Active* plain = static_cast<Active*>(frame.add_instance(without.create(0, 0, 3), 0));
    plain->destroy();
    EXPECT_TRUE(plain->flags & object_destroyed) << "no animation 4: at once";

    Active* a = static_cast<Active*>(frame.add_instance(with_four.create(0, 0, 2), 0));
    a->destroy();
    EXPECT_EQ(a->current_animation, 4);
    EXPECT_EQ(a->repeat, 1) << "a looping disappear animation plays once";
    EXPECT_TRUE(a->flags & object_disappearing);
    EXPECT_TRUE(a->flags & object_no_mouse);
    a->destroy();  // nothing more while disappearing
    std::vector<int> frames;
    int ticks = 0;
    // The ten-tick bound keeps a disappear animation that never ends from hanging the test.
    while (!(a->flags & object_destroyed) && ticks < 10) {
        a->update();
        frames.push_back(a->get_frame());
        ++ticks;
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 1, 1})) << "last frame, ended, then destroyed on the next tick";
    // The destroy queue is processed before the lists are counted.
    frame.process_destroy_queue();
    EXPECT_EQ(frame.instance_lists[2].instance_count() + frame.instance_lists[3].instance_count(), 0);
}

TEST(ActiveDestroy, ADisappearAnimationThatCannotPlayDestroysAtOnce) {
    TestFrame frame;
    frame.with_layers(1);
    SpriteClass sprite(5);
    sprite.add(0, {.frames = 2});
    sprite.add(4, {.frames = 2, .repeat = 1});
    // Created on animation 4 with one play, three ticks end it, so repeat is 0 and the disappear
    // animation is not started again.
    Active* ended = static_cast<Active*>(frame.add_instance(sprite.create(0, 0, 2, 4), 0));
    frames_over(ended, 3);
    ASSERT_EQ(ended->repeat, 0);
    ended->destroy();
    EXPECT_TRUE(ended->flags & object_destroyed);

    // A held forced frame would keep the disappear animation from advancing, so destruction is
    // immediate.
    Active* held = static_cast<Active*>(frame.add_instance(sprite.create(0, 0), 0));
    held->force_frame(1);
    held->destroy();
    EXPECT_TRUE(held->flags & object_destroyed);

    Active* forced_again = static_cast<Active*>(frame.add_instance(sprite.create(0, 0), 0));
    forced_again->destroy();
    forced_again->force_animation(0);  // while disappearing: destroyed at once
    EXPECT_TRUE(forced_again->flags & object_destroyed);
}

TEST(ActivePlaceholder, IsAnActiveWithoutAnimations) {
    // placeholder_instance is a global whose collision pointer is its own shape; with no
    // animations, get_pixel reads 0.
    auto* a = dynamic_cast<Active*>(placeholder_instance);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->animations, nullptr);
    EXPECT_EQ(placeholder_instance->collision, &a->shape);
    EXPECT_EQ(placeholder_instance->get_x(), 0);
    EXPECT_EQ(a->get_pixel(0, 0), 0u);
}
}  // namespace
