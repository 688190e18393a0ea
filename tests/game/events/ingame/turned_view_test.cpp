// The turned view: the quarter turns ease towards their target, the short way across the wrap,
// the scripts are told at the middle of a turn, the target follows the chosen unit, and the
// colour and effect passes run only in this view.
#include <gtest/gtest.h>

#include <cmath>

#include "game/events/events_fixture.h"

namespace {

class TurnedViewTest : public RunningLevelTest {
protected:
    void SetUp() override {
        RunningLevelTest::SetUp();
        set_num(h.frame().instances_Data_sprite, 16, 1);
    }
    double turn() { return num(h.frame().instances_Data_sprite, 20); }
    void begin_turn(double from, double to) {
        set_num(h.frame().instances_Data_sprite, 20, from);
        set_num(h.frame().instances_Data_3d, 0, to);
        set_num(h.frame().instances_Data_3d, 1, 1);
    }
};

TEST_F(TurnedViewTest, ATurnEasesTheShortWayAndEndsExactlyOnItsTarget) {
    struct Case {
        double from, to, first_step;
    };
    const Case cases[] = {{3, 0, 3.2}, {0, 3, 3.8}, {1, 2, 1.2}, {1, 1, 1}, {3, 2, 2.8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to);
        begin_turn(c.from, c.to);
        h.clear_records();
        h.tick();
        EXPECT_NEAR(turn(), c.first_step, 1e-12);
        double previous = turn();
        for (int i = 0; i < 8; ++i) {
            h.tick();
            double distance = std::min(std::fabs(c.to - turn()), 4 - std::fabs(c.to - turn()));
            EXPECT_LE(distance, std::min(std::fabs(c.to - previous), 4 - std::fabs(c.to - previous)) + 1e-12);
            previous = turn();
        }
        EXPECT_EQ(turn(), c.to);
        EXPECT_EQ(num(h.frame().instances_Data_3d, 1), 0);
        int told = 0;
        for (const RecordedCall& call : h.calls) told += call.name == "updateanimations";
        EXPECT_EQ(told, 1);
        EXPECT_EQ(h.calls.front().text(), "extrarender()");
    }
    // With no turn under way nothing moves, whatever the target.
    set_num(h.frame().instances_Data_sprite, 20, 0);
    set_num(h.frame().instances_Data_3d, 0, 3);
    h.tick();
    EXPECT_EQ(turn(), 0);
}

TEST_F(TurnedViewTest, TheTargetFollowsTheChosenUnitInTheEarlierList) {
    Frames& f = h.frame();
    FrameObject* icon = create_instance(f.instances_level, 0, 0, 1);  // a list before path's
    FrameObject* path = create_instance(f.instances_path, 0, 0, 1);
    for (FrameObject* o : {icon, path}) set_num(o, 20, 7);
    set_num(icon, 5, 2);
    set_num(icon, 3, 10);
    set_num(path, 5, 3);
    set_num(f.instances_Data_sprite, 18, 0);
    set_num(f.instances_Data_sprite, 17, 0);  // following nobody
    h.tick();
    EXPECT_EQ(num(f.instances_Data_3d, 0), 0);
    set_num(f.instances_Data_sprite, 17, 7);
    h.tick();
    EXPECT_EQ(num(f.instances_Data_3d, 0), 2);
    EXPECT_DOUBLE_EQ(num(f.instances_Data_sprite, 18), 4);
}

TEST_F(TurnedViewTest, TheColourPassesRunOnlyInTheTurnedView) {
    Frames& f = h.frame();
    FrameObject* icon = create_instance(f.instances_level, 0, 0, 1);
    set_flag(icon, 21, true);
    set_num(icon, 14, 15);  // just near enough for the effect pass
    FrameObject* edge = create_instance(f.instances_edge, 0, 5, 1);
    FrameObject* outside = create_instance(f.instances_edge, -1, 5, 1);  // left of the frame: not recoloured
    const uint32_t marked = 0x123456;  // a tint no palette cell of the test game has
    set_num(f.instances_Data_sprite, 17, -1);  // the view follows no unit, which would keep its tint
    auto mark = [&] {
        for (FrameObject* o : {icon, edge, outside}) o->set_colour(marked);
    };
    mark();
    h.clear_records();
    h.tick();
    EXPECT_NE(icon->effect_parameters, nullptr);
    EXPECT_NE(icon->colour & 0xFFFFFF, marked);
    EXPECT_EQ(outside->colour & 0xFFFFFF, marked);
    // The edge pass by itself (in a whole tick the view places the edges first): the pieces from
    // the frame's corner on are recoloured.
    FrameObject* above = create_instance(f.instances_edge, 5, -1, 1);
    for (FrameObject* o : {edge, outside, above}) {
        set_num(o, 20, 99);  // followed by nothing
        o->set_colour(marked);
    }
    edge->set_position(0, 0);
    outside->set_position(-1, 5);
    above->set_position(5, -1);
    f.turned_edge_colours();
    EXPECT_NE(edge->colour & 0xFFFFFF, marked);
    EXPECT_EQ(outside->colour & 0xFFFFFF, marked);
    EXPECT_EQ(above->colour & 0xFFFFFF, marked);
    set_num(f.instances_Data_sprite, 16, 0);
    mark();
    h.clear_records();
    h.tick();
    for (FrameObject* o : {icon, edge, outside}) EXPECT_EQ(o->colour & 0xFFFFFF, marked);
}

}  // namespace
