/*
 * Tests the Lua proxies that scripts get for game instances through mmf.newObject. The fixture
 * builds a three-layer frame and two instances on layers[1], whose origin is (100, 50): baba has a
 * name and a variables block, and keke has neither. Each test binds proxies through the fixed
 * value and checks how proxies are cached and keyed, and how the instance changes. The tests also
 * cover how a handle is checked, how values are converted and held in range, and how registry
 * references are released when the instance is destroyed.
 */
#include <gmock/gmock.h>

#include <cstring>
#include <limits>

#include "objects/sprite_fixture.h"
#include "runtime/fixed_value.h"
#include "script/lua_host.h"
#include "script_fixture.h"
#include "support/runtime_fixture.h"

namespace {

class ObjectProxyTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        // Three layers let the tests move an instance to layers[0] with p.layer = 1, and let layer
        // 9 stand for one that does not exist.
        frame_.with_layers(3);
        frame_.layers[1].origin_x = 100;
        frame_.layers[1].origin_y = 50;
        baba_ = frame_.add(10, 20, 5, 1);
        baba_->name = &baba_name_;
        // Only baba gets a variables block and a name, so keke reads className as empty and its
        // variable proxies read as cleared.
        baba_->create_variables();
        // keke is added after baba, so it is last on layers[1], which
        // MoveToFrontPutsTheInstanceLast asserts before moving baba.
        keke_ = frame_.add(30, 40, 6, 1);
    }

    // Makes the global `name` the proxy of an instance, through newObject of its fixed value.
    void bind(const char* name, FrameObject* instance) {
        // The fixed value goes in as a Lua float, and newObject turns it back into the instance or
        // into nil.
        lua_pushnumber(script_state, object_to_fixed(instance));
        lua_setglobal(script_state, "handle");
        run((std::string(name) + " = mmf.newObject(handle)").c_str());
    }

    // Members are destroyed in reverse order, so frame_ and its instances end before the name that
    // baba points to.
    RuntimeString baba_name_{"baba"};
    TestFrame frame_;
    TestObject* baba_ = nullptr;
    TestObject* keke_ = nullptr;
};

TEST_F(ObjectProxyTest, NewObjectGivesOneCachedProxyPerInstance) {
    bind("a", baba_);
    // The proxy hands back the same number, still a float, that it was made from.
    EXPECT_EQ(eval("a.fixed == handle and math.type(a.fixed)"), "float");
    bind("b", baba_);
    bind("c", keke_);
    // Binding the same instance twice gives the one cached proxy, so the two compare equal.
    EXPECT_EQ(eval("a == b"), "true");
    EXPECT_EQ(eval("a == c"), "false");
    EXPECT_EQ(eval("a.className .. '|' .. c.className"), "baba|");
}

TEST_F(ObjectProxyTest, StaleOrForgedFixedValuesGiveNil) {
    // These are zero, a fraction, a negative, 2^600, infinity and NaN; none of them names a live
    // instance, and TileMap.new rejects them just as newObject does.
    double forged_values[] = {0.0, 1.5, -3.0, std::ldexp(1.0, 600), std::numeric_limits<double>::infinity(),
                              std::nan("")};
    for (double value : forged_values) {
        lua_pushnumber(script_state, value);
        lua_setglobal(script_state, "handle");
        EXPECT_EQ(eval("mmf.newObject(handle)"), "nil") << value;
        EXPECT_EQ(eval("TileMap.new(handle)"), "nil") << value;
    }
    EXPECT_EQ(eval("mmf.newObject('x')"), "nil");

    // A proxy kept past its instance's end reads nil and writes nothing.
    bind("old", keke_);
    // keke gets a block here so that a values proxy can be taken while it lives and used after it
    // ends.
    keke_->create_variables();
    run("vals = old.values front = old.moveToFront");
    double handle = object_to_fixed(keke_);
    keke_->destroy();
    frame_.process_destroy_queue();
    lua_pushnumber(script_state, handle);
    lua_setglobal(script_state, "handle");
    EXPECT_EQ(eval("mmf.newObject(handle)"), "nil");
    // These writes go through the ended proxy, its captured values proxy and its captured
    // moveToFront. They raise nothing and show no error box.
    run("old.x = 5 old.layer = 1 vals[1] = 3 front()");
    EXPECT_EQ(eval("old.x"), "nil");
    EXPECT_EQ(eval("old.values"), "nil");
    EXPECT_EQ(eval("vals[1]"), "0");
    EXPECT_TRUE(shown_boxes().empty());
}

