#pragma once
// A headless "Everything" for tests of the game frame: it runs the real frame update tick by
// tick with injected keys, mouse, wheel, controller buttons and window focus, without a window
// or drawing. Every call from the frame into a script function the scripts do not define goes
// to a recording stand-in that logs its name and arguments and answers with canned results;
// dispatcher rows, named-loop passes and for-each passes report their runs. The level client,
// the platform services and the message box are replaced for the harness's life. Between ticks
// the test holds the script lock, as the game thread does while it runs events.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/frame/frames.h"

class LevelRequest;
struct _SDL_Joystick;

// One argument as the recording script saw it: its Lua type and its value as text
// ("integer 3", "number 2.5", "string menu", "boolean true", "nil", "table {integer 1, ...}").
struct RecordedCall {
    std::string name;
    std::vector<std::string> args;
    std::string text() const;  // name(arg, arg, ...)
};

// A canned result of a recorded function: a Lua value written as a chunk ("3", "'text'", "true",
// "{1, 2}").
using CannedResults = std::vector<std::string>;

class FrameHarness {
public:
    FrameHarness();
    ~FrameHarness();
    FrameHarness(const FrameHarness&) = delete;
    FrameHarness& operator=(const FrameHarness&) = delete;

    Frames& frame() { return frames; }

    // Runs n frame updates, each followed by the tick's collection of the script state as the main
    // loop runs it. The first after construction is the frame's first update (set-up and
    // start-of-frame events).
    void tick(int n = 1);
    // How long the last tick's collection took.
    double last_collection_seconds = 0;
    // Input for the next tick: a press lasts one tick and the key or button stays held until
    // released; pad buttons are numbered as the controller mask numbers them (1-23). The first
    // pad input connects a virtual game controller, which stays connected for the harness's
    // life; until then the game sees no pad.
    void press_key(int key);
    void release_key(int key);
    void press_mouse(int button);  // 1 left, 2 middle, 3 right
    void release_mouse(int button);
    void move_mouse(int x, int y);  // play-area coordinates
    void wheel(int dy);
    void press_pad_button(int button);
    void release_pad_button(int button);
    // A stick or trigger axis (0-5: left x, left y, right x, right y, left and right trigger) at
    // a raw position from -32768 to 32767; the triggers rest at -32768.
    void move_pad_axis(int axis, int position);
    void set_focus(bool focused);

    // --- The recording script
    std::vector<RecordedCall> calls;
    // Names of the recorded calls, in order.
    std::vector<std::string> call_names() const;
    // How many recorded calls went to that function.
    int call_count(const std::string& name) const;
    // Calls answered but not recorded: those whose text begins with one of these. By default the
    // mod hooks that the frame sends every tick and on every click and key; a test of them takes
    // them out.
    std::vector<std::string> unrecorded{"do_mod_hook(string always,", "do_mod_hook(string mouse_click,",
                                        "do_mod_hook(string keyboard_input,", "do_mod_hook(string keyboard_hold,"};
    // Canned results per function name (every call returns them).
    void answer(const std::string& function, CannedResults results);
    // Defines a script global for real, from a chunk ("function(a) return a end").
    void define(const std::string& global, const std::string& chunk);
    // Runs script code as the game's scripts would (MF_ functions are globals).
    void run_script(const std::string& code);
    // Evaluates a script expression (an MF_ call, say) and describes each value it gives, as the
    // recording script describes arguments; a script error gives the one entry "error <text>".
    std::vector<std::string> results(const std::string& expression);
    // Error boxes the player would have seen.
    std::vector<std::string> errors;

    // --- What ran, in order: the dispatchers' table rows, the passes of named loops (by Loop
    // number) and the for-each passes (by their place in frame_pass_slots)
    std::vector<int32_t> rows;
    std::vector<int32_t> loop_passes;
    std::vector<int32_t> each_passes;
    void clear_records();
    // How many passes ran of the named loop whose body this is ("loop_<name>") or of the for-each
    // pass of this name; a name that is neither fails the test.
    int pass_count(const std::string& body) const;
    // The names of the rows called, in order.
    std::vector<std::string> row_names() const;

    // --- Fakes
    // The level client runs requests through this instead of the network (default: every
    // request fails with "networkerror").
    std::function<void(LevelRequest*)> level_requests;
    std::vector<std::string> achievements;  // set through the platform services
    RuntimeString clipboard;                // the system clipboard as the game sees it
    // Seeds both random generators.
    static void seed_random(uint32_t seed);

private:
    static void forget_input();
    void connect_pad();
    _SDL_Joystick* pad_ = nullptr;
    std::vector<std::pair<int, bool>> keys_, mouse_;
    int wheel_ = 0;
};

// The harness of the running test (null when none); the recording script reaches it.
FrameHarness* current_harness();

// A number as script text that reads back bit for bit (a fixed value, say).
std::string lua_number(double value);
