/*
 * Implements INI objects over a process-wide cache keyed by the lowercased normalised path, so all
 * objects that load one file share one IniContents. A change marks the object dirty and, with
 * auto-save on, queues it. save_pending_ini_files writes the queue on every 45th call,
 * flush_pending_ini_files runs at exit once a change has been queued, and the destructor saves a
 * dirty object itself. A file's bytes are the serialised text passed through rc4_crypt with the
 * object's key, then Huffman-packed when packed is set; load undoes these steps in reverse order.
 */
#include "objects/ini.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/at_exit.h"
#include "runtime/numbers.h"

ObjectPool ini_pool(sizeof(INI));

namespace {

// Owns every shared IniContents; an object with shared set only borrows its contents and never
// deletes them.
StringMap<std::unique_ptr<IniContents>> ini_cache;
// Objects with auto-save and unsaved changes. The save rounds skip entries that are no longer
// dirty.
std::vector<INI*> pending_ini_saves;
int pending_ini_ticks = 0;
bool flush_registered = false;

RuntimeString lower_ascii(std::string_view text) {
    RuntimeString out(text);
    for (uint32_t i = 0; i < out.size(); ++i) {
        char& c = out.data()[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return out;
}

void unqueue(INI* object) {
    auto it = std::find(pending_ini_saves.begin(), pending_ini_saves.end(), object);
    if (it != pending_ini_saves.end()) pending_ini_saves.erase(it);
}

std::string_view skip_blanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return s;
}

}  // namespace

INI::INI(int32_t x, int32_t y, int32_t type_id) : FrameObject(x, y, type_id) {}

// Leaves the queue first, so no later round saves a destroyed object. Owned contents are deleted;
// shared ones stay in the cache.
INI::~INI() {
    unqueue(this);
    if (auto_save && dirty) save(path, false);
    if (!shared) delete contents;
}

void INI::dispose() {
    this->~INI();
    ini_pool.give(this);
}

INI* create_ini(int32_t x, int32_t y, int32_t type_id, const RuntimeString* name) {
    INI* ini = pool_new<INI>(ini_pool, x, y, type_id);
    ini->name = name;
    ini->auto_save = true;
    ini->shared = false;
    ini->contents = new IniContents();
    return ini;
}

void INI::load(const RuntimeString& new_path, bool new_read_only) {
    RuntimeString normalised = normalize_path(new_path.view());
    // Loading the path already loaded is skipped only while the contents are not empty.
    if (normalised == path && contents && !contents->empty()) return;
    // Unsaved changes to the previous file are written before the object switches files.
    if (auto_save && dirty) save(path, false);
    read_only = new_read_only;
    path = normalised;

    // insert returns the existing entry for a known file, so a second object on the same file
    // takes the same contents and skips the read. Contents that are still empty are read again by
    // each load.
    auto& entry = *ini_cache.insert(lower_ascii(path.view()).view()).first;
    if (!entry) entry = std::make_unique<IniContents>();
    if (!shared) delete contents;
    contents = entry.get();
    shared = true;
    if (!contents->empty()) return;

    log_line("Loading ", path, " (", name ? *name : empty_string, ")");
    // Reading makes no folder: a missing one is made by the first save.
    RuntimeString text;
    bool have_text = false;
    if (packed) {
        RuntimeString file;
        // With packed set, a plain read is tried only when the packed read or its unpacking fails.
        // A file that cannot be read at all leaves the contents empty.
        have_text = read_whole_file(path.view(), file, true) && huffman_unpack(file.view(), text);
    }
    if (!have_text && !read_whole_file(path.view(), text, true)) return;
    rc4_crypt(text, key);
    if (int bad = parse_ini_into(text, *contents)) log_line("INI load failed (", path, ") with code ", bad);
}

const RuntimeString* INI::find_value(std::string_view group, std::string_view item) {
    if (!contents) return nullptr;
    IniGroup* items = contents->find(group);
    return items ? items->find(item) : nullptr;
}

int32_t INI::get_value(const RuntimeString& group, const RuntimeString& item, int32_t fallback) {
    const RuntimeString* value = find_value(group.view(), item.view());
    return value ? string_to_int(*value) : fallback;
}

double INI::get_number(const RuntimeString& group, const RuntimeString& item, double fallback) {
    const RuntimeString* value = find_value(group.view(), item.view());
    return value ? string_to_number(*value) : fallback;
}

const RuntimeString& INI::get_string(const RuntimeString& group, const RuntimeString& item) {
    std::string_view g = group.view(), i = item.view();
    // Leading spaces are stripped from both names, but only when one of them starts with a space.
    if (g.starts_with(' ') || i.starts_with(' ')) {
        g = skip_blanks(g);
        i = skip_blanks(i);
    }
    const RuntimeString* value = find_value(g, i);
    return value ? *value : empty_string;
}

void INI::mark_dirty() {
    // An object is queued only on the step from clean to dirty, and the exit flush is registered
    // once for the whole process.
    if (!dirty && auto_save) {
        pending_ini_saves.push_back(this);
        if (!flush_registered) {
            flush_registered = true;
            register_at_exit(flush_pending_ini_files);
        }
    }
    dirty = true;
}

void INI::set_string(const RuntimeString& group, const RuntimeString& item, const RuntimeString& value) {
    if (!contents) contents = new IniContents();
    (*contents)[group.view()][item.view()] = value;
    mark_dirty();
}

void INI::set_value(const RuntimeString& group, const RuntimeString& item, int32_t value) {
    set_string(group, item, string_from_int(value));
}

void INI::set_number(const RuntimeString& group, const RuntimeString& item, double value) {
    set_string(group, item, string_from_number(value));
}

bool INI::delete_group(const RuntimeString& group) {
    // The object is marked dirty even when the group did not exist.
    bool existed = contents && contents->erase(group.view());
    mark_dirty();
    return existed;
}

void INI::delete_item(const RuntimeString& group, const RuntimeString& item) {
    if (!contents) contents = new IniContents();
    (*contents)[group.view()].erase(item.view());
    mark_dirty();
}

bool INI::save(const RuntimeString& save_path, bool forced) {
    // An empty path, or a read-only object that is not forced, saves nothing and reports success,
    // and dirty stays as it was.
    if (save_path.empty() || (read_only && !forced)) return true;
    RuntimeString normalised = normalize_path(save_path.view());
    // The object takes on the save path, so saving under another name moves the object's later
    // saves there.
    path = normalised;
    log_line("Saving: ", path);
    create_file_folders(path.view());
    // Written beside the file and renamed over it, so a failed write keeps the old file.
    if (!replace_file(path.view(), file_bytes().view())) {
        log_line("Could not save INI file: ", path);
        return false;
    }
    dirty = false;
    return true;
}

RuntimeString INI::file_bytes() const {
    RuntimeString text = contents ? serialize_ini(*contents) : RuntimeString();
    rc4_crypt(text, key);
    return packed ? huffman_pack(text) : text;
}

RuntimeString INI::take_file_bytes() {
    // Cleared and unqueued before the bytes are built, so neither the queue nor the destructor
    // writes this file again until a new change is made.
    dirty = false;
    unqueue(this);
    return file_bytes();
}

// Empties the cached contents instead of removing the entry, so objects that share them keep a
// valid pointer, and their next load reads the file again.
void INI::clear_cache(const RuntimeString& cache_path) {
    RuntimeString normalised = normalize_path(cache_path.view());
    std::unique_ptr<IniContents>* entry = ini_cache.find(lower_ascii(normalised.view()).view());
    if (!entry) {
        log_line("No INI cache found for ", normalised);
        return;
    }
    log_line("Clearing INI cache for ", normalised);
    (*entry)->clear();
}

// Objects whose save failed stay queued for the next round.
static void save_queued() {
    std::vector<INI*> queue;
    // Swapped out first, so saves that fail are pushed onto a fresh queue rather than the one
    // being walked.
    queue.swap(pending_ini_saves);
    for (INI* object : queue)
        if (object->dirty && !object->save(object->path, false)) pending_ini_saves.push_back(object);
}

void save_pending_ini_files() {
    // Counts calls: the 45th call saves and restarts the count, so one call per tick writes every
    // 45 ticks.
    if (++pending_ini_ticks < 45) return;
    pending_ini_ticks = 0;
    save_queued();
}

void flush_pending_ini_files() {
    pending_ini_ticks = 0;
    save_queued();
}

void save_pending_ini_file(const RuntimeString& file) {
    RuntimeString wanted = lower_ascii(normalize_path(file.view()).view());
    std::vector<INI*> queue;
    queue.swap(pending_ini_saves);
    for (INI* object : queue) {
        bool on_file = lower_ascii(object->path.view()) == wanted;
        // Objects on other files, and objects whose save fails, go back into the queue; objects
        // that are no longer dirty drop out.
        if (object->dirty && (!on_file || !object->save(object->path, false))) pending_ini_saves.push_back(object);
    }
}

void reset_ini_state() {
    pending_ini_saves.clear();
    pending_ini_ticks = 0;
    // Clearing the cache destroys every shared IniContents that objects point to.
    ini_cache.clear();
}

void clear_ini_cache(const RuntimeString& path) { INI::clear_cache(path); }

// A file the file layer wrote over or deleted is read afresh.
[[maybe_unused]] static const bool ini_cache_watches_files =
    (watch_file_changes([](const RuntimeString& path, bool) { clear_ini_cache(path); }), true);
