#pragma once
// The event kit: the moves that the game's events, loop bodies, passes and script functions
// make again and again, each written once. Events reach objects through their instance lists:
// a single data object is read through its list's newest instance (the placeholder instance when
// the list is empty), a selection is narrowed in place on the list's chain, and script functions
// are called with typed arguments built here.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <tuple>

#include "objects/active.h"
#include "objects/random.h"
#include "frame/frame.h"
#include "frame/instance_list.h"
#include "platform/outside_name.h"
#include "runtime/numbers.h"
#include "runtime/runtime_string.h"
#include "script/lua_host.h"

class Active;
class Frames;

// --- Named loops

// The running flag and index of one named loop. The index counts the passes of the current run
// (0 in the first); clearing the flag ends the run after the pass.
struct LoopState {
    uint8_t running;
    int32_t index;
};

// Runs nested deeper than this are refused: a script that starts a running loop again from its
// own pass would otherwise recurse until the stack runs out.
constexpr int32_t max_named_loop_depth = 64;
extern int32_t named_loop_depth;
void report_named_loop_too_deep(int32_t loop);

// In test builds, told of every pass of a named loop (its Loop number) and of every for-each
// pass (the address of its slot), as the dispatchers' row records are.
extern void (*frame_loop_pass_hook)(int32_t loop);
extern void (*frame_each_pass_hook)(FrameObject* const* slot);

// One run of a named loop with `count` passes. A count of 0 or less runs no pass but leaves the
// flag set; a nested run of the same loop resets its flag and index, and the outer run goes on
// from what the inner run left.
template <class F>
inline void run_named_loop(F& frame, LoopState& state, void (F::*body)(), int32_t count, int32_t loop) {
    state.running = 1;
    state.index = 0;
    if (count <= 0) return;
    if (named_loop_depth >= max_named_loop_depth) {
        report_named_loop_too_deep(loop);
        return;
    }
    struct Depth {
        Depth() { ++named_loop_depth; }
        ~Depth() { --named_loop_depth; }
    } depth;
    while (state.index < count) {
#ifdef QUILLOW_EVENT_TRACE
        if (frame_loop_pass_hook) frame_loop_pass_hook(loop);
#endif
        (frame.*body)();
        if (!state.running) break;
        ++state.index;
    }
}

// The loop-name table: FNV-1a 64 over the name, folded A-Z to a-z by the lookup.
enum class Loop : uint16_t;
struct LoopTableEntry {
    const char* name;
    Loop loop;
};
extern const LoopTableEntry loop_table_entries[];
void install_loop_table(Frames& frame);
// The loop of that name (A-Z folded to lower case, nothing else), or -1.
int32_t find_named_loop(const char* name, size_t length);
uint64_t loop_name_hash(const char* name, size_t length);

// --- Condition state

// A once condition: acts on the first update of every unbroken run of updates in which the
// event's earlier conditions hold. The stamp is the update count + 2 of the last holding update;
// it is compared as a serial number, so the update count's wrap does not make it act twice.
inline bool once_condition(uint32_t& stamp, int32_t update_count) {
    uint32_t old = stamp;
    stamp = uint32_t(update_count) + 2;
    return int32_t(uint32_t(update_count) - old) >= 0;
}

// A timer condition: adds this tick's time step; acts (and takes the period off) when the sum
// reaches the period.
inline bool timer_condition(float& timer, double period) {
    double sum = double(timer) + double(frame_time);
    if (sum < period) {
        timer = float(sum);
        return false;
    }
    timer = float(sum - period);
    return true;
}

// A count of things made in one update, held to a limit: true while `made` is below the limit
// (the caller counts what it makes); the count starts again in every update.
struct UpdateBudget {
    int32_t made;
    int32_t update;  // the update counted in, + 1
};
inline bool within_budget(UpdateBudget& budget, int32_t limit, int32_t update_count) {
    if (budget.update != update_count + 1) budget = {0, update_count + 1};
    return budget.made < limit;
}

// --- Single objects: the newest instance of a list, else the placeholder instance

