// The program with a player at its keyboard, for the end-to-end test of our game folder. The
// program's own main (src/main.cpp, linked in under another name) runs on the main thread as it
// always does; the player runs on a thread of its own. The player looks at the game only while
// it holds the script lock, under which the game thread runs every update; it presses keys and
// closes the window through SDL's event queue, and has frames captured. It waits for what
// the game does, counted in the game's own updates, never for a length of time. What it sees it
// prints as "player: " lines; the test reads them, the captures and the saves once the program
// has ended.
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "game/frame/frames.h"
#include "game/frame/kit.h"
#include "game/frame/state.h"
#include "platform/window.h"
#include "render/frame_capture.h"
#include "script/script_lock.h"

int quillow_program_main(int argc, char** argv);

namespace {

std::atomic<bool> program_ended;

void say(const std::string& line) {
    std::printf("player: %s\n", line.c_str());
    std::fflush(stdout);
}

// What `look` returns, run under the script lock (between two updates of the game).
template <typename Look>
auto look_at_game(Look look) {
    decltype(look()) result{};
    auto run = [&] { result = look(); };
    with_script_lock([](void* context) { (*static_cast<decltype(run)*>(context))(); }, &run);
    return result;
}

// Waits until `ready` holds, testing it under the script lock; false (and a line saying what it
// waited for) when the program ends first, when the game has run no update for 40 seconds, or after
// 200 seconds in all. On a busy machine under a sanitizer an update can take a second or more: the
// game's own progress is the measure, not the clock.
template <typename Ready>
bool wait_for(const char* what, Ready ready) {
    int32_t updates = -1;
    auto limit = std::chrono::steady_clock::now();
    const auto last_limit = limit + std::chrono::seconds(200);  // a game that runs but never gets there
    while (!program_ended && std::chrono::steady_clock::now() < last_limit) {
        if (look_at_game(ready)) return true;
        const int32_t now_updates = look_at_game([] { return frames.loop_count; });
        if (now_updates != updates) {
            updates = now_updates;
            limit = std::chrono::steady_clock::now() + std::chrono::seconds(40);
        } else if (std::chrono::steady_clock::now() > limit) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    say(std::string("gave up waiting for ") + what);
    return false;
}

// Updates to let pass, for what the game shows or does a little after it happened.
bool let_updates_pass(int count) {
    const int32_t until = look_at_game([&] { return frames.loop_count + count; });
    return wait_for("the game to run on", [&] { return frames.loop_count >= until; });
}

void push_key(SDL_Keycode key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    if (SDL_PushEvent(&event) != 1) say(std::string("could not push a key: ") + SDL_GetError());
}

// Holds the key down until `done` holds, then lets it go.
template <typename Done>
bool press_until(SDL_Keycode key, const char* what, Done done) {
    push_key(key, true);
    const bool ok = wait_for(what, done);
    push_key(key, false);
    return ok;
}

// A frame capture the player wants: the game thread asks for it during its next update (the
// event dispatchers report each row they run), so the frame drawn after that update is captured.
std::atomic<const char*> capture_wanted;

void on_event_row(int32_t) {
    if (!capture_wanted.load(std::memory_order_relaxed)) return;
    if (const char* file = capture_wanted.exchange(nullptr)) {
        set_capture_path(std::string("./") + file);
        request_frame_capture();
    }
}

// The picture of a frame drawn from now on, as a PNG file in the game folder.
bool capture(const char* file) {
    std::filesystem::remove(file);
    capture_wanted = file;
    return wait_for(file, [&] {
        std::error_code error;
        return std::filesystem::file_size(file, error) > 0 && !error;
    });
}

FrameObject* unit() { return frames.instances_object001.newest; }
FrameObject* goal() { return frames.instances_object002.newest; }
int cell_x() { return int(num(unit(), 3)); }
int cell_y() { return int(num(unit(), 4)); }
std::string where(FrameObject* o) {
    return "cell " + std::to_string(int(num(o, 3))) + "," + std::to_string(int(num(o, 4))) + " at " +
           std::to_string(position_x(o)) + "," + std::to_string(position_y(o));
}

// Says where the unit is now, after `what`.
void say_where(const std::string& what) {
    say(look_at_game([&] { return what + where(unit()); }));
}

std::string level_stem() { return str(frames.instances_Data_general, 2).str(); }

// The level `stem` loaded, the screen transition open again (number 18 of Data_general_3), and
// the level waiting for the player's first move.
bool wait_for_level(const std::string& stem) {
    return wait_for(stem.c_str(), [&] {
        return unit() && menu_is(str_ingame) && level_stem() == stem && num(frames.instances_Data_general, 0) == 0 &&
               num(frames.instances_Data_general, 18) == 0 && num(frames.instances_Data_general, 11) == 0 &&
               num(frames.instances_Data_general_3, 18) == 0;
    });
}

// Says where the unit and the goal of the level just loaded are.
void say_level_start() {
    say_where("plays " + look_at_game(level_stem) + " from ");
    say(look_at_game([] { return goal() ? "sees the goal at " + where(goal()) : std::string("sees no goal"); }));
}

// Holds the key until the unit has moved as `moved` tells, then says where it is.
template <typename Moved>
bool move(SDL_Keycode key, const char* what, Moved moved, const char* said = "moved to ") {
    if (!press_until(key, what, moved)) return false;
    say_where(said);
    return true;
}

// Waits until the save slot keeps the level as won (3).
bool see_won(const std::string& stem) {
    if (!wait_for(("the win of " + stem + " in the save").c_str(), [&] {
            return ini_value(frames.instances_Ini_save, str_keki, RuntimeString(std::string_view(stem))) == 3;
        }))
        return false;
    say("won " + stem);
    return true;
}

// After a win the victory shows until the player presses Return to go on (from its tenth update
// on), or for a couple of seconds; then the win timer (number 20 of Data_general) stops and the
// screen transition leads to what follows.
bool go_on_after_win() {
    if (!wait_for("the victory to allow going on", [] { return num(frames.instances_Data_general, 20) >= 10; }))
        return false;
    return press_until(SDLK_RETURN, "the game to go on", [] { return num(frames.instances_Data_general, 20) == 0; });
}

// The player's part: the title, the first level, a move, an undo, the win; the second level and
// its win; the end. Then the window closes. The first step that does not come about ends the play.
void play() {
    if (!wait_for("the title", [] { return frames.group_title && frames.loop_count >= 30; })) return;
    say("sees the title");
    if (!capture("title.png")) return;
    say("captured the title");

    // Return skips the intro; a first start then enters the main world.
    if (!press_until(SDLK_RETURN, "the world", [] { return frames.group_ingame && !frames.group_title; })) return;
    say("entered the world " + look_at_game([] { return str(frames.instances_Data_general, 1).str(); }));

    if (!wait_for_level("1level")) return;
    say_level_start();
    if (!let_updates_pass(5) || !capture("level.png")) return;
    // On the save of a finished game, reaching the first level again is what a start shows.
    if (look_at_game([] { return ini_value(frames.instances_Ini_save, str_keki, RuntimeString("2level")) == 3; }))
        return;

    // The room's inner cells are 1 and 2 each way: a held key moves the unit once, then the wall
    // holds it, so how long a key stays down does not matter.
    if (!move(SDLK_RIGHT, "the move right", [] { return cell_x() == 2; })) return;
    if (!let_updates_pass(5) || !capture("moved.png")) return;
    if (!move(SDLK_z, "the undo", [] { return cell_x() == 1; }, "undid to ")) return;
    if (!let_updates_pass(5) || !capture("undone.png")) return;
    if (!move(SDLK_RIGHT, "the move right", [] { return cell_x() == 2; }) ||
        !move(SDLK_DOWN, "the move down", [] { return cell_y() == 2; }) || !see_won("1level"))
        return;
    // The victory as drawn: its blobs turn, drawn by the package's program for turned images.
    if (!let_updates_pass(20) || !capture("victory.png")) return;

    // The second level: the unit starts top right, the goal lies bottom left.
    if (!go_on_after_win() || !wait_for_level("2level")) return;
    say_level_start();
    if (!let_updates_pass(5) || !capture("level2.png")) return;
    // Escape asks for the pause menu, which this game does not have: play goes on.
    push_key(SDLK_ESCAPE, true);
    const bool escaped = let_updates_pass(5);
    push_key(SDLK_ESCAPE, false);
    if (!escaped || !let_updates_pass(5)) return;
    say("pressed Escape; the menu is " + look_at_game([] { return current_menu().str(); }));
    if (!move(SDLK_LEFT, "the move left", [] { return cell_x() == 1; }) ||
        !move(SDLK_DOWN, "the move down", [] { return cell_y() == 2; }) || !see_won("2level"))
        return;

    // The last win ends the game: the title menu comes back and tells the end.
    if (!go_on_after_win() || !wait_for("the end", [] {
            return frames.group_title && !frames.group_ingame && num(frames.instances_Data_general, 2) == 4;
        }))
        return;
    if (!let_updates_pass(5) || !capture("end.png")) return;
    say("sees the end");
}

void play_and_close() {
    play();
    let_updates_pass(10);
    say("closes the window");
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

}  // namespace

int main(int argc, char** argv) {
    frame_row_hook = on_event_row;
    // The offscreen video driver never gives a window the keyboard focus, which a desktop gives
    // the window it shows: the platform layer's test setting stands for it.
    input_focus_override = 1;
    std::thread player(play_and_close);
    const int result = quillow_program_main(argc, argv);
    program_ended = true;
    player.join();
    return result;
}