TEST_F(ObjectProxyTest, ReadsGoStraightToTheInstance) {
    bind("p", baba_);
    EXPECT_EQ(eval("p.x .. ',' .. p.y"), "110,70");  // frame coordinates: layer origin + position
    EXPECT_EQ(eval("math.type(p.x)"), "integer");
    // yTop is 20 + 50 = 70, and yBottom is 10 below it.
    EXPECT_EQ(eval("p.yTop .. ',' .. p.yBottom"), "70,80");
    baba_->set_direction(21, false);
    EXPECT_EQ(eval("p.direction"), "21");
    EXPECT_EQ(eval("p.visible"), "true");
    baba_->flags &= ~uint32_t(object_layer_visible);
    EXPECT_EQ(eval("p.visible"), "false");
    EXPECT_EQ(eval("p.layer"), "nil");
    EXPECT_EQ(eval("p.X"), "nil");
    EXPECT_EQ(eval("p[1]"), "nil");
    EXPECT_EQ(eval("p.scaleX"), "nil");
    EXPECT_EQ(eval("p.moveToFront ~= p.moveToFront"), "true");  // a new function at each read
}

TEST_F(ObjectProxyTest, WritesActOnTheInstance) {
    bind("p", baba_);
    run("p.x = -2.7 p.y = 7.5");
    EXPECT_EQ(baba_->get_x(), -2);
    EXPECT_EQ(baba_->get_y(), 8);
    // Records what the instance forwards to its animation object.
    struct DirectionTaker : AnimationObject {
        int32_t direction = -1;
        void set_direction(int32_t value, bool) override { direction = value; }
    };
    auto* taker = new DirectionTaker;  // the instance deletes it
    baba_->current_animation_object = taker;
    run("p.direction = 2.5");
    EXPECT_EQ(baba_->get_direction(), 3);
    EXPECT_EQ(taker->direction, 3) << "forwarded to the instance's animation object";
    run("p.direction = 33");
    // A direction past the range is not kept as given: 33 reads back as 1.
    EXPECT_EQ(baba_->get_direction(), 1);
    run("p.visible = false");
    EXPECT_EQ(baba_->flags & object_visible, 0u);
    run("p.visible = 0");  // any value but false and nil is true
    EXPECT_NE(baba_->flags & object_visible, 0u);

    int32_t frame_x = baba_->get_x();
    // Script layer numbers count from 1, so 1 is layers[0].
    run("p.layer = 1");
    EXPECT_EQ(baba_->layer, &frame_.layers[0]);
    EXPECT_EQ(baba_->get_x(), frame_x);  // the frame position stays
    run("p.layer = 9");                  // no such layer: ignored
    EXPECT_EQ(baba_->layer, &frame_.layers[0]);

    // Keys the proxy does not handle, and the read-only fixed, are stored on the proxy table
    // itself, so 5 + 5 + 2 = 12. The string key '1' is a different key from 1.
    run("p.mine = 5 p.fixed = 5 p[1] = 2");
    EXPECT_EQ(eval("p.mine + p.fixed + p[1]"), "12");
    EXPECT_EQ(eval("p['1']"), "nil");
    EXPECT_EQ(eval("rawget(p, 'x')"), "nil");

    // A layer that is not a number raises a Lua argument error and does not fail quietly.
    run("ok, err = pcall(function() p.layer = 'top' end)");
    EXPECT_EQ(eval("ok"), "false");
    EXPECT_THAT(eval("err"), testing::HasSubstr("number expected"));
}

