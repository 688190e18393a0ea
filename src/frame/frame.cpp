/*
 * Keeps each layer's display list as a circular doubly linked list around the sentinel `display`,
 * ordered back to front by unsigned depth keys spaced `depth_step` apart, and renumbers the whole
 * list when a key would run past either end of the range. `Frame::add_instance_to_layer` enters a
 * new instance in its type's instance list, on the layer's display list and, through its collision
 * shape, in the layer's grid. Destruction is deferred: instances wait in `destroy_queue` until
 * `process_destroy_queue` unlinks and disposes them and compacts the lists. `Layer::init` and
 * `Layer::update_bounds` read `current_frame`, so the frame must be current before its layers are
 * set up.
 */
#include "frame/frame.h"

#include <algorithm>

#include "platform/input.h"
#include "platform/log.h"

Frame* current_frame;
float frame_time;
double* global_values;
RuntimeString* global_strings;
bool images_loaded[generated_class_count];
FrameObject* refused_instance_stand_in;

namespace {
// The event pump reports every key press to the running frame.
[[maybe_unused]] const bool frame_sees_key_presses = (watch_key_presses([](int code) {
    // Presses that arrive while no frame is current are dropped.
    if (!current_frame) return;
    current_frame->last_key = code;
    current_frame->key_this_tick = code;
}), true);
}  // namespace

// --- layers

Layer::Layer() : display(FrameObject::SentinelTag{}) { update_bounds(); }

Layer::~Layer() {
    for (FrameObject* instance : background_objects) instance->dispose();
    background_objects.clear();
    grid_destroy(&grid);
}

// Built on first use and never passed to `init`, so its grid keeps no cells and `collect_drawable`
// returns at once for it.
Layer& placeholder_layer() {
    static Layer layer;
    return layer;
}

void Layer::init(int32_t layer_index, double coef_x, double coef_y, bool is_visible) {
    index = layer_index;
    coefficient_x = coef_x;
    coefficient_y = coef_y;
    visible = is_visible;
    update_bounds();
    // Without a current frame the grid is sized for a 0 x 0 frame.
    grid_init(&grid, current_frame ? current_frame->width : 0, current_frame ? current_frame->height : 0);
}

void Layer::update_bounds() {
    origin_x = scroll_offset_x;
    origin_y = scroll_offset_y;
    const Frame* frame = current_frame;
    if (!frame) {
        inner_area = {0, 0, 0, 0};
        return;
    }
    int32_t cx = frame->camera_x, cy = frame->camera_y, w = frame->virtual_width, h = frame->virtual_height;
    // The view widened by 64 pixels left and right and 16 up and down, pushed out to the
    // frame +- (480, 300) where it reaches past the frame's edge.
    int32_t x1 = cx - 64 < 0 ? -480 : cx - 64;
    int32_t y1 = cy - 16 < 0 ? -300 : cy - 16;
    // 918 is the 854-pixel view plus 64, and 496 is the 480-pixel view plus 16. With the camera at
    // (1500, 700) and a 2000 x 1000 virtual frame: x1 = 1436, y1 = 684, x2 = 2480 because 2000 <
    // 2418, and y2 = 1300 because 1000 < 1196.
    int32_t x2 = w < cx + 918 ? w + 480 : cx + 918;
    int32_t y2 = h < cy + 496 ? h + 300 : cy + 496;
    // Subtracting the origin puts both areas in layer coordinates, so they compare directly with
    // the stored x and y of the layer's instances.
    inner_area = {x1 - origin_x, y1 - origin_y, x2 - origin_x, y2 - origin_y};
    outer_area = {-480 - origin_x, -300 - origin_y, w + 480 - origin_x, h + 300 - origin_y};
}

// The instance takes the layer and its visibility.
void Layer::adopt(FrameObject* instance) {
    instance->layer = this;
    if (visible) instance->flags |= object_layer_visible;
    else instance->flags &= ~object_layer_visible;
}

