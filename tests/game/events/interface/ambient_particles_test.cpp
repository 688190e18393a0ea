// Ambient level particles: the common wrap and the clouds' own, the motions of the drifting kinds,
// the timed kinds (stars, glitter, rain), and the kinds that fade and go.
#include <cmath>
#include <functional>

#include "game/events/interface/binding_fixture.h"
#include "game/events/interface_test.h"

namespace {

class AmbientParticles : public InterfaceTest {
protected:
    // A particle of the kind, placed at its exact position (x, y) and still.
    FrameObject* particle(const char* kind, double x = 100, double y = 100) {
        FrameObject* o = make("Level_particle", int32_t(x), int32_t(y));
        set_str(o, 0, RuntimeString(kind));
        set_num(o, 0, 1);
        set_num(o, 3, x);
        set_num(o, 4, y);
        return o;
    }
    Active* sprite(FrameObject* o) { return static_cast<Active*>(o); }
    // The direction terms of the rows: cosine and sine of degrees, exactly 0 at 90 and 270 (cosine)
    // and at 180 (sine).
    static double cos_degrees(double a) { return a == 90 || a == 270 ? 0.0 : std::cos(a / 57.29577951308232); }
    static double sin_degrees(double a) { return a == 180 ? 0.0 : std::sin(a / 57.29577951308232); }
    // The frame time in whole milliseconds, as the rows read it in the last update.
    int32_t t() const { return int32_t(std::trunc(f.time * 1000)); }
    // Ticks until the particle's animation is `n`, at most `limit` ticks; true when it got there.
    bool tick_until_animation(FrameObject* o, int n, int limit = 300) {
        for (int i = 0; i < limit && sprite(o)->current_animation != n; ++i) h.tick();
        return sprite(o)->current_animation == n;
    }
};

TEST_F(AmbientParticles, TheCommonWrapFollowsTheCameraOnTheRightOnly) {
    f.wanted_camera_x = 1000;
    FrameObject* stays = particle("dust", 1500, 200);
    FrameObject* past_right = particle("unknown", 1855, 200);
    FrameObject* past_left = particle("Snow", -1, 481);
    FrameObject* cloud = particle("clouds", 1900, 200);
    FrameObject* at_origin = particle("dust", 0, 0);
    set_num(stays, 2, 0);
    RowHook still("ambient_wrap_right", [&] {  // dust drifts: hold it still for the wrap
        set_num(at_origin, 1, 0);
        set_num(at_origin, 2, 0);
    });
    h.tick();
    EXPECT_EQ(num(stays, 3), 1500);
    EXPECT_EQ(num(past_right, 3), 1001);
    EXPECT_EQ((std::vector<double>{num(at_origin, 3), num(at_origin, 4)}), (std::vector<double>{0, 0}))
        << "0 is inside";
    EXPECT_EQ(num(past_left, 3), 853);
    EXPECT_EQ(num(past_left, 4), 1) << "the vertical wrap ignores the camera";
    EXPECT_EQ(num(cloud, 3), 1900 - 854) << "still wrapped by the common rows in its first tick";
    EXPECT_TRUE(flag(cloud, 1));
    set_num(cloud, 3, 1903);
    f.wanted_camera_x = 1000;
    h.tick();
    EXPECT_EQ(num(cloud, 3), 1903 - 854 - 96) << "past S + 902 by its own wrap";
    set_num(cloud, 3, -40);
    f.wanted_camera_x = 1000;
    h.tick();
    EXPECT_EQ(num(cloud, 3), -40) << "clouds wrap a cloud's width beyond the edges";
    // Their other edges: 48 pixels out stays, 49 wraps by the frame and two half clouds.
    struct Case {
        double x, y, wrapped_x, wrapped_y;
    } cases[] = {{-48, 200, -48, 200}, {-49, 200, -49 + 950, 200}, {100, 528, 100, 528},
                 {100, 529, 100, 529 - 576}, {100, -48, 100, -48}, {100, -49, 100, -49 + 576}};
    for (const Case& c : cases) {
        set_num(cloud, 3, c.x);
        set_num(cloud, 4, c.y);
        f.wanted_camera_x = 0;
        h.tick();
        EXPECT_EQ((std::vector<double>{num(cloud, 3), num(cloud, 4)}), (std::vector<double>{c.wrapped_x, c.wrapped_y}))
            << c.x << ", " << c.y;
    }
}

TEST_F(AmbientParticles, DriftingKindsTakeTheirVelocityFromTheTime) {
    FrameObject* snow = particle("snow");
    FrameObject* soot = particle("soot");
    set_num(soot, 2, 2);
    set_num(soot, 5, 30);
    FrameObject* smoke = particle("smoke");
    set_num(smoke, 5, 7);
    FrameObject* world = particle("world");
    sprite(world)->set_scale(1.0f, false);
    FrameObject* bigger = particle("world");
    sprite(bigger)->set_scale(5.1f, false);
    h.tick();
    EXPECT_DOUBLE_EQ(num(snow, 1), std::min(20.0, std::max(-1.0, cos_degrees(t() * 0.002) * 10.05 + 15.01)));
    EXPECT_DOUBLE_EQ(num(soot, 1), 2 * 0.4 * cos_degrees(t() * 0.01 + 30)) << "from the old vertical speed";
    EXPECT_DOUBLE_EQ(num(soot, 2), -3 - 4 * cos_degrees(t() * 0.05 + 30));
    EXPECT_FLOAT_EQ(smoke->get_angle(), 7.0f);
    EXPECT_EQ(smoke->colour >> 24, 195u);
    EXPECT_EQ(world->colour >> 24, 205u) << "larger world particles are fainter";
    EXPECT_EQ(bigger->colour >> 24, 0u);
    sprite(world)->set_scale(2.0f, false);
    h.tick();
    EXPECT_FLOAT_EQ(smoke->get_angle(), 14.0f);
    EXPECT_FLOAT_EQ(world->get_angle(), 0.0f);
    EXPECT_EQ(world->colour >> 24, 205u) << "faded once, at its start";
    // The snow's wind turns slowly: a minute and a half in it is weak.
    f.time = 90;
    h.tick();
    EXPECT_DOUBLE_EQ(num(snow, 1), std::min(20.0, std::max(-1.0, cos_degrees(t() * 0.002) * 10.05 + 15.01)));
    EXPECT_LT(num(snow, 1), 5);
}

TEST_F(AmbientParticles, EachSwayingKindHasItsOwnVelocity) {
    // Every particle with the old vertical speed 2 and the phase 30; leaves past their start.
    struct Case {
        const char* kind;
        std::function<double(int32_t)> x, y;  // from the time T; y null: V2 is left alone
    };
    const Case cases[] = {
        {"bubbles", [](int32_t t) { return 2 * 0.8 * cos_degrees(t * 0.1 + 30); }, nullptr},
        {"dust", [](int32_t t) { return 2 * 0.4 * cos_degrees(t * 0.01 + 30); },
         [](int32_t t) { return -cos_degrees(t * 0.05 + 30); }},
        {"sparks", [](int32_t t) { return (2 * 0.2 - 1) * cos_degrees(t * 0.02 + 30); },
         [](int32_t t) { return -4.5 - 2 * cos_degrees(t * 0.05 + 30); }},
        {"confetti", [](int32_t t) { return 5 * cos_degrees(t * 0.3 + 30); }, nullptr},
        {"pollen", [](int32_t t) { return 3.05 * cos_degrees(t * 0.03 + 30); },
         [](int32_t t) { return 2 * sin_degrees(t * 0.1 - 30) + 2; }},
        {"leaves", [](int32_t t) { return -10 - 6.05 * cos_degrees(t * 0.003 + 30 * 0.1); },
         [](int32_t t) { return 1.5 * sin_degrees(t * 0.1 - 30) + 3; }},
    };
    std::vector<FrameObject*> made;
    for (const Case& c : cases) {
        FrameObject* o = particle(c.kind);
        set_num(o, 2, 2);
        set_num(o, 5, 30);
        set_num(o, 7, 1);
        made.push_back(o);
    }
    h.tick(2);  // on to a time whose terms differ from 0
    for (FrameObject* o : made) set_num(o, 2, 2);
    h.tick();
    for (size_t i = 0; i < made.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_DOUBLE_EQ(num(made[i], 1), c.x(t())) << c.kind;
        EXPECT_DOUBLE_EQ(num(made[i], 2), c.y ? c.y(t()) : 2) << c.kind;
    }

    // A flower sways, grows a twentieth of what is left and slows down.
    FrameObject* flower = particle("flower");
    set_num(flower, 5, 30);
    set_num(flower, 1, 10);
    set_num(flower, 2, -10);
    sprite(flower)->set_scale(0.6f, false);
    h.tick();
    EXPECT_FLOAT_EQ(flower->get_angle(), float(20 * cos_degrees(t() * 0.1 + 30)));
    EXPECT_FLOAT_EQ(sprite(flower)->x_scale, 0.62f);
    EXPECT_DOUBLE_EQ(num(flower, 1), 9.7);
    EXPECT_DOUBLE_EQ(num(flower, 2), -9.7);

    // New leaves start their own cycles: a speed, a phase of 0 to 360 and a frame of 0 to 6 each,
    // their animations running on from that frame.
    std::vector<FrameObject*> leaves;
    for (int i = 0; i < 10; ++i) {
        leaves.push_back(particle("leaves"));
        set_num(leaves.back(), 5, -0.5);
    }
    h.tick();
    int on_later_frames = 0;
    for (FrameObject* leaf : leaves) {
        EXPECT_EQ(num(leaf, 7), 1);
        EXPECT_NE(sprite(leaf)->speed, -1);
        EXPECT_GE(num(leaf, 5), 0);
        EXPECT_LE(num(leaf, 5), 360);
        EXPECT_EQ(sprite(leaf)->forced_frame, -1);
        on_later_frames += sprite(leaf)->get_frame() != 0;
    }
    EXPECT_GT(on_later_frames, 0) << "ten leaves do not all start on frame 0";
}

TEST_F(AmbientParticles, StarsGlitterAndRainRunTheirCycles) {
    FrameObject* star = particle("stars");
    star->set_direction(6, true);  // a twinkle that ends
    set_num(star, 7, 15);
    h.tick();
    EXPECT_EQ(sprite(star)->current_animation, 12);
    EXPECT_EQ(num(star, 7), 0);
    EXPECT_GE(num(star, 6), 2);
    EXPECT_TRUE(tick_until_animation(star, 0)) << "the twinkle ends and the star's animation resumes";

    // After each cycle of about 50 ticks the star draws 0 to 20.
    set_num(star, 6, 50);
    set_num(star, 7, 99);
    h.tick();
    EXPECT_EQ(num(star, 6), 1);
    EXPECT_LE(num(star, 7), 20);

    FrameObject* glitter = particle("glitter");
    glitter->set_direction(7, true);
    set_num(glitter, 6, 99);
    f.ambient_glitter_init();
    EXPECT_FALSE(is_shown(glitter)) << "waits hidden";
    EXPECT_LE(num(glitter, 6), 40);
    // After each 40-tick cycle it draws 1 to 20.
    set_num(glitter, 6, 40);
    set_num(glitter, 7, 99);
    h.tick();
    EXPECT_EQ(num(glitter, 6), 1);
    EXPECT_GE(num(glitter, 7), 1);
    EXPECT_LE(num(glitter, 7), 20);
    set_num(glitter, 6, 1);
    set_num(glitter, 7, 15);
    set_num(glitter, 3, 400.5);  // a place no draw gives
    set_num(glitter, 4, 200.5);
    sprite(glitter)->speed = -1;
    h.tick();
    EXPECT_TRUE(is_shown(glitter));
    EXPECT_EQ(num(glitter, 7), 1);
    EXPECT_NE(sprite(glitter)->speed, -1) << "twinkles at a speed of its own";
    EXPECT_TRUE(tick_until_animation(glitter, 0));
    EXPECT_FALSE(is_shown(glitter)) << "hidden again after its twinkle";
    for (int k : {3, 4}) EXPECT_EQ(num(glitter, k), std::floor(num(glitter, k))) << "at a new place " << k;

    // Fresh drops start at random places in the frame with a countdown of 20 to 200.
    std::vector<FrameObject*> drops;
    for (int i = 0; i < 20; ++i) {
        drops.push_back(particle("rain", -500, -500));
        drops.back()->set_direction(8, true);
    }
    h.tick();
    for (FrameObject* o : drops) {
        EXPECT_GE(num(o, 7), 19);
        EXPECT_LE(num(o, 7), 199);
        EXPECT_GE(num(o, 4), 0);
    }
    FrameObject* drop = drops.back();
    set_num(drop, 7, 3);
    set_num(drop, 2, 80);
    h.tick();
    EXPECT_EQ(num(drop, 2), 0) << "stops to splash";
    EXPECT_EQ(sprite(drop)->current_animation, 12);
    set_num(drop, 3, 400.5);  // a place no draw gives
    h.tick();
    EXPECT_EQ(num(drop, 7), 1) << "the countdown rests at 1 while it splashes";
    EXPECT_EQ(num(drop, 3), 400.5);
    h.tick();
    EXPECT_NE(num(drop, 7), 0) << "and never reaches 0, which would start the drop anew";
    EXPECT_TRUE(tick_until_animation(drop, 0));
    EXPECT_EQ(num(drop, 3), std::floor(num(drop, 3))) << "back at a new place";
    EXPECT_GE(num(drop, 7), 99) << "a new countdown, already counting";
    EXPECT_GE(num(drop, 2), 80);
    EXPECT_LE(num(drop, 2), 81);
}

TEST_F(AmbientParticles, FadedFlowersAndFallenConfettiGo) {
    FrameObject* gone = particle("flowergone");
    set_num(gone, 6, 49);
    sprite(gone)->set_scale(0.5f, false);
    FrameObject* confetti = particle("confetti", 100, 470);
    set_num(confetti, 2, 60);  // falls 12 pixels a tick
    FrameObject* bottom = particle("confetti", 100, 480);
    RowHook still("ambient_confetti_remove", [&] { bottom->set_y(480); });  // on the frame's last row
    h.tick();
    EXPECT_FALSE(destroyed(bottom)) << "480 is not below the frame";
    EXPECT_FLOAT_EQ(sprite(gone)->x_scale, 0.48f);
    EXPECT_FALSE(destroyed(gone));
    EXPECT_TRUE(destroyed(confetti)) << "below the frame, although the wrap moved its exact y up";
    h.tick();
    EXPECT_TRUE(destroyed(gone));
}

}  // namespace
