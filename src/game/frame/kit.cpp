/*
 * Shared helpers for the frame's events: loop-name lookup, the newest INI or palette instance,
 * selection chains in instance lists, instance creation, angle and random arithmetic, data-folder
 * paths, sounds and per-type object updates. An InstanceList's selection is a chain through its
 * slots. Slot 0's next is the first selected slot, and 0 ends the chain, so a head of 0 means
 * nothing is selected. The creation functions leave only the new instance selected, so a following
 * for_selected acts on it alone. Most single-object helpers use a list's newest instance and do
 * nothing, or return a fallback, when there is none.
 */
#include "game/frame/kit.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "audio/channels.h"
#include "game/constants/string_constants.h"
#include "game/frame/frames.h"
#include "game/objects/object_types.h"
#include "objects/active.h"
#include "game/objects/create_by_name.h"
#include "objects/data_objects.h"
#include "objects/display_objects.h"
#include "objects/ini.h"
#include "objects/keki_object.h"
#include "platform/log.h"
#include "runtime/fixed_value.h"

int32_t named_loop_depth;
void (*frame_row_hook)(int32_t row);
void (*frame_loop_pass_hook)(int32_t loop);
void (*frame_each_pass_hook)(FrameObject* const* slot);

// --- Named loops

void report_named_loop_too_deep(int32_t loop) {
    // loop indexes loop_table_entries directly, so it must be a valid entry number.
    log_line("Named loop \"", loop_table_entries[loop].name, "\" not started: loops nested more than ",
             max_named_loop_depth, " deep");
}

