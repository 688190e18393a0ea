#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/input.h"
#include "render/image.h"
#include "render/shader_fixture.h"
#include "runtime/fixed_value.h"
#include "objects/active.h"
#include "support/runtime_fixture.h"

namespace {
// 24-byte objects sit 32 bytes apart. The first chunk holds 32 objects and doubles chunk_size to
// 64. The 33rd take allocates 64 objects and doubles it to 128. The 97th take (32 + 64 + 1)
// allocates 128 objects, giving 256.
TEST(ObjectPool, GrowsByDoublingChunksAndReusesFreedStorage) {
    static ObjectPool pool(24);  // chunks are never freed: keep the pool reachable
    std::vector<void*> taken;
    for (int i = 0; i < 32; ++i) taken.push_back(pool.take());
    EXPECT_EQ(pool.chunk_size, 64);
    EXPECT_EQ(pool.free_head, nullptr);
    taken.push_back(pool.take());  // the 33rd take allocates a chunk of 64
    EXPECT_EQ(pool.chunk_size, 128);
    EXPECT_EQ(static_cast<char*>(taken[1]) - static_cast<char*>(taken[0]), 32) << "objects in array order";
    for (int i = 33; i < 97; ++i) taken.push_back(pool.take());
    EXPECT_EQ(pool.chunk_size, 256) << "the 97th take allocates a chunk of 128";

    // Freed storage is handed back last-in first-out. give(nullptr) adds nothing, since the next
    // two takes return exactly taken[9] and taken[5].
    pool.give(taken[5]);
    pool.give(taken[9]);
    pool.give(nullptr);
    EXPECT_EQ(pool.take(), taken[9]);
    EXPECT_EQ(pool.take(), taken[5]);
}

TEST(ObjectVariables, NewBlockIsClearedAndReturnedWithItsOwner) {
    TestObject* o = TestObject::create(0, 0, 2);
    o->create_variables();
    ObjectVariables* block = o->variables;
    for (double v : block->values) EXPECT_EQ(v, 0.0);
    EXPECT_EQ(block->flags, 0u);
    // A 100-character string is long enough to sit on the heap, so disposing the owner must
    // release it. After reuse the same slot has to read empty.
    block->strings[3] = std::string_view(std::string(100, 'x'));  // on the heap: must be released
    block->values[25] = 4;
    o->dispose();
    TestObject* next = TestObject::create(0, 0, 2);
    next->create_variables();
    // The new instance gets the identical block, which proves dispose returned it and
    // create_variables cleared it again.
    EXPECT_EQ(next->variables, block) << "the block went back to its pool";
    EXPECT_TRUE(next->variables->strings[3].empty());
    EXPECT_EQ(next->variables->values[25], 0.0);
    next->dispose();

    // An instance reading another's block gets one of its own and leaves the other's alone.
    TestObject* owner = TestObject::create(0, 0, 2);
    owner->create_variables();
    owner->variables->values[0] = 7;
    TestObject* sharer = TestObject::create(0, 0, 2);
    // The sharer points at the owner's block and carries the shared flag. create_variables must
    // then allocate a fresh block and drop the flag, without clearing the owner's value 7.
    sharer->variables = owner->variables;
    sharer->flags |= object_shared_variables;
    sharer->create_variables();
    EXPECT_NE(sharer->variables, owner->variables);
    EXPECT_FALSE(sharer->flags & object_shared_variables);
    EXPECT_EQ(owner->variables->values[0], 7.0);
    ObjectVariables* own = sharer->variables;
    sharer->dispose();
    TestObject* after = TestObject::create(0, 0, 2);
    after->create_variables();
    EXPECT_EQ(after->variables, own) << "the sharer's own block went back with it";
    after->dispose();
    owner->dispose();
}

TEST(EffectParameters, FillFromTheFrontAndDropTheThirtyThirdKey) {
    EffectParameters* p = alloc_effect_parameters();
    // Keys 0..31 fill all 32 entries from the front. Setting key 7 again overwrites its entry in
    // place, while key 99 finds no free entry and is dropped.
    for (int32_t key = 0; key < 32; ++key) p->set_key(key, key * 2.0);
    p->set_key(7, 1.5);
    p->set_key(99, 3.0);
    EXPECT_EQ(p->entries[7].value, 1.5);
    for (auto& e : p->entries) EXPECT_NE(e.key, 99);
    p->set("", 0, 8.0);  // ignored
    EXPECT_EQ(p->entries[0].value, 0.0);
    free_effect_parameters(p);
    // The freed block is the next one allocated, and its keys are reset to -1.
    EffectParameters* again = alloc_effect_parameters();
    EXPECT_EQ(again, p);
    EXPECT_EQ(again->entries[0].key, -1);
    free_effect_parameters(again);
}

TEST(FixedValue, DecodesOnlyLiveInstances) {
    TestObject* o = TestObject::create(0, 0, 2);
    // Encoded handles lie at or above 2^513, far beyond ordinary numbers, and decode back to the
    // same instance.
    double fixed = object_to_fixed(o);
    EXPECT_GE(fixed, 0x1p513);
    EXPECT_EQ(fixed_to_object(fixed), o);
    FrameObject* slot = nullptr;
    EXPECT_EQ(store_object_pointer(o, &slot), &slot);
    EXPECT_EQ(slot, o);

    int on_stack = 0;
    // Each of these must decode to null: zero, small or fractional numbers, the negated handle,
    // infinity, NaN, the encoding of a never-registered stack address, and the double just below a
    // real handle.
    for (double forged : {0.0, 1.0, -fixed, 1.5, std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN(), object_to_fixed(reinterpret_cast<FrameObject*>(&on_stack)),
                          std::nextafter(fixed, 0.0)})
        EXPECT_EQ(fixed_to_object(forged), nullptr) << forged;

    o->dispose();
    // Dispose removes the instance from the live registry, so its old handle no longer decodes.
    EXPECT_EQ(fixed_to_object(fixed), nullptr) << "stale handle";
    EXPECT_EQ(fixed_to_object(object_to_fixed(placeholder_instance)), placeholder_instance);
}

TEST(FixedValue, RegistryKeepsManyInstances) {
    std::vector<TestObject*> objects;
    // Three thousand instances push the registry well past a small size. Disposing every even
    // index checks that removals leave each odd one still live.
    for (int i = 0; i < 3000; ++i) objects.push_back(TestObject::create(0, 0, 2));
    for (size_t i = 0; i < objects.size(); i += 2) objects[i]->dispose();
    for (size_t i = 0; i < objects.size(); ++i)
        EXPECT_EQ(is_live_instance(objects[i]), i % 2 == 1) << i;
    for (size_t i = 1; i < objects.size(); i += 2) objects[i]->dispose();
}

// The placeholder must read as zero and empty: it has a variable block with zero values and empty
// strings, the placeholder layer, a zero box and type 0.
TEST(Placeholder, ReadsAsZeroAndEmpty) {
    ASSERT_NE(placeholder_instance->variables, nullptr);
    EXPECT_EQ(placeholder_instance->variables->values[0], 0.0);
    EXPECT_TRUE(placeholder_instance->variables->strings[9].empty());
    EXPECT_EQ(placeholder_instance->layer, &placeholder_layer());
    EXPECT_EQ(placeholder_instance->collision->box(), (Box{0, 0, 0, 0}));
    EXPECT_EQ(placeholder_instance->type_id, 0);
}

// Logs every value that set_direction forwards to the animation object.
struct DirectionLog : AnimationObject {
    std::vector<int32_t>& seen;
    explicit DirectionLog(std::vector<int32_t>& seen) : seen(seen) {}
    void set_direction(int32_t value, bool) override { seen.push_back(value); }
};

// Logs each flash interval. Its dispose deletes it, since it is not taken from a pool.
struct Recorder : TestObject {
    std::vector<float> flashes;
    Recorder() : TestObject(0, 0, 2) {}
    void flash(float interval) override { flashes.push_back(interval); }
    void dispose() override { delete this; }
};

TEST(FrameObjectBasics, DirectionsColourAndVisibility) {
    Recorder o;
    // 33 wraps to 1, as 33 mod 32. direction_in_mask tests the bit for the current direction, so
    // direction 0 matches 0x1 and direction 5 does not.
    o.set_direction(33, false);
    EXPECT_EQ(o.get_direction(), 1);
    o.set_direction(0, false);
    EXPECT_TRUE(o.direction_in_mask(0x1));
    o.set_direction(5, false);
    EXPECT_FALSE(o.direction_in_mask(0x1));
    std::vector<int32_t> forwarded;
    o.current_animation_object = new DirectionLog(forwarded);
    // Only the call with the forward flag set reaches the animation object, so the log holds 4
    // alone.
    o.set_direction(3, false);
    o.set_direction(4, true);
    EXPECT_EQ(forwarded, std::vector<int32_t>{4}) << "only a forwarded change reaches the animation";

    o.colour = 0x80112233u;
    // set_colour replaces the colour bytes but keeps the earlier alpha 0x80.
    o.set_colour(0xFFAABBCCu);
    EXPECT_EQ(o.colour, 0x80AABBCCu);

    o.set_visible(false);
    EXPECT_EQ(o.flashes, std::vector<float>{0.0f}) << "showing or hiding stops flashing";
    EXPECT_FALSE(o.flags & object_visible);

    // With frame_time 0.25 and interval 0.5, the first step only accumulates. The second step
    // reaches the interval, toggles visibility back on and resets the timer to 0.
    frame_time = 0.25f;
    float timer = 0;
    o.step_flash(0.5f, timer);
    EXPECT_FALSE(o.flags & object_visible);
    o.step_flash(0.5f, timer);
    EXPECT_TRUE(o.flags & object_visible);
    EXPECT_EQ(timer, 0.0f);
}

// The screen box is the position minus the camera: (100-50, 100-20) = (50,80) through (70,100).
// Mouse (60,85) is inside; y 75 is above the box and x 80 is right of it.
TEST(FrameObjectBasics, MouseAndViewTests) {
    TestFrame frame;
    frame.with_layers(1);
    TestObject* o = frame.add(100, 100, 2, 0, 20, 20);
    frame.camera_x = 50;
    frame.camera_y = 20;
    mouse_x = 60;
    mouse_y = 85;
    EXPECT_TRUE(o->is_under_mouse());
    mouse_y = 75;
    EXPECT_FALSE(o->is_under_mouse());
    mouse_y = 85;
    mouse_x = 80;
    EXPECT_FALSE(o->is_under_mouse());
    mouse_x = 60;
    // Each of the no-mouse and destroyed flags on its own makes the mouse test fail.
    for (uint32_t flag : {object_no_mouse, object_destroyed}) {
        o->flags |= flag;
        EXPECT_FALSE(o->is_under_mouse()) << flag;
        o->flags &= ~flag;
    }
    mouse_x = mouse_y = 0;

    EXPECT_EQ(o->get_screen_box(), (Box{50, 80, 70, 100}));
    EXPECT_FALSE(o->is_outside_view(-32));
    o->set_x(870);  // its right edge reaches more than 32 pixels past the view
    EXPECT_TRUE(o->is_outside_view(-32));

    // With a margin of -32 the view reaches from -32 to 886 and 512; an edge on the line is outside.
    struct Row {
        int32_t x, y;
        bool outside;
    } rows[] = {{-31, 100, false}, {-32, 100, true}, {865, 100, false}, {866, 100, true},
                {100, -31, false}, {100, -32, true}, {100, 491, false}, {100, 492, true}};
    for (const Row& row : rows) {
        o->set_position(row.x, row.y);
        EXPECT_EQ(o->is_outside_view(-32), row.outside) << row.x << ", " << row.y;
    }
}
}  // namespace

