/*
 * Tests collision shapes against each other and keeps each registered shape in a uniform grid of
 * 256-pixel cells on its owner's layer. A shape's box changes through move_by, update_box or
 * update_transform, which call grid_move; grid_move only records the new cell coordinates and
 * queues the proxy on the grid's dirty list, and grid_flush later moves its id between cell lists.
 * Proxies of all grids share one global array with a free list threaded through their link field,
 * which also threads the dirty list. Pixel tests read an image's collision mask or alpha, through
 * a 17.15 fixed-point inverse transform for scaled or turned pictures.
 */
#include "frame/collision.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "render/image.h"
#include "frame/frame.h"
#include "frame/frame_object.h"
#include "frame/instance_list.h"

namespace {
// Never destroyed: the game frame, a static object too, takes its instances out of the grids when
// it goes at exit, whichever of the two the program made first.
union ProxyStorage {
    std::vector<GridProxy> proxies;
    constexpr ProxyStorage() : proxies() {}
    ~ProxyStorage() {}
};
constinit ProxyStorage proxy_storage;
}  // namespace

// Refers to the union member, so the vector keeps its contents even while other static objects are
// destroyed at exit.
std::vector<GridProxy>& grid_proxies = proxy_storage.proxies;
// Head of the free list of proxy ids, chained through GridProxy::link; -1 when empty.
int32_t grid_free_head = -1;

// --- shapes

CollisionShape::~CollisionShape() { leave_grid(); }

void CollisionShape::leave_grid() {
    // Any registered shape leaves, whatever its flags say: a proxy must never outlive its owner.
    if (proxy != -1 && owner && owner->layer) grid_remove(&owner->layer->grid, proxy);
    proxy = -1;
}

void CollisionShape::move_by(int32_t dx, int32_t dy) {
    x1 += dx;
    x2 += dx;
    y1 += dy;
    y2 += dy;
    if (proxy != -1 && owner && owner->layer) grid_move(&owner->layer->grid, proxy, box());
}

void BoxShape::update_box() {
    set_box({owner->x, owner->y, owner->x + owner->width, owner->y + owner->height});
    if (proxy != -1 && owner->layer) grid_move(&owner->layer->grid, proxy, box());
}

namespace {
bool is_mask(const CollisionShape* s) { return s->kind == shape_kind_mask || s->kind == shape_kind_transformed; }

bool image_pixel_solid(const Image* image, bool box_only, int32_t x, int32_t y) {
    if (box_only || (image->flags & image_opaque)) return true;
    uint32_t i = uint32_t(x) + uint32_t(image->width) * uint32_t(y);
    // The mask holds one bit per pixel, 32 to a word, row by row: pixel 40 of row 0 is bit 8 of
    // word 1.
    if (image->collision_mask) return (image->collision_mask[i >> 5] >> (i & 31)) & 1;
    // Otherwise the alpha byte of the four-byte pixel decides; with neither mask nor pixels
    // nothing is solid.
    return image->pixels && image->pixels[size_t(i) * 4 + 3] != 0;
}

// Multiplies as unsigned, so a product past the int32 range wraps instead of overflowing a signed
// value.
int32_t wrap_mul(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }

// Point (x, y) relative to the shape's box.
bool solid_at(const CollisionShape* s, int32_t x, int32_t y) {
    auto* shape = static_cast<const ImageShape*>(s);
    const Image* image = shape->image;
    if (!image) return true;  // no picture yet: the box stands for it
    bool box_only = shape->flags & shape_box_only;
    if (shape->kind == shape_kind_mask) return image_pixel_solid(image, box_only, x, y);
    int32_t X = x + shape->box_offset_x, Y = y + shape->box_offset_y;
    // Maps box coordinates back to picture pixels × 32768. With x_scale 2 and no angle, inverse_a
    // is 16384, so X = 10 gives 163840, which is pixel 5.
    int32_t scaled_x = int32_t(uint32_t(wrap_mul(shape->inverse_a, X)) - uint32_t(wrap_mul(shape->inverse_b, Y)));
    int32_t scaled_y = int32_t(uint32_t(wrap_mul(shape->inverse_d, X)) + uint32_t(wrap_mul(shape->inverse_c, Y)));
    // Left of or above the picture even by a fraction of a pixel: a turned picture's box reaches
    // there, and the division alone would round such a point into column or row 0.
    if (scaled_x < 0 || scaled_y < 0) return false;
    int32_t px = scaled_x / 32768, py = scaled_y / 32768;
    if (px >= image->width || py >= image->height) return false;
    return image_pixel_solid(image, box_only, px, py);
}

bool any_solid(const CollisionShape* s, int32_t ox, int32_t oy, int32_t w, int32_t h) {
    for (int32_t j = 0; j < h; ++j)
        for (int32_t i = 0; i < w; ++i)
            if (solid_at(s, ox + i, oy + j)) return true;
    return false;
}
}  // namespace