// The test `tail->depth < 0xFFFFFFFF - depth_step + 1` keeps `tail->depth + depth_step` from
// wrapping. Starting at 0x7FFFFFFF, roughly 21474 appends fit before a renumber is needed.
void Layer::append_instance(FrameObject* instance) {
    adopt(instance);
    bool renumber = false;
    FrameObject* tail = last();
    if (!tail) {
        instance->depth = first_depth_key;
    } else if (tail->depth < 0xFFFFFFFFu - depth_step + 1) {
        instance->depth = tail->depth + depth_step;
    } else {
        // This 0 is only a placeholder: `renumber_depth` runs after the link and rewrites every
        // key in list order.
        instance->depth = 0;
        renumber = true;
    }
    instance->prev = display.prev;
    instance->next = &display;
    display.prev->next = instance;
    display.prev = instance;
    ++instance_count;
    if (renumber) renumber_depth();
}

void Layer::insert_at_back(FrameObject* instance) {
    adopt(instance);
    bool renumber = false;
    FrameObject* head = first();
    if (!head) {
        instance->depth = first_depth_key;
    } else if (head->depth < depth_step) {
        instance->depth = 0;
        renumber = true;
    } else {
        instance->depth = head->depth - depth_step;
    }
    instance->next = display.next;
    instance->prev = &display;
    display.next->prev = instance;
    display.next = instance;
    ++instance_count;
    if (renumber) renumber_depth();
}

// Keys restart at `first_depth_key` at the back and rise by `depth_step`, which keeps the order
// and leaves room for keys on both sides.
void Layer::renumber_depth() {
    uint32_t key = first_depth_key;
    for (FrameObject* o = display.next; o != &display; o = o->next, key += depth_step) o->depth = key;
}

// Only the links and the count change. The layer, grid entry and depth stay as they are, so the
// caller must relink or dispose the instance.
void Layer::unlink(FrameObject* instance) {
    instance->prev->next = instance->next;
    instance->next->prev = instance->prev;
    instance->prev = instance->next = nullptr;
    --instance_count;
}

// The grid is flushed first so queued proxies sit in their current cells. A proxy entered in
// several cells is reported once, because its stamp is set to this query's new stamp. For a view
// of {100, 0, 954, 480} the loop visits columns 0 to 3 (954 / 256 + 1 = 4, exclusive) and rows 0
// and 1. A negative edge such as -480 / 256 = -1 is clamped to cell 0.
void Layer::collect_drawable(CollisionGrid* grid, std::vector<FrameObject*>& output, const Box& box) {
    if (grid->cells.empty()) return;
    grid_flush(grid);
    int32_t stamp = ++grid->query_stamp;
    int32_t C = grid->columns, R = grid->rows;
    int32_t c1 = std::clamp(box.x1 / 256, 0, C - 1), c2 = std::clamp(box.x2 / 256 + 1, 1, C);
    int32_t r1 = std::clamp(box.y1 / 256, 0, R - 1), r2 = std::clamp(box.y2 / 256 + 1, 1, R);
    for (int32_t row = r1; row < r2; ++row) {
        for (int32_t col = c1; col < c2; ++col) {
            for (int32_t id : grid->cells[size_t(col + row * C)]) {
                GridProxy& p = grid_proxies[size_t(id)];
                if (p.stamp == stamp) continue;
                p.stamp = stamp;
                FrameObject* o = p.owner;
                // Both visibility flags must be set and the destroyed flag clear.
                if ((o->flags & (object_layer_visible | object_destroyed | object_visible)) !=
                    (object_layer_visible | object_visible))
                    continue;
                Box b = o->collision ? o->collision->box() : Box{o->x, o->y, o->x + o->width, o->y + o->height};
                // The comparisons are strict because x2 and y2 are exclusive: boxes that only
                // touch the view are left out.
                if (box.x1 < b.x2 && box.y1 < b.y2 && b.x1 < box.x2 && b.y1 < box.y2) output.push_back(o);
            }
        }
    }
}

// --- display order

void move_to_front(FrameObject* instance) {
    // Background objects have no display links to move.
    if (instance->flags & object_background) return;
    Layer* layer = instance->layer;
    layer->unlink(instance);
    layer->append_instance(instance);
}

