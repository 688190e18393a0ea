#pragma once
// Objects that hold data rather than pictures: a 3-D array of strings, a list of lines and a
// string splitter. Out-of-range reads give the empty string; out-of-range writes are ignored.
#include <cstdint>
#include <vector>

#include "frame/frame_object.h"
#include "runtime/runtime_string.h"

class ArrayObject : public FrameObject {
public:
    ArrayObject(int32_t x, int32_t y, int32_t type_id);
    void dispose() override;

    void init(bool numbers, int32_t index_base, int32_t x_size, int32_t y_size, int32_t z_size);
    const RuntimeString& get(int32_t x, int32_t y, int32_t z);
    void set(const RuntimeString& value, int32_t x, int32_t y, int32_t z);

    int32_t index_base = 0;
    std::vector<RuntimeString> cells;  // cell (i, j, k) = i + x_size * (j + k * y_size)
    int32_t x_size = 0, y_size = 0, z_size = 0;
    int32_t current_x = 0, current_y = 0, current_z = 0;
};

class ListObject : public FrameObject {
public:
    ListObject(int32_t x, int32_t y, int32_t type_id);
    void dispose() override;

    void add_line(const RuntimeString& line);
    void clear();
    void delete_line(int32_t index);
    void set_line(int32_t index, const RuntimeString& line);
    int32_t get_count() const { return int32_t(lines.size()); }
    const RuntimeString& get_line(int32_t index) const;
    void load_file(const RuntimeString& path);
    // Every line followed by CR LF; false when the file could not be written.
    bool save_file(const RuntimeString& path);
    void load_dir_list(const RuntimeString& pattern);
    void load_file_list(const RuntimeString& pattern);
    void highlight();
    void dehighlight();

    std::vector<RuntimeString> lines;
    int32_t index_base = 0;
};

class StringParser : public FrameObject {
public:
    StringParser(int32_t x, int32_t y, int32_t type_id);
    void dispose() override;

    void add_delimiter(const RuntimeString& delimiter);
    void set_source(const RuntimeString& text);
    int32_t get_element_count();
    const RuntimeString& get_element(int32_t i);  // counted from 1

    std::vector<RuntimeString> elements;
    std::vector<RuntimeString> delimiters;
    RuntimeString source;
    uint8_t parsed = 0;

private:
    void split();
};

// The script host's check of whether this many bytes more, made for the scripts outside their
// state, fit what its memory limit leaves. Texts and indices that scripts hand over can make far
// more than themselves here: a split of short elements (a 64-byte record each), an array grown to
// a far index. What does not fit is refused with a log line (no elements, no write). Without a
// check everything is made.
void set_script_memory_check(bool (*fits)(size_t bytes));

extern ObjectPool array_object_pool;
extern ObjectPool list_object_pool;
extern ObjectPool string_parser_pool;
