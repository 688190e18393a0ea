#include "support/frame_harness.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "objects/ini.h"
#include "objects/random.h"
#include "objects/text_input.h"
#include "online/level_requests.h"
#include "online/level_service.h"
#include "platform/platform_services.h"
#include "platform/clipboard.h"
#include "platform/controllers.h"
#include "platform/input.h"
#include "platform/window.h"
#include "app/main_loop.h"
#include "game/frame/state.h"
#include "render/image_files.h"
#include "script/lua_host.h"
#include "script/script_collection.h"
#include "script/script_lock.h"
#include "support/test_isolation.h"

namespace {

FrameHarness* active_harness = nullptr;

std::string describe(lua_State* L, int index) {
    index = lua_absindex(L, index);
    switch (lua_type(L, index)) {
    case LUA_TNIL:
        return "nil";
    case LUA_TBOOLEAN:
        return lua_toboolean(L, index) ? "boolean true" : "boolean false";
    case LUA_TNUMBER:
        if (lua_isinteger(L, index)) return "integer " + std::to_string(lua_tointeger(L, index));
        else {
            std::ostringstream text;
            text.precision(17);
            text << "number " << lua_tonumber(L, index);
            return text.str();
        }
    case LUA_TSTRING:
        return std::string("string ") + lua_tostring(L, index);
    case LUA_TTABLE: {
        std::string text = "table {";
        lua_Integer n = luaL_len(L, index);
        for (lua_Integer i = 1; i <= n; ++i) {
            lua_geti(L, index, i);
            text += (i > 1 ? ", " : "") + describe(L, -1);
            lua_pop(L, 1);
        }
        return text + "}";
    }
    default:
        return luaL_typename(L, index);
    }
}

// The stand-in of every script function the scripts do not define: upvalue 1 is its name.
int record_call(lua_State* L) {
    FrameHarness* h = active_harness;
    const char* name = lua_tostring(L, lua_upvalueindex(1));
    if (!h) return 0;
    RecordedCall call{name, {}};
    for (int i = 1, n = lua_gettop(L); i <= n; ++i) call.args.push_back(describe(L, i));
    std::string text = call.text();
    for (const std::string& start : h->unrecorded)
        if (text.compare(0, start.size(), start) == 0) return 0;
    h->calls.push_back(call);
    return 0;
}

// __index of the globals: a recorder for the name, answering with the canned results.
int global_stand_in(lua_State* L) {
    lua_pushvalue(L, 2);
    lua_pushcclosure(L, [](lua_State* L) -> int {
        int top = lua_gettop(L);
        record_call(L);
        // Canned results are kept in the registry table "harness_results"[name] as a function.
        lua_getfield(L, LUA_REGISTRYINDEX, "harness_results");
        if (!lua_istable(L, -1)) return 0;
        lua_getfield(L, -1, lua_tostring(L, lua_upvalueindex(1)));
        if (!lua_isfunction(L, -1)) return 0;
        lua_call(L, 0, LUA_MULTRET);
        return lua_gettop(L) - top - 1;
    }, 1);
    return 1;
}

class HarnessPlatformServices final : public PlatformServices {
public:
    const RuntimeString& get_language() override { return language_key(); }
    const RuntimeString& get_platform_language() override { return english; }
    uint32_t get_user_id() override { return 0; }
    const RuntimeString& get_user_name() override { return empty; }
    bool stats_ready() override { return true; }
    bool is_initialised() override { return true; }
    bool has_achievements() override { return true; }
    const RuntimeString& get_backend_name() override { return empty; }
    const RuntimeString& get_branch_name() override { return empty; }
    bool get_achievement(const RuntimeString&) override { return false; }
    void set_achievement(const RuntimeString& name) override {
        if (active_harness) active_harness->achievements.push_back(std::string(name.view()));
    }
    void clear_achievement(const RuntimeString&) override {}
    void set_stat(const RuntimeString&, float) override {}
    void open_overlay_dialog(int) override {}
    void show_store_page(uint32_t) override {}
    void run_callbacks() override {}
    bool open_url_in_overlay(const char*) override { return false; }

private:
    RuntimeString english{"English"}, empty;
};

HarnessPlatformServices harness_services;
PlatformServices* saved_services = nullptr;
void (*saved_error_box)(const char*, const char*) = nullptr;

void run_fake_level_request(LevelRequest* request) {
    FrameHarness* h = active_harness;
    if (h && h->level_requests) h->level_requests(request);
    else request->fail("networkerror");
}

// Requests a test left queued or running would otherwise run in a later test, through its
// service, and hold up its reports: they are run here (failing, unheard) and dropped. A request
// that is already finished when queued goes straight to the reports, so it comes up as soon as
// every older one is finished.
void finish_level_requests() {
    cancel_level_requests();
    auto* marker = new ReportLevelRequest;
    marker->fail("networkerror");
    enqueue_level_request(marker);
    poll_level_requests();
    if (current_level_request() == marker) {  // nothing was left: the usual case costs no thread
        poll_level_requests();
        return;
    }
    level_request_runner = [](LevelRequest* request) { request->fail("networkerror"); };
    start_level_client();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (current_level_request() != marker && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        poll_level_requests();
    }
    stop_level_client();
    EXPECT_EQ(current_level_request(), marker) << "a level-sharing request the test made never finished";
    poll_level_requests();
}

}  // namespace

