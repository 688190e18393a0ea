// The gate indicator pass, run once per gate and update as its starting event runs it, with the
// script's answer canned: a set made, grown and following its gate; shrunk and removed; left
// alone for other answers; and kept apart from the set of another gate on the same tile.
#include <cmath>
#include <optional>

#include "game/events/in_game_test.h"
#include "game/events/test_palette.h"

namespace {

class GateIndicators : public InGameTest<> {
protected:
    std::optional<TestPalette> palette;
    FrameObject* gate = nullptr;

    void SetUp() override {
        InGameTest<>::SetUp();
        palette.emplace(f);
        FrameObject* slash = f.instances_Hud_prizecount_slash.newest ? f.instances_Hud_prizecount_slash.newest
                                                                     : make("Hud_prizecount_slash");
        set_num(slash, 0, 1), set_num(slash, 1, 1);  // HUD scale and lift
        set_num(f.instances_Data_general, 9, 24);
        gate = make_gate(200, 300);
    }
    FrameObject* make_gate(int x, int y) {
        FrameObject* g = make("path", x, y);
        set_num(g, 3, 4), set_num(g, 4, 5), set_num(g, 13, 2), set_num(g, 15, 12.7);
        return g;
    }
    // One update of the pass for the gate, the script answering `answer`.
    void update(const char* answer, FrameObject* which = nullptr) {
        h.answer("gateindicatorcheck", {answer});
        FrameObject* g = which ? which : gate;
        select_only(f.instances_path, g);
        run_pass(f.instances_path, f.foreach_gate_indicator_slot, &Frames::foreach_gate_indicator);
    }
    // The gate's set: its badge, count and icon (null when there is none or more than one).
    Active* part(InstanceList& list, int k, FrameObject* of = nullptr) {
        FrameObject* found = nullptr;
        int n = 0;
        for (size_t i = 1; i < list.slots.size(); ++i)
            if (FrameObject* o = list.slots[i].instance; o && object_from_fixed(num(o, k)) == (of ? of : gate)) {
                found = o;
                ++n;
            }
        return n == 1 ? static_cast<Active*>(found) : nullptr;
    }
    Active* badge(FrameObject* of = nullptr) { return part(f.instances_Hud_gateindicator, 5, of); }
    Active* count(FrameObject* of = nullptr) { return part(f.instances_Hud_gaterequirement, 1, of); }
    Active* icon(FrameObject* of = nullptr) { return part(f.instances_Hud_gatereqtype, 1, of); }
};

TEST_F(GateIndicators, AGateAnsweredYesGetsASetThatGrowsAndFollowsIt) {
    h.clear_records();
    update("1");
    ASSERT_EQ(h.calls.size(), 1u);
    EXPECT_EQ(h.calls[0].text(), "gateindicatorcheck(integer 4, integer 5)");
    Active *b = badge(), *c = count(), *t = icon();
    ASSERT_TRUE(b && c && t);
    EXPECT_EQ((std::vector<int>{position_x(b), position_y(b)}), (std::vector<int>{200, 300}));
    EXPECT_EQ(b->layer, &f.layers[1]);
    EXPECT_EQ(b->x_scale, 0.001f);
    EXPECT_EQ(b->y_scale, 0.001f);
    EXPECT_EQ(b->colour & 0xFFFFFF, TestPalette::colour(3, 2));
    for (Active* o : {c, t}) {
        EXPECT_EQ((std::vector<int>{position_x(o), position_y(o)}), (std::vector<int>{-64, -64}));
        EXPECT_EQ(o->layer, &f.layers[1]);
    }
    EXPECT_EQ(num(c, 0), 12.7);
    EXPECT_EQ(num(t, 0), 1);

    update("1");
    EXPECT_EQ(f.instances_Hud_gateindicator.instance_count(), 1) << "no second set";
    EXPECT_NEAR(b->x_scale, 0.001 + 0.999 * 0.4, 1e-6);
    EXPECT_EQ(b->x_scale, b->y_scale);
    EXPECT_NEAR(num(b, 2), (300 - 24 * 1.5 - 300) * 0.8, 1e-9);
    EXPECT_EQ(num(b, 6), 0);
    EXPECT_EQ((std::vector<int>{position_x(c), position_y(c)}), (std::vector<int>{200 - 16, 300}));
    EXPECT_EQ(c->x_scale, b->x_scale);
    EXPECT_EQ(c->get_frame(), 12) << "the count, truncated";
    EXPECT_EQ((std::vector<int>{position_x(t), position_y(t)}), (std::vector<int>{212, 300}));
    EXPECT_EQ(t->y_scale, b->y_scale);
    EXPECT_EQ(t->get_direction(), 2);

    set_num(gate, 15, 250);
    update("1");
    EXPECT_EQ(c->get_frame(), 100);
    set_num(f.instances_Hud_prizecount_slash, 0, 2);
    update("1");
    EXPECT_EQ(position_x(c), position_x(b) - 32) << "16 pixels at the HUD scale";
}

TEST_F(GateIndicators, AnsweredNoTheSetShrinksForEightUpdatesAndGoes) {
    update("1");
    Active *b = badge(), *c = count(), *t = icon();
    ASSERT_TRUE(b && c && t);
    b->set_scale(1.0f, false);
    b->set_y_scale(0.99f, false);  // the parts take each axis from the badge's own
    set_num(f.instances_Hud_prizecount_slash, 0, 0.5);  // the HUD scale sets the step
    for (int n = 1; n <= 8; ++n) {
        update("0");
        EXPECT_NEAR(b->x_scale, 1 - 0.12 * 0.5 * n, 1e-5) << n;
        EXPECT_EQ(num(b, 6), n + 1) << n;
        EXPECT_EQ(c->x_scale, b->x_scale) << n;
        EXPECT_EQ(t->y_scale, b->y_scale) << n;
        EXPECT_EQ(destroyed(b), n == 8) << n;
        EXPECT_EQ(destroyed(c) && destroyed(t), n == 8) << n;
    }
}

TEST_F(GateIndicators, AYesWhileShrinkingGrowsTheSetAgain) {
    update("1");
    Active* b = badge();
    b->set_scale(1.0f, false);
    update("0");
    update("0");
    update("1");
    EXPECT_EQ(num(b, 6), 0);
    EXPECT_NEAR(b->x_scale, 0.76 + 0.24 * 0.4, 1e-5);
    EXPECT_FALSE(destroyed(b));
}

TEST_F(GateIndicators, OtherAnswersAndTheGroupLeaveEverything) {
    update("2");
    EXPECT_EQ(f.instances_Hud_gateindicator.instance_count(), 0);
    update("1");
    Active* b = badge();
    b->set_scale(0.5f, false);
    for (const char* answer : {"2", "-1", "3"}) {  // (anything not a whole number reads 0: a no)
        update(answer);
        EXPECT_EQ(b->x_scale, 0.5f) << answer;
        EXPECT_EQ(num(b, 6), 0) << answer;
    }
    EXPECT_EQ(f.instances_Hud_gateindicator.instance_count(), 1);
    f.group_ingame = 0;
    h.clear_records();
    update("0");
    EXPECT_TRUE(h.calls.empty()) << "the script is not asked";
    EXPECT_EQ(num(b, 6), 0);
}

TEST_F(GateIndicators, GatesOnOneTileKeepSetsOfTheirOwn) {
    FrameObject* twin = make_gate(200, 300);
    update("1");
    update("1", twin);
    ASSERT_TRUE(badge() && badge(twin) && count(twin) && icon(twin));
    EXPECT_NE(badge(), badge(twin));
    badge(twin)->set_scale(1.0f, false);
    update("0", twin);
    EXPECT_EQ(num(badge(), 6), 0);
    EXPECT_EQ(num(badge(twin), 6), 2);
}

TEST_F(GateIndicators, AnIncompleteSetIsReplacedByAWholeOne) {
    for (bool icon_lost : {false, true}) {
        SCOPED_TRACE(icon_lost);
        for (InstanceList* list : {&f.instances_Hud_gateindicator, &f.instances_Hud_gaterequirement, &f.instances_Hud_gatereqtype})
            destroy_all(*list);
        h.tick();
        update("1");
        update("1");  // grown once
        (icon_lost ? icon() : count())->destroy();
        h.tick();  // the destroy queue runs
        h.clear_records();
        update("1");
        EXPECT_EQ(f.instances_Hud_gateindicator.instance_count(), 2) << "a new badge beside the old one";
        EXPECT_EQ(f.instances_Hud_gaterequirement.instance_count(), icon_lost ? 2 : 1);
        EXPECT_EQ(f.instances_Hud_gatereqtype.instance_count(), icon_lost ? 1 : 2);
    }
    // The two counts now follow a badge each, and take its size: the old badge has grown more.
    update("1");
    std::vector<float> scales;
    each_instance(f.instances_Hud_gaterequirement, [&](FrameObject* o) { scales.push_back(static_cast<Active*>(o)->x_scale); });
    ASSERT_EQ(scales.size(), 2u);
    EXPECT_NE(scales[0], scales[1]);
}

}  // namespace
