// Drawing the frame: every visible layer, each from the instances its grid finds in the view.
#include "frame/frame_drawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/window_state.h"
#include "render/draw_state.h"
#include "render/frame_capture.h"
#include "render/textures.h"
#include "frame/frame.h"

namespace {

constexpr int32_t title_background_type = 252;
bool (*frame_covered)() = nullptr;

// One list for every layer and frame, so drawing allocates nothing once it has grown.
std::vector<FrameObject*>& visible_list() {
    static auto* list = new std::vector<FrameObject*>;
    return *list;
}

}  // namespace

void set_frame_cover(bool (*covered)()) { frame_covered = covered; }

void draw_layer(Layer& layer, int32_t camera_x, int32_t camera_y) {
    const double vx = double(camera_x) * layer.coefficient_x - double(layer.scroll_offset_x);
    const double vy = double(camera_y) * layer.coefficient_y - double(layer.scroll_offset_y);
    const int32_t left = int32_t(vx), top = int32_t(vy);
    const Box view{left, top, left + 854, top + 480};
    draw_origin_x = float(-std::floor(vx));
    draw_origin_y = float(-std::floor(vy));

    std::vector<FrameObject*>& list = visible_list();
    list.clear();
    Layer::collect_drawable(&layer.grid, list, view);
    std::sort(list.begin(), list.end(), display_order_less);

    size_t i = 0;
    for (; i < list.size() && (list[i]->flags & object_background); ++i) list[i]->draw();
    // A draw may add to the list's storage: index it afresh each time.
    for (; i < list.size(); ++i) {
        FrameObject* instance = list[i];
        if (frame_covered && frame_covered() && instance->type_id != title_background_type) continue;
        instance->draw();
    }
}

void draw_frame(Frame* frame) {
    int width = 0, height = 0;
    get_render_target_size(width, height);
    set_viewport(0, 0, width, height);
    if (device) device->clear(CLEAR_TARGET, device_colour(frame->background_colour), 0.0f, 0);
    for (Layer& layer : frame->layers)
        if (layer.visible) draw_layer(layer, frame->camera_x, frame->camera_y);
    capture_to_png();
}