std::string RecordedCall::text() const {
    std::string out = name + "(";
    for (size_t i = 0; i < args.size(); ++i) out += (i ? ", " : "") + args[i];
    return out + ")";
}

FrameHarness* current_harness() { return active_harness; }

// Input a test left behind (keys and buttons held, the pointer's place, the wheel, typed text, an
// open text entry) is not carried into the next one.
void FrameHarness::forget_input() {
    key_table.count = mouse_table.count = 0;
    pad_buttons = pad_pressed = 0;
    mouse_x = mouse_y = 0;
    wheel_x = wheel_y = 0;
    string_resize(&typed_text, 0);
    pending_window_scale = -1;
    text_input = TextInputState{};
    if (SDL_IsTextInputActive()) SDL_StopTextInput();
}

FrameHarness::FrameHarness() {
    // The test is the game thread: it holds the script lock except while a frame update runs.
    sandbox_save_folder();  // before the frame's start works out the save folder
    lock_lua();
    active_harness = this;
    lua_State* L = script_state;
    // The globals as they are now (the scripts a suite loaded, say): the test's own go at the end.
    lua_newtable(L);
    lua_pushglobaltable(L);
    for (lua_pushnil(L); lua_next(L, -2); lua_pop(L, 1)) {
        lua_pushvalue(L, -2);
        lua_pushvalue(L, -2);
        lua_rawset(L, -6);
    }
    lua_pop(L, 1);
    lua_setfield(L, LUA_REGISTRYINDEX, "harness_globals");
    lua_pushglobaltable(L);
    lua_newtable(L);
    lua_pushcfunction(L, global_stand_in);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    lua_pop(L, 1);
    lua_newtable(L);
    lua_setfield(L, LUA_REGISTRYINDEX, "harness_results");

    saved_error_box = lua_error_box;
    lua_error_box = [](const char* title, const char* text) {
        if (active_harness) active_harness->errors.push_back(std::string(title) + ": " + text);
    };
    saved_services = replace_platform_services(&harness_services);
    level_request_runner = run_fake_level_request;
    frame_row_hook = [](int32_t row) {
        if (active_harness) active_harness->rows.push_back(row);
    };
    frame_loop_pass_hook = [](int32_t loop) {
        if (active_harness) active_harness->loop_passes.push_back(loop);
    };
    frame_each_pass_hook = [](FrameObject* const* slot) {
        if (!active_harness) return;
        for (int32_t i = 0; i < frame_pass_slot_count; ++i)
            if (&(frames.*frame_pass_slots[i].slot) == slot) {
                active_harness->each_passes.push_back(i);
                return;
            }
    };
    input_focus_override = 1;
    // As the platform start-up does: a game window without the system's focus (the settings'
    // full-screen switch opens one) still hears the controller.
    SDL_SetHint("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1");
    clipboard_stand_in = &clipboard;
    seed_random(1);

    current_frame = &frames;
    // The per-update budgets count by update number, which starts again with every harness.
    frames.level_objects = {};
    frames.change_objects = {};
    // Each harness is a new run, which reads the saved window scale again.
    window_scale_loaded = false;
    if (!global_values) reset_globals();
    forget_input();
    set_frame(0);
}

