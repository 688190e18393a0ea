#pragma once
// Five small runtime classes, one object of the game each: Text ("VersionString"), EditObject
// ("Editor_naming"), SurfaceObject ("Editor_thumbnail"), WindowControl ("Window Control") and
// SteamObject ("Steamworks"). Text and EditObject draw only with bitmap fonts, of which this
// game loads none, so every draw hides them; they keep their text and take part in collisions.
#include <cstdint>
#include <vector>

#include "frame/collision.h"
#include "frame/frame_object.h"
#include "runtime/runtime_string.h"

class Font;
struct Image;

class Text final : public FrameObject {
public:
    Text(int32_t x, int32_t y, int32_t type_id);
    ~Text() override;
    void dispose() override;
    void draw() override;
    // Keeps the first text given; later ones change nothing.
    void add_paragraph(const char* text);

    BoxShape shape{this};
    RuntimeString text;
    bool has_text = false;
    uint32_t alignment = 0;  // 2 centred across, 4 right, 0x20 bottom, 0x40 centred down
    const Font* font = nullptr;
};

enum : uint32_t { edit_has_focus = 0x2 };

class EditObject final : public FrameObject {
public:
    EditObject(int32_t x, int32_t y, int32_t type_id);
    ~EditObject() override;
    void dispose() override;
    void draw() override;
    // Once per tick: a click gives or takes the focus; with focus, typed text, Backspace and
    // Return (which drops the focus).
    void update();
    RuntimeString& get_text() { return text; }
    void set_text(const RuntimeString& value) { text = value; }

    uint32_t edit_flags = 0;
    BoxShape shape{this};
    RuntimeString text;
};

struct SurfaceSlot {
    Image* image = nullptr;
    int32_t width = 0, height = 0;  // the size the image is shown at
};

class SurfaceObject final : public FrameObject {
public:
    SurfaceObject(int32_t x, int32_t y, int32_t type_id);
    ~SurfaceObject() override;
    void dispose() override;
    void draw() override;
    void init_slot(SurfaceSlot& slot, int32_t width, int32_t height);
    void select_slot(int32_t index, bool also_show);
    void load_image(const RuntimeString& path);
    void resize(int32_t width, int32_t height);
    void save(const RuntimeString& path);

    BoxShape shape{this};
    std::vector<SurfaceSlot> slots;
    int32_t shown = -1;     // index of the slot drawn
    int32_t selected = -1;  // index of the slot that loads and resizes act on
    float scale = 1.0f;

private:
    void fit_to_shown_slot();
};

class WindowControl final : public FrameObject {
public:
    WindowControl(int32_t x, int32_t y, int32_t type_id) : FrameObject(x, y, type_id) {}
    void dispose() override;
    // The window shows and has the input focus.
    bool has_focus();
    // Only log; the window itself is not changed.
    void minimize();
    void set_visible(bool visible);
};

class SteamObject final : public FrameObject {
public:
    SteamObject(int32_t x, int32_t y, int32_t type_id) : FrameObject(x, y, type_id) {}
    void dispose() override;
    // Once per tick: lets the platform-services backend deliver its callbacks.
    void update();
};

extern ObjectPool text_pool, edit_object_pool, surface_object_pool, window_control_pool, steam_object_pool;