inline FrameObject* newest(const InstanceList& list) { return list.newest ? list.newest : placeholder_instance; }
inline ObjectVariables& variables_of(FrameObject* instance) {
    return instance->variables ? *instance->variables : *placeholder_instance->variables;
}
inline bool exists(const InstanceList& list) { return list.newest != nullptr; }
// For the lists that set-up fills with one instance: only the newest moves to the front of its
// layer. Without one nothing moves (the placeholder instance is on no layer).
inline void newest_to_front(const InstanceList& list) {
    if (list.newest) move_to_front(list.newest);
}
inline int32_t instance_count(const InstanceList& list) { return list.instance_count(); }

inline double num(const InstanceList& list, int k) { return variables_of(newest(list)).values[k]; }
inline const RuntimeString& str(const InstanceList& list, int k) { return variables_of(newest(list)).strings[k]; }
inline bool flag(const InstanceList& list, int k) { return (variables_of(newest(list)).flags >> k) & 1; }
inline double num(FrameObject* o, int k) { return variables_of(o).values[k]; }
inline const RuntimeString& str(FrameObject* o, int k) { return variables_of(o).strings[k]; }
inline bool flag(FrameObject* o, int k) { return (variables_of(o).flags >> k) & 1; }
// String variable k of o is the text.
inline bool str_is(FrameObject* o, int k, const RuntimeString& text) { return string_equals(&str(o, k), &text); }
// The instance's object name, empty when it has none.
inline const RuntimeString& object_name(FrameObject* o) { return o->get_name() ? *o->get_name() : empty_string; }

// Writes go to the newest instance; with none they go nowhere, so the placeholder keeps reading
// as zero and empty.
inline void set_num(FrameObject* o, int k, double value) {
    if (o->variables && o != placeholder_instance) o->variables->values[k] = value;
}
inline void set_str(FrameObject* o, int k, const RuntimeString& value) {
    if (o->variables && o != placeholder_instance) string_assign(&o->variables->strings[k], &value);
}
inline void set_flag(FrameObject* o, int k, bool on) {
    if (!o->variables || o == placeholder_instance) return;
    if (on) o->variables->flags |= 1u << k;
    else o->variables->flags &= ~(1u << k);
}
inline void add_num(FrameObject* o, int k, double value) { set_num(o, k, num(o, k) + value); }
inline void set_num(const InstanceList& list, int k, double value) { set_num(newest(list), k, value); }
inline void add_num(const InstanceList& list, int k, double value) { set_num(list, k, num(list, k) + value); }
inline void set_str(const InstanceList& list, int k, const RuntimeString& value) { set_str(newest(list), k, value); }
inline void set_flag(const InstanceList& list, int k, bool on) { set_flag(newest(list), k, on); }

// Shown: both the visible flag and the layer-visible flag are set.
inline bool is_shown(const FrameObject* o) {
    return (o->flags & (object_visible | object_layer_visible)) == (object_visible | object_layer_visible);
}
// The alpha byte of the instance's tint (255 opaque); the colour bytes stay.
inline void set_alpha(FrameObject* o, uint32_t alpha) { o->colour = (o->colour & 0x00FFFFFFu) | (alpha << 24); }
// An instance's position in frame coordinates: its layer's offset plus its own (for an Active,
// not its action point).
inline int32_t position_x(FrameObject* o) { return o->FrameObject::get_x(); }
inline int32_t position_y(FrameObject* o) { return o->FrameObject::get_y(); }

// INI objects (settings, save files, level data) through their newest instance: a list without an
// instance reads every item as missing and ignores loads and writes.
class INI;
INI* newest_ini(const InstanceList& list);
void ini_load(const InstanceList& list, const RuntimeString& path);
int32_t ini_value(const InstanceList& list, const RuntimeString& group, const RuntimeString& item,
                  int32_t fallback = 0);
const RuntimeString& ini_string(const InstanceList& list, const RuntimeString& group, const RuntimeString& item);
void ini_set_value(const InstanceList& list, const RuntimeString& group, const RuntimeString& item, int32_t value);
void ini_set_string(const InstanceList& list, const RuntimeString& group, const RuntimeString& item,
                    const RuntimeString& value);

