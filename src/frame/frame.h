#pragma once
// Frame: the container of the running frame (layers, one instance list per type, destroy
// queue, camera, main-loop bookkeeping); Layer: a display list ordered by depth keys, the
// background objects and a collision grid; FrameData: the entry points of the frame's content.
#include <cstdint>
#include <deque>
#include <vector>

#include "frame/collision.h"
#include "frame/frame_object.h"
#include "frame/instance_list.h"
#include "runtime/runtime_string.h"

constexpr int32_t instance_list_count = 367;  // one per type id 0..366
constexpr uint32_t first_depth_key = 0x7FFFFFFF;
constexpr uint32_t depth_step = 100000;

// Background collision shapes of backdrops; nothing in this game fills them.
struct BackgroundCollisionLists;

class Layer {
public:
    int32_t origin_x = 0, origin_y = 0;
    int32_t scroll_offset_x = 0, scroll_offset_y = 0;
    FrameObject display;  // sentinel of the circular display list: lowest key first (back)
    int32_t instance_count = 0;
    std::vector<FrameObject*> background_objects;  // flag 0x10; not in the display list
    uint8_t visible = 1;
    double coefficient_x = 1, coefficient_y = 1;  // 1 = moves with the camera, 0 = fixed
    BackgroundCollisionLists* background_collisions = nullptr;
    int32_t index = 0;
    Box inner_area{};  // layer coordinates
    Box outer_area{};
    CollisionGrid grid;
    uint32_t overlay_colour = 0xFFFFFFFF;

    Layer();
    // Disposes the background objects and releases the grid.
    ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    void init(int32_t layer_index, double coef_x, double coef_y, bool is_visible);
    void update_bounds();
    void append_instance(FrameObject* instance);
    void insert_at_back(FrameObject* instance);
    void renumber_depth();
    void unlink(FrameObject* instance);
    FrameObject* first() { return display.next == &display ? nullptr : display.next; }
    FrameObject* last() { return display.prev == &display ? nullptr : display.prev; }
    // Appends the visible instances whose boxes meet the box, each once.
    static void collect_drawable(CollisionGrid* grid, std::vector<FrameObject*>& output, const Box& box);

private:
    void adopt(FrameObject* instance);
};

// The layer of objects that live outside any frame; it has no collision grid.
Layer& placeholder_layer();

void move_to_front(FrameObject* instance);
void move_to_back(FrameObject* instance);
void move_behind(FrameObject* instance, FrameObject* other);
bool display_order_less(const FrameObject* a, const FrameObject* b);

// The frame's content. The virtual operations, in slot order; the loop never calls the first.
class FrameData {
public:
    virtual void reserved() {}
    virtual void setup() {}         // first update of a frame: layers, instances, tables
    virtual void start() {}         // first update, after the object update
    virtual void leave() {}         // the frame is left
    virtual void end() {}           // once, after the main loop
    virtual void tick_events() {}   // every update
    virtual void pre_update() {}    // every update, before the object update
    virtual void input_events() {}  // this tick's key, mouse, wheel and controller presses
    virtual void pre_events() {}    // every update, before the tick events

protected:
    ~FrameData() = default;
};

class Frame {
public:
    int32_t width = 0, height = 0;
    int32_t virtual_width = 0, virtual_height = 0;
    int32_t frame_index = -1;
    uint32_t background_colour = 0xFFFFFFFF;  // R in the low byte
    FrameData* frame_data = nullptr;
    InstanceList instance_lists[instance_list_count];
    std::vector<FrameObject*> destroy_queue;
    std::deque<Layer> layers;  // layer n at index n; a deque keeps layers in place as it grows
    double* global_values = nullptr;
    RuntimeString* global_strings = nullptr;
    uint8_t quit = 0;
    int32_t camera_x = 0, camera_y = 0;
    int32_t wanted_camera_x = 0, wanted_camera_y = 0;
    int32_t last_key = -1, key_this_tick = -1;
    int32_t pending_frame = -1;  // -1 = none, -2 = restart
    int32_t loop_count = 0;      // updates completed since the frame was entered (0 during the first)
    const void* loop_table = nullptr;  // the game's loop-name table, set by its set-up
    double time = 0;
    int32_t custom_frame_rate = 0;
    float frame_rate_factor = 1;

    Frame();
    // Destroys the layers and the lists; the instances go with Frame::clear.
    ~Frame() = default;
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    // The virtual operations, in slot order.
    virtual void update_objects() {}
    virtual void load_frame(int32_t n) = 0;  // make frame n current and set frame_data
    virtual void reserved() {}

    // Leaves the current frame: disposes every instance, destroys the layers, resets the lists.
    void clear();
    Layer* new_layer();
    FrameObject* add_instance(FrameObject* instance, int32_t layer_number);
    FrameObject* add_instance_to_layer(FrameObject* instance, Layer* layer);
    void process_destroy_queue();
    void update_scrolling();
    void set_background_colour(uint32_t rgb);
};

// What add_instance returns for an instance it refuses (and disposes): the placeholder instance,
// which the Active class hands over before main (objects/active.h).
extern FrameObject* refused_instance_stand_in;
extern Frame* current_frame;  // the single Frames object, set first thing by run_game
extern float frame_time;      // nominal tick length: 1 / the pacer's rate
extern double* global_values;         // 256
extern RuntimeString* global_strings;  // 256
constexpr int global_count = 256;
constexpr int generated_class_count = 345;
// Once-per-class image loading of the generated sprite classes; cleared by reset_globals.
extern bool images_loaded[generated_class_count];

int32_t get_mouse_frame_x(const Frame* frame);
int32_t get_mouse_frame_y(const Frame* frame);
void get_mouse_frame_position(const Frame* frame, int32_t& x, int32_t& y);
