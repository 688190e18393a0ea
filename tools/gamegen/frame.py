"""The frame "Everything": its class, set-up, tables and dispatchers.

In: src/game/frame/data/*.txt (formats: frame_tables.py and each file's header), the object types
(../../objects/data) and the string constants (../../constants/data).
Out, under <out>/game/frame/:
  frames.h                  class Frames: lists by class, qualifiers, groups, loops, condition
                            state, for-each slots and the declaration of every event and body
  frame_setup.cpp           construction, set-up, the loop-name entries, the registrations
  frame_dispatch.cpp        the dispatchers, straight-line from the event table, the
                            button-press rows, and the draw-order rows with their events' bodies
  frame_rows.cpp            the event table and the for-each passes' slots as data, for tests

A row still marked "placeholder" has no body: the frame does not link until it is written.
"""

from pathlib import Path

from . import cpp, naming, object_tables
from .constants import Constants
from .frame_tables import read_frame_tables
from .tables import TableError

OUTPUT_DIR = Path("game/frame")
CONSTANTS_DATA = Path("../../constants/data")
OBJECTS_DATA = Path("../../objects/data")
NOTE = cpp.GENERATED_NOTE.format(source="src/game/frame/data")
GROUP_MEMBER = {g: "group_" + g for g in ("ingame", "erase_debug", "erase_release", "title", "editor")}
ONCE_STAMPS, EVENT_TIMERS = 37, 3


def loop_body(name):
    return "loop_" + name


def loop_enumerator(name):
    return name + "_" if name in ("new", "delete", "and", "or", "not", "xor", "do", "if") else name


class _Literals:
    """Names the RuntimeString constant of a menu or button name: the pool's, else one of ours."""

    def __init__(self, constants):
        self.constants = constants
        self.own = {}

    def identifier(self, data):
        try:
            return self.constants.pool_identifier(data)
        except TableError:
            return self.own.setdefault(data, "frame_" + naming.constant_identifier(data))

    def definitions(self):
        return "".join(f"const RuntimeString {name}{{std::string_view({cpp.string_literal(data)}, {len(data)})}};\n"
                       for data, name in sorted(self.own.items(), key=lambda kv: kv[1]))


def _events_by_kind(t):
    """Distinct event and step names in table order, each with its state (checked consistent)."""
    seen = {}
    for r in [r for s in t.sections for r in s.rows] + t.loop_events:
        if r.name in seen:
            kind, state, where = seen[r.name]
            if state != r.state or kind != r.kind:
                raise TableError(f"{r.line}: {r.name} is {r.kind} {r.state} here and {kind} {state} at {where}")
        else:
            seen[r.name] = (r.kind, r.state, r.line)
    return seen


def _check_names(t, events):
    owners = {}
    def claim(name, what):
        if name in owners and owners[name] != what:
            raise TableError(f"{name} names both {owners[name]} and {what}")
        owners[name] = what
    for name, (kind, _, _) in events.items():
        claim(name, kind)
    for name, _ in t.loops:
        claim(loop_body(name), "loop body")
    for name, _ in t.passes:
        claim(name, "pass")
    for name, body, _ in t.functions:
        claim(body, "script function")
    for _, name, _ in t.members:
        claim(name, "member")