FrameHarness::~FrameHarness() {
    if (frames.frame_data) frames.frame_data->leave();
    frames.clear();
    // The INI objects are gone (they saved what they held): their cached files go too, and the
    // cached pictures, read from the next test's own folder under the same names.
    reset_ini_state();
    unload_image_files();
    frames.frame_index = -1;
    frames.frame_data = nullptr;
    stop_level_client();
    finish_level_requests();
    level_request_runner = run_level_request;
    frame_row_hook = nullptr;
    frame_loop_pass_hook = nullptr;
    frame_each_pass_hook = nullptr;
    input_focus_override = -1;
    clipboard_stand_in = nullptr;
    forget_own_clipboard_copy();
    replace_platform_services(saved_services);
    lua_error_box = saved_error_box;
    lua_State* L = script_state;
    lua_pop(L, lua_result_count);
    lua_result_count = 0;
    lua_pushglobaltable(L);
    lua_pushnil(L);
    lua_setmetatable(L, -2);
    // Every global the test set, defined or changed (run_script too) is put back as it was. The
    // functions the program registers once in a process (the MF_ functions) are C functions: kept.
    lua_getfield(L, LUA_REGISTRYINDEX, "harness_globals");
    for (lua_pushnil(L); lua_next(L, -3); lua_pop(L, 1)) {
        lua_pushvalue(L, -2);
        if (lua_rawget(L, -4) == LUA_TNIL && !lua_iscfunction(L, -2)) {
            lua_pushvalue(L, -3);
            lua_pushnil(L);
            lua_rawset(L, -7);  // clearing a field the traversal is on is allowed
        }
        lua_pop(L, 1);
    }
    for (lua_pushnil(L); lua_next(L, -2); lua_pop(L, 1)) {
        lua_pushvalue(L, -2);
        lua_pushvalue(L, -2);
        lua_rawset(L, -6);
    }
    lua_pop(L, 2);
    lua_pushnil(L);
    lua_setfield(L, LUA_REGISTRYINDEX, "harness_globals");
    forget_input();
    if (pad_) {
        SDL_JoystickID id = SDL_JoystickInstanceID(pad_);
        close_all_pads();
        SDL_JoystickClose(pad_);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        JoyToKey::reset();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    active_harness = nullptr;
    unlock_lua();
}

void FrameHarness::seed_random(uint32_t seed) {
    seed_shared_random(seed);
    seed_random_int(seed);
}

void FrameHarness::tick(int n) {
    for (int i = 0; i < n; ++i) {
        forget_own_clipboard_copy();  // as the event pump does
        age_input();
        wheel_x = 0;
        wheel_y = wheel_;
        wheel_ = 0;
        for (auto [code, down] : keys_) on_key_event(code, down);
        for (auto [button, down] : mouse_) on_mouse_button_event(button, down);
        keys_.clear();
        mouse_.clear();
        // The main loop's pad steps, without the event pump (the harness opened the pad itself).
        if (pad_) {
            SDL_JoystickUpdate();
            SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE);
        }
        uint32_t mask = pad_mask(1);
        pad_pressed = mask & ~pad_buttons;
        pad_buttons = mask;
        JoyToKey::update();
        if (frames.pending_frame != -1) set_frame(frames.pending_frame);
        frame_time = 1.0f / 60.0f;
        unlock_lua();
        update_frame(&frames);
        const auto collection = std::chrono::steady_clock::now();
        collect_script_garbage();  // as the main loop does after presenting
        last_collection_seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - collection).count();
        lock_lua();
    }
}