bool CollisionShape::overlaps(const CollisionShape* a, const CollisionShape* b) {
    // Boxes are half-open: two boxes that only touch at an edge do not overlap.
    if (!(b->x1 < a->x2 && b->y1 < a->y2 && a->x1 < b->x2 && a->y1 < b->y2)) return false;
    if ((a->flags & shape_box_only) && (b->flags & shape_box_only)) return true;
    int32_t ix = std::max(a->x1, b->x1), iy = std::max(a->y1, b->y1);
    int32_t w = std::min(a->x2, b->x2) - ix, h = std::min(a->y2, b->y2) - iy;
    // Converts the intersection's corner into each shape's own box coordinates, which solid_at
    // expects.
    int32_t ax = ix - a->x1, ay = iy - a->y1, bx = ix - b->x1, by = iy - b->y1;
    bool a_mask = is_mask(a), b_mask = is_mask(b);
    // A shape that is not a mask is solid over its whole box.
    if (!a_mask && !b_mask) return true;
    if (!b_mask) return any_solid(a, ax, ay, w, h);
    if (!a_mask) return any_solid(b, bx, by, w, h);
    for (int32_t j = 0; j < h; ++j)
        for (int32_t i = 0; i < w; ++i)
            if (solid_at(a, ax + i, ay + j) && solid_at(b, bx + i, by + j)) return true;
    return false;
}

// --- overlap selection

bool InstanceList::select_overlapping(InstanceList* a_list, InstanceList* b_list) {
    // Slot 0 of a selection list is the head, and a next of 0 ends the list; B with only its head,
    // or an empty A, cannot produce a hit.
    if (b_list->slots.size() <= 1 || a_list->slots[0].next == 0) return false;
    // Indexed by B's slot index and cleared to B's size on every call, so hits from an earlier
    // call never carry over.
    static std::vector<uint8_t> hit;  // one bit per slot of B, reused between calls
    hit.assign(b_list->slots.size(), 0);
    SelectionSlot* as = a_list->slots.data();
    SelectionSlot* bs = b_list->slots.data();
    bool any_hit = false;
    int32_t prev_a = 0;
    for (int32_t ia = as[0].next; ia != 0;) {
        int32_t next_a = as[ia].next;
        FrameObject* a = as[ia].instance;
        bool a_hit = false;
        if (a && a->collision && bs[0].next != 0) {
            int32_t prev_b = 0;
            for (int32_t ib = bs[0].next; ib != 0;) {
                int32_t next_b = bs[ib].next;
                FrameObject* b = bs[ib].instance;
                if (!b || !b->collision) {
                    // An instance of B that is gone or has no collision shape is unlinked at once;
                    // prev_b stays, so the next kept slot links to the right one.
                    bs[prev_b].next = next_b;
                } else {
                    if (b != a && !(a->flags & (object_no_mouse | object_outside)) &&
                        !(b->flags & (object_no_mouse | object_outside | object_destroyed)) && a->layer == b->layer &&
                        CollisionShape::overlaps(a->collision, b->collision)) {
                        hit[size_t(ib)] = 1;
                        a_hit = true;
                    }
                    prev_b = ib;
                }
                ib = next_b;
            }
        }
        if (a_hit) {
            any_hit = true;
            prev_a = ia;
        } else {
            // An instance of A that hit nothing leaves the selection; when nothing hits at all,
            // this empties A and B is left as it was.
            as[prev_a].next = next_a;
        }
        ia = next_a;
    }
    if (!any_hit) return false;
    int32_t prev_b = 0;
    // Second pass over B: only instances that some instance of A overlapped stay selected.
    // Unlinking does not change bs[ib].next, so the step still reaches the next slot.
    for (int32_t ib = bs[0].next; ib != 0; ib = bs[ib].next) {
        if (hit[size_t(ib)]) prev_b = ib;
        else bs[prev_b].next = bs[ib].next;
    }
    return true;
}

