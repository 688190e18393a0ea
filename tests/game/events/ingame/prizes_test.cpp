// Prizes on their way to the counters: popping up, damping, the pull toward the paired icon from
// the age of 80 ticks, absorption with the counters read from a save file, dropping, and the
// icons' swing.
#include <algorithm>

#include "game/events/ingame/map_test.h"
#include "objects/active.h"
#include "objects/animation_table.h"
#include "render/image.h"
#include "support/frame_clock.h"

namespace {

// While it lives, the frames of the sprites' current animations are solid 16 x 16 squares with
// the hot spot at the top-left corner, so that overlaps can be tested without the game's images.
// The frames are shared by every instance of a type; they are restored at the end.
class SolidFrames {
public:
    void add(Active* sprite) {
        const Direction* record = sprite->direction_record;
        for (uint16_t i = 0; record && i < record->frame_count; ++i) {
            Image* image = record->frames[i];
            if (!image || std::any_of(saved_.begin(), saved_.end(), [&](auto& s) { return s.first == image; })) continue;
            saved_.emplace_back(image, *image);
            image->width = image->height = 16;
            image->hot_spot_x = image->hot_spot_y = 0;
            image->flags |= image_opaque;
        }
        sprite->shape.hot_spot_x = sprite->shape.hot_spot_y = 0;
        sprite->shape.update_transform();
    }
    ~SolidFrames() {
        for (auto& [image, before] : saved_) *image = before;
    }

private:
    std::vector<std::pair<Image*, Image>> saved_;
};

class Prizes : public MapTest {
protected:
    FrameObject* icon = nullptr;