namespace {
// A pixel shader that shows one opaque colour.
std::string constant_colour_shader(const char* rgba) {
    // Builds a ps_2_0 program that defines c0 as the given RGBA and copies it to the output
    // colour.
    return std::string("ps_2_0\ndef c0, ") + rgba + "\nmov r0, c0\nmov oC0, r0\n";
}
}  // namespace

// Which program draws an instance's image: its own effect whenever it has one, turned or not;
// the rotation shader (effect 118) only for a turned image of an instance without one.
TEST_F(ShaderTest, AnInstancesEffectWinsOverTheRotationShader) {
    add_pixel_shader(12, constant_colour_shader("0, 1, 0, 1"));  // effect 118: green
    add_pixel_shader(13, constant_colour_shader("0, 0, 1, 1"));  // effect 13: blue
    // Pixel shaders are registered before start(), so the programs exist when drawing begins.
    start();
    Image image{};
    image.width = image.height = 8;
    image.hot_spot_x = image.hot_spot_y = 4;
    image.pixels = static_cast<unsigned char*>(std::malloc(8 * 8 * 4));
    std::memset(image.pixels, 0xFF, 8 * 8 * 4);  // opaque white
    Recorder instance;
    struct Case {
        int32_t effect;
        float angle;
        uint32_t shown;  // red in the low byte
    } cases[] = {{13, 0, 0xFFFF0000}, {13, 45, 0xFFFF0000}, {0, 45, 0xFF00FF00}, {0, 0, 0xFFFFFFFF}};
    // Each case is drawn 20 pixels further right, so the 8-pixel images, centred on x by their hot
    // spot of 4, never overlap. The readback samples at that same centre.
    int32_t x = 20;
    for (const Case& c : cases) {
        // Clearing writes the field directly, so the instance is left with no effect.
        if (c.effect) instance.set_effect(c.effect);
        else instance.effect = 0;
        instance.draw_image(&image, x, 20, 0xFFFFFFFF, c.angle, 1, 1);
        x += 20;
    }
    const std::vector<uint32_t> pixels = read_target();
    x = 20;
    for (const Case& c : cases) {
        EXPECT_TRUE(near_colour(at(pixels, x, 20), c.shown)) << "effect " << c.effect << ", angle " << c.angle;
        x += 20;
    }
    image.unload();
}
