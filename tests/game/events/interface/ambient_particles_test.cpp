// Ambient level particles: the common wrap and the clouds' own, the motions of the drifting kinds,
// the timed kinds (stars, glitter, rain), and the kinds that fade and go.
#include <cmath>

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
    set_num(stays, 2, 0);
    h.tick();
    EXPECT_EQ(num(stays, 3), 1500);
    EXPECT_EQ(num(past_right, 3), 1001);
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
    int32_t t = int32_t(std::trunc(f.time * 1000));
    auto cos_degrees = [](double a) { return a == 90 || a == 270 ? 0.0 : std::cos(a / 57.29577951308232); };
    EXPECT_DOUBLE_EQ(num(snow, 1), std::min(20.0, std::max(-1.0, cos_degrees(t * 0.002) * 10.05 + 15.01)));
    EXPECT_DOUBLE_EQ(num(soot, 1), 2 * 0.4 * cos_degrees(t * 0.01 + 30)) << "from the old vertical speed";
    EXPECT_DOUBLE_EQ(num(soot, 2), -3 - 4 * cos_degrees(t * 0.05 + 30));
    EXPECT_FLOAT_EQ(smoke->get_angle(), 7.0f);
    EXPECT_EQ(smoke->colour >> 24, 195u);
    EXPECT_EQ(world->colour >> 24, 205u) << "larger world particles are fainter";
    EXPECT_EQ(bigger->colour >> 24, 0u);
    h.tick();
    EXPECT_FLOAT_EQ(smoke->get_angle(), 14.0f);
    EXPECT_FLOAT_EQ(world->get_angle(), 0.0f);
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

    FrameObject* glitter = particle("glitter");
    glitter->set_direction(7, true);
    f.ambient_glitter_init();
    EXPECT_FALSE(is_shown(glitter)) << "waits hidden";
    EXPECT_LE(num(glitter, 6), 40);
    set_num(glitter, 6, 1);
    set_num(glitter, 7, 15);
    h.tick();
    EXPECT_TRUE(is_shown(glitter));
    EXPECT_EQ(num(glitter, 7), 1);
    EXPECT_TRUE(tick_until_animation(glitter, 0));
    EXPECT_FALSE(is_shown(glitter)) << "hidden again after its twinkle";

    FrameObject* drop = particle("rain");
    drop->set_direction(8, true);
    h.tick();
    double countdown = num(drop, 7);
    EXPECT_GE(countdown, 19);
    EXPECT_LE(countdown, 199);
    set_num(drop, 7, 3);
    set_num(drop, 2, 80);
    h.tick();
    EXPECT_EQ(num(drop, 2), 0) << "stops to splash";
    EXPECT_EQ(sprite(drop)->current_animation, 12);
    EXPECT_TRUE(tick_until_animation(drop, 0));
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
    h.tick();
    EXPECT_FLOAT_EQ(sprite(gone)->x_scale, 0.48f);
    EXPECT_FALSE(destroyed(gone));
    EXPECT_TRUE(destroyed(confetti)) << "below the frame, although the wrap moved its exact y up";
    h.tick();
    EXPECT_TRUE(destroyed(gone));
}

}  // namespace