    void SetUp() override {
        MapTest::SetUp();
        icon = single(f.instances_Hud_prize, "Hud_prize");
        set_num(f.instances_Data_editor, 17, 1);  // a level with counters keeps its prizes
    }
    // A prize of the kind (direction 0 a prize, 1 a clear) in the state, on the icons' layer.
    Active* prize(double state, int kind, int x, int y, double age = 0) {
        auto* p = static_cast<Active*>(make("Prize", x, y, icon->layer->index));
        p->set_direction(kind, false);
        set_num(p, 0, state);
        set_num(p, 5, age);
        return p;
    }
};

TEST_F(Prizes, APrizePopsUpDampsAndFromAge80IsPulledTowardItsIcon) {
    icon->set_position(800, 40);
    Active* p = prize(1, 0, 400, 300);
    p->set_scale(0.5f, false);
    set_num(p, 1, 10);
    set_num(p, 2, 10);
    h.tick();
    EXPECT_EQ(num(p, 0), 2);
    EXPECT_DOUBLE_EQ(num(p, 2), 9.5);
    set_num(p, 2, 0);
    EXPECT_GE(num(p, 8), 0.01) << "a random phase of 0 to 360, then one step";
    EXPECT_LE(num(p, 8), 360.01);
    EXPECT_EQ(num(p, 5), 1) << "aged from its first tick in flight";
    EXPECT_FLOAT_EQ(p->x_scale, 0.55f);
    EXPECT_DOUBLE_EQ(num(p, 1), 9.5);
    // From a known phase: 59.99 + 0.01 is 60 degrees, and a prize wobbles by 8 x cos 60 = 4.
    set_num(p, 8, 59.99);
    h.tick();
    EXPECT_NEAR(num(p, 9), 4, 1e-9);
    h.tick();
    EXPECT_NEAR(p->get_angle(), 4, 1e-4) << "turned by the wobble of the tick before";
    h.tick(76);
    EXPECT_EQ(num(p, 5), 79);
    EXPECT_NEAR(num(p, 1), 0.173846046, 1e-9) << "only damped before the flight: 10 x 0.95^79";
    EXPECT_EQ(p->x_scale, 1.0f);
    // The prize has been moving by its velocity and the HUD keeps its icon in place: measure the
    // pull from known places. The icon is (400, -260) away: the pull is a hundredth of that.
    p->set_position(400, 300);
    icon->set_position(800, 40);
    h.tick();
    EXPECT_NEAR(num(p, 1), 0.165153744 + 4, 1e-9) << "10 x 0.95^80, then pulled";
    EXPECT_NEAR(num(p, 2), -2.6, 1e-9) << "up, toward the icon";

    Active* fast = prize(2, 1, 400, 300, 80);  // a clear, steered toward a Hud_clear
    single(f.instances_Hud_clear, "Hud_clear")->set_position(0, 300);
    set_num(fast, 1, -500);
    set_num(fast, 2, 1000);
    fast->set_scale(0.5f, false);
    h.tick();
    EXPECT_EQ(num(fast, 1), -160);
    EXPECT_EQ(num(fast, 2), 160);
    EXPECT_FLOAT_EQ(fast->x_scale, 0.55f) << "a clear in flight grows too";
}

TEST_F(Prizes, PrizesInFlightPairWithTheIconsNewestFirst) {
    icon->set_position(100, 300);
    FrameObject* newest_icon = make("Hud_prize", 700, 300, icon->layer->index);
    ASSERT_EQ(f.instances_Hud_prize.newest, newest_icon);
    Active* first = prize(2, 0, 400, 300, 100);
    Active* second = prize(2, 0, 400, 300, 100);
    Active* third = prize(2, 0, 400, 300, 100);
    h.tick();
    EXPECT_GT(num(third, 1), 0) << "the newest prize to the newest icon";
    EXPECT_LT(num(second, 1), 0) << "the next to the other icon";
    EXPECT_GT(num(first, 1), 0) << "then the newest icon again";
}

TEST_F(Prizes, AbsorbedPrizesRefreshTheCountersFromTheSaveFile) {
    open_save("0ke.ki", "[lake_prize]\r\n5level=2\r\ntotal=9\r\n[lake_clears]\r\ntotal=4\r\n");
    set_world("lake", "5level");
    FrameObject* clear_icon = single(f.instances_Hud_clear, "Hud_clear");
    icon->set_position(600, 100);
    clear_icon->set_position(600, 300);
    clear_icon->set_layer(icon->layer->index);
    Active* p = prize(2, 0, 600, 100);
    Active* c = prize(2, 1, 600, 300);
    Active* elsewhere = prize(2, 0, 100, 400);
    SolidFrames solid;
    for (FrameObject* o : {icon, clear_icon, static_cast<FrameObject*>(p), static_cast<FrameObject*>(c), static_cast<FrameObject*>(elsewhere)})
        solid.add(sprite_of(o));
    Strings calls = tick_calls_to("prizeget");
    EXPECT_EQ(calls, (Strings{"prizeget(" + fixed(icon) + ")", "prizeget(" + fixed(clear_icon) + ")"}));
    EXPECT_TRUE(destroyed(p));
    EXPECT_TRUE(destroyed(c));
    EXPECT_FALSE(destroyed(elsewhere));
    EXPECT_EQ(num(f.instances_Hud_prizecount, 2), 2) << "the level's prizes";
    EXPECT_EQ(num(f.instances_Hud_prizecount, 1), 9) << "the world's prizes";
    EXPECT_EQ(num(f.instances_Hud_clearcount, 0), 4);
}

TEST_F(Prizes, WithoutCountersFlyingPrizesAreDroppedAndAtTheEndingTheyVanishInTheFlower) {
    Active* flying = prize(2, 0, 100, 100);
    Active* ending = prize(3, 0, 300, 100);
    SolidFrames solid;
    solid.add(ending);
    solid.add(sprite_of(make("Flower_center", 300, 100, icon->layer->index)));
    set_num(f.instances_Data_editor, 17, 0);
    h.tick();
    EXPECT_TRUE(destroyed(flying));
    EXPECT_TRUE(destroyed(ending)) << "absorbed by the flower";
}

TEST_F(Prizes, ShownIconsSwingWithTheFrameTime) {
    FrameObject* clear_icon = single(f.instances_Hud_clear, "Hud_clear");
    icon->set_visible(true);
    struct Case {
        double seconds;  // the frame's clock in the tick
        double swing;    // 15 x cos(milliseconds x 0.08)
        float angle;
    };
    const Case cases[] = {
        {0.0005, 15, 15},        // 0 ms
        {1.1255, 0, 0},          // 1125 ms: cos 90 is exactly 0
        {1.5009, -7.5, 352.5f},  // 1500 ms: 15 x cos 120
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        clear_icon->set_visible(false);
        set_num(clear_icon, 6, 5);
        clock_at(f, c.seconds);
        h.tick();
        EXPECT_NEAR(num(icon, 6), c.swing, 1e-9);
        EXPECT_NEAR(icon->get_angle(), c.angle, 1e-4);
        EXPECT_EQ(num(clear_icon, 6), 5) << "a hidden icon keeps still";
    }
}

}  // namespace
