// The pad list, player-1 queries, pad masks and JoyToKey.
#include "platform/controllers.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/log.h"
#include "runtime/numbers.h"

// Keeps the list of opened SDL pads and answers player 1's pad queries from whichever pad is
// active. read_ignore_lists must run before pads are opened, because open_pad marks a pad as
// ignored from the lists at that moment. handle_pad_event opens and closes pads as devices come
// and go, and it switches the active pad to whichever pad the player last touched. pad_mask folds
// the left stick's direction and the held buttons into one bit mask. JoyToKey gives every control
// a small id and a text form; its update reads pad_pressed, so pad_pressed must hold this tick's
// bits before update is called.
uint32_t pad_buttons, pad_pressed;

namespace {

// One opened device: a game controller with the joystick beneath it, or a plain joystick alone.
// close_pad closes only the controller when there is one, so the joystick is not closed a second
// time.
struct Pad {
    SDL_Joystick* joystick = nullptr;
    SDL_GameController* controller = nullptr;  // null for a plain joystick
    int instance_id = 0;
    int device_index = 0;
    int button_count = 0, hat_count = 0;  // plain joysticks only
    RuntimeString joystick_name;
    RuntimeString controller_name;
    // Built the same way as the entries parse_device_ids stores, so contains can compare the two
    // directly.
    uint32_t vendor_product = 0;  // vendor << 16 | product
    bool ignored = false;
};

// Each Pad sits behind a unique_ptr so its address stays the same when the vector grows;
// active_pad points into this list.
std::vector<std::unique_ptr<Pad>> pads;
// Null while no pad is active. It is set to each newly opened pad and cleared when that pad's
// device is removed.
Pad* active_pad;
std::vector<uint32_t> ignore_devices, ignore_devices_except;

// Linear search by SDL instance id. It returns null for devices that never opened.
Pad* find_pad(SDL_JoystickID instance_id) {
    for (auto& pad : pads)
        if (pad->instance_id == instance_id) return pad.get();
    return nullptr;
}

void close_pad(Pad& pad) {
    if (pad.controller) SDL_GameControllerClose(pad.controller);
    else SDL_JoystickClose(pad.joystick);
}

// An ignored pad becomes active only when every pad is ignored.
void choose_pad(Pad* pad) {
    if (!pad) return;
    // An ignored pad is refused while at least one pad that is not ignored exists.
    if (pad->ignored && std::any_of(pads.begin(), pads.end(), [](auto& p) { return !p->ignored; })) return;
    active_pad = pad;
}

// Only player 1 has a pad; any other player number reads as disconnected.
Pad* player_pad(int player) { return player == 1 ? active_pad : nullptr; }

// A hat index the device lacks reads as not pressed instead of being passed to SDL.
bool hat_has(SDL_Joystick* joystick, int hat, int count, uint8_t bit) {
    return hat < count && (SDL_JoystickGetHat(joystick, hat) & bit);
}

// Hat bits in the order up, down, left, right.
constexpr uint8_t hat_bits[4] = {SDL_HAT_UP, SDL_HAT_DOWN, SDL_HAT_LEFT, SDL_HAT_RIGHT};

// A list of "0x<vendor> ... 0x<product>" pairs.
void parse_device_ids(const char* text, std::vector<uint32_t>& list) {
    // Each pair is the first "0x" number, taken as the vendor, followed by the next "0x" number,
    // taken as the product; any text between them is skipped. A vendor with no product after it
    // ends the scan without adding an entry.
    const char* p = text;
    for (;;) {
        const char* vendor_at = std::strstr(p, "0x");
        if (!vendor_at) return;
        char* end = nullptr;
        uint32_t vendor = uint32_t(std::strtoul(vendor_at, &end, 0));
        const char* product_at = std::strstr(end, "0x");
        if (!product_at) return;
        uint32_t product = uint32_t(std::strtoul(product_at, &end, 0));
        // For example, "0x045e ... 0x028e" adds 0x045E028E. The product is cut to 16 bits.
        list.push_back(vendor << 16 | (product & 0xFFFF));
        p = end;
    }
}

// A value that begins with '@' names a file whose text holds the list. An unset hint or a file
// that cannot be loaded leaves the list as it was. Entries are appended, never replaced.
void read_device_id_hint(const char* hint, std::vector<uint32_t>& list) {
    const char* value = SDL_GetHint(hint);
    if (!value) return;
    if (value[0] != '@') {
        parse_device_ids(value, list);
        return;
    }
    if (void* file_text = SDL_LoadFile(value + 1, nullptr)) {
        parse_device_ids(static_cast<const char*>(file_text), list);
        SDL_free(file_text);
    }
}

bool contains(const std::vector<uint32_t>& list, uint32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// JoyToKey state.
int pressed_id = -1, last_pressed_id = -1;
// Indices 0-5 are axes 1-6. axis_state holds the side (-1, 0 or 1) each axis was on at the last
// update; axis_entered holds the side it moved onto during that update, and 0 otherwise.
int axis_state[6], axis_entered[6];

// JoyToKey id of pad buttons 1-15 (-1: the guide button has none).
constexpr int button_ids[15] = {0, 1, 2, 3, 9, -1, 8, 4, 5, 6, 7, 144, 146, 147, 145};

// Pad button of a JoyToKey id, 0 for none.
int button_of_id(int id) {
    // The inverse of button_ids, for example id 9 (back) is button 5. Id 10 (guide) and every axis
    // id give 0.
    switch (id) {
        case 0: return 1;
        case 1: return 2;
        case 2: return 3;
        case 3: return 4;
        case 4: return 8;
        case 5: return 9;
        case 6: return 10;
        case 7: return 11;
        case 8: return 7;
        case 9: return 5;
        case 144: return 12;
        case 145: return 15;
        case 146: return 13;
        case 147: return 14;
        default: return 0;
    }
}

struct NamedId {
    const char* name;
    int id;
};

// SDL's control names, returned by get_mapping. Each axis appears once, under its + id.
constexpr NamedId mapping_names[] = {
    {"a", 0}, {"b", 1}, {"x", 2}, {"y", 3}, {"leftstick", 4}, {"rightstick", 5}, {"leftshoulder", 6},
    {"rightshoulder", 7}, {"start", 8}, {"back", 9}, {"guide", 10}, {"leftx", 128}, {"lefty", 130},
    {"rightx", 132}, {"righty", 134}, {"lefttrigger", 136}, {"righttrigger", 138}, {"dpup", 144},
    {"dpright", 145}, {"dpdown", 146}, {"dpleft", 147},
};

// Names that name2_to_id accepts. "leftx" and "leftx+" both give the + id 128.
constexpr NamedId control_names[] = {
    {"a", 0}, {"b", 1}, {"x", 2}, {"y", 3}, {"leftstick", 4}, {"rightstick", 5}, {"leftshoulder", 6},
    {"rightshoulder", 7}, {"start", 8}, {"back", 9}, {"leftx", 128}, {"leftx+", 128}, {"leftx-", 129},
    {"lefty+", 130}, {"lefty-", 131}, {"rightx", 132}, {"lefttrigger", 136}, {"righttrigger", 138},
    {"dpup", 144}, {"dpright", 145}, {"dpdown", 146}, {"dpleft", 147},
};

// The texts that id_to_text produces. An axis written without a sign, such as "a1", gives its +
// id.
constexpr NamedId binding_texts[] = {
    {"b0", 0}, {"b1", 1}, {"b2", 2}, {"b3", 3}, {"b4", 4}, {"b5", 5}, {"b6", 6}, {"b7", 7}, {"b8", 8}, {"b9", 9},
    {"a0+", 128}, {"a0-", 129}, {"a1+", 130}, {"a1-", 131}, {"a2+", 132}, {"a2-", 133},
    {"a3+", 134}, {"a3-", 135}, {"a4+", 136}, {"a4-", 137}, {"a5+", 138}, {"a5-", 139},
    {"a0", 128}, {"a1", 130}, {"a2", 132}, {"a3", 134}, {"a4", 136}, {"a5", 138},
    {"h0.1", 144}, {"h0.2", 145}, {"h0.4", 146}, {"h0.8", 147},
};

// The first row whose name matches wins; -1 when no row matches.
template <size_t N>
int find_named_id(const NamedId (&table)[N], std::string_view name) {
    for (const NamedId& row : table)
        if (name == std::string_view(row.name)) return row.id;
    return -1;
}

}  // namespace

// Both hints are read before either is emptied. After that, listed devices still open, are marked
// ignored and are passed over by choose_pad. close_all_pads empties the lists, so this must run
// again before pads are reopened.
void read_ignore_lists() {
    read_device_id_hint("SDL_GAMECONTROLLER_IGNORE_DEVICES", ignore_devices);
    read_device_id_hint("SDL_GAMECONTROLLER_IGNORE_DEVICES_EXCEPT", ignore_devices_except);
    SDL_SetHintWithPriority("SDL_GAMECONTROLLER_IGNORE_DEVICES", "", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority("SDL_GAMECONTROLLER_IGNORE_DEVICES_EXCEPT", "", SDL_HINT_OVERRIDE);
}

void open_pad(int index) {
    SDL_GameController* controller = nullptr;
    SDL_Joystick* joystick = nullptr;
    // If SDL does not know the device as a controller, or opening it as one fails, it is opened as
    // a plain joystick.
    if (SDL_IsGameController(index) && (controller = SDL_GameControllerOpen(index)))
        joystick = SDL_GameControllerGetJoystick(controller);
    else
        joystick = SDL_JoystickOpen(index);
    if (!joystick) {
        log_line("Could not open joystick: ", int32_t(index));
        if (controller) SDL_GameControllerClose(controller);
        return;
    }
    for (auto& pad : pads) {
        if (pad->joystick != joystick) continue;
        // Opened already (SDL also announces the devices present at start-up).
        if (controller) SDL_GameControllerClose(controller);
        else SDL_JoystickClose(joystick);
        return;
    }

    auto pad = std::make_unique<Pad>();
    pad->joystick = joystick;
    pad->controller = controller;
    pad->instance_id = SDL_JoystickInstanceID(joystick);
    pad->device_index = index;
    // Only plain joysticks need these counts; is_joystick_button_down lays their buttons and hats
    // out from them.
    if (!controller) {
        pad->button_count = SDL_JoystickNumButtons(joystick);
        pad->hat_count = SDL_JoystickNumHats(joystick);
    }
    if (const char* name = SDL_JoystickName(joystick)) pad->joystick_name = name;
    if (controller)
        if (const char* name = SDL_GameControllerName(controller)) pad->controller_name = name;
    Uint16 vendor = 0, product = 0;
    SDL_GetJoystickGUIDInfo(SDL_JoystickGetGUID(joystick), &vendor, &product, nullptr, nullptr);
    pad->vendor_product = uint32_t(vendor) << 16 | product;
    // When the ignore list has entries, a pad is listed if it is on that list and the except list
    // is not consulted. Otherwise a pad is listed if it is absent from the except list.
    const bool listed = !ignore_devices.empty() ? contains(ignore_devices, pad->vendor_product)
                                                : !contains(ignore_devices_except, pad->vendor_product);
    // With both lists empty, no pad is ignored. Setting the Steam virtual gamepad hint to true
    // stops any pad from being ignored.
    pad->ignored = !SDL_GetHintBoolean("SDL_GAMECONTROLLER_ALLOW_STEAM_VIRTUAL_GAMEPAD", SDL_FALSE) &&
                   (!ignore_devices.empty() || !ignore_devices_except.empty()) && listed;
    log_line("Create joystick: ", int32_t(index), " ", int32_t(pad->instance_id), " ", pad->joystick_name, " ",
             pad->controller_name, " ", pad->vendor_product, " ", int32_t(pad->ignored));

    // The newest pad becomes active directly, even when it is ignored, without going through
    // choose_pad.
    active_pad = pad.get();
    pads.push_back(std::move(pad));
    log_line("Add joystick: ", active_pad->joystick_name);
}

// This also empties the ignore lists.
void close_all_pads() {
    for (auto& pad : pads) close_pad(*pad);
    pads.clear();
    active_pad = nullptr;
    ignore_devices.clear();
    ignore_devices_except.clear();
}

void handle_pad_event(const SDL_Event& e) {
    switch (e.type) {
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            // A controller's buttons count through its controller events.
            if (Pad* pad = find_pad(e.jbutton.which); pad && !pad->controller) choose_pad(pad);
            break;
        case SDL_CONTROLLERAXISMOTION:
            // Only axes 0 and 1 (the left stick's x and y) count, and only past 70% of full
            // travel. Stick drift and the triggers therefore never switch pads.
            if (e.caxis.axis <= 1 && std::abs(float(e.caxis.value) / 32767.0f) >= 0.7f) choose_pad(find_pad(e.caxis.which));
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            choose_pad(find_pad(e.cbutton.which));
            break;
        case SDL_JOYDEVICEADDED:
            open_pad(e.jdevice.which);
            break;
        // On removal, jdevice.which is the instance id; on arrival it is the device index. Another
        // pad becomes active only when it is next used.
        case SDL_JOYDEVICEREMOVED: {
            log_line("Device removed: ", int32_t(e.jdevice.which));
            if (active_pad && active_pad->instance_id == e.jdevice.which) active_pad = nullptr;
            auto it = std::find_if(pads.begin(), pads.end(), [&](auto& p) { return p->instance_id == e.jdevice.which; });
            if (it == pads.end()) break;
            log_line("Removing joystick (device index): ", int32_t((*it)->device_index));
            close_pad(**it);
            pads.erase(it);
            break;
        }
        default:
            break;
    }
}

bool is_joystick_connected(int player) { return player_pad(player) != nullptr; }

bool is_joystick_button_down(int player, int n) {
    Pad* pad = player_pad(player);
    const int k = n - 1;
    if (!pad || k < 0) return false;
    // n is 1-based, so SDL controller button k = n - 1 is asked for, up to 20.
    if (pad->controller) return k <= 20 && SDL_GameControllerGetButton(pad->controller, SDL_GameControllerButton(k)) == 1;
    // A plain joystick: buttons 0-10 as controller buttons 1-11, hat 0 as the d-pad (12-15),
    // buttons 11 on as 16 on, further hats after the last button.
    if (k >= 11 && k <= 14) return hat_has(pad->joystick, 0, pad->hat_count, hat_bits[k - 11]);
    // Example: n = 12 gives k = 11, which is hat 0 up; n = 16 gives k = 15, which is joystick
    // button 11.
    const int button = k > 10 ? k - 4 : k;
    if (button < pad->button_count) return SDL_JoystickGetButton(pad->joystick, button) == 1;
    const int j = button - pad->button_count;
    return hat_has(pad->joystick, j / 4, pad->hat_count, hat_bits[j % 4]);
}

bool is_joystick_button_pressed(int player, int n) {
    // Reads bit n + 3 of pad_pressed, the same layout pad_mask uses. The range check keeps the
    // shift inside 32 bits.
    return player == 1 && n + 3 >= 0 && n + 3 < 32 && (pad_pressed >> (n + 3) & 1);
}

float get_joystick_axis(int player, int axis) {
    Pad* pad = player_pad(player);
    if (!pad) return 0.0f;
    if (pad->controller) {
        if (axis < 1 || axis > 6) return 0.0f;
        // Controller axes 1-6 are SDL axes 0-5; any other number reads 0. The SDL value -32768
        // comes out slightly below -1.
        return float(SDL_GameControllerGetAxis(pad->controller, SDL_GameControllerAxis(axis - 1))) / 32767.0f;
    }
    return float(SDL_JoystickGetAxis(pad->joystick, axis - 1)) / 32767.0f;
}

const RuntimeString& get_joystick_name(int player) {
    Pad* pad = player_pad(player);
    if (!pad) return empty_string;
    return pad->controller ? pad->controller_name : pad->joystick_name;
}

// A dead zone of 0.15 on each side. Outside it, the value is rescaled by 1/0.85 and moved out by
// 0.01, so a reading just past the zone gives 0.01 rather than 0. Example: 0.5 gives 0.35 ×
// 1.17647 + 0.01 ≈ 0.42. A full 1.0 gives 1.01, which is clamped to 1.
float stick_axis(int player, int axis) {
    const float c = get_joystick_axis(player, axis);
    float v = 0.0f;
    if (c > 0.15f) v = (c - 0.15f) * 1.1764705f + 0.01f;
    else if (c < -0.15f) v = (c + 0.15f) * 1.1764705f - 0.01f;
    return std::clamp(v, -1.0f, 1.0f);
}

int stick_direction(int player) {
    // SDL's y grows downward, so it is negated here.
    const float x = stick_axis(player, 1), y = -stick_axis(player, 2);  // up is positive
    // The directions run counter-clockwise from 0 right: 1 up-right, 2 up, 3 up-left, 4 left, 5
    // down-left, 6 down, 7 down-right. Both axes within 0.4 give 8.
    if (std::abs(x) < 0.4f && std::abs(y) < 0.4f) return 8;
    if (x > 0.4f) return y > 0.4f ? 1 : y < -0.4f ? 7 : 0;
    if (x < -0.4f) return y > 0.4f ? 3 : y < -0.4f ? 5 : 4;
    return y > 0.4f ? 2 : 6;
}

uint32_t direction_bits(int player) {
    // Indexed by stick_direction. For example, 1 (up-right) gives 9 = 1 (up) | 8 (right), and 8
    // (none) gives 0.
    static constexpr uint32_t bits[9] = {8, 9, 1, 5, 4, 6, 2, 10, 0};
    return bits[stick_direction(player)];
}

uint32_t pad_mask(int player) {
    uint32_t mask = direction_bits(player);
    // Buttons 1-23 take bits 4-26.
    for (int n = 1; n <= 23; ++n)
        if (is_joystick_button_down(player, n)) mask |= 1u << (n + 3);
    return mask;
}

bool is_pad_button_down(int id) {
    if (int button = button_of_id(id)) return is_joystick_button_down(1, button);
    // Axis ids map to index (id - 128) / 2, and an even id is the + side; for example, 131 is axis
    // 1 on its - side. The answer is the state from the last JoyToKey::update.
    if (id >= 128 && id <= 139) return axis_state[(id - 128) / 2] == (id % 2 == 0 ? 1 : -1);
    return false;
}

bool is_pad_button_pressed(int id) {
    if (int button = button_of_id(id)) return is_joystick_button_pressed(1, button);
    // True only during the update in which the axis moved onto that side.
    if (id >= 128 && id <= 139) return axis_entered[(id - 128) / 2] == (id % 2 == 0 ? 1 : -1);
    return false;
}

void JoyToKey::reset() {
    // Only the held sides are cleared, so an axis still held counts as newly entered at the next
    // update.
    std::fill(std::begin(axis_state), std::end(axis_state), 0);
}

void JoyToKey::update() {
    pressed_id = -1;
    // pressed_id ends as the last control found, in the order buttons 1-15 and then axes, so an
    // axis entry overrides a button. last_pressed_id follows buttons only.
    for (int n = 1; n <= 15; ++n) {
        const int id = button_ids[n - 1];
        if (id >= 0 && is_joystick_button_pressed(1, n)) pressed_id = last_pressed_id = id;
    }
    for (int k = 0; k < 6; ++k) {
        const float v = stick_axis(1, k + 1);
        axis_entered[k] = 0;
        // An axis counts as entered only when it moves onto a side it was not already on; holding
        // it there does not repeat the entry.
        if (v > 0.4f && axis_state[k] != 1) {
            axis_entered[k] = 1;
            pressed_id = 128 + 2 * k;
        } else if (v < -0.4f && axis_state[k] != -1) {
            axis_entered[k] = -1;
            pressed_id = 129 + 2 * k;
        }
        axis_state[k] = v > 0.4f ? 1 : v < -0.4f ? -1 : 0;
    }
}

bool JoyToKey::is_any_pressed() { return pressed_id != -1; }
int JoyToKey::get_pressed() { return pressed_id; }
int JoyToKey::get_last_pressed() { return last_pressed_id; }

const RuntimeString& JoyToKey::get_mapping(int id) {
    // The names are built as RuntimeStrings once, so a reference to them can be returned. An
    // unknown id logs a line and returns empty_string.
    static const auto names = [] {
        std::vector<std::pair<int, RuntimeString>> made;
        for (const NamedId& row : mapping_names) made.emplace_back(row.id, RuntimeString(row.name));
        return made;
    }();
    for (const auto& [row_id, name] : names)
        if (row_id == id) return name;
    log_line("JoyToKey::get_mapping not found: ", int32_t(id));
    return empty_string;
}

RuntimeString JoyToKey::id_to_text(int id) {
    RuntimeString text;
    // Examples: 3 gives "b3", 131 gives "a1-", and 146 gives "h0.4". Hat ids 144-147 give bits 1,
    // 2, 4 and 8, matching binding_texts.
    if (id < 128) {
        text = "b";
        string_append(text, string_from_int(id).view());
    } else if (id < 144) {
        text = "a";
        string_append(text, string_from_int((id - 128) / 2).view());
        string_append(text, id % 2 == 0 ? "+" : "-");
    } else {
        text = "h";
        string_append(text, string_from_int((id - 144) / 4).view());
        string_append(text, ".");
        string_append(text, string_from_int(1 << ((id - 144) % 4)).view());
    }
    return text;
}

int JoyToKey::name_to_id(const RuntimeString& text) {
    const std::string_view t = text.view();
    if (t.empty()) return -1;
    const int id = find_named_id(binding_texts, t);
    if (id >= 0) return id;
    // A digit and a sign, with or without a leading "-": a keyboard binding, not a pad one.
    std::string_view rest = t.front() == '-' ? t.substr(1) : t;
    if (rest.size() == 2 && rest[0] >= '0' && rest[0] <= '9' && (rest[1] == '+' || rest[1] == '-')) return -1;
    log_line("JoyToKey::name_to_id not found: ", text);
    return -1;
}

int JoyToKey::name2_to_id(const RuntimeString& name) {
    // Empty text returns -1 without logging.
    if (name.empty()) return -1;
    const int id = find_named_id(control_names, name.view());
    if (id < 0) log_line("JoyToKey::name2_to_id not found: ", name);
    return id;
}