// --- the grid

namespace {
struct CellRange {
    int32_t column_start, row_start, column_end, row_end;
    // Column and row ends are exclusive.
    bool operator==(const CellRange&) const = default;
    bool contains(int32_t c, int32_t r) const { return c >= column_start && c < column_end && r >= row_start && r < row_end; }
};

// Converts inclusive cell coordinates to a half-open range inside the grid, so a box wholly off
// the grid still sits in an edge cell: in a 4-column grid, columns -3..-1 give 0..1 and columns
// 5..9 give 3..4.
CellRange clamped_range(const CollisionGrid* grid, int32_t cx1, int32_t cy1, int32_t cx2, int32_t cy2) {
    int32_t C = grid->columns, R = grid->rows;
    return {std::max(0, std::min(C - 1, cx1)), std::max(0, std::min(R - 1, cy1)), std::max(1, std::min(C, cx2 + 1)),
            std::max(1, std::min(R, cy2 + 1))};
}

CellRange bound_range(const GridProxy& p) { return {p.column_start, p.row_start, p.column_end, p.row_end}; }

void drop_from_cell(std::vector<int32_t>& cell, int32_t id) {
    auto it = std::find(cell.begin(), cell.end(), id);
    if (it == cell.end()) return;
    *it = cell.back();
    cell.pop_back();
}
}  // namespace

void grid_init(CollisionGrid* grid, int32_t frame_width, int32_t frame_height) {
    // At least one cell each way, so that a frame without a size still has somewhere to put boxes.
    grid->columns = std::max(1, (frame_width + 255) / 256);
    grid->rows = std::max(1, (frame_height + 255) / 256);
    grid->cells.assign(size_t(grid->columns) * size_t(grid->rows), {});
    grid->dirty_head = -1;
}

void grid_destroy(CollisionGrid* grid) {
    for (auto& cell : grid->cells) {
        for (int32_t id : cell) {
            GridProxy& p = grid_proxies[size_t(id)];
            // A proxy spanning several cells appears in each; the owner check lets only its first
            // cell put it on the free list.
            if (!p.owner) continue;
            p.owner = nullptr;
            p.link = grid_free_head;
            // Owners keep their proxy ids; grid_remove later finds owner null and does nothing.
            grid_free_head = id;
        }
    }
    grid->cells.clear();
    grid->cells.shrink_to_fit();
    grid->dirty_head = -1;
}

int32_t grid_insert(CollisionGrid* grid, FrameObject* owner, const Box& box) {
    if (grid->cells.empty()) return -1;  // a layer without a grid (the placeholder layer)
    int32_t id;
    if (grid_free_head != -1) {
        id = grid_free_head;
        grid_free_head = grid_proxies[size_t(id)].link;
    } else {
        id = int32_t(grid_proxies.size());
        // Growing the vector can move its elements, so p is taken only after this.
        grid_proxies.push_back({});
    }
    GridProxy& p = grid_proxies[size_t(id)];
    p.owner = owner;
    p.link = -1;
    p.stamp = grid->query_stamp;
    // Integer division truncates toward zero, so coordinates from -255 to 255 all fall in cell 0;
    // clamped_range keeps the rest on the grid.
    p.cell_x1 = box.x1 / 256;
    p.cell_y1 = box.y1 / 256;
    p.cell_x2 = box.x2 / 256;
    p.cell_y2 = box.y2 / 256;
    // The raw cell coordinates are kept unclamped so grid_move can tell a real change; the clamped
    // range records the cells the id is in.
    CellRange r = clamped_range(grid, p.cell_x1, p.cell_y1, p.cell_x2, p.cell_y2);
    p.column_start = r.column_start;
    p.row_start = r.row_start;
    p.column_end = r.column_end;
    p.row_end = r.row_end;
    for (int32_t row = r.row_start; row < r.row_end; ++row)
        for (int32_t col = r.column_start; col < r.column_end; ++col)
            grid->cells[size_t(col + row * grid->columns)].push_back(id);
    return id;
}

