#include <gtest/gtest.h>

#include <vector>

#include "render/image.h"
#include "frame/collision.h"
#include "objects/active.h"
#include "support/runtime_fixture.h"

namespace {
// An 8 x 8 picture whose left half (x < 4) is transparent.
struct HalfImage {
    uint32_t mask[2] = {0xF0F0F0F0u, 0xF0F0F0F0u};
    Image image{};
    HalfImage() {
        image.width = 8;
        image.height = 8;
        image.collision_mask = mask;
    }
};

struct Shape : ImageShape {
    Shape(Image* picture, int32_t x, int32_t y, uint8_t kind = shape_kind_mask) : ImageShape(nullptr) {
        image = picture;
        this->kind = kind;
        set_box({x, y, x + picture->width, y + picture->height});
    }
};

struct Boxed : CollisionShape {
    Boxed(const Box& b, uint8_t flags = shape_box_only) : CollisionShape(nullptr, shape_kind_box, flags) { set_box(b); }
};

TEST(Overlap, BoxesAndMasks) {
    HalfImage half;
    Image opaque = half.image;
    opaque.flags = image_opaque;
    opaque.collision_mask = nullptr;

    Shape at0(&half.image, 0, 0), at2(&half.image, 2, 0), at4(&half.image, 4, 0), solid(&opaque, 0, 0);
    Boxed left_strip({0, 0, 4, 8}, 0), right_strip({4, 0, 8, 8}, 0), touching({8, 0, 16, 8}), inside({1, 1, 3, 3});

    struct Case {
        const char* what;
        const CollisionShape* a;
        const CollisionShape* b;
        bool expected;
    } cases[] = {
        {"boxes touching at an edge", &touching, &solid, false},
        {"box-only boxes", &touching, &touching, true},
        {"box against opaque picture", &inside, &solid, true},
        {"mask: box over the transparent half", &at0, &left_strip, false},
        {"box over the transparent half, other order", &left_strip, &at0, false},
        {"mask: box over the solid half", &at0, &right_strip, true},
        {"masks meeting only where one is transparent", &at0, &at4, false},
        {"masks whose solid halves meet", &at0, &at2, true},
    };
    for (const Case& c : cases) EXPECT_EQ(CollisionShape::overlaps(c.a, c.b), c.expected) << c.what;
}

TEST(Overlap, TransformedMaskReadsThroughTheInverseMatrix) {
    HalfImage half;
    // A mirror in x: px = (-32768 * X) / 32768 with the box offset -7, so px = 7 - x.
    Shape mirrored(&half.image, 0, 0, shape_kind_transformed);
    mirrored.inverse_a = -32768;
    mirrored.inverse_c = 32768;
    mirrored.box_offset_x = -7;
    Boxed left_strip({0, 0, 4, 8}, 0), right_strip({4, 0, 8, 8}, 0);
    EXPECT_TRUE(CollisionShape::overlaps(&mirrored, &left_strip)) << "the solid half is now on the left";
    EXPECT_FALSE(CollisionShape::overlaps(&mirrored, &right_strip));
}

TEST(Grid, SizeClampingAndQueuing) {
    CollisionGrid grid;
    grid_init(&grid, 854, 480);
    EXPECT_EQ(grid.columns, 4);
    EXPECT_EQ(grid.rows, 2);

    int32_t id = grid_insert(&grid, placeholder_instance, {-300, 10, -290, 20});
    EXPECT_EQ(grid_proxies[size_t(id)].column_start, 0);
    EXPECT_EQ(grid_proxies[size_t(id)].column_end, 1);
    EXPECT_EQ(grid.cells[0], std::vector<int32_t>{id});

    grid_move(&grid, id, {-280, 30, -270, 40});  // same cells: not queued
    EXPECT_EQ(grid.dirty_head, -1);
    grid_move(&grid, id, {500, 300, 520, 320});
    EXPECT_EQ(grid.dirty_head, id);
    int32_t other = grid_insert(&grid, placeholder_instance, {0, 0, 10, 10});
    grid_move(&grid, other, {300, 0, 310, 10});  // queued in front of id
    grid_move(&grid, other, {600, 0, 610, 10});  // already queued: the queue stays as it is
    grid_move(&grid, id, {510, 300, 530, 320});
    grid_flush(&grid);
    EXPECT_TRUE(grid.cells[0].empty());
    EXPECT_EQ(grid.cells[size_t(1 + 1 * 4)], std::vector<int32_t>{id});
    EXPECT_EQ(grid.cells[size_t(2 + 1 * 4)], std::vector<int32_t>{id});
    EXPECT_EQ(grid.cells[2], std::vector<int32_t>{other});
    grid_remove(&grid, other);
    grid_move(&grid, id, {600, 300, 620, 320});  // keeps one of its two cells
    grid_flush(&grid);
    EXPECT_TRUE(grid.cells[size_t(1 + 1 * 4)].empty());
    EXPECT_EQ(grid.cells[size_t(2 + 1 * 4)], std::vector<int32_t>{id});

    grid_move(&grid, id, {0, 0, 10, 10});  // queued, and removed before the queue runs
    grid_remove(&grid, id);
    grid_flush(&grid);
    EXPECT_EQ(grid_free_head, id);
    for (auto& cell : grid.cells) EXPECT_TRUE(cell.empty());
    int32_t again = grid_insert(&grid, placeholder_instance, {0, 0, 1, 1});
    EXPECT_EQ(again, id) << "freed proxies are reused";
    grid_destroy(&grid);
}

struct GridQuery : ::testing::Test {
    TestFrame frame;
    void SetUp() override { frame.with_layers(1); }
    std::vector<FrameObject*> query(const Box& box) {
        std::vector<FrameObject*> found;
        Layer::collect_drawable(&frame.layers[0].grid, found, box);
        return found;
    }
};

TEST_F(GridQuery, ReportsEachVisibleInstanceOnce) {
    TestObject* across = frame.add(250, 250, 2, 0, 20, 20);  // in four cells
    TestObject* hidden = frame.add(10, 10);
    hidden->set_visible(false);
    TestObject* destroyed = frame.add(20, 20);
    destroyed->destroy();
    TestObject* far = frame.add(700, 400);
    EXPECT_EQ(query({0, 0, 854, 480}), (std::vector<FrameObject*>{across, far}));
    EXPECT_EQ(query({0, 0, 255, 255}), std::vector<FrameObject*>{across});
    EXPECT_TRUE(query({0, 0, 250, 250}).empty()) << "boxes must overlap strictly";
    TestObject* last_column = frame.add(800, 100);
    EXPECT_EQ(query({780, 90, 854, 120}), std::vector<FrameObject*>{last_column});

    far->set_position(5, 5);  // moved into another cell; the query flushes first
    EXPECT_EQ(query({0, 0, 100, 100}), std::vector<FrameObject*>{far});
    frame.layers[0].visible = 0;
    frame.layers[0].append_instance(frame.add(30, 30));  // layer hidden: not drawn
    EXPECT_EQ(query({25, 25, 35, 35}).size(), 0u);
}

struct Overlapping : GridQuery {
    InstanceList& a = frame.instance_lists[20];
    InstanceList& b = frame.instance_lists[21];
    std::vector<FrameObject*> chain(const InstanceList& list) {
        std::vector<FrameObject*> out;
        for (int32_t i = list.slots[0].next; i != 0; i = list.slots[size_t(i)].next) out.push_back(list.slots[size_t(i)].instance);
        return out;
    }
};

TEST_F(Overlapping, NarrowsBothChainsToThePairsThatMeet) {
    TestObject* a1 = frame.add(0, 0, 20);
    TestObject* a2 = frame.add(500, 0, 20);
    TestObject* b1 = frame.add(5, 5, 21);
    TestObject* b2 = frame.add(300, 300, 21);
    select_all(&a);
    select_all(&b);
    EXPECT_TRUE(InstanceList::select_overlapping(&a, &b));
    EXPECT_EQ(chain(a), std::vector<FrameObject*>{a1});
    EXPECT_EQ(chain(b), std::vector<FrameObject*>{b1});
    (void)a2;
    (void)b2;

    select_all(&a);
    select_all(&b);
    a2->set_position(300, 300);
    b1->destroy();  // in the second list a destroyed instance never counts
    a1->destroy();  // in the first it still selects
    EXPECT_TRUE(InstanceList::select_overlapping(&a, &b));
    EXPECT_EQ(chain(a), std::vector<FrameObject*>{a2});
    EXPECT_EQ(chain(b), std::vector<FrameObject*>{b2});
    b2->destroy();
    select_all(&a);
    select_all(&b);
    EXPECT_FALSE(InstanceList::select_overlapping(&a, &b));
}

TEST_F(Overlapping, OnlyDistinctInstancesOfOneLayerInsideItsAreaMeet) {
    frame.new_layer()->init(1, 1.0, 1.0, true);
    TestObject* a1 = frame.add(0, 0, 20);
    frame.add(100, 0, 20);
    TestObject* b1 = frame.add(5, 5, 21, 1);  // over a1, on the other layer
    select_all(&a);
    EXPECT_FALSE(InstanceList::select_overlapping(&a, &a)) << "an instance does not meet itself";
    select_all(&a);
    select_all(&b);
    EXPECT_FALSE(InstanceList::select_overlapping(&a, &b)) << "on different layers";

    b1->set_layer(0);
    a1->flags |= object_outside;
    select_all(&a);
    select_all(&b);
    EXPECT_FALSE(InstanceList::select_overlapping(&a, &b)) << "outside the layer's area";
    a1->flags &= ~object_outside;
    select_all(&a);
    select_all(&b);
    EXPECT_TRUE(InstanceList::select_overlapping(&a, &b));
    EXPECT_EQ(chain(a), std::vector<FrameObject*>{a1});
}

TEST_F(Overlapping, EmptyListsChangeNothing) {
    frame.add(0, 0, 20);
    select_all(&a);
    EXPECT_FALSE(InstanceList::select_overlapping(&a, &b));
    EXPECT_EQ(chain(a).size(), 1u);
}
}  // namespace
