#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "render/image.h"
#include "frame/collision.h"
#include "objects/active.h"
#include "objects/sprite_fixture.h"
#include "platform/input.h"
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

// Sprites scaled unevenly, turned or not, hit where their picture is drawn. Every layer pixel
// around the sprite is tried with the mouse and with a small sprite put on it, against an answer
// worked out from the geometry of the drawn picture alone.
struct ScaledRow {
    float x_scale, y_scale, angle;
    int16_t hot_x, hot_y;
    bool box_only = false;  // solid over the whole picture
};

// An 8 x 4 picture that no mirror, turn or swap of axes maps onto itself. Its mask fills one word,
// so that a read past its last row leaves the mask.
constexpr const char* scaled_picture[] = {
    "#######.",
    "#.....##",
    "###....#",
    "#..#....",
};

bool picture_solid(const ScaledRow& row, int32_t px, int32_t py) {
    return px >= 0 && py >= 0 && px < 8 && py < 4 && (row.box_only || scaled_picture[py][px] == '#');
}

// Whether the picture covers layer pixel (x, y) when drawn with its hot spot on (0, 0), scaled,
// then turned counter-clockwise; nothing when the pixel straddles the edge of a picture pixel
// that differs, where the answer depends on which point of the pixel is sampled. The shape is
// read in steps of 1/32768 of a pixel: where those steps are not exact, a point that close to an
// edge counts as on it.
std::optional<bool> drawn_solid(const ScaledRow& row, int32_t x, int32_t y) {
    const bool quarter = std::fmod(row.angle, 90.0f) == 0;
    const double radians = row.angle * std::numbers::pi / 180;
    const double c = quarter ? std::round(std::cos(radians)) : std::cos(radians);
    const double s = quarter ? std::round(std::sin(radians)) : std::sin(radians);
    auto slack = [quarter](float scale) { return quarter && std::fmod(32768 / double(scale), 1.0) == 0 ? 0 : 5e-3; };
    const double slack_x = slack(row.x_scale), slack_y = slack(row.y_scale);
    double low_x = 1e9, low_y = 1e9, high_x = -1e9, high_y = -1e9;
    for (double dx : {0.0, 0.95})
        for (double dy : {0.0, 0.95}) {
            // Back through the turn (x' = c x + s y, y' = c y - s x), then the scale.
            const double lx = x + dx, ly = y + dy;
            const double px = (c * lx - s * ly) / row.x_scale + row.hot_x;
            const double py = (s * lx + c * ly) / row.y_scale + row.hot_y;
            low_x = std::min(low_x, px - slack_x), high_x = std::max(high_x, px + slack_x);
            low_y = std::min(low_y, py - slack_y), high_y = std::max(high_y, py + slack_y);
        }
    const bool first = picture_solid(row, int32_t(std::floor(low_x)), int32_t(std::floor(low_y)));
    for (int32_t py = int32_t(std::floor(low_y)); py <= int32_t(std::floor(high_y)); ++py)
        for (int32_t px = int32_t(std::floor(low_x)); px <= int32_t(std::floor(high_x)); ++px)
            if (picture_solid(row, px, py) != first) return std::nullopt;
    return first;
}

struct ScaledSprites : ::testing::Test {
    TestFrame frame;
    SpriteClass pictured{1}, dot{1};
    InstanceList& sprites = frame.instance_lists[20];
    InstanceList& dots = frame.instance_lists[21];
    void SetUp() override {
        frame.with_layers(1);
        pictured.add(0, {.frames = 1});
        dot.add(0, {.frames = 1});
        Image* picture = pictured.frame_image(0, 0, 0);
        picture->height = 4;  // the top rows of the class's 8 x 6 frame
        for (int32_t py = 0; py < 4; ++py)
            for (int32_t px = 0; px < 8; ++px)
                picture->pixels[(size_t(py) * 8 + size_t(px)) * 4 + 3] = scaled_picture[py][px] == '#' ? 255 : 0;
        picture->upload();  // the collision mask, as the first draw makes it
        ASSERT_NE(picture->collision_mask, nullptr);
        dot.frame_image(0, 0, 0)->width = dot.frame_image(0, 0, 0)->height = 1;
    }
    void TearDown() override { mouse_x = mouse_y = 0; }
};

TEST_F(ScaledSprites, HitWhereThePictureIsDrawn) {
    const ScaledRow rows[] = {
        {1, 1, 0, 3, 1},  {2, 3, 0, 3, 1},   {2.5f, 1.5f, 0, 2, 2}, {1, 3, 0, 3, 1},       {4, 1, 0, 1, 2},
        {2, 3, 90, 3, 1}, {3, 2, 270, 3, 1}, {2, 3, 30, 0, 0},      {3, 1.5f, 200, 0, 0}, {2, 3, 0, 3, 1, true},
    };
    const int32_t origin_x = 200, origin_y = 150;
    for (const ScaledRow& row : rows) {
        std::ostringstream what;
        what << "scales " << row.x_scale << " x " << row.y_scale << ", angle " << row.angle << ", hot spot "
             << row.hot_x << "," << row.hot_y << (row.box_only ? ", box only" : "") << ":";
        Image* picture = pictured.frame_image(0, 0, 0);
        picture->hot_spot_x = row.hot_x;
        picture->hot_spot_y = row.hot_y;
        Active* sprite =
            static_cast<Active*>(frame.add_instance(pictured.create(origin_x, origin_y, 20, 0, row.box_only), 0));
        sprite->set_x_scale(row.x_scale, false);
        sprite->set_y_scale(row.y_scale, false);
        sprite->set_angle(row.angle, false);
        // Two layer pixels wide and stretched too, as a squashed unit's smallest part.
        Active* probe = static_cast<Active*>(frame.add_instance(dot.create(0, 0, 21), 0));
        probe->set_x_scale(2, false);

        int solid = 0, clear = 0, misses = 0;
        auto check = [&](const char* test, int32_t x, int32_t y, bool hit, bool expected) {
            if (hit == expected) return;
            if (++misses <= 8) what << " " << test << " at " << x << "," << y << (expected ? " misses" : " hits");
        };
        for (int32_t y = -40; y < 40; ++y)
            for (int32_t x = -40; x < 40; ++x) {
                const std::optional<bool> here = drawn_solid(row, x, y);
                if (here) {
                    ++(*here ? solid : clear);
                    mouse_x = origin_x + x;
                    mouse_y = origin_y + y;
                    check("the mouse", x, y, sprite->is_under_mouse(), *here);
                }
                // The probe covers (x, y) and (x + 1, y).
                const std::optional<bool> right = drawn_solid(row, x + 1, y);
                std::optional<bool> meets;
                if ((here && *here) || (right && *right)) meets = true;
                else if (here && right) meets = false;
                if (!meets) continue;
                probe->set_position(origin_x + x, origin_y + y);
                select_all(&sprites);
                select_all(&dots);
                check("a sprite", x, y, InstanceList::select_overlapping(&dots, &sprites), *meets);
            }
        EXPECT_EQ(misses, 0) << what.str();
        EXPECT_GE(solid, 10) << what.str();
        EXPECT_GE(clear, 10) << what.str();
        sprite->destroy();
        probe->destroy();
        frame.process_destroy_queue();
    }
}
}  // namespace