void grid_move(CollisionGrid* grid, int32_t id, const Box& box) {
    GridProxy& p = grid_proxies[size_t(id)];
    int32_t cx1 = box.x1 / 256, cy1 = box.y1 / 256, cx2 = box.x2 / 256, cy2 = box.y2 / 256;
    // Movement within the same cells costs nothing: no queueing, no cell lists touched.
    if (cx1 == p.cell_x1 && cy1 == p.cell_y1 && cx2 == p.cell_x2 && cy2 == p.cell_y2) return;
    p.cell_x1 = cx1;
    p.cell_y1 = cy1;
    p.cell_x2 = cx2;
    p.cell_y2 = cy2;
    // A link of -1 marks a live proxy that is not yet queued, so a proxy moved twice before a
    // flush is queued once.
    if (p.link == -1) {
        p.link = grid->dirty_head;
        grid->dirty_head = id;
    }
}

// Applies queued moves: the id leaves only cells of its old range outside the new one and joins
// only new cells outside the old one, so overlapping cells are untouched.
void grid_flush(CollisionGrid* grid) {
    for (int32_t id = grid->dirty_head; id != -1;) {
        GridProxy& p = grid_proxies[size_t(id)];
        int32_t next = p.link;
        p.link = -1;
        CellRange old_range = bound_range(p);
        CellRange new_range = clamped_range(grid, p.cell_x1, p.cell_y1, p.cell_x2, p.cell_y2);
        if (!(new_range == old_range)) {
            for (int32_t row = old_range.row_start; row < old_range.row_end; ++row)
                for (int32_t col = old_range.column_start; col < old_range.column_end; ++col)
                    if (!new_range.contains(col, row)) drop_from_cell(grid->cells[size_t(col + row * grid->columns)], id);
            for (int32_t row = new_range.row_start; row < new_range.row_end; ++row)
                for (int32_t col = new_range.column_start; col < new_range.column_end; ++col)
                    if (!old_range.contains(col, row)) grid->cells[size_t(col + row * grid->columns)].push_back(id);
            p.column_start = new_range.column_start;
            p.row_start = new_range.row_start;
            p.column_end = new_range.column_end;
            p.row_end = new_range.row_end;
        }
        id = next;
    }
    grid->dirty_head = -1;
}

void grid_remove(CollisionGrid* grid, int32_t id) {
    GridProxy& p = grid_proxies[size_t(id)];
    if (!p.owner) return;  // already free (its grid was destroyed first)
    // Flushing first takes the id off the dirty list, whose link field the free list is about to
    // reuse, and makes the stored range match the cells the id is really in.
    grid_flush(grid);
    if (!grid->cells.empty())
        for (int32_t row = p.row_start; row < p.row_end; ++row)
            for (int32_t col = p.column_start; col < p.column_end; ++col)
                drop_from_cell(grid->cells[size_t(col + row * grid->columns)], id);
    p.owner = nullptr;
    p.link = grid_free_head;
    grid_free_head = id;
}