void move_to_back(FrameObject* instance) {
    if (instance->flags & object_background) return;
    Layer* layer = instance->layer;
    layer->unlink(instance);
    if (layer->instance_count == 0) layer->append_instance(instance);
    else layer->insert_at_back(instance);
}

void move_behind(FrameObject* instance, FrameObject* other) {
    // The move goes ahead only when `other` has a lower key, that is, when it is behind the
    // instance now. An equal or higher key means there is nothing to do.
    if (!other || other == instance || other->layer != instance->layer || other->depth >= instance->depth) return;
    // Background objects are not on the display list (no links): they stay where they are.
    if ((instance->flags | other->flags) & object_background) return;
    Layer* layer = instance->layer;
    uint32_t a = other->depth;
    uint32_t key;
    bool renumber;
    // When `other` is at the back, the new key is one step below it, or the list is renumbered if
    // that would wrap.
    if (other->prev == &layer->display) {
        renumber = a < depth_step;
        key = renumber ? 0 : a - depth_step;
    } else {
        uint32_t b = other->prev->depth;
        // The step is the largest of 10000, 1000, 100, 10 and 1 that is smaller than the gap. With
        // b = 200000 and a = 300000 the key is 210000; with a gap of 50 it is b + 10. With a gap
        // of 1 no step fits, so the key becomes b and the list is renumbered.
        uint32_t gap = a - b;
        uint32_t step = 0;
        if (gap > 10000) step = 10000;
        else
            for (uint32_t c : {1000u, 100u, 10u, 1u})
                if (c < gap) {
                    step = c;
                    break;
                }
        key = b + step;
        renumber = step == 0;
    }
    // Unlink and link just before other; the count does not change.
    instance->prev->next = instance->next;
    instance->next->prev = instance->prev;
    instance->depth = key;
    instance->next = other;
    instance->prev = other->prev;
    other->prev->next = instance;
    other->prev = instance;
    // Renumbering runs after the relink, so the instance's new position is what the keys record.
    if (renumber) layer->renumber_depth();
}

// Background instances sort before all others, and within each group a lower depth key sorts
// first.
bool display_order_less(const FrameObject* a, const FrameObject* b) {
    bool a_back = a->flags & object_background, b_back = b->flags & object_background;
    if (a_back != b_back) return a_back;
    return a->depth < b->depth;
}

// --- the frame

Frame::Frame() { clear(); }

// Instances are disposed before `layers.clear()` destroys the grids, because a shape registered in
// a grid leaves it with its owner. Background instances are left to `~Layer`, which disposes them.
// Slot 0 of each list is skipped.
void Frame::clear() {
    for (InstanceList& list : instance_lists)
        for (size_t i = 1; i < list.slots.size(); ++i) {
            FrameObject* instance = list.slots[i].instance;
            if (instance && !(instance->flags & object_background)) instance->dispose();
        }
    layers.clear();
    for (InstanceList& list : instance_lists) list.reset();
    destroy_queue.clear();
    pending_frame = -1;
    loop_count = 0;
    camera_x = camera_y = 0;
    wanted_camera_x = wanted_camera_y = 0;
    time = 0;
}

// The deque keeps the addresses of earlier layers valid as new ones are added. The caller still
// has to call `init` on the new layer.
Layer* Frame::new_layer() { return &layers.emplace_back(); }

FrameObject* Frame::add_instance(FrameObject* instance, int32_t layer_number) {
    if (layers.empty()) {
        // A frame without layers has nowhere to put the instance: it is refused, not indexed.
        log_line("Cannot add an instance to a frame without layers");
        instance->dispose();
        return refused_instance_stand_in;
    }
    // The layer number is clamped to the existing layers: 5 with three layers gives layer 2, and
    // -1 gives layer 0.
    int32_t n = std::max(0, std::min(layer_number, int32_t(layers.size()) - 1));
    return add_instance_to_layer(instance, &layers[size_t(n)]);
}

