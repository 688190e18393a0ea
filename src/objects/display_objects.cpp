/*
 * Implements the five small display classes and their pools. Text, EditObject and SurfaceObject
 * point the base collision at their own box shape in the constructor and clear it in the
 * destructor, so the pointer never outlives the shape. Text and EditObject hide themselves on
 * every draw, yet EditObject still edits its text from mouse and keyboard input on each update.
 * SurfaceObject holds sized image slots: one selected, which loads and resizes act on, and one
 * shown, which draw uses.
 */
#include "objects/display_objects.h"

#include <string_view>

#include "platform/platform_services.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/window.h"
#include "render/frame_capture.h"
#include "render/image.h"
#include "render/image_files.h"
#include "render/textures.h"
#include "frame/frame.h"

constinit ObjectPool text_pool{sizeof(Text)};
constinit ObjectPool edit_object_pool{sizeof(EditObject)};
constinit ObjectPool surface_object_pool{sizeof(SurfaceObject)};
constinit ObjectPool window_control_pool{sizeof(WindowControl)};
constinit ObjectPool steam_object_pool{sizeof(SteamObject)};

// --- Text

Text::Text(int32_t x, int32_t y, int32_t type_id) : FrameObject(x, y, type_id) { collision = &shape; }

// Cleared before the members are destroyed, so the base never holds a pointer to a destroyed
// shape.
Text::~Text() { collision = nullptr; }

void Text::dispose() {
    this->~Text();
    text_pool.give(this);
}

void Text::draw() { FrameObject::set_visible(false); }

void Text::add_paragraph(const char* paragraph) {
    if (has_text) return;
    text = paragraph;
    has_text = true;
}

// --- EditObject

EditObject::EditObject(int32_t x, int32_t y, int32_t type_id) : FrameObject(x, y, type_id) { collision = &shape; }

EditObject::~EditObject() { collision = nullptr; }

void EditObject::dispose() {
    this->~EditObject();
    edit_object_pool.give(this);
}

void EditObject::draw() { FrameObject::set_visible(false); }

void EditObject::update() {
    // Only a press of button 1 changes the focus. A 1x1 probe box at the mouse, moved into frame
    // coordinates when the object has a frame, is tested against the object's box.
    if (is_mouse_pressed(1)) {
        int32_t mx = mouse_x, my = mouse_y;
        if (frame) get_mouse_frame_position(frame, mx, my);
        CollisionShape probe(nullptr, shape_kind_probe, shape_box_only);
        probe.set_box({mx, my, mx + 1, my + 1});
        if (CollisionShape::overlaps(&probe, &shape)) edit_flags |= edit_has_focus;
        else edit_flags &= ~edit_has_focus;
    }
    if (!(edit_flags & edit_has_focus)) return;
    // The text typed this tick is added before Backspace is applied, so a Backspace takes off the
    // last character, which may be one typed in the same tick.
    string_append(&text, typed_text.data(), typed_text.size());
    if (is_key_pressed(8) && !text.empty()) string_resize(&text, text.size() - 1);
    if (is_key_pressed(13)) edit_flags &= ~edit_has_focus;
}

// --- SurfaceObject

SurfaceObject::SurfaceObject(int32_t x, int32_t y, int32_t type_id) : FrameObject(x, y, type_id) {
    collision = &shape;
}

SurfaceObject::~SurfaceObject() { collision = nullptr; }

void SurfaceObject::dispose() {
    this->~SurfaceObject();
    surface_object_pool.give(this);
}

void SurfaceObject::init_slot(SurfaceSlot& slot, int32_t w, int32_t h) {
    slot.image = nullptr;
    slot.width = w, slot.height = h;
}

void SurfaceObject::fit_to_shown_slot() {
    // The object's size follows a slot only while that slot is both selected and shown. A 100x50
    // slot at scale 1.5 gives 150x75.
    if (selected < 0 || selected != shown) return;
    const SurfaceSlot& slot = slots[size_t(selected)];
    width = int32_t(float(slot.width) * scale);
    height = int32_t(float(slot.height) * scale);
}

void SurfaceObject::select_slot(int32_t index, bool also_show) {
    // An index outside the slots selects nothing (-1). With also_show, nothing is shown either,
    // and draw then returns at once.
    selected = index >= 0 && size_t(index) < slots.size() ? index : -1;
    if (also_show) shown = selected;
    fit_to_shown_slot();
}

void SurfaceObject::resize(int32_t w, int32_t h) {
    if (selected < 0) return;
    SurfaceSlot& slot = slots[size_t(selected)];
    slot.width = w, slot.height = h;
    // The object's box is updated only when the shown slot is the one that changes size.
    if (selected == shown) {
        fit_to_shown_slot();
        shape.update_box();
    }
}

void SurfaceObject::save(const RuntimeString& path) { log_line("Surface save not implemented: ", path); }

void SurfaceObject::load_image(const RuntimeString& path) {
    if (selected < 0) return;
    SurfaceSlot& slot = slots[size_t(selected)];
    // The slot is emptied first, so a failed load leaves it with no image and a size of 0x0.
    slot = SurfaceSlot{};
    RuntimeString p = normalize_path(path.view());
    const RuntimeString& capture_path = get_capture_path();
    Image* image;
    // A path equal to the capture path takes the captured image instead of reading a file.
    if (!capture_path.empty() && capture_path == p) {
        image = get_capture_image();
    } else {
        // A saved picture that changed on disk is read again.
        bool reload = p.view().find("savegames") != std::string_view::npos && is_image_file_cached(p);
        image = load_image_file(p, -65281);
        if (reload && image) {
            image->unload();
            image->load_from_file();
        }
    }
    if (image) {
        slot.image = image;
        slot.width = image->width, slot.height = image->height;
        image->set_linear_filter(true);
    }
    fit_to_shown_slot();
}

void SurfaceObject::draw() {
    if (shown < 0) return;
    const SurfaceSlot& slot = slots[size_t(shown)];
    Image* image = slot.image;
    if (!image || image->width <= 0 || image->height <= 0) return;
    image->set_linear_filter(true);
    int16_t hot_x = image->hot_spot_x, hot_y = image->hot_spot_y;
    // The hot spot is zeroed for the draw, so the image's top-left corner sits at the object's
    // position; it is put back afterwards.
    image->hot_spot_x = image->hot_spot_y = 0;
    // The scale factors stretch the image to the slot size times scale: a 200-wide image in a
    // 100-wide slot at scale 1 draws at 0.5 across.
    draw_image_flip(image, x, y, colour, 0, float(slot.width) / float(image->width) * scale,
                    float(slot.height) / float(image->height) * scale, false);
    image->hot_spot_x = hot_x, image->hot_spot_y = hot_y;
    disable_scissor_test();
}

// --- WindowControl and SteamObject

void WindowControl::dispose() {
    this->~WindowControl();
    window_control_pool.give(this);
}

bool WindowControl::has_focus() { return has_input_focus(); }
void WindowControl::minimize() { log_line("Minimize window"); }
void WindowControl::set_visible(bool visible) { log_line("Set window visible: ", visible ? "true" : "false"); }

void SteamObject::dispose() {
    this->~SteamObject();
    steam_object_pool.give(this);
}

void SteamObject::update() { get_platform_services().run_callbacks(); }
