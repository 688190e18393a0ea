/*
 * Runs a modal text entry driven by SDL text, IME and key events, plus a drawn overlay with an
 * on-screen keyboard for mouse and joystick. start_text_input reads the options and fills entered.
 * on_text_input_event, also fed by keyboard presses, grows or shrinks entered until Return or
 * Escape calls end_input. That puts the text and status into pending fields, which
 * latch_text_input moves into the latched fields the getters read. Every piece of text passes
 * through text_input_append, which applies the byte filter, the case option and the length cap.
 * The overlay fades in and out and draws the title, the entered text, the composition, a cursor
 * and the keyboard.
 */
#include "objects/text_input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "objects/case_map.h"
#include "objects/utf8.h"
#include "frame/frame_drawing.h"
#include "platform/controllers.h"
#include "platform/input.h"
#include "platform/log.h"
#include "render/draw_state.h"
#include "render/effects.h"
#include "render/image.h"
#include "render/image_files.h"
#include "render/textures.h"

TextInputState text_input;

namespace {
// Both layouts share one geometry on a 972 x 368 image: 72 x 72 keys on a pitch of 75 across
// and 74 down, and four wide keys.
constexpr int32_t key_pitch_x = 75, key_pitch_y = 74, key_size = 72;

// Keys are laid out row by row from the strings: character i of row r sits at (75*i, 74*r). For
// example, 'e' in row 1 spans 150..222 across and 74..146 down. After the rows come the wide keys
// at x 825..972 and the space bar covering the bottom strip.
constexpr KeyboardLayout make_layout(const char* name, const char* rows[4]) {
    KeyboardLayout layout{name, {}, nullptr, false};
    int n = 0;
    for (int row = 0; row < 4; ++row) {
        for (int i = 0; rows[row][i]; ++i) {
            int32_t x1 = i * key_pitch_x, y1 = row * key_pitch_y;
            layout.keys[n++] = {x1, y1, x1 + key_size, y1 + key_size, uint8_t(rows[row][i])};
        }
        // Code 8 on the first row and code 13 (spanning rows 1 and 2) go out as SDL key-down
        // events for Backspace and Return. Code 15 on the last row switches between the lower and
        // upper layouts (see press_key).
        if (row == 0) layout.keys[n++] = {825, 0, 972, 72, 8};
        if (row == 1) layout.keys[n++] = {825, 74, 972, 220, 13};
        if (row == 3) layout.keys[n++] = {825, 222, 972, 294, 15};
    }
    layout.keys[n++] = {0, 296, 972, 368, ' '};
    return layout;
}

const char* lower_rows[4] = {"1234567890-", "qwertyuiop/", "asdfghjkl:'", "zxcvbnm,.?!"};
const char* upper_rows[4] = {"1234567890-", "QWERTYUIOP/", "ASDFGHJKL:'", "ZXCVBNM,.?!"};

bool is_forbidden_byte(char c) { return c == '#' || c == '%' || c == '@' || c == '\\' || c == '{' || c == '}'; }

// The option's number from the seventh character on, as strtol with base 10 reads it.
int32_t option_number(std::string_view token) {
    // Requires more than six characters (checked by the caller). For "maxlen12", strtol reads
    // "12". A non-numeric tail gives 0.
    std::string digits(token.substr(6));
    return int32_t(std::strtol(digits.c_str(), nullptr, 10));
}

// The entered text and status wait in the pending fields until latch_text_input moves them to what
// the getters read.
void end_input(int32_t status) {
    TextInputState& t = text_input;
    t.pending_text = t.entered;
    t.active = false;
    t.pending_status = status;
    SDL_StopTextInput();
}

void take_piece(const char* text) {
    TextInputState& t = text_input;
    std::string_view piece(text);
    // A lone newline is dropped, so Return confirms the input rather than adding a line.
    if (piece == "\n") return;
    text_input_append(t.entered, RuntimeString(piece));
    // Committed text replaces whatever the IME was composing, so the preview is cleared.
    t.composition = empty_string;
}

// The caller guarantees text is not empty. A last byte below 0x80 is one ASCII character.
// Otherwise continuation bytes (10xxxxxx) are stripped, then their lead byte: for "é" (C3 A9), A9
// goes, then C3, removing two bytes.
void remove_last_character(RuntimeString& text) {
    uint32_t n = text.size();
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    if (bytes[n - 1] < 0x80) {
        --n;
    } else {
        while (n > 0 && (bytes[n - 1] & 0xC0) == 0x80) --n;
        if (n > 0 && (bytes[n - 1] & 0xC0) == 0xC0) --n;
    }
    string_resize(&text, n);
}

// Red sits in the low byte and alpha in the high byte, the same packing as rgba below.
uint32_t white(int32_t alpha) { return 0x00FFFFFFu | uint32_t(alpha) << 24; }
uint32_t rgba(int32_t r, int32_t g, int32_t b, int32_t a) {
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

// A centred white command of the text already in command.text.
void set_command(TextCommand& command, int32_t size, int32_t y) {
    // x 427 is half of the 854-wide overlay, so centred text sits on the screen's middle.
    command.size = size;
    command.x = 427, command.y = y;
    command.red = command.green = command.blue = command.alpha = 255;
    command.centred = true;
    command.first_byte = 0, command.end_byte = -1;
    command.effect = letter_effect_for(command.text);
}

// The layout's image, loaded until it is there; null (and one log line) while it is missing.
Image* keyboard_image(KeyboardLayout& layout) {
    // While the image is missing, the load is retried on every draw. missing_logged limits the log
    // to one line per layout. An image of zero width or height counts as missing.
    if (!layout.image) {
        RuntimeString path = RuntimeString("./Data/") + RuntimeString(layout.name) + RuntimeString(".png");
        layout.image = load_image_file(path, 0);
        if (layout.image && (layout.image->width <= 0 || layout.image->height <= 0)) layout.image = nullptr;
        if (!layout.image && !layout.missing_logged) {
            layout.missing_logged = true;
            log_line("Keyboard image missing, no on-screen keyboard: ", path);
        }
    }
    return layout.image;
}

// Keyboard presses become synthetic SDL events handed to on_text_input_event, so they pass through
// the same filters, caps and Return rules as physical keys.
void press_key(const KeyboardKey& key) {
    SDL_Event event{};
    if (key.code == 8 || key.code == 13) {
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = key.code;
        on_text_input_event(event);
    } else if (key.code == 15) {
        text_input.layout = text_input.layout == &keyboard_lower ? &keyboard_upper : &keyboard_lower;
    } else {
        event.type = SDL_TEXTINPUT;
        event.text.text[0] = char(key.code);
        on_text_input_event(event);
    }
}

struct KeyRect {
    int32_t x1, y1, x2, y2;
};
// Converts image coordinates to screen coordinates using the scale and offset stored by the last
// draw_keyboard. With scale 554/972, 'e' at x 150 lands at about 150*0.57+150 = 235.
KeyRect placed(const KeyboardKey& key) {
    const TextInputState& t = text_input;
    float s = t.keyboard_scale;
    return {int32_t(float(key.x1) * s + t.keyboard_left), int32_t(float(key.y1) * s + t.keyboard_top),
            int32_t(float(key.x2) * s + t.keyboard_left), int32_t(float(key.y2) * s + t.keyboard_top)};
}

void draw_keyboard() {
    TextInputState& t = text_input;
    // When the options force a case, the shift key is neither selectable nor pressable (see
    // keyboard_key_at).
    bool case_fixed = t.upper || t.lower;
    // A press acts on the selection from the previous draw. On the first draw after a start,
    // layout is still null, so no press is taken.
    if (t.layout && (is_mouse_pressed(1) || is_joystick_button_pressed(1, 1)))
        if (const KeyboardKey* key = keyboard_key_at(*t.layout, t.kx, t.ky, case_fixed)) press_key(*key);
    if (!t.layout) t.layout = t.upper ? &keyboard_upper : &keyboard_lower;

    Image* image = keyboard_image(*t.layout);
    if (!image) return;
    int32_t w = image->width, h = image->height;

    if (!t.mouse_known) {
        t.mouse_known = true;
        t.last_mouse_x = mouse_x, t.last_mouse_y = mouse_y;
    }
    // Only a change in mouse position moves the selection, so a still pointer does not override
    // joystick navigation. The mapping uses the scale and offset stored by the previous draw, and
    // only a point inside a key is taken.
    if (mouse_x != t.last_mouse_x || mouse_y != t.last_mouse_y) {
        t.last_mouse_x = mouse_x, t.last_mouse_y = mouse_y;
        if (t.keyboard_scale > 0) {
            auto x = int32_t((float(mouse_x) - t.keyboard_left) / t.keyboard_scale);
            auto y = int32_t((float(mouse_y) - t.keyboard_top) / t.keyboard_scale);
            if (keyboard_key_at(*t.layout, x, y, case_fixed)) t.kx = x, t.ky = y;
        }
    }

    float sx = get_joystick_axis(1, 1), sy = get_joystick_axis(1, 2);
    if (is_joystick_button_down(1, 12)) sy = -1;
    if (is_joystick_button_down(1, 13)) sy = 1;
    if (is_joystick_button_down(1, 14)) sx = -1;
    if (is_joystick_button_down(1, 15)) sx = 1;
    // A stick axis past 0.4 counts as a step. A held d-pad button overrides that axis.
    int32_t dx = sx > 0.4f ? 1 : sx < -0.4f ? -1 : 0;
    int32_t dy = sy > 0.4f ? 1 : sy < -0.4f ? -1 : 0;
    dx = repeat_direction(dx, t.last_dx, t.repeat_x);
    dy = repeat_direction(dy, t.last_dy, t.repeat_y);
    move_keyboard_selection(*t.layout, dx, dy, w, h, case_fixed);
    const KeyboardKey* current = keyboard_key_at(*t.layout, t.kx, t.ky, case_fixed);

    // The image is always 554 pixels wide, from x 150 to 704, and centred vertically on y 340.
    t.keyboard_scale = 554.0f / float(w);
    float height = float(h) * t.keyboard_scale;
    t.keyboard_top = 340.0f - height * 0.5f;
    t.keyboard_left = 150;

    image->upload();
    if (image->texture == 0) return;
    set_texture_filter(uint32_t(image->texture), texture_filter_linear);
    draw_texture_rect(150, int32_t(t.keyboard_top), 704, int32_t(t.keyboard_top + height), white(255),
                      uint32_t(image->texture));

    // With a forced case, the shift key is covered by a grey block.
    if (case_fixed)
        for (const KeyboardKey& key : t.layout->keys)
            if (key.code == 15) {
                KeyRect r = placed(key);
                draw_texture_rect(r.x1, r.y1, r.x2, r.y2, rgba(80, 80, 80, 255), white_texture_slot);
            }

    if (!current) return;
    KeyRect r = placed(*current);
    // The pulse swings from 100 to 255, since sin*77.5+177.5 stays within 100..255.
    auto p = std::clamp(int32_t(std::sin(float(t.blink) * 0.2f) * 155.0f * 0.5f + 177.5f), 0, 255);
    current_effect = 32;
    apply_effect(32, nullptr, 0, 0);
    draw_texture_rect(r.x1, r.y1, r.x2, r.y2, rgba(0, 0, 20, 255), white_texture_slot);
    current_effect = 0;
    uint32_t frame = rgba(0, p, 255, 255);
    // Four one-pixel bars form a frame just outside the key's edges.
    draw_texture_rect(r.x1 - 1, r.y1 - 1, r.x1, r.y2 + 1, frame, white_texture_slot);
    draw_texture_rect(r.x2, r.y1 - 1, r.x2 + 1, r.y2 + 1, frame, white_texture_slot);
    draw_texture_rect(r.x1, r.y1 - 1, r.x2 + 1, r.y1, frame, white_texture_slot);
    draw_texture_rect(r.x1, r.y2, r.x2 + 1, r.y2 + 1, frame, white_texture_slot);
}
}  // namespace

KeyboardLayout keyboard_lower = make_layout("keyboardlower", lower_rows);
KeyboardLayout keyboard_upper = make_layout("keyboardupper", upper_rows);

// --- the input

void set_text_input_text(const RuntimeString& text) { text_input.prepared_text = text; }
void set_text_input_title(const RuntimeString& text) { text_input.prepared_title = text; }

// A start while input is already active only discards the prepared text and title, so the running
// input goes on unchanged.
void start_text_input(const RuntimeString& options) {
    TextInputState& t = text_input;
    if (t.active) {
        t.prepared_text = empty_string;
        t.prepared_title = empty_string;
        return;
    }
    t.shown_title = t.prepared_title;
    t.prepared_title = empty_string;
    t.active = true;
    t.composition = empty_string;
    t.pending_text = empty_string;
    SDL_StartTextInput();

    // Options are a comma-separated list. Unknown tokens, and a bare "maxlen" or "minlen" with
    // nothing after it, are ignored. Flags from an earlier input are cleared first.
    t.upper = t.lower = t.maxlen = t.minlen = false;
    t.max_length = t.min_length = 0;
    std::string_view rest = options.view();
    while (true) {
        size_t comma = rest.find(',');
        std::string_view token = rest.substr(0, comma);
        if (token == "upper") t.upper = true;
        else if (token == "lower") t.lower = true;
        else if (token.size() > 6 && token.starts_with("maxlen")) t.maxlen = true, t.max_length = option_number(token);
        else if (token.size() > 6 && token.starts_with("minlen")) t.minlen = true, t.min_length = option_number(token);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }

    t.entered = empty_string;
    // The prepared text goes through text_input_append after the options are set, so the filter,
    // case and length cap apply to it too.
    text_input_append(t.entered, t.prepared_text);
    t.prepared_text = empty_string;
    // A null layout lets draw_keyboard choose lower or upper by the case option. (1,1) falls
    // inside the first key, '1'.
    t.layout = nullptr;
    t.kx = t.ky = 1;
}

void text_input_append(RuntimeString& target, const RuntimeString& piece) {
    const TextInputState& t = text_input;
    if (piece.empty()) return;
    RuntimeString filtered = piece;
    // Bytes listed in is_forbidden_byte become '?' before decoding. All of them are ASCII, so
    // multi-byte characters are not split.
    for (uint32_t i = 0; i < filtered.size(); ++i)
        if (is_forbidden_byte(filtered.data()[i])) filtered.data()[i] = '?';
    if (t.upper || t.lower) {
        RuntimeString mapped;
        const char* p = filtered.data();
        const char* end = p + filtered.size();
        while (p < end) {
            const char* start = p;
            int32_t cp;
            p = utf8_decode(p, end, cp);
            // Bytes that do not decode as UTF-8 are copied unchanged, so a bad sequence cannot
            // drop text.
            if (cp < 0) {  // not UTF-8: kept as it is
                string_append(&mapped, start, uint32_t(p - start));
                continue;
            }
            utf8_append(t.upper ? to_upper_codepoint(cp) : to_lower_codepoint(cp), mapped);
        }
        filtered = std::move(mapped);
    }
    string_append(&target, filtered.data(), filtered.size());
    // The cap counts code points over the whole target, not just the piece. With max 3, appending
    // "d" to "abc" leaves "abc". A cap of zero or below empties the target.
    if (t.maxlen) {
        if (t.max_length <= 0) {
            string_resize(&target, 0);
            return;
        }
        const char* p = target.data();
        const char* end = p + target.size();
        for (int32_t n = 0; p < end && n < t.max_length; ++n) {
            int32_t cp;
            p = utf8_decode(p, end, cp);
        }
        string_resize(&target, uint32_t(p - target.data()));
    }
}

// The event pump hands every event to the text input before it handles the event itself.
[[maybe_unused]] static const bool text_input_sees_events = (watch_events(on_text_input_event), true);
// Registers the active test with the frame drawing, at static initialisation like the line above.
[[maybe_unused]] static const bool text_input_covers_frame = (set_frame_cover(is_text_input_active), true);

void on_text_input_event(const SDL_Event& event) {
    TextInputState& t = text_input;
    if (!t.active) return;
    switch (event.type) {
    case SDL_TEXTINPUT:
        take_piece(event.text.text);
        break;
    case SDL_TEXTEDITING: {
        // The composition is what appending the IME text would add to entered. It is therefore
        // filtered and capped like committed text, and it is empty when entered is already at the
        // cap.
        RuntimeString copy = t.entered;
        text_input_append(copy, RuntimeString(event.edit.text));
        // The length uses min so that it cannot wrap if the appended copy ends up shorter than
        // entered.
        t.composition = string_substr(&copy, t.entered.size(), copy.size() - std::min(copy.size(), t.entered.size()));
        break;
    }
    case SDL_KEYDOWN: {
        if (event.key.state != SDL_PRESSED) break;
        SDL_Keycode code = event.key.keysym.sym;
        if (code == SDLK_RETURN || code == SDLK_ESCAPE) {
            // While the IME is composing, Return and Escape belong to the IME, so the input does
            // not end.
            if (!t.composition.empty()) break;
            // Return is refused until entered has at least min_length code points. A negative
            // minimum counts as 0. Escape always ends the input.
            if (code == SDLK_RETURN && t.minlen &&
                utf8_length(t.entered.data(), t.entered.data() + t.entered.size()) < uint32_t(std::max(t.min_length, 0)))
                break;
            end_input(code == SDLK_RETURN ? text_input_return : text_input_escape);
        } else if (code == SDLK_v && (SDL_GetModState() & KMOD_CTRL) && SDL_HasClipboardText()) {
            char* text = SDL_GetClipboardText();
            if (text) take_piece(text);
            // Clipboard text is freed whether or not it was taken. A null pointer is passed to
            // SDL_free only when the fetch failed.
            SDL_free(text);
        } else if (code == SDLK_BACKSPACE && t.composition.empty() && !t.entered.empty()) {
            remove_last_character(t.entered);
        }
        break;
    }
    default: break;
    }
}

bool is_text_input_active() { return text_input.active; }

// The status moves out of pending, so confirmed or cancelled holds only until the next latch. A
// later latch with nothing new clears them.
void latch_text_input() {
    TextInputState& t = text_input;
    t.latched_status = t.pending_status;
    t.pending_status = text_input_none;
    t.latched_text = t.pending_text;
    t.pending_text = empty_string;
}

const RuntimeString& get_entered_text() { return text_input.latched_text; }
bool text_input_confirmed() { return text_input.latched_status == text_input_return; }
bool text_input_cancelled() { return text_input.latched_status == text_input_escape; }

// --- on-screen keyboard

const KeyboardKey* keyboard_key_at(const KeyboardLayout& layout, int32_t x, int32_t y, bool case_fixed) {
    // Returns the first key whose half-open rectangle holds the point.
    for (const KeyboardKey& key : layout.keys)
        if (x >= key.x1 && x < key.x2 && y >= key.y1 && y < key.y2)
            return case_fixed && key.code == 15 ? nullptr : &key;
    return nullptr;
}

int32_t repeat_direction(int32_t d, int32_t& last, int32_t& counter) {
    if (d == last) {
        ++counter;
        // A new direction acts at once. Held, it stays silent for 15 calls and then repeats on
        // every 8th call (16, 24, 32 and so on).
        return counter >= 16 && counter % 8 == 0 ? d : 0;
    }
    last = d;
    counter = 0;
    return d;
}

void move_keyboard_selection(const KeyboardLayout& layout, int32_t dx, int32_t dy, int32_t width, int32_t height,
                             bool case_fixed) {
    if (dx == 0 && dy == 0) return;
    TextInputState& t = text_input;
    const KeyboardKey* current = keyboard_key_at(layout, t.kx, t.ky, case_fixed);
    // Moves one key pitch per step, wrapping over the image size plus the gaps, as 975 = 13*75 and
    // 370 = 5*74. Left from '1' at x 1 goes to (-75+975+1)%975 = 901, the backspace key. Up from y
    // 1 goes to 297, the space bar.
    int32_t pw = width + 3, ph = height + 2;
    int32_t x = t.kx, y = t.ky;
    // Up to three steps are taken so that the selection can leave a wide key it is still inside,
    // such as the space bar or Return.
    for (int look = 0; look < 3; ++look) {
        x = (dx * key_pitch_x + pw + x) % pw;
        y = (dy * key_pitch_y + ph + y) % ph;
        const KeyboardKey* key = keyboard_key_at(layout, x, y, case_fixed);
        // Landing on no key leaves the selection where it was.
        if (!key) return;
        if (key != current) {
            t.kx = x, t.ky = y;
            return;
        }
    }
}

// --- the overlay

void draw_text_input_overlay() {
    TextInputState& t = text_input;
    float target = t.active ? 100.0f : 0.0f;
    // Each call moves the fade a quarter of the way toward 100 while active or 0 otherwise, then
    // snaps to the target within 0.5. The dimming therefore eases out after the input ends.
    t.fade += (target - t.fade) * 0.25f;
    if (std::fabs(t.fade - target) < 0.5f) t.fade = target;
    if (t.fade <= 0) return;
    draw_texture_rect(0, 0, 854, 480, uint32_t(std::clamp(int32_t(t.fade), 0, 255)) << 24, white_texture_slot);
    if (!t.active) return;

    t.title_command.text = t.shown_title;
    set_command(t.title_command, 16, 40);
    draw_text_command(t.title_command);

    TextCommand& command = t.text_command;
    command.text = t.entered;
    string_append(&command.text, t.composition.data(), t.composition.size());
    set_command(command, 32, 140);
    // The entered part is drawn in white. The composition is then drawn from the entered text's
    // end in (255,150,150), as one centred layout.
    command.end_byte = int32_t(t.entered.size());
    draw_text_command(command);
    if (!t.composition.empty()) {
        command.green = command.blue = 150;
        command.first_byte = int32_t(t.entered.size());
        command.end_byte = -1;
        draw_text_command(command);
    }

    // This measures the command as last drawn. Without a composition that is the whole entered
    // text, and advance - width/2 is its right edge relative to the centre, where the cursor goes.
    TextMeasure m = measure_text(command);
    int32_t c = m.advance - m.width / 2;
    ++t.blink;
    // (sin*2+0.5)*255 is clamped, so the cursor is fully on for most of each cycle and fades only
    // briefly.
    auto alpha = std::clamp(int32_t((std::sin(float(t.blink) * 0.1f) * 2.0f + 0.5f) * 255.0f), 0, 255);
    draw_texture_rect(430 + c, 122, 433 + c, 158, rgba(150, 150, 150, alpha), white_texture_slot);

    // The keyboard is drawn last, on top of the text and the dimming.
    draw_keyboard();
}
