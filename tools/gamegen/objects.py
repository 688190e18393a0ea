"""Object types of the game: the description table, animation data and create-function table.

In: src/game/objects/data/*.txt (formats: object_tables.py and each file's header), and the
string constants of src/game/constants/data (object names and the pool literals the types'
string variables start with), found at ../../constants/data from the objects data folder.
Out, under <out>/game/objects/:
  object_type_table.cpp        object_types[], the animation tables with their Direction records,
                               frame-image slots and image numbers, the sprite-slot classes
  object_create_table.cpp      object_create_table[]: create_type<type id> of every type
  object_create_functions.h    create_<class name> of every type
"""

from pathlib import Path

from . import cpp, naming, object_tables
from .constants import Constants
from .tables import TableError

OUTPUT_DIR = Path("game/objects")
CONSTANTS_DATA = Path("../../constants/data")
TABLE_CPP = "object_type_table.cpp"
CREATE_TABLE_CPP = "object_create_table.cpp"
CREATE_FUNCTIONS_H = "object_create_functions.h"


def _rows(items, per_line, indent="    "):
    items = list(items)
    return "".join(indent + ", ".join(items[i:i + per_line]) + ",\n" for i in range(0, len(items), per_line))


class _Strings:
    """Names the constant each initial string variable is copied from.

    Literals of the pool are used as they are; the few that only constructors use (the title
    letters) get a constant of their own here.
    """

    def __init__(self, constants):
        self.constants = constants
        self.own = {}

    def identifier(self, data):
        try:
            return self.constants.pool_identifier(data)
        except TableError:
            return self.own.setdefault(data, "initial_" + naming.constant_identifier(data))


def _active_data(tables):
    """C++ for the animation data of the non-slot Active types; offsets per type id."""
    ids, records, animations, slots, tables_out = [], [], [], [], []
    where = {}
    for t in tables.types:
        if t.base != "Active" or t.sprite_slot:
            continue
        first_frame = len(ids)
        first_record = len(records)
        for r in t.records:
            records.append(f"{{{r.direction}, {r.speed}, {r.speed}, {r.back_to}, {r.repeat}, {r.frames}, "
                           f"frame_images + {len(ids)}}}")
            ids.extend(r.images)
        by_animation = object_tables.animations_of(t.records)
        first_slot = len(slots)
        index = {id(r): first_record + i for i, r in enumerate(t.records)}
        for a in range(t.slot_count):
            if a not in by_animation:
                slots.append("nullptr")
                continue
            recs = by_animation[a]
            filled = object_tables.fill_directions(recs)
            pointers = ["nullptr" if s is None else f"records + {index[id(recs[s])]}" for s in filled]
            slots.append(f"animations + {len(animations)}")
            animations.append(f"    /* {t.type_id}:{a} */ {{{{{', '.join(pointers)}}}}},\n")
        where[t.type_id] = (len(tables_out), first_frame, len(ids) - first_frame)
        tables_out.append(f"{{{t.slot_count}, animation_slots + {first_slot}}}")
    out = [f"Image* frame_images[{len(ids)}];\n\n",
           f"const uint16_t frame_image_ids[{len(ids)}] = {{\n", _rows(map(str, ids), 16), "};\n\n",
           f"Direction records[{len(records)}] = {{\n", _rows(records, 1), "};\n\n",
           f"Animation animations[{len(animations)}] = {{\n", "".join(animations), "};\n\n",
           f"Animation* animation_slots[{len(slots)}] = {{\n", _rows(slots, 6), "};\n\n",
           f"AnimationTable animation_tables[{len(tables_out)}] = {{\n", _rows(tables_out, 4), "};\n"]
    return "".join(out), where


def _slot_class(tables):
    template = next(t for t in tables.types if t.sprite_slot).records  # with its images resolved
    r0 = template[0]
    animations = max(r.animation for r in template) + 1
    if len(template) != animations * object_tables.DIRECTIONS:
        raise TableError("the sprite-slot template needs a record for every direction of its animations")
    per_record = template[0].images
    if any(r.images != per_record for r in template):
        raise TableError("the sprite-slot template shows the same images in every record")
    records, frames = len(template), len(template) * r0.frames
    D = object_tables.DIRECTIONS
    return f"""// The static data of one sprite-slot type, by type id: {animations} animations whose {D} directions each
// have a record of their own ({r0.frames} frames, speed {r0.speed}, repeat {r0.repeat}, back-to {r0.back_to}). Every slot
// type has its own copy, so frames replaced in one type show in no other.
template <int TypeId>
struct SpriteSlotClass {{
    static constinit inline Image* frame_images[{frames}] = {{}};

    static constexpr std::array<Direction, {records}> make_records() {{
        std::array<Direction, {records}> out{{}};
        for (int i = 0; i < {records}; ++i)
            out[i] = Direction{{uint16_t(i % {D}), {r0.speed}, {r0.speed}, {r0.back_to}, {r0.repeat}, {r0.frames}, &frame_images[{r0.frames} * i]}};
        return out;
    }}
    static constinit inline std::array<Direction, {records}> records = make_records();

    static constexpr std::array<Animation, {animations}> make_animations() {{
        std::array<Animation, {animations}> out{{}};
        for (int a = 0; a < {animations}; ++a)
            for (int d = 0; d < {D}; ++d) out[a].directions[d] = &records[a * {D} + d];
        return out;
    }}
    static constinit inline std::array<Animation, {animations}> animations = make_animations();
    static constinit inline Animation* slots[{animations}] = {{{", ".join(f"&animations[{a}]" for a in range(animations))}}};
    static constinit inline AnimationTable table = {{{animations}, slots}};
}};

const uint16_t sprite_slot_image_ids[{frames}] = {{
{_rows(map(str, [i for r in template for i in r.images]), 24)}}};
"""