def _header(t, types, events):
    out = [NOTE, "#pragma once\n",
           "// The game's one frame, \"Everything\": every list, qualifier, group flag, loop state and\n"
           "// event of the game code, as members of Frames.\n",
           '#include <cstdint>\n\n#include "game/frame/kit.h"\n\n']
    out.append("// The named loops, in the order of the loop table; Frames::loops holds their state.\n")
    out.append("enum class Loop : uint16_t {\n")
    out += [f"    {loop_enumerator(n)},\n" for n, _ in t.loops]
    out.append("};\n")
    out.append(f"constexpr int32_t named_loop_count = {len(t.loops)};\n\n")
    if t.onces:
        out.append("// Slots of Frames::once_stamp, one per event with a once condition.\n")
        out.append("enum OnceStamp : int32_t {\n" + "".join(f"    once_{n},\n" for n in t.onces) + "};\n")
    if t.timers:
        out.append("// Slots of Frames::event_timer, one per event with a timer condition.\n")
        out.append("enum EventTimer : int32_t {\n" + "".join(f"    timer_{n},\n" for n in t.timers) + "};\n")
    out.append(f"constexpr int32_t once_stamp_count = {ONCE_STAMPS};\nconstexpr int32_t event_timer_count = {EVENT_TIMERS};\n\n")
    out.append("class Frames final : public Frame {\npublic:\n    Frames();\n"
               "    void update_objects() override;\n    void load_frame(int32_t n) override;\n\n")
    out.append("    // The instance list of each object type (list t holds the instances of type id t).\n")
    out += [f"    InstanceList& instances_{ty.class_name} = instance_lists[{ty.type_id}];\n" for ty in types]
    out.append("\n    Qualifier " + ", ".join(f"qualifier_{q.index}{{}}" for q in t.qualifiers) + ";\n\n")
    out.append("    // Event groups: an event of a group runs only while its byte is set.\n")
    out.append("    uint8_t " + ", ".join(f"{m} = 0" for m in GROUP_MEMBER.values()) + ";\n")
    out.append("    LoopState loops[named_loop_count] = {};\n")
    out.append(f"    uint32_t once_stamp[once_stamp_count] = {{}};\n    float event_timer[event_timer_count] = {{}};\n")
    walked = sum(len(g.type_ids) for g in t.update_groups)
    out.append(f"    InstanceList* update_lists[{walked}];\n")
    if t.passes:
        out.append("    // The current instance of each for-each pass.\n")
        out += [f"    FrameObject* {p}_slot = nullptr;\n" for p, _ in t.passes]
    if t.members:
        out.append("    // State that events keep between updates.\n")
        for ctype, name, comment in t.members:
            out.append(f"    {ctype} {name}{{}};" + (f"  // {comment}" if comment else "") + "\n")
    out.append("\n    // Entry points of the frame's descriptor.\n    void setup_frame();\n")
    for d in ("start", "tick", "input", "end"):
        out.append(f"    void {DISPATCH_FUNCTION[d]}();\n")
    out.append("\n    // Starts a named loop: running flag set, index 0, passes while the index is below count.\n"
               "    template <Loop L>\n    void run_loop(int32_t count);\n"
               "    void run_loop(Loop loop, int32_t count);\n"
               "    LoopState& loop(Loop l) { return loops[int(l)]; }\n\n")
    out.append("    // Loop bodies: one pass of each named loop.\n")
    out += [f"    void {loop_body(n)}();\n" for n, _ in t.loops]
    out.append("    // Events and the dispatchers' own steps.\n")
    out += [f"    void {name}();\n" for name in events]
    if t.passes:
        out.append("    // For-each passes: the events of one element, the current instance in its _slot member.\n")
        out += [f"    void {p}();\n" for p, _ in t.passes]
    out.append("    // Bodies of the script-callable functions.\n")
    out += [f"    void {b}();\n" for n, b, s in t.functions if s is not None]
    out.append("};\n\n")
    out.append("// The one frame object of the run, built before main.\nextern Frames frames;\n\n")
    out.append("// The body of each named loop, by Loop.\ninline constexpr void (Frames::*loop_bodies[named_loop_count])() = {\n")
    out += [f"    &Frames::{loop_body(n)},\n" for n, _ in t.loops]
    out.append("};\n\n")
    out.append("template <Loop L>\ninline void Frames::run_loop(int32_t count) {\n"
               "    run_named_loop(*this, loops[int(L)], loop_bodies[int(L)], count, int(L));\n}\n\n"
               "inline void Frames::run_loop(Loop l, int32_t count) {\n"
               "    run_named_loop(*this, loops[int(l)], loop_bodies[int(l)], count, int(l));\n}\n\n"
               "template <void (Frames::*Body)()>\nvoid run_body() {\n    (frames.*Body)();\n}\n")
    return "".join(out)


DISPATCH_FUNCTION = {"start": "run_start_of_frame_events", "tick": "run_frame_events",
                     "input": "run_key_press_events", "end": "frame_end_events"}


