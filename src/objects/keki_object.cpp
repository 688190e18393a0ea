/*
 * Runs the game-specific object. Building one starts the optional level client; each update polls
 * the client, advances the shared text_tick and latches the text input; draw flushes the
 * process-wide text queue. The static actions only forward to the text service and text input
 * functions. Objects live in keki_object_pool, and dispose runs the destructor and then hands the
 * memory back to that pool.
 */
#include "objects/keki_object.h"

#include <system_error>

#include "objects/ini.h"
#include "objects/keki_text.h"
#include "objects/text_input.h"
#include "platform/log.h"

constinit ObjectPool keki_object_pool{sizeof(KekiObject)};

namespace {
// All hooks stay null until set_keki_level_client runs; each call site checks its hook first.
constinit KekiLevelClient level_client{};
}  // namespace

void set_keki_level_client(const KekiLevelClient& client) { level_client = client; }

KekiObject::KekiObject(int32_t x, int32_t y, int32_t type_id) : FrameObject(x, y, type_id) {
    // A std::system_error from start is logged, and the object is still built.
    try {
        if (level_client.start) level_client.start();
    } catch (const std::system_error& e) {
        log_line("Could not start the level client: ", e.what());
    }
    width = height = 1000;
    // Collision points at the object's own shape. The destructor leaves the grid and clears this
    // pointer before the shape is destroyed.
    collision = &shape;
}

KekiObject::~KekiObject() {
    shape.leave_grid();
    collision = nullptr;
    if (level_client.stop) level_client.stop();
}

void KekiObject::dispose() {
    // The memory must have come from keki_object_pool, since the destructor is called by hand and
    // the storage is then given back.
    this->~KekiObject();
    keki_object_pool.give(this);
}

void KekiObject::draw() { draw_text_commands(); }

void KekiObject::update() {
    if (level_client.poll) level_client.poll();
    // Letter effects step at most once per value of text_tick, so this count drives their
    // animation.
    ++text_tick;
    latch_text_input();
}

void KekiObject::draw_centered_text(const RuntimeString& text, int32_t size, int32_t x, int32_t y) {
    queue_text(text, size, x, y, true);
}

// The last two arguments are ignored.
void KekiObject::draw_text(const RuntimeString& text, int32_t size, int32_t x, int32_t y, int32_t, int32_t) {
    queue_text(text, size, x, y, false);
}

void KekiObject::set_text_colour(int32_t red, int32_t green, int32_t blue, int32_t alpha) {
    int32_t* colour = text_service.colour;
    colour[0] = red, colour[1] = green, colour[2] = blue, colour[3] = alpha;
}

void KekiObject::set_text_effect(int32_t kind, const RuntimeString& name) {
    text_service.effect_kind = kind;
    text_service.effect_name = name;
}

// The same as set_text_effect with 5000 added to kind.
void KekiObject::set_text_effect_5000(int32_t kind, const RuntimeString& name) { set_text_effect(kind + 5000, name); }

void KekiObject::set_font(const RuntimeString& path) { ::set_font(path); }

int32_t KekiObject::get_text_width(const RuntimeString& text, int32_t size) { return measure_text_width(text, size); }

void KekiObject::set_text_input_text(const RuntimeString& text) { ::set_text_input_text(text); }
void KekiObject::set_text_input_title(const RuntimeString& text) { ::set_text_input_title(text); }
void KekiObject::start_text_input(const RuntimeString& options) { ::start_text_input(options); }

void KekiObject::delete_ini_group(INI* ini, const RuntimeString& group) {
    if (ini) ini->delete_group(group);
}
