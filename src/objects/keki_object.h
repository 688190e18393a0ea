#pragma once
// KekiObject ("Keki Extension"): the game-specific object. It drives the level-sharing client
// and gives the events the TrueType text service (keki_text.h) and the text input
// (text_input.h). The text state is process-wide; the actions ignore the object they are
// called on.
#include <cstdint>

#include "frame/collision.h"
#include "frame/frame_object.h"
#include "runtime/runtime_string.h"

class INI;

// The level-sharing client lies above the object classes; it hands over how to start, poll and
// stop it before main. Without it the object drives no client.
struct KekiLevelClient {
    void (*start)();
    void (*poll)();
    void (*stop)();
};
void set_keki_level_client(const KekiLevelClient& client);

class KekiObject final : public FrameObject {
public:
    // Starts the level client; the box is 1000 x 1000 with a box collision shape.
    KekiObject(int32_t x, int32_t y, int32_t type_id);
    // Leaves the collision grid and stops the level client.
    ~KekiObject() override;
    void dispose() override;
    // Draws the queued text commands in order and empties the queue.
    void draw() override;
    // Once per tick before the tick events: polls the level client, advances text_tick,
    // latches the text input's result.
    void update();

    // Text actions of the events.
    static void draw_centered_text(const RuntimeString& text, int32_t size, int32_t x, int32_t y);
    static void draw_text(const RuntimeString& text, int32_t size, int32_t x, int32_t y, int32_t, int32_t);
    static void set_text_colour(int32_t red, int32_t green, int32_t blue, int32_t alpha);
    static void set_text_effect(int32_t kind, const RuntimeString& name);
    static void set_text_effect_5000(int32_t kind, const RuntimeString& name);
    static void set_font(const RuntimeString& path);
    static int32_t get_text_width(const RuntimeString& text, int32_t size);

    // Text input actions of the events.
    static void set_text_input_text(const RuntimeString& text);
    static void set_text_input_title(const RuntimeString& text);
    static void start_text_input(const RuntimeString& options);

    // Deletes the group from the INI object's contents (INI::delete_group); no object, nothing.
    static void delete_ini_group(INI* ini, const RuntimeString& group);

    BoxShape shape{this};
};

extern ObjectPool keki_object_pool;
