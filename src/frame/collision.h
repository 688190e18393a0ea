#pragma once
// Collision shapes, the overlap test and the per-layer broadphase grid of 256-pixel cells.
#include <cstdint>
#include <vector>

class FrameObject;
struct Image;

// A rectangle in layer coordinates; x2 and y2 are exclusive.
struct Box {
    int32_t x1, y1, x2, y2;
    bool operator==(const Box&) const = default;
};

enum : uint8_t {
    shape_box_only = 0x01,  // solid over the whole image rectangle
    shape_in_grid = 0x08,   // registered in its layer's grid; leaves it when the owner goes
};

enum : uint8_t {
    shape_kind_mask = 3,         // image mask, no transform
    shape_kind_transformed = 4,  // scaled or rotated image mask
    shape_kind_image_box = 5,    // image shape while box-only collision is on
    shape_kind_box = 6,          // BoxShape
    shape_kind_probe = 7,        // temporary 1 x 1 box (mouse tests)
};

// Embedded in its owner; the owner's `collision` points at it.
class CollisionShape {
public:
    // Recomputes the box from the owner and moves the grid proxy.
    virtual void update_box() {}

    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    uint8_t flags = 0;
    uint8_t kind = 0;
    FrameObject* owner = nullptr;
    int32_t proxy = -1;  // id in the owner's layer's grid, -1 when not registered

    CollisionShape() = default;
    CollisionShape(FrameObject* owner, uint8_t kind, uint8_t flags) : flags(flags), kind(kind), owner(owner) {}
    CollisionShape(const CollisionShape&) = delete;
    CollisionShape& operator=(const CollisionShape&) = delete;
    // A shape registered in a grid leaves it with its owner.
    ~CollisionShape();

    Box box() const { return {x1, y1, x2, y2}; }
    void set_box(const Box& b) { x1 = b.x1; y1 = b.y1; x2 = b.x2; y2 = b.y2; }
    // Moves the box and, when registered, its grid entry.
    void move_by(int32_t dx, int32_t dy);
    void leave_grid();

    static bool overlaps(const CollisionShape* a, const CollisionShape* b);
};

// Box of the owner's position and size (text, edit, surface and game-specific objects).
class BoxShape final : public CollisionShape {
public:
    explicit BoxShape(FrameObject* owner) : CollisionShape(owner, shape_kind_box, shape_box_only | shape_in_grid) {}
    void update_box() override;
};

// The image shape of sprites (kinds 3, 4 and 5), embedded in an Active. The transform is
// recomputed only when the angle, a scale or the image changes, so that the overlap test reads
// integers.
class ImageShape : public CollisionShape {
public:
    Image* image = nullptr;
    float angle = 0, x_scale = 1, y_scale = 1;
    int32_t hot_spot_x = 0, hot_spot_y = 0;
    float cos = 1, sin = 0;
    int32_t inverse_a = 0, inverse_b = 0, inverse_c = 0, inverse_d = 0;  // units of 1/32768
    int32_t box_offset_x = 0, box_offset_y = 0;  // transformed rectangle relative to the origin
    int32_t width = 0, height = 0;               // of the transformed rectangle
    int32_t hot_x = 0, hot_y = 0;                // hot spot inside the transformed rectangle

    explicit ImageShape(FrameObject* owner) : CollisionShape(owner, shape_kind_mask, shape_in_grid) {}

    // Box from the owner's position and the transformed hot spot and size.
    void update_box() override;
    // Kind, inverse matrix, transformed rectangle and hot spot from the image, angle and scales.
    void update_transform();
    // A point of the image (relative to its top-left corner) inside the transformed rectangle.
    void transform_point(int32_t px, int32_t py, int32_t& x, int32_t& y) const;
};

struct CollisionGrid {
    int32_t columns = 0, rows = 0;
    int32_t dirty_head = -1;                 // first proxy of the re-binning queue
    std::vector<std::vector<int32_t>> cells;  // columns x rows, row-major, proxy ids
    int32_t query_stamp = 0;
};

// One entry of the process-wide proxy pool; its index is the proxy id.
struct GridProxy {
    FrameObject* owner;                         // null when free
    int32_t cell_x1, cell_y1, cell_x2, cell_y2;  // box / 256, truncated toward zero
    int32_t column_start, row_start, column_end, row_end;  // cells it is entered in (ends exclusive)
    int32_t stamp;                              // last query that reported it
    int32_t link;                               // free list or dirty queue, -1 = none
};

extern std::vector<GridProxy>& grid_proxies;
extern int32_t grid_free_head;

void grid_init(CollisionGrid* grid, int32_t frame_width, int32_t frame_height);
void grid_destroy(CollisionGrid* grid);
int32_t grid_insert(CollisionGrid* grid, FrameObject* owner, const Box& box);
void grid_move(CollisionGrid* grid, int32_t id, const Box& box);
void grid_remove(CollisionGrid* grid, int32_t id);
void grid_flush(CollisionGrid* grid);