namespace {
// Truncation toward zero, saturated: a zero scale makes 1 / scale infinite.
int32_t truncate(float v) {
    // NaN compares unequal to itself and becomes 0; infinities and large values saturate to the
    // int32 limits.
    if (!(v == v)) return 0;
    if (v >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}
}  // namespace

// --- the image shape of sprites

void ImageShape::update_transform() {
    int32_t image_width = image ? image->width : 0, image_height = image ? image->height : 0;
    // Unscaled and unturned: the picture maps one to one onto the box, and solid_at reads pixels
    // directly for the mask kind.
    if (x_scale == 1.0f && y_scale == 1.0f && angle == 0.0f) {
        width = image_width;
        height = image_height;
        hot_x = hot_spot_x;
        hot_y = hot_spot_y;
        box_offset_x = box_offset_y = 0;
        kind = (flags & shape_box_only) ? shape_kind_image_box : shape_kind_mask;
        update_box();
        return;
    }
    kind = shape_kind_transformed;
    float w = float(image_width) * x_scale, h = float(image_height) * y_scale;
    // A zero scale makes these infinite; truncate saturates the fixed-point factors derived from
    // them.
    float inverse_x = 1.0f / x_scale, inverse_y = 1.0f / y_scale;
    if (angle == 0.0f) {
        // Scale only: the inverse is 32768 / scale along each axis, so x_scale 0.5 gives inverse_a
        // 65536.
        inverse_a = truncate(inverse_x * 32768.0f);
        inverse_b = 0;
        inverse_c = truncate(inverse_y * 32768.0f);
        inverse_d = 0;
        box_offset_x = box_offset_y = 0;
        width = truncate(w);
        height = truncate(h);
        hot_x = truncate(float(hot_spot_x) * x_scale);
        hot_y = truncate(float(hot_spot_y) * y_scale);
        update_box();
        return;
    }
    // The inverse of the rotation below, divided by each scale, in the pairs solid_at combines as
    // a × X − b × Y and d × X + c × Y.
    inverse_a = truncate(cos * inverse_x * 32768.0f);
    inverse_b = truncate(sin * inverse_x * 32768.0f);
    inverse_c = truncate(cos * inverse_y * 32768.0f);
    inverse_d = truncate(sin * inverse_y * 32768.0f);
    // Corners of (0, 0)-(w, h) under x' = cos x + sin y, y' = cos y - sin x.
    float min_x, max_x, min_y, max_y;
    // Each quadrant of the angle picks which of the four corners give the extremes: here (0, 0)
    // has min x, (w, h) has max x, (w, 0) has min y and (0, h) has max y.
    if (cos >= 0 && sin >= 0) {
        min_x = 0, max_x = cos * w + sin * h, min_y = -sin * w, max_y = cos * h;
    } else if (cos >= 0) {
        min_x = sin * h, max_x = cos * w, min_y = 0, max_y = cos * h - sin * w;
    } else if (sin >= 0) {
        min_x = cos * w, max_x = sin * h, min_y = cos * h - sin * w, max_y = 0;
    } else {
        min_x = cos * w + sin * h, max_x = 0, min_y = cos * h, max_y = -sin * w;
    }
    // The box starts at the rotated picture's lowest corner, so box coordinates stay non-negative;
    // solid_at adds these offsets back.
    box_offset_x = truncate(min_x);
    box_offset_y = truncate(min_y);
    width = truncate(max_x) - box_offset_x;
    height = truncate(max_y) - box_offset_y;
    float hx = float(hot_spot_x) * x_scale, hy = float(hot_spot_y) * y_scale;
    // The hot spot is scaled and turned like the picture, then made relative to the box.
    hot_x = truncate(cos * hx + sin * hy) - box_offset_x;
    hot_y = truncate(cos * hy - sin * hx) - box_offset_y;
    update_box();
}

// Maps picture point (px, py) into box coordinates with the same scale, turn and box offset as
// update_transform; a plain mask needs no mapping.
void ImageShape::transform_point(int32_t px, int32_t py, int32_t& x, int32_t& y) const {
    if (kind == shape_kind_mask) {
        x = px;
        y = py;
        return;
    }
    float sx = float(px) * x_scale, sy = float(py) * y_scale;
    x = truncate(cos * sx + sin * sy) - box_offset_x;
    y = truncate(cos * sy - sin * sx) - box_offset_y;
}

void ImageShape::update_box() {
    x1 = owner->x - hot_x;
    y1 = owner->y - hot_y;
    x2 = x1 + width;
    y2 = y1 + height;
    // The owner's cached collision flag is cleared whenever the box is recomputed.
    owner->flags &= ~object_collision_cache;
    if (proxy != -1 && owner->layer) grid_move(&owner->layer->grid, proxy, box());
}

// --- angle, scales and the action point