TEST_F(ObjectProxyTest, AbsurdPositionsAreHeldAtTheEdgeOfTheField) {
    // baba sits on a layer whose origin is (100, 50), with a box shape in the layer's grid.
    bind("p", baba_);
    struct Case {
        const char* script;
        const char* x;
    } cases[] = {
        // Past the whole numbers the conversion gives INT32_MIN, as the processor's does; the
        // position is then held at the edge of the field.
        {"p.x = 1e300", "-536870812"},
        {"p.x = -1e300", "-536870812"},
        {"p.x = 0/0", "-536870812"},
        {"p.x = 2147483647", "536871012"},
        {"p.x = 1e300 p.x = 42", "42"},  // and can come back
    };
    // In each case the box keeps the instance's width, so holding the position does not stretch
    // the shape.
    for (const Case& c : cases) {
        run(c.script);
        EXPECT_EQ(eval("p.x"), c.x) << c.script;
        const Box box = baba_->collision->box();
        EXPECT_EQ(int64_t(box.x2) - box.x1, baba_->width) << c.script;
    }
    run("p.y = 1e300");
    // The edge is -(1 << 29) plus the layer origin, just as x's edge is -536870912 + 100.
    EXPECT_EQ(baba_->get_y(), -(1 << 29) + 50);
    EXPECT_EQ(baba_->get_box_edge(3) - baba_->get_box_edge(1), baba_->height);
}

TEST_F(ObjectProxyTest, AnimationKeysActOnSpritesOnly) {
    static SpriteClass sprite(3);  // outlives the frame's instances
    // Animation 0 has four frames for animFrame, and animation 1 is there for animSet.
    sprite.add(0, {.frames = 4});
    sprite.add(1);
    Active* a = static_cast<Active*>(frame_.add_instance(sprite.create(0, 0, 7), 0));
    bind("s", a);
    // scale sets both axes, and scaleY then overrides y, which gives 2 and 0.5.
    run("s.scale = 2 s.scaleY = 0.5");
    EXPECT_EQ(a->x_scale, 2.0f);
    EXPECT_EQ(eval("s.scaleX .. ',' .. s.scaleY"), "2.0,0.5");
    run("s.animFrame = 2");
    EXPECT_EQ(a->get_frame(), 2);
    EXPECT_EQ(eval("s.animFrame"), "2.0");
    run("s.animSet = 1 s.angle = 90");
    EXPECT_EQ(a->current_animation, 1);
    EXPECT_EQ(a->get_angle(), 90.0f);
    run("s.scaleX = 1.5");
    EXPECT_EQ(eval("s.scaleX .. ',' .. s.scaleY"), "1.5,0.5");
    // What scripts scale or turn is not resampled.
    for (const char* write : {"s.scale = 2", "s.scaleX = 2", "s.scaleY = 2", "s.angle = 45"}) {
        // The flag is set again before each write, so each case shows its own write clearing it.
        a->active_flags |= active_resample;
        run(write);
        EXPECT_EQ(a->active_flags & active_resample, 0) << write;
    }
    // The position as stored, not the action point that a sprite's own reads give.
    a->action_x = 3;
    a->action_y = 4;
    EXPECT_EQ(eval("s.x .. ',' .. s.y"), "0,0");
    run("ok = pcall(function() s.animSet = 'run' end)");
    EXPECT_EQ(eval("ok"), "false");

    // baba is not a sprite: sprite keys are dropped on write, are not stored raw, and read as nil.
    bind("p", baba_);
    run("p.scale = 3 p.animFrame = 1");
    EXPECT_EQ(eval("p.scaleX"), "nil");
    EXPECT_EQ(eval("rawget(p, 'scale')"), "nil");
    EXPECT_EQ(eval("rawget(p, 'animFrame')"), "nil");
}

TEST_F(ObjectProxyTest, MoveToFrontPutsTheInstanceLast) {
    bind("p", baba_);
    ASSERT_EQ(frame_.layers[1].last(), keke_);
    run("p.moveToFront()");
    EXPECT_EQ(frame_.layers[1].last(), baba_);
}