uint64_t loop_name_hash(const char* name, size_t length) {
    // Each byte is xored into the hash, which is then multiplied, with 64-bit wrap-around. The
    // constructor and find must hash the same bytes for a name to be found.
    uint64_t hash = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < length; ++i) {
        hash ^= uint8_t(name[i]);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

namespace {
// The loop-name table: open addressing over a power-of-two bucket array, made once per run.
struct LoopNameTable {
    static constexpr uint32_t bucket_count = 512;  // more than twice the 196 names
    struct Bucket {
        // A null name marks an empty bucket, and probing stops there.
        const char* name = nullptr;
        uint32_t length = 0;
        int32_t loop = -1;
    };
    Bucket buckets[bucket_count];

    LoopNameTable() {
        // Names are inserted in table order. A name whose bucket is taken moves to the next free
        // one, wrapping past the end.
        for (int32_t i = 0; i < named_loop_count; ++i) {
            const char* name = loop_table_entries[i].name;
            uint32_t length = uint32_t(std::char_traits<char>::length(name));
            // Because bucket_count is a power of two, masking with bucket_count - 1 (511) keeps
            // the hash's low 9 bits as the bucket.
            uint32_t b = uint32_t(loop_name_hash(name, length)) & (bucket_count - 1);
            while (buckets[b].name) b = (b + 1) & (bucket_count - 1);
            buckets[b] = {name, length, int32_t(loop_table_entries[i].loop)};
        }
    }
    int32_t find(const char* name, size_t length) const {
        // An empty name, or one over 64 bytes, is never found; find_named_loop has the same
        // 64-byte limit from its buffer.
        if (length == 0 || length > 64) return -1;
        uint32_t b = uint32_t(loop_name_hash(name, length)) & (bucket_count - 1);
        // Probing follows the path the constructor used and stops at the first empty bucket.
        // Lengths are compared before bytes, and if two entries share a name the one inserted
        // first wins.
        for (; buckets[b].name; b = (b + 1) & (bucket_count - 1))
            if (buckets[b].length == length && std::char_traits<char>::compare(buckets[b].name, name, length) == 0)
                return buckets[b].loop;
        return -1;
    }
};

const LoopNameTable& loop_name_table() {
    // Built on the first call. C++ initialises a function-local static once, even when several
    // threads arrive together.
    static const LoopNameTable table;
    return table;
}
}  // namespace

void install_loop_table(Frames& frame) { frame.loop_table = &loop_name_table(); }

int32_t find_named_loop(const char* name, size_t length) {
    char folded[64];
    // Names longer than the 64-byte buffer are rejected rather than cut short.
    if (length == 0 || length > sizeof folded) return -1;
    // Only ASCII A to Z become lower case, so "LuaSetup" looks up "luasetup", and a table name
    // stored with capitals can never match.
    for (size_t i = 0; i < length; ++i) folded[i] = (name[i] >= 'A' && name[i] <= 'Z') ? char(name[i] + 32) : name[i];
    return loop_name_table().find(folded, length);
}

// --- Single objects

INI* newest_ini(const InstanceList& list) { return static_cast<INI*>(list.newest); }

// Each INI helper works on the list's newest INI. With no instance, loads and sets do nothing, and
// reads give the fallback or empty_string.
void ini_load(const InstanceList& list, const RuntimeString& path) {
    if (INI* ini = newest_ini(list)) ini->load(path, false);
}

int32_t ini_value(const InstanceList& list, const RuntimeString& group, const RuntimeString& item, int32_t fallback) {
    INI* ini = newest_ini(list);
    return ini ? ini->get_value(group, item, fallback) : fallback;
}

const RuntimeString& ini_string(const InstanceList& list, const RuntimeString& group, const RuntimeString& item) {
    INI* ini = newest_ini(list);
    return ini ? ini->get_string(group, item) : empty_string;
}

void ini_set_value(const InstanceList& list, const RuntimeString& group, const RuntimeString& item, int32_t value) {
    if (INI* ini = newest_ini(list)) ini->set_value(group, item, value);
}

void ini_set_string(const InstanceList& list, const RuntimeString& group, const RuntimeString& item,
                    const RuntimeString& value) {
    if (INI* ini = newest_ini(list)) ini->set_string(group, item, value);
}

uint32_t palette_colour(int32_t x, int32_t y) {
    // With no Data_colours instance the colour is 0.
    const auto* palette = static_cast<const Active*>(frames.instances_Data_colours.newest);
    return palette ? palette->get_pixel(x, y) : 0;
}

// --- Selections

FrameObject* first_selected(const InstanceList& list) {
    // Slot 0 heads the selection chain. With nothing selected, the newest instance stands in.
    int32_t head = list.slots[0].next;
    if (head != 0) return list.slots[size_t(head)].instance;
    return newest(list);
}

FrameObject* first_selected(const Qualifier& qualifier) {
    // A qualifier with no lists gives placeholder_instance, not null.
    if (!qualifier.lists) return placeholder_instance;
    return first_selected_in_qualifier_or(&qualifier, placeholder_instance);
}

FrameObject* paired_newest(const InstanceList& list, int32_t k) {
    int32_t n = list.instance_count();
    // With n = 3: k = 0 gives slot 3, k = 1 gives slot 2, and k = 4 (4 % 3 = 1) also gives slot 2.
    if (n == 0) return placeholder_instance;
    // Slot n holds the newest instance; k counts back from it, cycling.
    return list.slots[size_t(n - (k % n))].instance;
}

FrameObject* paired_selected(const InstanceList& list, int32_t k) {
    const SelectionSlot* s = list.slots.data();
    // With an empty selection, k counts back from the newest instance instead.
    if (s[0].next == 0) return paired_newest(list, k);
    int32_t count = 0;
    // The chain is walked twice, once to count it and once to reach entry k modulo the count. With
    // 3 selected and k = 4, the second selected instance comes back.
    for (int32_t c = s[0].next; c != 0; c = s[c].next) ++count;
    int32_t wanted = k % count;
    int32_t c = s[0].next;
    while (wanted-- > 0) c = s[c].next;
    return s[c].instance;
}

void select_only(InstanceList& list, FrameObject* instance) {
    // The instance must sit in the very slot it names in this list; otherwise the selection is
    // left as it was.
    if (!instance || instance->slot <= 0 || size_t(instance->slot) >= list.slots.size() ||
        list.slots[size_t(instance->slot)].instance != instance)
        return;
    // The chain becomes just this slot: the head points at it, and it ends the chain.
    list.slots[0].next = instance->slot;
    list.slots[size_t(instance->slot)].next = 0;
}

bool select_just(InstanceList& list, FrameObject* instance) {
    // The list is cleared first, so an instance of another list leaves nothing selected and gives
    // false.
    select_none(list);
    if (instance && instance->type_id >= 0 && instance->type_id < instance_list_count &&
        &frames.instance_lists[instance->type_id] == &list)
        select_only(list, instance);
    return any_selected(list);
}

bool select_just(const Qualifier& qualifier, FrameObject* instance) {
    bool any = false;
    // The qualifier's lists run until a null entry. The result is true if any list is left with a
    // selection.
    for (InstanceList** l = qualifier.lists; l && *l; ++l) any |= select_just(**l, instance);
    return any;
}

void every_set_visible(InstanceList& list, bool visible) {
    // Like destroy_all, this leaves the whole list selected afterwards.
    select_all(&list);
    for_selected(list, [&](FrameObject* o, int32_t) { o->set_visible(visible); });
}

void newest_set_visible(InstanceList& list, bool visible) {
    if (list.newest) list.newest->set_visible(visible);
}

void destroy_all(InstanceList& list) {
    select_all(&list);
    for_selected(list, [](FrameObject* o, int32_t) { o->destroy(); });
}

// --- Creating instances

FrameObject* create_instance(int32_t type_id, int32_t x, int32_t y, int32_t layer) {
    // A type id outside the object types is logged and gives null.
    if (type_id < first_object_type_id || type_id >= first_object_type_id + object_type_count) {
        log_line("No object type ", type_id, " to create");
        return nullptr;
    }
    // add_instance returns the placeholder when the instance was not added; callers then get null.
    FrameObject* instance = frames.add_instance(object_create_table[type_id - first_object_type_id](x, y), layer);
    if (instance == placeholder_instance) return nullptr;
    // Only the new instance stays selected, so later selection-based actions apply to it alone.
    select_only(frames.instance_lists[type_id], instance);
    return instance;
}

FrameObject* create_instance_by_name(const RuntimeString& name, int32_t x, int32_t y, int32_t layer) {
    ObjectCreateFunc create = lookup_create_function(name);
    if (!create) {
        log_line("No object type named \"", name, "\" to create");
        return nullptr;
    }
    FrameObject* instance = frames.add_instance(create(x, y), layer);
    if (instance == placeholder_instance) return nullptr;
    select_only(frames.instance_lists[instance->type_id], instance);
    return instance;
}

FrameObject* create_instance(const InstanceList& list, int32_t x, int32_t y, int32_t layer) {
    // The type id is the list's index in frames.instance_lists, so the list must be an element of
    // that array.
    return create_instance(int32_t(&list - frames.instance_lists), x, y, layer);
}

Active* create_sprite(const InstanceList& list, int32_t x, int32_t y, int32_t layer) {
    return sprite_of(create_instance(list, x, y, layer));
}

// --- Numbers

double cosd(double degrees) {
    // These angles return an exact zero where the floating-point result would be a tiny nonzero
    // value.
    if (degrees == 90 || degrees == 270) return 0;
    return std::cos(degrees / degrees_per_radian);
}

double sind(double degrees) {
    if (degrees == 180) return 0;
    return std::sin(degrees / degrees_per_radian);
}

// The product is shifted down by 15 bits. For a value r below 32768 the result lies in 0..n-1; for
// example, r = 16384 and n = 6 give 3.
int32_t runtime_random(int32_t n) { return int32_t((int64_t(shared_random()) * n) >> 15); }

double fixed_value(FrameObject* instance) { return object_to_fixed(instance); }
FrameObject* object_from_fixed(double value) { return fixed_to_object(value); }

FrameObject* frame_instance(double value) {
    FrameObject* o = fixed_to_object(value);
    // A fixed value counts as an instance only if it is not the placeholder, its type id is in
    // range, and it still sits in its own slot of its list; anything else gives null.
    if (!o || o == placeholder_instance || o->type_id < 0 || o->type_id >= instance_list_count) return nullptr;
    const InstanceList& list = frames.instance_lists[o->type_id];
    if (o->slot <= 0 || size_t(o->slot) >= list.slots.size() || list.slots[size_t(o->slot)].instance != o) return nullptr;
    return o;
}

FrameObject* held_instance(const Qualifier& qualifier, double value) {
    FrameObject* o = frame_instance(value);
    if (!o) return nullptr;
    // The instance is returned only if its list is among the qualifier's lists, which end at a
    // null entry.
    for (InstanceList** l = qualifier.lists; l && *l; ++l)
        if (*l == &frames.instance_lists[o->type_id]) return o;
    return nullptr;
}

Active* sprite_of(FrameObject* instance) {
    // Null unless the instance has an object type whose base is Active.
    if (!instance || instance->type_id < first_object_type_id ||
        instance->type_id >= first_object_type_id + object_type_count ||
        object_type(instance->type_id).base != ObjectBase::Active)
        return nullptr;
    return static_cast<Active*>(instance);
}

// --- Files

RuntimeString world_level_file(const RuntimeString& world, const RuntimeString& stem, const RuntimeString& extension) {
    // game_path gives an empty string for a path it refuses, and the two checks below treat empty
    // as not allowed.
    return game_path((str_DOT_SLASH_Data_BS_Worlds_BS + world + str_BS + stem + extension).view());
}

bool world_name_allowed(const RuntimeString& world) {
    return !game_path((str_DOT_SLASH_Data_BS_Worlds_BS + world + str_BS).view()).empty();
}

bool level_name_allowed(const RuntimeString& world, const RuntimeString& stem) {
    // ".png" is the longest of a level's extensions: every file of the level can then be written.
    return !world_level_file(world, stem, str_DOT_png).empty();
}

// --- Sounds

void play_event_sound(const RuntimeString& name) {
    // The volume is number 5 of Data_general_3, which start_read_settings fills from the "sound"
    // setting.
    int32_t volume = to_int(num(frames.instances_Data_general_3, 5));
    play_sample(game_channels, name, -1, volume, 0, 0, 0, 1);
}

void play_variant_sound(const char* stem, int32_t n, bool event_random) {
    // Both choices give a number from 1 to n. With event_random set, the draw comes from the
    // shared generator through runtime_random.
    int32_t variant = event_random ? runtime_random(n) + 1 : random_int(1, n);
    std::string name = stem + std::to_string(variant);
    play_event_sound(RuntimeString(std::string_view(name)));
}

void fade_channel_down(uint32_t channel, double step) {
    set_channel_volume(game_channels, channel, get_channel_volume(game_channels, channel) - step);
}

void fade_channel_up(uint32_t channel, double step) {
    double music = num(frames.instances_Data_general_3, 4);
    // The volume rises by step but never above number 4 of Data_general_3, the music setting. With
    // music 70, volume 65 and step 10, the result is 70.
    set_channel_volume(game_channels, channel, std::min(music, get_channel_volume(game_channels, channel) + step));
}

void play_burn_sound() {
    // The name is one of burn1_short to burn6_short.
    std::string name = "burn" + std::to_string(runtime_random(6) + 1) + "_short";
    play_event_sound(RuntimeString(std::string_view(name)));
}

void play_noise_loop() {
    static const RuntimeString noise{std::string_view("noise")};
    SoundRef sound = lookup_sound(noise);
    // The sound plays looping on channel 1, and only if a sound named "noise" is found (id >= 0).
    if (sound.id >= 0) play_sample_by_id(game_channels, uint32_t(sound.id), 1, loop_forever);
}

// --- Palette colours

PaletteCell read_palette_cell(const RuntimeString& text) {
    // The comma delimiter comes from start_level_area_layout. Elements 1 and 2 of the text become
    // the cell, and with no parser the cell is (0, 0).
    auto* parser = static_cast<StringParser*>(frames.instances_String_Parser_comma.newest);
    if (!parser) return {0, 0};
    parser->set_source(text);
    return {to_int(string_to_number(parser->get_element(1))), to_int(string_to_number(parser->get_element(2)))};
}

uint32_t ui_colour(const RuntimeString& name) {
    // The script's integer results 1 and 2 are the palette cell's x and y.
    call_script(str_getuicolour, name);
    return palette_colour(script_int(1), script_int(2));
}

// --- Set-up and the object update

void setup_layers(Frame& frame, int32_t count) {
    // Layers are numbered 0 to count - 1, each with a scale of 1.0 on both axes.
    for (int32_t i = 0; i < count; ++i) frame.new_layer()->init(i, 1.0, 1.0, true);
}

void walk_list(InstanceList* list, InstanceUpdate update) {
    // Slot 0 heads the selection chain, so instances start at slot 1. Empty slots and destroyed
    // instances are skipped.
    for (size_t i = 1; i < list->slots.size(); ++i) {
        FrameObject* o = list->slots[i].instance;
        if (o && !(o->flags & object_destroyed)) update(o);
    }
}

void update_edit_outside(FrameObject* o) {
    // The outside flag is refreshed first, so only instances inside get their update.
    o->update_outside_flag();
    if (!(o->flags & object_outside)) static_cast<EditObject*>(o)->update();
}

void update_destroy_outside(FrameObject* o) {
    // An instance this test destroys, or one outside, is not updated.
    o->destroy_if_outside();
    if (!(o->flags & (object_outside | object_destroyed))) static_cast<Active*>(o)->update();
}

void update_track_outside(FrameObject* o) {
    o->update_outside_flag();
    if (!(o->flags & object_outside)) static_cast<Active*>(o)->update();
}

void update_store(FrameObject* o) { static_cast<SteamObject*>(o)->update(); }
void update_sprite(FrameObject* o) { static_cast<Active*>(o)->update(); }
void update_extension(FrameObject* o) { static_cast<KekiObject*>(o)->update(); }
// The thumbnail surface keeps no state from one tick to the next.
void update_surface(FrameObject*) {}

// --- What script functions take

FrameObject* held_instance(const InstanceList& list, double value) {
    FrameObject* o = frame_instance(value);
    // frame_instance has already checked type_id, so indexing instance_lists stays in range.
    return o && &frames.instance_lists[o->type_id] == &list ? o : nullptr;
}

void replace_frame_centred(Active* sprite, const RuntimeString& path, int32_t direction, int32_t frame_number) {
    constexpr int32_t centre = 100000;
    sprite->replace_frame(path, 0, direction, frame_number, centre, centre, centre, centre, int32_t(0xFF000000u));
}

// Null when no comma parser instance exists.
StringParser* comma_parser() { return static_cast<StringParser*>(frames.instances_String_Parser_comma.newest); }
