#pragma once
// The TrueType text service of the game-specific object: a queue of text draws filled by the
// events during a tick and drawn (then emptied) by KekiObject::draw, measuring, per-size glyph
// textures and the per-letter effects. Glyphs are rasterised at twice the asked size and drawn
// with the draw scale halved, so layout units are half game pixels. Process-wide, game thread only.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <stb/stb_truetype.h>

#include "runtime/runtime_string.h"

struct Glyph {
    bool cached = false;
    bool drawable = false;  // has a texture
    float advance = 0;      // layout units
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bitmap box from the pen on the baseline, y down
    uint32_t texture = 0;   // 0 = none
};

struct FontSizeEntry {
    int32_t size = 0;
    float scale = 0;  // font units to layout units; 0 until first use
    std::unordered_map<int32_t, Glyph> glyphs;
};

enum : uint8_t { letter_effect_none = 0, letter_effect_congrats = 1, letter_effect_wave = 2, letter_effect_ending = 3 };
constexpr uint32_t max_effect_letters = 40;

struct LetterState {
    float L[6];
};

struct LetterEffectState {
    uint8_t type = letter_effect_none;
    uint32_t start_tick = 0, last_tick = 0;
    float squeeze = 0;
    RuntimeString text;
    uint32_t letter_count = 0;
    LetterState letters[max_effect_letters] = {};
};

struct TextCommand {
    RuntimeString text;
    int32_t size = 0;
    int32_t x = 0, y = 0;  // baseline start, or the centre when centred
    int32_t red = 255, green = 255, blue = 255, alpha = 255;
    bool centred = false;
    int32_t first_byte = 0;
    int32_t end_byte = -1;  // -1 = end of the text
    LetterEffectState* effect = nullptr;
};

// The queue keeps what is queued while the object is not drawn (text input running, window
// minimised) for its next draw; past this many commands, new ones are dropped until then.
constexpr size_t max_text_commands = 8192;

struct TextService {
    std::vector<TextCommand> commands;
    bool overflow_logged = false;  // the queue was full since its last draw, and that was logged
    int32_t colour[4] = {255, 255, 255, 255};
    int32_t effect_kind = 0;
    RuntimeString effect_name;

    RuntimeString font_path;
    bool font_loaded_before = false;
    bool font_ready = false;
    std::unique_ptr<unsigned char[]> font_bytes;
    stbtt_fontinfo font{};
    int32_t ascent = 0, descent = 0;  // font units

    std::unordered_map<int32_t, FontSizeEntry> sizes;  // by twice the size
    std::unordered_map<int32_t, LetterEffectState> effects;  // by effect kind
};

extern TextService text_service;
extern uint32_t text_tick;  // advanced once per tick by the KekiObject update; starts at 1

// The font; the same path again does nothing, even after a failed load.
void set_font(const RuntimeString& path);
// Frees every glyph texture and size entry (the font stays).
void clear_font_sizes();
// Queues a draw with the current colour and effect; a full queue drops it (its effect still
// advances, so the animation keeps its pace).
void queue_text(const RuntimeString& text, int32_t size, int32_t x, int32_t y, bool centred);

struct TextMeasure {
    int32_t width;    // game pixels of the measured span
    int32_t advance;  // game pixels from the span's start to the pen's end
};
// Both 0 while no font is ready.
TextMeasure measure_text(const TextCommand& command);
int32_t measure_text_width(const RuntimeString& text, int32_t size);
void draw_text_command(const TextCommand& command);
// Draws the queue in order when a font is ready; empties it in any case.
void draw_text_commands();
// The animation state of the current effect kind for this text (restarted or advanced).
LetterEffectState* letter_effect_for(const RuntimeString& text);
void step_letter_effect(LetterEffectState& state);

// The glyph of a code point at the entry's size, rasterised on first use.
FontSizeEntry& font_size_entry(int32_t size);
const Glyph& get_glyph(FontSizeEntry& entry, int32_t cp);