def _settings_word(t, tables):
    base = tables.bases[t.base]
    flags = []
    if t.visible == "no":
        flags.append("type_hidden")
    if t.settings.keeps_place:
        flags.append("type_keeps_place")
    if t.settings.start_animation_3:
        flags.append("type_starts_in_animation_3")
    if t.collision == "box":
        flags.append("type_box_collision")
    if base.variables:
        flags.append("type_variables")
    return " | ".join(flags) or "0"


def _table_cpp(tables, constants):
    strings = _Strings(constants)
    data, where = _active_data(tables)
    settings_arrays, descriptions = [], []
    active_index = 0
    for t in tables.types:
        s = t.settings
        numbers = strings_ref = choices = "nullptr"
        if s.numbers:
            numbers = f"numbers_{t.type_id}"
            settings_arrays.append(f"const NumberSetting {numbers}[] = {{"
                                   + ", ".join(f"{{{k}, {v}}}" for k, v in s.numbers) + "};\n")
        if s.strings:
            strings_ref = f"strings_{t.type_id}"
            settings_arrays.append(f"const StringSetting {strings_ref}[] = {{"
                                   + ", ".join(f"{{{k}, &{strings.identifier(v)}}}" for k, v in s.strings) + "};\n")
        if s.direction_choices:
            choices = f"direction_choices_{t.type_id}"
            settings_arrays.append(f"const int32_t {choices}[] = {{{', '.join(map(str, s.direction_choices))}}};\n")
        fields = [f".name = &{naming.object_name_identifier(t.name)}",
                  f".base = ObjectBase::{t.base}",
                  f".settings = {_settings_word(t, tables)}",
                  f".colour = 0x{s.colour:08X}",
                  f".direction = {s.direction}",
                  f".direction_choice_count = {len(s.direction_choices)}",
                  f".direction_choices = {choices}"]
        if t.base == "Active":
            if t.sprite_slot:
                cls = f"SpriteSlotClass<{t.type_id}>"
                fields += [f".images_loaded_index = {active_index}", f".animations = &{cls}::table",
                           f".frame_images = {cls}::frame_images", ".image_ids = sprite_slot_image_ids",
                           f".frame_count = {t.frames}"]
            else:
                table, first, count = where[t.type_id]
                fields += [f".images_loaded_index = {active_index}", f".animations = animation_tables + {table}",
                           f".frame_images = frame_images + {first}", f".image_ids = frame_image_ids + {first}",
                           f".frame_count = {count}"]
            active_index += 1
        else:
            fields += [".images_loaded_index = -1", ".animations = nullptr", ".frame_images = nullptr",
                       ".image_ids = nullptr", ".frame_count = 0"]
        fields += [f".numbers = {numbers}", f".number_count = {len(s.numbers)}",
                   f".strings = {strings_ref}", f".string_count = {len(s.strings)}"]
        descriptions.append(f"    // {t.type_id} \"{t.name}\"\n    {{" + ", ".join(fields) + "},\n")
    own = "".join(f"const RuntimeString {name}{{std::string_view({cpp.string_literal(data)}, {len(data)})}};\n"
                  for data, name in sorted(strings.own.items(), key=lambda kv: kv[1]))
    return "".join([
        cpp.GENERATED_NOTE.format(source="src/game/objects/data"),
        '#include <array>\n\n#include "game/constants/string_constants.h"\n#include "game/objects/object_types.h"\n\n',
        "namespace {\n\n",
        "// Initial string values that no event code uses, so the pool does not hold them.\n", own, "\n",
        _slot_class(tables), "\n", data, "\n", "".join(settings_arrays),
        "\n}  // namespace\n\n",
        "const ObjectType object_types[object_type_count] = {\n", "".join(descriptions), "};\n",
    ])


def _create_table_cpp(tables):
    out = [cpp.GENERATED_NOTE.format(source="src/game/objects/data"),
           '#include "game/objects/object_types.h"\n#include "frame/object_create.h"\n\n',
           "// Entry type id - 2.\n",
           "ObjectCreateFunc object_create_table[object_type_count] = {\n"]
    for t in tables.types:
        out.append(f"    create_type<{t.type_id}>,  // \"{t.name}\"\n")
    out.append("};\n")
    return "".join(out)


def _create_functions_h(tables):
    out = [cpp.GENERATED_NOTE.format(source="src/game/objects/data"),
           "#pragma once\n// The create function of each object type, by class name.\n"
           '#include "game/objects/object_types.h"\n#include "frame/object_create.h"\n\n']
    for t in tables.types:
        out.append(f"inline constexpr ObjectCreateFunc create_{t.class_name} = create_type<{t.type_id}>;\n")
    return "".join(out)


def generate(data_dir, out_root):
    data_dir = Path(data_dir)
    constants = Constants(data_dir / CONSTANTS_DATA)
    tables = object_tables.read_object_tables(data_dir, constants)
    out = Path(out_root) / OUTPUT_DIR
    cpp.write_if_changed(out / TABLE_CPP, _table_cpp(tables, constants))
    cpp.write_if_changed(out / CREATE_TABLE_CPP, _create_table_cpp(tables))
    cpp.write_if_changed(out / CREATE_FUNCTIONS_H, _create_functions_h(tables))
    t = tables.totals
    return {"types": t["types"], "active": t["bases"]["Active"], "sprite slots": t["sprite slots"],
            "records": t["records"], "standard loops": t["standard"], "animations": t["animations"],
            "box": t["box"], "fine": t["fine"], "frames": t["frames"],
            "images named": t["images named"], "images by rule": t["images by rule"]}