TEST_F(ObjectProxyTest, VariablesProxiesReadAndWriteTheBlock) {
    bind("p", baba_);
    // The variable proxies are cached, unlike moveToFront, so each read gives the same table.
    EXPECT_EQ(eval("p.values == p.values and p.strings == p.strings and p.flags == p.flags"), "true");
    // values index from 1 to 26. 'abc' is stored as 0, '7' becomes 7, and 27 is ignored.
    run("p.values[1] = 2.0 p.values[2] = 2.5 p.values[3] = 'abc' p.values[26] = '7' p.values[27] = 9");
    EXPECT_EQ(baba_->variables->values[0], 2.0);
    EXPECT_EQ(baba_->variables->values[2], 0.0);
    EXPECT_EQ(baba_->variables->values[25], 7.0);
    EXPECT_EQ(eval("math.type(p.values[1]) .. p.values[1]"), "integer2");
    EXPECT_EQ(eval("p.values[2]"), "2.5");
    EXPECT_EQ(eval("p.values[27] .. p.values[0]"), "00");
    EXPECT_EQ(eval("p.values[26]"), "7");  // the last slot
    // A whole value as large as 2^32 reads as a float, not as an integer.
    baba_->variables->values[4] = 4294967296.0;
    EXPECT_EQ(eval("math.type(p.values[5])"), "float");

    // strings index from 1 to 10, the number 12 is stored as "12", and 11 is dropped.
    run("p.strings[1] = 'hello' p.strings[10] = 12 p.strings[11] = 'lost'");
    EXPECT_EQ(baba_->variables->strings[0], "hello");
    EXPECT_EQ(baba_->variables->strings[9], "12");
    EXPECT_EQ(eval("p.strings[0] .. '|' .. p.strings[1] .. '|' .. p.strings[10]"), "|hello|12");

    // Flags index bits from 0, taken modulo 32: 33 sets bit 1, so 0 and 33 give 0x3. nil clears
    // bit 5.
    run("p.flags[0] = true p.flags[33] = 1 p.flags[5] = nil");
    EXPECT_EQ(baba_->variables->flags, 0x3u);
    EXPECT_EQ(eval("p.flags[1] and not p.flags[5]"), "true");
    run("p.flags[20] = true");
    EXPECT_EQ(baba_->variables->flags, 0x100003u);
    EXPECT_EQ(eval("p.flags[20] and not p.flags[4]"), "true");

    // A key that is not a number on values raises when read, and a table written to strings raises
    // too.
    run("ok1 = pcall(function() return p.values.x end) ok2 = pcall(function() p.strings[2] = {} end)");
    EXPECT_EQ(eval("ok1 or ok2"), "false");

    // Keys past either end neither write nor read a neighbour: the strings lie just before the
    // values, the flag word just after them.
    run("p.values[1] = 0.1 p.strings[10] = string.rep('z', 62)");
    unsigned char before[sizeof(ObjectVariables)];
    std::memcpy(before, baba_->variables, sizeof before);
    run("p.values[0] = 0.1 p.values[27] = 0.1 p.strings[0] = 'x' p.strings[11] = 'x'");
    EXPECT_EQ(std::memcmp(before, baba_->variables, sizeof before), 0);
    EXPECT_EQ(eval("p.values[0] .. '|' .. p.strings[11]"), "0|");

    // An instance without a variables block reads as cleared and ignores writes.
    bind("q", keke_);
    // Without a block, reads give 0, an empty string and false, whatever was written.
    run("q.values[1] = 5 q.strings[1] = 'x' q.flags[1] = true");
    EXPECT_EQ(eval("q.values[1] .. q.strings[1] .. tostring(q.flags[1])"), "0false");
}

TEST_F(ObjectProxyTest, DisposingReleasesTheProxyReferences) {
    bind("p", baba_);
    // Reading the three variable proxies makes each of them take its reference.
    run("local _ = p.values, p.strings, p.flags");
    for (int32_t ref : baba_->lua_refs) EXPECT_GE(ref, 0);
    // The first reference is the object proxy's own.
    int32_t object_ref = baba_->lua_refs[0];
    baba_->destroy();
    frame_.process_destroy_queue();
    lua_rawgeti(script_state, LUA_REGISTRYINDEX, object_ref);
    // Once the instance has ended, its registry slot no longer holds the proxy table.
    EXPECT_FALSE(lua_istable(script_state, -1));
    lua_pop(script_state, 1);
}

}  // namespace
