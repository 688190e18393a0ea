#pragma once
// INI: the object through which the game keeps its settings and records. Objects that load
// the same file (ignoring the case of ASCII letters) share one cached copy of its contents.
#include <cstdint>

#include "objects/ini_format.h"
#include "objects/ini_saves.h"
#include "runtime/frame_object.h"
#include "runtime/runtime_string.h"

class INI : public FrameObject {
public:
    INI(int32_t x, int32_t y, int32_t type_id);
    ~INI() override;
    void dispose() override;

    void load(const RuntimeString& path, bool read_only);
    int32_t get_value(const RuntimeString& group, const RuntimeString& item, int32_t fallback);
    double get_number(const RuntimeString& group, const RuntimeString& item, double fallback);
    const RuntimeString& get_string(const RuntimeString& group, const RuntimeString& item);
    void set_string(const RuntimeString& group, const RuntimeString& item, const RuntimeString& value);
    void set_value(const RuntimeString& group, const RuntimeString& item, int32_t value);
    void set_number(const RuntimeString& group, const RuntimeString& item, double value);
    bool delete_group(const RuntimeString& group);
    void delete_item(const RuntimeString& group, const RuntimeString& item);
    // Writes the contents; false when the file could not be written (the object stays dirty).
    bool save(const RuntimeString& path, bool forced);
    // The file's bytes as save writes them, for a caller that writes them in one step with other
    // files: the object is left clean, so that no deferred save writes the file without them.
    RuntimeString take_file_bytes();
    void mark_dirty();

    static void clear_cache(const RuntimeString& path);

    bool shared = false;
    IniContents* contents = nullptr;
    bool read_only = false;
    bool auto_save = false;
    bool packed = false;
    RuntimeString path;
    RuntimeString key;  // RC4 key; empty for every object of the game
    bool dirty = false;

private:
    const RuntimeString* find_value(std::string_view group, std::string_view item);
    RuntimeString file_bytes() const;
};

// Takes an INI from its pool as a generated create function does: auto-save on, own contents.
INI* create_ini(int32_t x, int32_t y, int32_t type_id, const RuntimeString* name);

// Writes every queued object now (at the end of a normal run).
void flush_pending_ini_files();
// Writes now the unsaved changes of every object on the file (case of ASCII letters ignored):
// what a caller does before it rewrites the file by other means, so that a later save of the
// cached contents neither loses those changes nor undoes the rewrite.
void save_pending_ini_file(const RuntimeString& path);
// Empties the shared cache and the save queue (tests and restarts).
void reset_ini_state();

extern ObjectPool ini_pool;