void FrameHarness::press_key(int key) { keys_.push_back({key, true}); }
void FrameHarness::release_key(int key) { keys_.push_back({key, false}); }
void FrameHarness::press_mouse(int button) { mouse_.push_back({button, true}); }
void FrameHarness::release_mouse(int button) { mouse_.push_back({button, false}); }
void FrameHarness::move_mouse(int x, int y) {
    mouse_x = x;
    mouse_y = y;
}
void FrameHarness::wheel(int dy) { wheel_ += dy; }
void FrameHarness::connect_pad() {
    if (pad_) return;
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = Uint16(SDL_JOYSTICK_TYPE_GAMECONTROLLER);
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Harness Pad";
    int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    open_pad(index);
    pad_ = SDL_JoystickOpen(index);  // a second reference, for setting the inputs
    ASSERT_TRUE(pad_ && is_joystick_connected(1)) << SDL_GetError();
    // A virtual axis starts in the middle of its range; triggers rest at one end.
    SDL_JoystickSetVirtualAxis(pad_, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    SDL_JoystickSetVirtualAxis(pad_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
}

// Controller mask button n is game-controller button n - 1.
void FrameHarness::press_pad_button(int button) {
    connect_pad();
    if (pad_) SDL_JoystickSetVirtualButton(pad_, button - 1, 1);
}
void FrameHarness::release_pad_button(int button) {
    connect_pad();
    if (pad_) SDL_JoystickSetVirtualButton(pad_, button - 1, 0);
}
void FrameHarness::move_pad_axis(int axis, int position) {
    connect_pad();
    if (pad_) SDL_JoystickSetVirtualAxis(pad_, axis, Sint16(std::clamp(position, -32768, 32767)));
}
void FrameHarness::set_focus(bool focused) { input_focus_override = focused ? 1 : 0; }

std::vector<std::string> FrameHarness::call_names() const {
    std::vector<std::string> names;
    for (const RecordedCall& c : calls) names.push_back(c.name);
    return names;
}

int FrameHarness::call_count(const std::string& name) const {
    int n = 0;
    for (const RecordedCall& c : calls) n += c.name == name;
    return n;
}

void FrameHarness::answer(const std::string& function, CannedResults results) {
    std::string chunk = "return function() return ";
    for (size_t i = 0; i < results.size(); ++i) chunk += (i ? ", " : "") + results[i];
    chunk += " end";
    lua_State* L = script_state;
    lua_getfield(L, LUA_REGISTRYINDEX, "harness_results");
    if (luaL_dostring(L, chunk.c_str()) != LUA_OK) {
        ADD_FAILURE() << "bad canned results for " << function << ": " << lua_tostring(L, -1);
        lua_pop(L, 2);
        return;
    }
    lua_setfield(L, -2, function.c_str());
    lua_pop(L, 1);
}

void FrameHarness::define(const std::string& global, const std::string& chunk) {
    run_script(global + " = " + chunk);
}

void FrameHarness::run_script(const std::string& code) {
    lua_State* L = script_state;
    if (luaL_dostring(L, code.c_str()) != LUA_OK) {
        ADD_FAILURE() << lua_tostring(L, -1);
        lua_pop(L, 1);
    }
}

std::vector<std::string> FrameHarness::results(const std::string& expression) {
    lua_State* L = script_state;
    int top = lua_gettop(L);
    std::string chunk = "return " + expression;
    if (luaL_loadstring(L, chunk.c_str()) != LUA_OK || lua_pcall(L, 0, LUA_MULTRET, 0) != LUA_OK) {
        std::vector<std::string> error{std::string("error ") + lua_tostring(L, -1)};
        lua_settop(L, top);
        return error;
    }
    std::vector<std::string> values;
    for (int i = top + 1; i <= lua_gettop(L); ++i) values.push_back(describe(L, i));
    lua_settop(L, top);
    return values;
}

std::string lua_number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}

void FrameHarness::clear_records() {
    calls.clear();
    rows.clear();
    loop_passes.clear();
    each_passes.clear();
    errors.clear();
}

int FrameHarness::pass_count(const std::string& body) const {
    auto count = [](const std::vector<int32_t>& passes, int32_t id) {
        return int(std::count(passes.begin(), passes.end(), id));
    };
    for (int32_t loop = 0; loop < named_loop_count; ++loop)
        if (body == std::string("loop_") + loop_table_entries[loop].name) return count(loop_passes, loop);
    for (int32_t pass = 0; pass < frame_pass_slot_count; ++pass)
        if (body == frame_pass_slots[pass].name) return count(each_passes, pass);
    ADD_FAILURE() << body << " is neither a named loop's body nor a for-each pass";
    return -1;
}

std::vector<std::string> FrameHarness::row_names() const {
    std::vector<std::string> names;
    for (int32_t row : rows) names.push_back(frame_event_rows[row].name);
    return names;
}