// A palette cell: the colour (R | G << 8 | B << 16) of pixel (x, y) of the newest Data_colours
// instance's image; 0 outside the image or without the object.
uint32_t palette_colour(int32_t x, int32_t y);

// --- Selections: narrowed in place on the list's chain, visited newest first

// Selects every instance of the list, then keeps those for which keep(instance) holds; true when
// any is left.
template <class Keep>
bool select_where(InstanceList& list, Keep keep);
// Keeps, of the current selection, those for which keep(instance) holds; true when any is left.
template <class Keep>
bool filter(InstanceList& list, Keep keep);
template <class Keep>
bool select_where(const Qualifier& qualifier, Keep keep);
template <class Keep>
bool filter(const Qualifier& qualifier, Keep keep);
// Calls act(instance, k) for each selected instance in chain order, k counting from 0.
template <class Act>
void for_selected(InstanceList& list, Act act);
template <class Act>
void for_selected(const Qualifier& qualifier, Act act);

inline bool any_selected(const InstanceList& list) { return list.slots[0].next != 0; }
inline void select_none(InstanceList& list) { list.slots[0].next = 0; }
// The first selected instance, else the newest, else the placeholder (what an expression reads).
FrameObject* first_selected(const InstanceList& list);
FrameObject* first_selected(const Qualifier& qualifier);
// Pairing: the instance the k-th acting instance reads from another list, counting from the
// newest and cycling: of the selection when it has one, else of all instances.
FrameObject* paired_selected(const InstanceList& list, int32_t k);
FrameObject* paired_newest(const InstanceList& list, int32_t k);
// Makes the instance the only selected one of its list (what creating an instance does).
void select_only(InstanceList& list, FrameObject* instance);
// What selecting every instance of the list (or qualifier) and keeping the one a fixed value
// names leaves, without walking the instances: that instance alone when it is one of them, else
// nothing selected (false).
bool select_just(InstanceList& list, FrameObject* instance);
bool select_just(const Qualifier& qualifier, FrameObject* instance);
// An event with condition blocks joined by "or": each block starts with nothing selected in the
// lists and selects what it needs; the lists are left with the union of what the blocks that held
// selected. True when any block held.
template <class... Block>
bool any_block(std::initializer_list<InstanceList*> lists, Block... blocks);
// Shows (or hides) every selected instance of a list or qualifier.
template <class Selection>
void show_selected(Selection& selection, bool visible);
// Gives every selected instance the direction, passed on to its animation.
template <class Selection>
void turn_selected(Selection& selection, int32_t direction);
// Selects the instances for which keep(instance) holds and shows (hides) or turns them.
template <class Selection, class Keep>
void show_where(Selection& selection, bool visible, Keep keep);
template <class Selection, class Keep>
void turn_where(Selection& selection, int32_t direction, Keep keep);
// Shows or hides every instance of the list (all of them selected afresh).
void every_set_visible(InstanceList& list, bool visible);
// Selects the instances of a list or qualifier for which keep(instance) holds and calls
// act(instance) for each, newest first; true when any was selected. each_instance: all of them.
template <class Group, class Keep, class Act>
bool each_where(Group& group, Keep keep, Act act);
template <class Group, class Act>
bool each_instance(Group& group, Act act);
// Shows or hides the newest instance of the list; nothing when it has none.
void newest_set_visible(InstanceList& list, bool visible);
// Every instance of the list destroyed (deferred); the instances for which keep(instance) holds
// destroyed, true when any was.
void destroy_all(InstanceList& list);
template <class Keep>
bool destroy_where(InstanceList& list, Keep keep);

// --- Creating instances