FrameObject* Frame::add_instance_to_layer(FrameObject* instance, Layer* layer) {
    if (!layer || instance->type_id < 0 || instance->type_id >= instance_list_count) {
        log_line("Cannot add an instance of type ", instance->type_id);
        instance->dispose();
        return refused_instance_stand_in;
    }
    instance->frame = this;
    instance->layer = layer;
    instance_lists[instance->type_id].add(instance);
    layer->append_instance(instance);
    if (CollisionShape* shape = instance->collision) {
        // The box is brought up to date before `grid_insert`, so the proxy starts in the right
        // cells. A shape that already has a proxy is not inserted again.
        shape->update_box();
        if (shape->proxy == -1) shape->proxy = grid_insert(&layer->grid, instance, shape->box());
    }
    return instance;
}

void Frame::process_destroy_queue() {
    // `defer_destroy` queues each instance at most once, so each slot is cleared and each instance
    // disposed once.
    for (FrameObject* instance : destroy_queue) {
        InstanceList& list = instance_lists[instance->type_id];
        list.has_holes = 1;
        list.slots[size_t(instance->slot)].instance = nullptr;
        Layer* layer = instance->layer;
        if (instance->flags & object_background) {
            auto& objects = layer->background_objects;
            auto it = std::find(objects.begin(), objects.end(), instance);
            if (it != objects.end()) objects.erase(it);
        } else {
            layer->unlink(instance);
        }
        instance->dispose();
    }
    // Lists are compacted only after every queued instance is gone, and only the lists marked as
    // having holes.
    if (!destroy_queue.empty())
        for (InstanceList& list : instance_lists)
            if (list.has_holes) list.compact();
    destroy_queue.clear();
}

void Frame::update_scrolling() {
    if (camera_x == wanted_camera_x && camera_y == wanted_camera_y) return;
    int32_t old_x = camera_x, old_y = camera_y;
    camera_x = wanted_camera_x;
    camera_y = wanted_camera_y;
    for (Layer& layer : layers) {
        // Each layer shifts by its coefficient times the camera, truncated. With a coefficient of
        // 0.5 and the camera moving from 0 to 100, the shift goes from 0 to 50, `scroll_offset_x`
        // becomes 50 and the layer's instances move by dx = 50. Background objects are not on the
        // display list, so they do not move.
        int32_t old_shift_x = int32_t(layer.coefficient_x * old_x), old_shift_y = int32_t(layer.coefficient_y * old_y);
        int32_t new_shift_x = int32_t(layer.coefficient_x * camera_x);
        int32_t new_shift_y = int32_t(layer.coefficient_y * camera_y);
        layer.scroll_offset_x = camera_x - new_shift_x;
        layer.scroll_offset_y = camera_y - new_shift_y;
        layer.update_bounds();
        int32_t dx = new_shift_x - old_shift_x, dy = new_shift_y - old_shift_y;
        if (dx == 0 && dy == 0) continue;
        for (FrameObject* o = layer.display.next; o != &layer.display; o = o->next) {
            if (o->flags & object_follows_field) continue;
            o->x += dx;
            o->y += dy;
            if (o->collision) {
                // Clearing the cache flag and moving the shape keeps collision tests and the grid
                // entry in step with the new position.
                o->flags &= ~object_collision_cache;
                o->collision->move_by(dx, dy);
            }
        }
    }
}

// Alpha is forced to opaque; only the low 24 bits of the argument are used.
void Frame::set_background_colour(uint32_t rgb) { background_colour = (rgb & 0x00FFFFFFu) | 0xFF000000u; }

// The result is the mouse in frame coordinates. Layer instances must still subtract their layer's
// origin.
int32_t get_mouse_frame_x(const Frame* frame) { return mouse_x + frame->camera_x; }
int32_t get_mouse_frame_y(const Frame* frame) { return mouse_y + frame->camera_y; }
void get_mouse_frame_position(const Frame* frame, int32_t& x, int32_t& y) {
    x = get_mouse_frame_x(frame);
    y = get_mouse_frame_y(frame);
}