def _setup_cpp(t, types, constants):
    by_id = {ty.type_id: ty for ty in types}
    names = _Literals(constants)
    out = [NOTE, '#include "game/frame/frames.h"\n\n#include "game/constants/string_constants.h"\n'
           '#include "game/objects/object_create_functions.h"\n#include "script/lua_callbacks.h"\n'
           '#include "script/lua_host.h"\n\n']
    out.append("Frames::Frames() {\n    InstanceList** out = update_lists;\n")
    for g in t.update_groups:
        out.append(f"    // {g.calls}\n")
        out += [f"    *out++ = &instance_lists[{tid}];  // {by_id[tid].class_name}\n" for tid in g.type_ids]
    out.append("}\n\n")
    # The object update, straight from the walk's groups.
    calls = {"edit-outside": "update_edit_outside", "destroy-outside": "update_destroy_outside",
             "track-outside": "update_track_outside", "store": "update_store", "sprites": "update_sprite",
             "extension": "update_extension", "surface": "update_surface"}
    out.append("void Frames::update_objects() {\n    InstanceList** lists = update_lists;\n")
    for g in t.update_groups:
        out.append(f"    for (int i = 0; i < {len(g.type_ids)}; ++i) walk_list(*lists++, {calls[g.calls]});\n")
    out.append("}\n\n")
    # Qualifier arrays.
    out.append("namespace {\n\n")
    for q in t.qualifiers:
        lists = ", ".join(f"&frames.instance_lists[{tid}]" for tid in q.type_ids)
        out.append(f"InstanceList* qualifier_{q.index}_lists[{len(q.type_ids) + 1}];\n")
    out.append("\nvoid build_qualifier_arrays() {\n")
    for q in t.qualifiers:
        out.append(f"    {{\n        static const int16_t ids[] = {{{', '.join(map(str, q.type_ids))}}};\n"
                   f"        for (int i = 0; i < {len(q.type_ids)}; ++i) qualifier_{q.index}_lists[i] = &frames.instance_lists[ids[i]];\n"
                   f"        qualifier_{q.index}_lists[{len(q.type_ids)}] = nullptr;\n    }}\n")
    out.append("}\n\n")
    out.append("struct InitialInstance {\n    ObjectCreateFunc create;\n    int16_t x, y;\n    uint8_t layer;\n};\n\n")
    out.append(f"const InitialInstance initial_instances[{len(t.instances)}] = {{\n")
    for i in t.instances:
        out.append(f"    {{create_{i.class_name}, {i.x}, {i.y}, {i.layer}}},\n")
    out.append("};\n\n")
    out.append("void register_script_functions() {\n")
    for name, body, _ in t.functions:
        out.append(f"    register_lua_function({names.identifier(name.encode())}, "
                   f"script_function_wrapper<&run_body<&Frames::{body}>>);\n")
    out.append("}\n\n}  // namespace\n\n")
    # The functions' names: the pool's constants where it holds them, else our own.
    out.insert(2, "namespace {\n" + names.definitions() + "}  // namespace\n\n")
    out.append("const LoopTableEntry loop_table_entries[named_loop_count] = {\n")
    for n, _ in t.loops:
        out.append(f"    {{\"{n}\", Loop::{loop_enumerator(n)}}},\n")
    out.append("};\n\n")
    f = t.frame
    out.append("void Frames::setup_frame() {\n")
    out.append(f"    width = {f['width']};\n    height = {f['height']};\n"
               f"    virtual_width = {f['virtual_width']};\n    virtual_height = {f['virtual_height']};\n"
               f"    frame_index = {f['index']};\n    background_colour = 0x{f['background_colour']:08X}u;\n"
               f"    custom_frame_rate = {f['rate']};  // the frame's own rate: animations run at {f['rate']}/60\n")
    out.append(f"    setup_layers(*this, {len(t.layers)});\n")
    out.append("    static const bool arrays_built = (build_qualifier_arrays(), true);\n    (void)arrays_built;\n")
    for q in t.qualifiers:
        out.append(f"    qualifier_{q.index} = {{{len(q.type_ids)}, qualifier_{q.index}_lists}};\n")
    out.append("    for (const InitialInstance& i : initial_instances) add_instance(i.create(i.x, i.y), i.layer);\n")
    out.append("    for (LoopState& state : loops) state = {};\n")
    out.append("    install_loop_table(*this);\n")
    out.append("    static bool registered = false;\n    if (!registered) {\n        registered = true;\n"
               "        register_script_functions();\n    }\n")
    out.append("    for (float& timer : event_timer) timer = 0;\n"
               "    for (uint32_t& stamp : once_stamp) stamp = uint32_t(loop_count);\n")
    groups = {"ingame": 1, "erase_debug": 1, "erase_release": 0, "title": 0, "editor": 0}
    out.append("".join(f"    {GROUP_MEMBER[g]} = {v};\n" for g, v in groups.items()))
    out.append("}\n")
    return "".join(out)


