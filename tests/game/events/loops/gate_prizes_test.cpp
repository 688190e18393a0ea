// The prize burst of a gate, run as its loop runs inside MF_gateeffect(unit, count, direction):
// one prize per pass, spread evenly round the circle, holding the unit; none for anything but an
// instance.
#include <cmath>

#include "game/events/in_game_test.h"
#include "objects/active.h"
#include "script/lua_callbacks.h"

namespace {

// Stands in for MF_gateeffect and its loop: count passes of the prize event inside the call.
void burst() {
    int32_t count = to_int(get_lua_arg_number(2));
    for (int32_t i = 0; i < count; ++i) {
        frames.loop(Loop::gateeffect).index = i;
        frames.gateeffect_prize();
    }
}

class GatePrizes : public InGameTest<> {
protected:
    void SetUp() override {
        InGameTest<>::SetUp();
        register_lua_function(RuntimeString("test_burst"), script_function_wrapper<&burst>);
    }
    void TearDown() override {
        h.run_script("test_burst = nil");
        InGameTest<>::TearDown();
    }
};

TEST_F(GatePrizes, APrizePerPassSpreadRoundTheUnit) {
    FrameObject* unit = make("object003");
    set_num(f.instances_Data_general, 9, 24);
    set_num(f.instances_Data_general, 10, 5);
    set_num(f.instances_Data_sprite, 2, 1);
    set_num(f.instances_Data_general_2, 12, 2);
    h.run_script("test_burst(" + arg(unit) + ", 4, 3)");
    ASSERT_EQ(instance_count(f.instances_Prize), 4);
    double spread = 0;
    each_instance(f.instances_Prize, [&](FrameObject* o) {
        auto* prize = static_cast<Active*>(o);
        EXPECT_EQ(num(o, 0), 4);
        EXPECT_EQ(object_from_fixed(num(o, 6)), unit);
        EXPECT_EQ(num(o, 10), 240);
        EXPECT_EQ(num(o, 3), -10);
        EXPECT_EQ(num(o, 4), -10);
        EXPECT_EQ(o->direction, 2);
        EXPECT_FLOAT_EQ(prize->x_scale, 1.3f);
        EXPECT_TRUE(o->flags & object_visible);
        spread += num(o, 7);
    });
    EXPECT_EQ(spread, 0 + 90 + 180 + 270);
}

TEST_F(GatePrizes, NoPrizeWithoutAUnitOrPasses) {
    FrameObject* unit = make("object003");
    const std::string calls[] = {"test_burst(12, 3, 1)", "test_burst(" + lua_number(stale_value()) + ", 3, 1)",
                                 "test_burst(" + arg(unit) + ", 0, 1)"};
    for (const std::string& call : calls) {
        h.run_script(call);
        EXPECT_EQ(instance_count(f.instances_Prize), 0) << call;
    }
    f.group_ingame = 0;
    h.run_script("test_burst(" + arg(unit) + ", 2, 1)");
    EXPECT_EQ(instance_count(f.instances_Prize), 0) << "in play only";
}

}  // namespace