// Creates an instance of the type at (x, y) on the layer (frame coordinates) and makes it the only
// selected instance of its list. A type id outside the table creates nothing (null).
FrameObject* create_instance(int32_t type_id, int32_t x, int32_t y, int32_t layer);
// The same by object name; an unknown name logs and creates nothing.
FrameObject* create_instance_by_name(const RuntimeString& name, int32_t x, int32_t y, int32_t layer);
// The same for the type whose instance list is given.
FrameObject* create_instance(const InstanceList& list, int32_t x, int32_t y, int32_t layer);
// The same for the list's type; the new instance as a sprite (null when it is none).
Active* create_sprite(const InstanceList& list, int32_t x, int32_t y, int32_t layer);

// --- For-each passes

// Runs pass() once for every selected instance of the list (or qualifier), with the instance in
// `slot`: a snapshot of the selection taken first, so instances created or destroyed meanwhile do
// not change the visits. Nothing is run when nothing is selected.
template <class Pass>
void for_each_selected(const InstanceList& list, FrameObject*& slot, Pass pass);
template <class Pass>
void for_each_selected(const Qualifier& qualifier, FrameObject*& slot, Pass pass);

// --- Numbers

// A double used as an integer: truncated toward zero; NaN and out of range give INT32_MIN.
inline int32_t to_int(double value) { return truncate_to_int32(value); }
// Event arithmetic: a division by zero gives 0.
inline double divide(double a, double b) { return b == 0 ? 0 : a / b; }
// A place among n in a ring, i moved by d (0 when there are none).
inline double wrap_around(double n, double i, double d) { return n == 0 ? 0 : std::fmod(n + i + d, n); }
// Degrees, exact at the quadrants where the game relies on it.
double cosd(double degrees);
double sind(double degrees);
constexpr double degrees_per_radian = 57.29577951308232;
// The event random generator: an int from 0 to n - 1 (n > 0).
int32_t runtime_random(int32_t n);
// Text sizes that may be drawn or measured: glyphs are drawn at twice the size, so a size far
// beyond any screen would ask for images of gigabytes.
constexpr int32_t max_text_size = 512;
inline bool is_text_size(int32_t size) { return size >= 1 && size <= max_text_size; }

// --- Script calls

// A table argument: the values between the table's markers become t[1..n].
template <class... A>
struct ScriptTable {
    std::tuple<const A&...> items;
};
template <class... A>
ScriptTable<A...> script_table(const A&... items) {
    return {std::tuple<const A&...>(items...)};
}

inline void push_script_arg(const RuntimeString& value) { push_lua_arg_string(value); }
inline void push_script_arg(int32_t value) { push_lua_arg_int(value); }
inline void push_script_arg(double value) { push_lua_arg_number(value); }
inline void push_script_arg(bool value) { push_lua_arg_bool(value ? 1 : 0); }
inline void push_script_arg(std::nullptr_t) { push_lua_arg_nil(); }
inline void push_script_arg(FrameObject*) = delete;  // pass an instance as fixed_value(instance)
template <class... A>
void push_script_arg(const ScriptTable<A...>& table) {
    begin_lua_arg_table();
    std::apply([](const auto&... item) { (push_script_arg(item), ...); }, table.items);
    end_lua_arg_table();
}

// Calls the script global with the arguments in order; its results stay readable with
// script_int / script_number / script_bool / script_string until the next call.
template <class... A>
void call_script(const RuntimeString& name, const A&... args) {
    (push_script_arg(args), ...);
    call_lua_function(name);
}
inline int32_t script_int(int i) { return get_lua_result_int(i); }
inline double script_number(int i) { return get_lua_result_number(i); }
inline bool script_bool(int i) { return get_lua_result_bool(i) != 0; }
inline RuntimeString script_string(int i) { return get_lua_result_string(i); }

