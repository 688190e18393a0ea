// The rows of the level data file that the editor's save writes: one row per level icon, path
// and special object, row i's keys being the decimal i followed by the field's name. Text fields
// are written as they are, number fields as integers truncated toward zero.
#include "game/constants/string_constants.h"
#include "game/events/ingame/level_files.h"

namespace {

struct RowField {
    const RuntimeString& name;
    bool text;
    int k;  // the instance's string or number variable
};

// Row fields in the order they are written.
const RowField level_fields[] = {
    {str_name, true, 4},   {str_file, true, 3},    {str_colour, true, 9},  {str_clearcolour, true, 8},
    {str_X, false, 3},     {str_Y, false, 4},      {str_Z, false, 8},      {str_state, false, 11},
    {str_number, false, 12}, {str_style, false, 13}, {str_dir, false, 5},
};
const RowField path_fields[] = {
    {str_object, true, 5}, {str_unlock, true, 6}, {str_X, false, 3},     {str_Y, false, 4},          {str_Z, false, 8},
    {str_dir, false, 5},   {str_style, false, 12}, {str_gate, false, 13}, {str_requirement, false, 15},
};
const RowField special_fields[] = {
    {str_X, false, 3},
    {str_Y, false, 4},
    {str_Z, false, 8},
    {str_data, true, 5},
};

template <size_t N>
void write_row(Frames& f, const RuntimeString& group, const RowField (&fields)[N], FrameObject* instance, int32_t i) {
    if (!f.group_editor || !instance) return;
    for (const RowField& field : fields) {
        RuntimeString key = row_key(i, field.name);
        if (field.text) ini_set_string(f.instances_Ini_levels, group, key, str(instance, field.k));
        else ini_set_value(f.instances_Ini_levels, group, key, to_int(num(instance, field.k)));
    }
}

void write_level_row(Frames& f) { write_row(f, str_levels, level_fields, f.foreach_level_row_slot, f.level_row_index); }
void write_path_row(Frames& f) { write_row(f, str_paths, path_fields, f.foreach_path_row_slot, f.path_row_index); }
void write_special_row(Frames& f) {
    write_row(f, str_specials, special_fields, f.foreach_special_row_slot, f.special_row_index);
}

// One pass over every instance of the list, newest first, with the row index counting from 0.
void write_rows(Frames& f, InstanceList& list, FrameObject*& slot, int32_t& index, void (Frames::*pass)()) {
    if (!f.group_editor || !exists(list)) return;
    select_all(&list);
    index = 0;
    for_each_selected(list, slot, [&] {
        (f.*pass)();
        ++index;
    });
}

}  // namespace

void Frames::foreach_level_row() {
    if (group_editor) write_level_row(*this);
}

void Frames::foreach_path_row() {
    if (group_editor) write_path_row(*this);
}

void Frames::foreach_special_row() {
    if (group_editor) write_special_row(*this);
}

void Frames::save_level_object_rows() {
    write_rows(*this, instances_level, foreach_level_row_slot, level_row_index, &Frames::foreach_level_row);
    write_rows(*this, instances_path, foreach_path_row_slot, path_row_index, &Frames::foreach_path_row);
    write_rows(*this, instances_specialobject, foreach_special_row_slot, special_row_index, &Frames::foreach_special_row);
}