def _dispatch_cpp(t, literals):
    out = [NOTE, '#include "game/frame/frames.h"\n\n#include "game/constants/string_constants.h"\n\n']
    body_by_dispatcher = {}
    index = 0
    rows_of = {}
    for s in t.sections:
        rows_of.setdefault(s.dispatcher, []).append(s)
    runs = _draw_order_runs(t, rows_of)
    for d in ("start", "tick", "input", "end"):
        lines, open_gate, run_left = [], "", 0
        for s in rows_of.get(d, []):
            if s.gate != open_gate:
                if open_gate:
                    lines.append("    }\n")
                if s.gate:
                    lines.append(f"    if ({GROUP_MEMBER[s.gate]}) {{\n")
                open_gate = s.gate
            pad = "        " if open_gate else "    "
            title = f"{s.kind}" + (f" run {s.run}" if s.run else "")
            lines.append(f"{pad}{'    ' if run_left else ''}// {title}\n")
            for r in s.rows:
                if id(r) in runs:
                    first, count = runs[id(r)]
                    lines.append(f"{pad}{{\n{pad}    const DrawOrderRun draw_order_run(*this, {first}, {count});\n")
                    run_left = count
                inner = pad + ("    " if run_left else "")
                lines.append(f"{inner}frame_row({index});\n{inner}{r.name}();\n")
                index += 1
                if run_left:
                    run_left -= 1
                    if not run_left:
                        lines.append(f"{pad}}}\n")
        if open_gate:
            lines.append("    }\n")
        body_by_dispatcher[d] = lines
    for d in ("start", "tick", "input", "end"):
        out.append(f"void Frames::{DISPATCH_FUNCTION[d]}() {{\n" + "".join(body_by_dispatcher[d]) + "}\n\n")
    for n, state in t.loops:
        if state != "generated":
            continue
        rows = [r for r in t.loop_events if r.section == n]
        if n == "buttonpress":
            out.append(f"// The loop \"{n}\" runs its rows of the event table.\n"
                       f"void Frames::{loop_body(n)}() {{ run_{n}_rows(*this); }}\n\n")
            continue
        if not rows:
            raise TableError(f"loop {n} is generated but loop_events.txt has no rows for it")
        lines, gate = [], ""
        for r in rows:
            if r.gate != gate:
                if gate:
                    lines.append("    }\n")
                if r.gate:
                    lines.append(f"    if ({GROUP_MEMBER[r.gate]}) {{\n")
                gate = r.gate
            lines.append(("        " if gate else "    ") + f"{r.name}();\n")
        if gate:
            lines.append("    }\n")
        out.append(f"void Frames::{loop_body(n)}() {{\n" + "".join(lines) + "}\n\n")
    # Button-press rows.
    buttons = [r for s in rows_of.get("buttonpress", []) for r in s.rows]
    out.append(f"const ButtonEventRow button_event_rows[{len(buttons) or 1}] = {{\n")
    for r in buttons:
        menu = f"&{literals.identifier(r.menu)}" if r.menu is not None else "nullptr"
        button = f"&{literals.identifier(r.button)}" if r.button is not None else "nullptr"
        gate = f"&Frames::{GROUP_MEMBER[r.gate]}" if r.gate else "nullptr"
        flags = " | ".join(f for f, on in (("button_menu_negated", r.menu_negated), ("button_bare", r.bare)) if on) or "0"
        out.append(f"    {{{r.run}, {flags}, {gate}, {menu}, {button}, &Frames::{r.name}, {index}}},\n")
        index += 1
    out.append("};\n")
    out.append(f"const int32_t button_event_row_count = {len(buttons)};\n")
    return "".join(out), index


def _draw_order_runs(t, rows_of):
    """Where a dispatcher calls two or more draw-order rows in a row (in table order, under one
    gate): the first row's table row -> (its draw-order index, the run's length)."""
    index_of = {r.event: i for i, r in enumerate(t.draw_order)}
    runs = {}
    for d in ("start", "tick", "input", "end"):
        current = []  # the run being gathered: table rows
        gate = None
        for s in rows_of.get(d, []) + [None]:
            rows = s.rows if s else [None]
            for r in rows:
                i = index_of.get(r.name) if r else None
                continues = (i is not None and current and s.gate == gate
                             and i == index_of[current[-1].name] + 1)
                if current and not continues:
                    if len(current) > 1:
                        runs[id(current[0])] = (index_of[current[0].name], len(current))
                    current = []
                if i is not None:
                    current.append(r)
                    gate = s.gate
    return runs


DRAW_ORDER_TEST = {"=": "equal", "!=": "not_equal", "<": "less", "<=": "less_equal", ">": "greater",
                   ">=": "greater_equal", "set": "flag_set", "clear": "flag_clear"}