// An instance as the number a script receives, and back (none for anything that is not one).
double fixed_value(FrameObject* instance);
FrameObject* object_from_fixed(double value);
// The instance of the frame that a fixed value names: live and still in its type's list; null
// for anything else, the placeholder instance included.
FrameObject* frame_instance(double value);
// The same, when its type is one of the qualifier's lists (a number variable "holding" a unit).
FrameObject* held_instance(const Qualifier& qualifier, double value);
// Argument i of the running script function as an instance of the frame (see frame_instance).
inline FrameObject* script_arg_instance(int i) { return frame_instance(get_lua_arg_number(i)); }
// The instance when its type is a sprite (an Active), else null: what animation, scale and
// palette operations may act on.
Active* sprite_of(FrameObject* instance);
inline Active* script_arg_sprite(int i) { return sprite_of(script_arg_instance(i)); }
// An instance of a list whose type is a sprite, as one (unchecked, unlike sprite_of).
inline Active* as_sprite(FrameObject* instance) { return static_cast<Active*>(instance); }
// A script function's result: the instance as a fixed value.
inline void push_fixed(FrameObject* instance) { push_lua_result_number(fixed_value(instance)); }

// --- Sounds

// Sounds of the bank that events play by their index, and the loop count that plays until stopped.
constexpr uint32_t noise_sound = 36;
constexpr uint32_t wind_sound = 136;
constexpr int32_t loop_forever = -1;
// Plays a sound of the bank by name on the first free channel at the game's sound volume
// (number variable 5 of Data_general_3), pan 0, from the start, once.
void play_event_sound(const RuntimeString& name);
// The stem followed by a variant from 1 to n: drawn from random_int, or from the event random
// generator when `event_random` is set.
void play_variant_sound(const char* stem, int32_t n, bool event_random = false);
// Fades of a numbered channel (0 to 31): its volume lowered by step (not below 0), or raised by
// step but not above the music volume (number 4 of Data_general_3).
void fade_channel_down(uint32_t channel, double step);
void fade_channel_up(uint32_t channel, double step);
// The burn of an object removed for good: "burn" + a variant 1 to 6 (event random generator) +
// "_short".
void play_burn_sound();
// The sound "noise" looped on channel 1, the music's second layer (found by its name in the bank:
// nothing plays without it).
void play_noise_loop();

// --- Palette colours

// A palette cell written "x,y": the newest comma parser takes the text as its source (and keeps
// it); elements 1 and 2 read as numbers (missing or empty: 0), truncated.
struct PaletteCell {
    int32_t x, y;
};
PaletteCell read_palette_cell(const RuntimeString& text);
inline uint32_t palette_colour(PaletteCell cell) { return palette_colour(cell.x, cell.y); }
// A named interface colour: the script function "getuicolour" names its palette cell (results
// 1 and 2; anything but numbers reads 0).
uint32_t ui_colour(const RuntimeString& name);

// --- Files: every path made from outside text passes the door of platform/outside_name.h

// "./Data\Worlds\" + world + "\" + stem + extension through the door: the empty path (which
// names no file) when it would leave the game's folder or is longer than the system takes.
RuntimeString world_level_file(const RuntimeString& world, const RuntimeString& stem, const RuntimeString& extension);
// The check where a world's folder name, or a level's file stem in a world, enters the game's
// state: true when the files they name stay in the game's folder and the system takes their
// names, each of a level's extensions included (the door logs a refusal).
bool world_name_allowed(const RuntimeString& world);
bool level_name_allowed(const RuntimeString& world, const RuntimeString& stem);

// --- Tests: what the dispatchers call and the for-each passes' names (only in test builds)

struct FrameEventRow {
    const char* dispatcher;
    const char* section;
    int32_t run;
    const char* gate;
    const char* kind;
    const char* name;
    bool built;
};
struct FrameSectionCount {
    const char* dispatcher;
    const char* section;
    int32_t run;
    int32_t stated;
    const char* note;
};
extern const FrameEventRow frame_event_rows[];
extern const int32_t frame_event_row_count;
extern const FrameSectionCount frame_section_counts[];
extern const int32_t frame_section_count;
// The slot of each for-each pass with the pass's name.
struct FramePassSlot {
    FrameObject* Frames::*slot;
    const char* name;
};
extern const FramePassSlot frame_pass_slots[];
extern const int32_t frame_pass_slot_count;

