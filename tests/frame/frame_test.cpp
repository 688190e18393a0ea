/*
 * Tests for frame and layer bookkeeping. They cover the 32-bit depth keys that order each layer's
 * display list and the moves within it, and how background objects are ordered and excluded from
 * moves. They also cover adding instances to type lists and layers, the deferred destroy queue
 * with list compaction, scrolling by layer coefficients, layer changes, position setters in frame
 * coordinates, the outside-area checks and frame clearing. The helpers walk a layer's circular
 * display list from first() until the link returns to the layer's display node. FrameTest starts
 * each test with two layers, and tests that clear the frame rebuild its layers before reuse.
 */
#include <gtest/gtest.h>

#include <vector>

#include "runtime/fixed_value.h"
#include "objects/active.h"
#include "support/runtime_fixture.h"

namespace {
std::vector<uint32_t> depths(Layer& layer) {
    std::vector<uint32_t> keys;
    // The list is circular through layer.display, so reaching that node ends the walk.
    for (FrameObject* o = layer.first(); o; o = o->next == &layer.display ? nullptr : o->next) keys.push_back(o->depth);
    return keys;
}

std::vector<FrameObject*> order(Layer& layer) {
    std::vector<FrameObject*> list;
    for (FrameObject* o = layer.first(); o; o = o->next == &layer.display ? nullptr : o->next) list.push_back(o);
    return list;
}

struct FrameTest : ::testing::Test {
    TestFrame frame;
    void SetUp() override { frame.with_layers(2); }
    Layer& layer0() { return frame.layers[0]; }
};

// Keys start at 0x7FFFFFFF and step by 100000. Index 21474 gets 4294883647, which is at least 2^32
// - 100000 = 4294867296, so the next append renumbers the list. After renumbering, the last key
// 0x7FFFFFFF + 21475 × 100000 passes 2^32, which is why the check truncates it to 32 bits.
TEST_F(FrameTest, AppendedKeysStepBy100000AndWrapByRenumbering) {
    Layer& layer = layer0();
    std::vector<TestObject*> objects;
    for (int i = 0; i < 21476; ++i) {
        objects.push_back(TestObject::create(0, 0, 2, 1, 1, false));
        layer.append_instance(objects.back());
        if (i == 21474) {
            ASSERT_EQ(objects.back()->depth, 0x7FFFFFFFu + 21474u * 100000u);
        }
    }
    // The 21,476th append found the last key at or above 2^32 - 100000 and renumbered.
    EXPECT_EQ(objects[0]->depth, 0x7FFFFFFFu);
    EXPECT_EQ(objects[1]->depth, 0x7FFFFFFFu + 100000u);
    EXPECT_EQ(objects.back()->depth, uint32_t(0x7FFFFFFFu + 21475ull * 100000u));
    EXPECT_EQ(layer.instance_count, 21476);
    // These instances were appended to the layer directly, so each one is unlinked before it is
    // disposed.
    for (TestObject* o : objects) {
        layer.unlink(o);
        o->dispose();
    }
}

// In the first row the middle key leaves exactly one step below 0xFFFFFFFF, so the third key lands
// on the top. In the second row the key is one higher, so the next key would pass the top and all
// three are renumbered.
TEST_F(FrameTest, AppendRenumbersOnlyWhenTheNextKeyWouldPassTheTop) {
    struct Row {
        uint32_t tail;
        std::vector<uint32_t> keys;
    } rows[] = {
        {0xFFFFFFFFu - 100000u, {0x7FFFFFFFu, 0xFFFFFFFFu - 100000u, 0xFFFFFFFFu}},
        {0xFFFFFFFFu - 100000u + 1, {0x7FFFFFFFu, 0x7FFFFFFFu + 100000u, 0x7FFFFFFFu + 200000u}},
    };
    for (const Row& row : rows) {
        frame.add(0, 0);
        frame.add(0, 0)->depth = row.tail;
        frame.add(0, 0);
        EXPECT_EQ(depths(layer0()), row.keys) << row.tail;
        // clear() removes the layers, so with_layers(1) rebuilds layer 0 for the next row.
        frame.clear();
        frame.with_layers(1);
    }
}

TEST_F(FrameTest, MoveToBackAndFrontKeepTheListOrdered) {
    TestObject* a = frame.add(0, 0);
    TestObject* b = frame.add(0, 0);
    TestObject* c = frame.add(0, 0);
    // Moving to the back takes the first key minus 100000, which here is 0x7FFFFFFF - 100000.
    move_to_back(c);
    EXPECT_EQ(order(layer0()), (std::vector<FrameObject*>{c, a, b}));
    EXPECT_EQ(c->depth, 0x7FFFFFFFu - 100000u);
    move_to_front(c);
    EXPECT_EQ(order(layer0()), (std::vector<FrameObject*>{a, b, c}));
    EXPECT_EQ(c->depth, b->depth + 100000u);

    // A first key below 100000 gives the moved instance key 0 and renumbers the list.
    a->depth = 50000;
    move_to_back(b);
    EXPECT_EQ(order(layer0()), (std::vector<FrameObject*>{b, a, c}));
    EXPECT_EQ(depths(layer0()), (std::vector<uint32_t>{0x7FFFFFFFu, 0x7FFFFFFFu + 100000u, 0x7FFFFFFFu + 200000u}));
}

TEST_F(FrameTest, MoveBehindPicksTheLargestFreeStepOrRenumbers) {
    TestObject* a = frame.add(0, 0);
    TestObject* b = frame.add(0, 0);
    TestObject* c = frame.add(0, 0);
    a->depth = 5000;
    b->depth = 6000;
    // Keys 5000 and 6000 are 1000 apart, so the step is 100 (the largest below 1000), giving c the
    // key 5100.
    move_behind(c, b);  // keys 1000 apart: b's predecessor + 100
    EXPECT_EQ(order(layer0()), (std::vector<FrameObject*>{a, c, b}));
    EXPECT_EQ(c->depth, 5100u);

    uint32_t before = c->depth;
    move_behind(c, b);  // already behind: nothing changes
    EXPECT_EQ(c->depth, before);

    a->depth = 10;
    b->depth = 11;
    c->depth = 20;
    // Moving c to the front first makes the following move_behind do real work.
    move_to_front(c);
    move_behind(c, b);  // keys 1 apart: renumbered
    EXPECT_EQ(order(layer0()), (std::vector<FrameObject*>{a, c, b}));
    EXPECT_EQ(depths(layer0()), (std::vector<uint32_t>{0x7FFFFFFFu, 0x7FFFFFFFu + 100000u, 0x7FFFFFFFu + 200000u}));

    move_behind(a, nullptr);  // nothing happens
    EXPECT_EQ(a->depth, 0x7FFFFFFFu);

    // The step is the largest of 10000, 1000, 100, 10, 1 that stays below the gap.
    struct Row {
        uint32_t gap, key;
    } rows[] = {{10001, 15000}, {10000, 6000}, {1001, 6000}, {2, 5001}};
    for (const Row& row : rows) {
        a->depth = 5000;
        b->depth = 5000 + row.gap;
        move_to_front(c);
        move_behind(c, b);
        EXPECT_EQ(c->depth, row.key) << row.gap;
        EXPECT_EQ(order(layer0()), (std::vector<FrameObject*>{a, c, b}));
    }
}

TEST_F(FrameTest, DisplayOrderPutsBackgroundObjectsFirstThenKeys) {
    TestObject* back5 = TestObject::create(0, 0, 2);
    TestObject* back3 = TestObject::create(0, 0, 2);
    TestObject* front1 = TestObject::create(0, 0, 2);
    back5->flags |= object_background;
    back3->flags |= object_background;
    back5->depth = 5;
    back3->depth = 3;
    front1->depth = 1;
    // Background objects come before all others and sort among themselves by depth. The order is
    // strict, so an object is never before itself.
    EXPECT_TRUE(display_order_less(back3, back5));
    EXPECT_TRUE(display_order_less(back5, front1));
    EXPECT_FALSE(display_order_less(front1, back3));
    EXPECT_FALSE(display_order_less(back3, back3));

    // Background objects stay where they are.
    layer0().background_objects.push_back(back5);
    back5->layer = &layer0();
    move_to_front(back5);
    move_to_back(back5);
    EXPECT_EQ(layer0().instance_count, 0);
    // Nor can an instance go behind one, or one behind an instance: neither has display links.
    TestObject* normal = frame.add(0, 0);
    back5->depth = 0xFFFFFFFFu;
    move_behind(back5, normal);
    back5->depth = 5;
    move_behind(normal, back5);
    EXPECT_EQ(order(layer0()), (std::vector<FrameObject*>{normal}));
    EXPECT_EQ(back5->prev, nullptr);
    back3->dispose();
    front1->dispose();
}

// Layer numbers clamp to the valid range: 7 goes to layer 1 and -3 to layer 0.
TEST_F(FrameTest, AddInstanceClampsTheLayerNumber) {
    EXPECT_EQ(frame.add(0, 0, 2, 7)->layer, &frame.layers[1]);
    EXPECT_EQ(frame.add(0, 0, 2, -3)->layer, &frame.layers[0]);
}

TEST(FrameWithoutLayers, AddInstanceRefusesInsteadOfIndexingAMissingLayer) {
    TestFrame frame;
    current_frame = &frame;
    TestObject* object = TestObject::create(0, 0, 2);
    // With no layers, add_instance returns the placeholder and gives the object back to its pool
    // instead of adding it to type list 2.
    EXPECT_EQ(frame.add_instance(object, 0), placeholder_instance);
    EXPECT_EQ(frame.instance_lists[2].instance_count(), 0);
    EXPECT_FALSE(is_live_instance(object)) << "the refused instance went back to its pool";
}

TEST_F(FrameTest, AddInstanceRefusesTypesWithoutAList) {
    // -1 and instance_list_count lie just outside the range of type lists.
    for (int32_t type : {-1, instance_list_count}) {
        TestObject* object = TestObject::create(0, 0, type);
        EXPECT_EQ(frame.add_instance(object, 0), placeholder_instance) << type;
        EXPECT_FALSE(is_live_instance(object)) << type;
    }
    EXPECT_EQ(layer0().instance_count, 0);
}

TEST_F(FrameTest, DestroyQueueDisposesAndCompactsAtTheNextPass) {
    TestObject* a = frame.add(0, 0, 5);
    TestObject* b = frame.add(0, 0, 5);
    TestObject* c = frame.add(0, 0, 5);
    TestObject* other = frame.add(0, 0, 6);
    b->destroy();
    // The destroyed flag is already set, so the second call queues nothing.
    b->destroy();  // queued once
    ASSERT_EQ(frame.destroy_queue.size(), 1u);
    EXPECT_TRUE(b->flags & object_destroyed);

    // Still in its list and selectable until the queue runs.
    InstanceList& list = frame.instance_lists[5];
    // b sits in slot 2 because slots are numbered from 1. Slot 0 holds the chain link.
    select_all(&list);
    EXPECT_EQ(list.slots[2].instance, b);

    // Processing disposes b and compacts the list: c moves from slot 3 to 2 and updates its slot
    // field, newest becomes c, and the hole flag clears.
    frame.process_destroy_queue();
    EXPECT_TRUE(frame.destroy_queue.empty());
    EXPECT_FALSE(is_live_instance(b));
    ASSERT_EQ(list.instance_count(), 2);
    EXPECT_EQ(list.slots[1].instance, a);
    EXPECT_EQ(list.slots[2].instance, c);
    EXPECT_EQ(c->slot, 2);
    EXPECT_EQ(list.newest, c);
    EXPECT_FALSE(list.has_holes);
    EXPECT_EQ(list.slots[0].next, 0) << "the chain of a compacted list is dropped";
    EXPECT_EQ(order(layer0()), (std::vector<FrameObject*>{a, c, other}));
    EXPECT_EQ(layer0().instance_count, 3);

    // newest falls back to the remaining instance of type 5, then to null. Type 6's list is
    // untouched.
    c->destroy();
    frame.process_destroy_queue();
    EXPECT_EQ(list.newest, a);
    a->destroy();
    frame.process_destroy_queue();
    EXPECT_EQ(list.newest, nullptr);
    EXPECT_EQ(frame.instance_lists[6].newest, other);

    // A background object leaves the layer's background list, not the display list.
    TestObject* back = TestObject::create(0, 0, 5);
    back->flags |= object_background;
    back->frame = &frame;
    back->layer = &layer0();
    list.add(back);
    layer0().background_objects.push_back(back);
    back->destroy();
    frame.process_destroy_queue();
    EXPECT_TRUE(layer0().background_objects.empty());
    EXPECT_FALSE(is_live_instance(back));
    EXPECT_EQ(order(layer0()), (std::vector<FrameObject*>{other}));
}

TEST_F(FrameTest, DisposedStorageIsReusedByTheNextInstance) {
    TestObject* a = frame.add(0, 0);
    a->destroy();
    frame.process_destroy_queue();
    EXPECT_EQ(frame.add(0, 0), a);
}

TEST_F(FrameTest, ScrollingMovesLayersByTheirCoefficients) {
    // Layer 0 follows half the camera in x and a quarter in y. Layer 1 does not move at all.
    frame.layers[0].coefficient_x = 0.5;
    frame.layers[0].coefficient_y = 0.25;
    frame.layers[1].coefficient_x = 0;
    frame.layers[1].coefficient_y = 0;
    TestObject* follows = frame.add(100, 10, 2, 0);
    TestObject* fixed = frame.add(100, 10, 2, 0);
    fixed->flags &= ~object_follows_field;
    TestObject* hud = frame.add(100, 10, 2, 1);

    frame.wanted_camera_x = 101;
    frame.wanted_camera_y = 41;
    // Layer 0 x: 101 × 0.5 gives a shift of 50 and an offset of 51. The instance that follows the
    // field keeps x 100. The fixed one moves by 50 to 150, so it keeps its place on screen. Layer
    // 1 gets offset 101, so hud reads 100 + 101 = 201. In y, 41 × 0.25 = 10.25 gives a shift of 10
    // and an offset of 31.
    frame.update_scrolling();
    EXPECT_EQ(frame.camera_x, 101);
    EXPECT_EQ(frame.layers[0].scroll_offset_x, 101 - 50);
    EXPECT_EQ(frame.layers[0].origin_x, 51);
    EXPECT_EQ(follows->x, 100);
    EXPECT_EQ(fixed->x, 150) << "keeps its place on the screen";
    EXPECT_EQ(fixed->collision->x1, 150);
    EXPECT_EQ(frame.layers[1].scroll_offset_x, 101);
    EXPECT_EQ(hud->x, 100);
    EXPECT_EQ(hud->get_x(), 201);
    EXPECT_EQ(frame.layers[0].scroll_offset_y, 41 - 10);
    EXPECT_EQ(fixed->y, 20);
    EXPECT_EQ(follows->y, 10);

    frame.wanted_camera_y = 81;  // the layer's shift goes from 10 to 20
    // 81 × 0.25 = 20.25 gives a shift of 20 and an offset of 61. The fixed instance moves by the
    // change of 10 to 30, and its collision box moves with it. hud reads 10 + 81 = 91.
    frame.update_scrolling();
    EXPECT_EQ(frame.layers[0].scroll_offset_y, 81 - 20);
    EXPECT_EQ(frame.layers[0].origin_y, 61);
    EXPECT_EQ(fixed->y, 30);
    EXPECT_EQ(fixed->collision->y1, 30);
    EXPECT_EQ(fixed->x, 150);
    EXPECT_EQ(hud->get_y(), 91);
}

TEST_F(FrameTest, SetLayerKeepsTheFramePositionAndRefusesBadTargets) {
    // Layer 1's offset of 30 makes its frame and layer x differ by 30.
    frame.layers[1].scroll_offset_x = 30;
    frame.layers[1].update_bounds();
    TestObject* o = frame.add(100, 20, 2, 0);
    TestObject* front = frame.add(0, 0, 2, 0);
    // -1 and 2 are out of range and 0 is the current layer. Each leaves o on layer 0, ahead of
    // front in the list.
    for (int n : {-1, 2, 0}) {
        o->set_layer(n);
        EXPECT_EQ(o->layer, &frame.layers[0]) << n;
        EXPECT_EQ(order(layer0()), (std::vector<FrameObject*>{o, front})) << n;
    }
    front->destroy();
    frame.process_destroy_queue();
    o->set_layer(1);
    EXPECT_EQ(o->layer, &frame.layers[1]);
    // The frame x is kept: the layer x is 100 - 30 = 70 and get_x reads 100. Layer 1's grid now
    // finds o in the screen area.
    EXPECT_EQ(o->x, 70);
    EXPECT_EQ(o->get_x(), 100);
    EXPECT_EQ(frame.layers[0].instance_count, 0);
    EXPECT_EQ(frame.layers[1].instance_count, 1);
    std::vector<FrameObject*> found;
    Layer::collect_drawable(&frame.layers[1].grid, found, {0, 0, 854, 480});
    EXPECT_EQ(found, std::vector<FrameObject*>{o});

    o->flags |= object_background;
    // A background object refuses to change layer.
    o->set_layer(0);
    EXPECT_EQ(o->layer, &frame.layers[1]);
    o->flags &= ~object_background;
}

TEST_F(FrameTest, PositionSettersWorkInFrameCoordinatesAndSkipNoChange) {
    TestObject* o = frame.add(10, 10);
    // Bits 0x300 are set so the test can see whether a setter clears them.
    o->flags |= 0x300;
    o->set_position(10, 10);
    EXPECT_EQ(o->flags & 0x300, 0x300u) << "an unchanged position touches nothing";
    o->set_x(300);
    EXPECT_EQ(o->flags & 0x300, 0u);
    EXPECT_EQ(o->collision->box(), (Box{300, 10, 310, 20}));
    // Moving from 10 to 300 crosses into another grid cell, so the proxy heads the grid's dirty
    // queue.
    EXPECT_EQ(frame.layers[0].grid.dirty_head, o->collision->proxy) << "moved to another cell: queued";
    EXPECT_EQ(o->get_box_edge(2), 310);

    // Frame and layer coordinates differ by the layer's origin, on each axis apart.
    layer0().scroll_offset_x = 30;
    layer0().scroll_offset_y = 7;
    layer0().update_bounds();
    o->set_y(50);
    // With offsets 30 and 7, setting y to 50 stores layer y 43. The edges read back in frame
    // coordinates: 330, 50, 340, 60.
    EXPECT_EQ(o->y, 43);
    std::vector<int32_t> edges;
    for (int32_t edge = 0; edge < 4; ++edge) edges.push_back(o->get_box_edge(edge));
    EXPECT_EQ(edges, (std::vector<int32_t>{330, 50, 340, 60}));
    o->set_position(330, 60);  // only y changes
    // Frame x 330 is still layer x 300, so only y changes, from 43 to 53.
    EXPECT_EQ(o->collision->box(), (Box{300, 53, 310, 63}));

    // A position from far outside is held 2^29 from the origin.
    o->set_x(INT32_MIN);
    EXPECT_EQ(o->x, -(1 << 29));
}

TEST_F(FrameTest, DestroyIfOutsideOnlyWhenBeyondTheOuterAreaInOneStep) {
    // A large frame: the inner area ends at 918 and 496, the outer one at 4480 and 4300.
    frame.virtual_width = frame.virtual_height = 4000;
    layer0().update_bounds();
    struct Row {
        int32_t x, y;
        bool outside;
    } rows[] = {{918, 10, false}, {919, 10, true}, {10, 496, false}, {10, 497, true}, {-490, 10, false},
                {-491, 10, true}, {10, -310, false}, {10, -311, true}};
    TestObject* probe = frame.add(0, 0);
    // Each row crosses an edge of the inner area: 918/919, 496/497, -490/-491 and -310/-311.
    for (const Row& row : rows) {
        probe->set_position(row.x, row.y);
        probe->update_outside_flag();
        EXPECT_EQ(bool(probe->flags & object_outside), row.outside) << row.x << ", " << row.y;
    }

    TestObject* drifting = frame.add(850, 10);
    // Moving from 850 to 919 crosses only the inner edge, so the object is flagged outside but not
    // destroyed. Once it is flagged, moving on to 5000 does nothing more.
    drifting->set_x(919);
    drifting->destroy_if_outside();
    EXPECT_TRUE(drifting->flags & object_outside);
    EXPECT_FALSE(drifting->flags & object_destroyed);
    drifting->set_x(5000);
    drifting->destroy_if_outside();
    EXPECT_FALSE(drifting->flags & object_destroyed) << "already outside: nothing more happens";

    TestObject* jumping = frame.add(850, 10);
    // Going from inside to beyond the outer area in a single step destroys the object.
    jumping->set_x(5000);
    jumping->destroy_if_outside();
    EXPECT_TRUE(jumping->flags & object_destroyed);

    drifting->set_x(100);
    // Returning inside clears the outside flag, so the next jump to 5000 destroys the object.
    drifting->destroy_if_outside();
    EXPECT_FALSE(drifting->flags & object_outside) << "back inside";
    drifting->set_x(5000);
    drifting->destroy_if_outside();
    EXPECT_TRUE(drifting->flags & object_destroyed);
}

TEST_F(FrameTest, ClearDisposesEverythingAndResetsTheFrame) {
    TestObject* a = frame.add(0, 0);
    frame.add(0, 0, 3)->destroy();
    frame.pending_frame = 4;
    frame.loop_count = 9;
    frame.camera_x = 5;
    // clear disposes both live and queued instances and removes the layers. It leaves each type
    // list with only slot 0, sets pending_frame to -1, and zeroes the loop count and the camera.
    frame.clear();
    EXPECT_FALSE(is_live_instance(a));
    EXPECT_TRUE(frame.layers.empty());
    EXPECT_TRUE(frame.destroy_queue.empty());
    EXPECT_EQ(frame.instance_lists[2].slots.size(), 1u);
    EXPECT_EQ(frame.pending_frame, -1);
    EXPECT_EQ(frame.loop_count, 0);
    EXPECT_EQ(frame.camera_x, 0);
}
}  // namespace