def _draw_order_cpp(t, events):
    """The draw-order rows as data, and each row's event as one call of the routine with its row."""
    for r in t.draw_order:
        kind, state, _ = events.get(r.event, (None, None, None))
        if kind != "event":
            raise TableError(f"{r.line}: {r.event} is no event of the event table")
        if state != "built":
            raise TableError(f"{r.line}: {r.event} has a draw-order row, so its event row is built")
    if not t.draw_order:
        return ""
    out = [f"\nconst DrawOrderRow draw_order_rows[{len(t.draw_order)}] = {{\n"]
    for r in t.draw_order:
        qualifier = f"&Frames::qualifier_{r.qualifier}" if r.qualifier >= 0 else "nullptr"
        terms = ", ".join(f"{{DrawOrderTest::{DRAW_ORDER_TEST[test]}, {k}, {value!r}}}" for test, k, value in r.terms)
        view = {"": "none", "first": "first", "last": "last"}[r.view]
        out.append(f"    {{{r.type_id}, {qualifier}, {'true' if r.to_front else 'false'}, DrawOrderView::{view}, "
                   f"{r.view_value!r}, {len(r.terms)}, {{{terms}}}}},  // {r.event}\n")
    out.append("};\n")
    out.append(f"const int32_t draw_order_row_count = {len(t.draw_order)};\n\n")
    out += [f"void Frames::{r.event}() {{ run_draw_order_row(*this, draw_order_rows[{i}]); }}\n"
            for i, r in enumerate(t.draw_order)]
    return "".join(out)


def _rows_cpp(t):
    out = [NOTE, '#include "game/frame/frames.h"\n\n']
    rows = [r for s in t.sections for r in s.rows]
    out.append(f"const FrameEventRow frame_event_rows[{len(rows)}] = {{\n")
    for r in rows:
        gate = f"\"{r.gate}\"" if r.gate else "\"\""
        out.append(f"    {{\"{r.dispatcher}\", \"{r.section}\", {r.run}, {gate}, \"{r.kind}\", \"{r.name}\", "
                   f"{'true' if r.state == 'built' else 'false'}}},\n")
    out.append("};\n")
    out.append(f"const int32_t frame_event_row_count = {len(rows)};\n\n")
    out.append(f"const FrameSectionCount frame_section_counts[{len(t.sections)}] = {{\n")
    for s in t.sections:
        note = s.count_note.replace("\\", "\\\\").replace('"', '\\"')
        out.append(f"    {{\"{s.dispatcher}\", \"{s.kind}\", {s.run}, {s.stated}, \"{note}\"}},\n")
    out.append("};\n")
    out.append(f"const int32_t frame_section_count = {len(t.sections)};\n\n")
    out.append(f"const FramePassSlot frame_pass_slots[{len(t.passes) or 1}] = {{\n")
    out += [f"    {{&Frames::{p}_slot, \"{p}\"}},\n" for p, _ in t.passes]
    out.append("};\n")
    out.append(f"const int32_t frame_pass_slot_count = {len(t.passes)};\n")
    return "".join(out)


def generate(data_dir, out_root):
    data_dir = Path(data_dir)
    constants = Constants(data_dir / CONSTANTS_DATA)
    types = object_tables.read_type_rows(data_dir / OBJECTS_DATA, constants)
    t = read_frame_tables(data_dir, types)
    events = _events_by_kind(t)
    _check_names(t, events)
    literals = _Literals(constants)
    out = Path(out_root) / OUTPUT_DIR
    dispatch, _ = _dispatch_cpp(t, literals)
    dispatch += _draw_order_cpp(t, events)
    dispatch = dispatch.replace("\n\n", "\n\nnamespace {\n" + literals.definitions() + "}  // namespace\n\n", 1) \
        if literals.own else dispatch
    placeholder_count = sum(1 for _, state, _ in events.values() if state == "placeholder")
    placeholder_count += sum(1 for rows in (t.loops, t.passes) for _, state in rows if state == "placeholder")
    placeholder_count += sum(1 for _, _, state in t.functions if state == "placeholder")
    cpp.write_if_changed(out / "frames.h", _header(t, types, events))
    cpp.write_if_changed(out / "frame_setup.cpp", _setup_cpp(t, types, constants))
    cpp.write_if_changed(out / "frame_dispatch.cpp", dispatch)
    cpp.write_if_changed(out / "frame_rows.cpp", _rows_cpp(t))
    event_count = sum(1 for kind, _, _ in events.values() if kind in ("event", "button"))
    return {"instances": len(t.instances), "qualifiers": len(t.qualifiers), "loops": len(t.loops),
            "functions": len(t.functions), "events": event_count, "draw-order rows": len(t.draw_order),
            "placeholders": placeholder_count}