extern void (*frame_row_hook)(int32_t row);
inline void frame_row([[maybe_unused]] int32_t row) {
#ifdef QUILLOW_EVENT_TRACE
    if (frame_row_hook) frame_row_hook(row);
#endif
}

// --- The button-press rows: the common test of every menu-button event, one routine

enum : uint8_t {
    button_menu_negated = 1,  // acts when the current menu is NOT the row's menu
    button_bare = 2,          // no group, menu, button or click test (the "buttonclicked" rows)
};
struct ButtonEventRow {
    uint8_t block;
    uint8_t flags;
    uint8_t Frames::*group;       // null: no group
    const RuntimeString* menu;    // null: any menu
    const RuntimeString* button;  // null: any button (the row's event tests which)
    void (Frames::*event)();
    int32_t row;                  // its place in the event table
};
extern const ButtonEventRow button_event_rows[];
extern const int32_t button_event_row_count;
void run_buttonpress_rows(Frames& frame);

// --- The draw-order rows: events that move the instances passing their tests to the back or the
// front of their layers, one routine (the rows: data/draw_order.txt)

enum class DrawOrderTest : uint8_t { equal, not_equal, less, less_equal, greater, greater_equal, flag_set, flag_clear };
struct DrawOrderTerm {
    DrawOrderTest test;
    uint8_t variable;  // a number variable, or a flag bit
    double value;
};
// Where the row tests the level-view flag: not at all, before selecting, or once instances are left.
enum class DrawOrderView : uint8_t { none, first, last };
struct DrawOrderRow {
    int16_t type_id;               // the instance list, or -1
    Qualifier Frames::*qualifier;  // or the qualifier
    bool to_front;
    DrawOrderView view;
    double view_value;
    uint8_t term_count;
    DrawOrderTerm terms[4];
};
extern const DrawOrderRow draw_order_rows[];
extern const int32_t draw_order_row_count;
void run_draw_order_row(Frames& frame, const DrawOrderRow& row);
// Rows [first, first + count) that the tick dispatcher calls one after another with nothing in
// between: while one lives, those rows find their instances in one sweep over each list or
// qualifier they address, made when the first of them needs it, instead of each testing every
// instance again; each selects and moves exactly what it would alone. (Moves change no variable
// and no list, so what the sweep found holds for the whole run.) Runs do not nest.
class DrawOrderRun {
public:
    DrawOrderRun(Frames& frame, int32_t first, int32_t count);
    ~DrawOrderRun();
    DrawOrderRun(const DrawOrderRun&) = delete;
    DrawOrderRun& operator=(const DrawOrderRun&) = delete;
};

// --- Set-up and the object update

void setup_layers(Frame& frame, int32_t count);
using InstanceUpdate = void (*)(FrameObject*);
// Visits every instance held in the list's slots in slot order (the size read again after each);
// destroyed instances are skipped.
void walk_list(InstanceList* list, InstanceUpdate update);
void update_edit_outside(FrameObject* o);
void update_destroy_outside(FrameObject* o);
void update_track_outside(FrameObject* o);
void update_store(FrameObject* o);
void update_sprite(FrameObject* o);
void update_extension(FrameObject* o);
void update_surface(FrameObject* o);

// --- What script functions take: instances held in numbers, paths, pictures, texts

class StringParser;
// The instance a fixed value names when it is one of the list's; null for anything else.
FrameObject* held_instance(const InstanceList& list, double value);
// Whether number variable k of o holds the instance (decodes to it).
inline bool holds(FrameObject* o, int k, FrameObject* instance) {
    return instance && object_from_fixed(num(o, k)) == instance;
}
// Frame f of direction d of animation 0 of the sprite's type from an image file, its hot spot and
// action point at the image's centre, black as the colour key: how the scripts' pictures load.
void replace_frame_centred(Active* sprite, const RuntimeString& path, int32_t direction, int32_t frame_number);
// The newest comma parser (null without one), which splits texts at ",".
StringParser* comma_parser();

// The wrapper's call of a script function's body on the frame.
template <void (Frames::*Body)()>
void run_body();

#include "game/frame/kit_impl.h"
