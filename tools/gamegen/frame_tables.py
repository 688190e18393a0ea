"""Readers of the frame tables in src/game/frame/data (formats in each file's header).

read_frame_tables(data_dir, constants, types) loads setup.txt, qualifiers.txt, update_order.txt,
loops.txt, functions.txt, state.txt, passes.txt, events.txt and draw_order.txt, checks every
stated count and every class name against the object types, and returns one FrameTables.
"""

import re
from dataclasses import dataclass, field
from pathlib import Path

from .tables import TableError

STATES = ("built", "placeholder")
SLOT_RANGE = re.compile(r"object(\d{3})-object(\d{3})$")
IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z0-9_]*$")
CXX_KEYWORDS = {
    "alignas", "alignof", "and", "asm", "auto", "bool", "break", "case", "catch", "char", "class",
    "const", "continue", "default", "delete", "do", "double", "else", "enum", "explicit", "export",
    "extern", "false", "float", "for", "friend", "goto", "if", "inline", "int", "long", "mutable",
    "namespace", "new", "noexcept", "not", "operator", "or", "private", "protected", "public",
    "register", "return", "short", "signed", "sizeof", "static", "struct", "switch", "template",
    "this", "throw", "true", "try", "typedef", "typeid", "typename", "union", "unsigned", "using",
    "virtual", "void", "volatile", "while", "xor",
}

# The dispatchers of the event table and their sections.
DISPATCHERS = ("start", "tick", "input", "end", "buttonpress")
GROUPS = ("ingame", "erase_debug", "erase_release", "title", "editor")


@dataclass
class Instance:
    layer: int
    class_name: str
    x: int
    y: int
    type_id: int = 0


@dataclass
class Qualifier:
    index: int
    stated: int
    type_ids: list


@dataclass
class UpdateGroup:
    calls: str
    type_ids: list


@dataclass
class Row:
    """One call a dispatcher makes."""
    dispatcher: str
    section: str        # "trigger", "sheet", "tail", "block" ...
    run: int            # run or block number, 0 where the section has none
    gate: str           # group name or ""
    kind: str           # "event", "step" or "button"
    name: str
    state: str
    note: str
    line: str           # file:line, for messages
    menu: object = None     # buttons: bytes, or None for any menu
    menu_negated: bool = False
    button: object = None   # buttons: bytes, or None for any button
    bare: bool = False      # buttons: no group, menu, button or click test


@dataclass
class Section:
    dispatcher: str
    kind: str
    run: int
    gate: str
    stated: int         # -1 when the header states nothing
    count_note: str
    rows: list = field(default_factory=list)


@dataclass
class FrameTables:
    frame: dict
    layers: list
    instances: list
    qualifiers: list
    update_groups: list
    never_walked: list
    loops: list          # (name, state)
    functions: list      # (name, body name, state or None for a second name)
    onces: list
    timers: list
    members: list        # (c++ type, name, comment)
    passes: list         # (name, state)
    loop_events: list    # Row per event of a loop body, in the body's order (dispatcher "loop", run unused)
    sections: list
    stated: dict = field(default_factory=dict)
    draw_order: list = field(default_factory=list)  # DrawOrderRow per event of draw_order.txt


def _lines(path):
    for number, raw in enumerate(Path(path).read_text(encoding="utf-8").splitlines(), 1):
        line = raw.rstrip("\r")
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        yield f"{path}:{number}", line


def _header_counts(line, where):
    """'count instances 127, types 92' -> {'instances': 127, 'types': 92}; 'count 196' -> {'': 196}."""
    out = {}
    for part in line.strip()[len("count"):].split(","):
        words = part.split()
        if len(words) == 1:
            out[""] = int(words[0])
        elif len(words) == 2:
            out[words[0]] = int(words[1])
        else:
            raise TableError(f"{where}: bad count line")
    return out


def _check_identifier(name, where):
    if not IDENTIFIER.match(name) or name in CXX_KEYWORDS:
        raise TableError(f"{where}: {name!r} cannot name a member function")


class _Classes:
    def __init__(self, types):
        self.by_class = {t.class_name: t for t in types}
        self.slots = {int(t.name[6:]): t.type_id for t in types if getattr(t, "sprite_slot", False)}

    def type_id(self, name, where):
        t = self.by_class.get(name)
        if t is None:
            raise TableError(f"{where}: no object type has the class name {name!r}")
        return t.type_id

    def members(self, text, where):
        ids = []
        for item in (s.strip() for s in text.split(",")):
            m = SLOT_RANGE.match(item)
            if m:
                for n in range(int(m.group(1)), int(m.group(2)) + 1):
                    if n not in self.slots:
                        raise TableError(f"{where}: no sprite-slot type object{n:03d}")
                    ids.append(self.slots[n])
            else:
                ids.append(self.type_id(item, where))
        if len(set(ids)) != len(ids):
            raise TableError(f"{where}: a class is listed twice")
        return ids


def _read_setup(path, classes, types):
    frame, layers, instances, counts, count_at = {}, [], [], None, path
    for where, line in _lines(path):
        words = line.split()
        if words[0] == "count":
            counts, count_at = _header_counts(line, where), where
        elif words[0] == "frame":
            frame[words[1]] = int(words[2], 0)
        elif words[0] == "layer":
            layers.append(int(words[1]))
        else:
            if len(words) != 4:
                raise TableError(f"{where}: expected <layer> <class> <x> <y>")
            layer = int(words[0])
            if layer not in layers:
                raise TableError(f"{where}: layer {layer} is not declared")
            if instances and layer < instances[-1].layer:
                raise TableError(f"{where}: layers are filled in order")
            instance = Instance(layer, words[1], int(words[2]), int(words[3]))
            instance.type_id = classes.type_id(instance.class_name, where)
            instances.append(instance)
    if layers != list(range(len(layers))):
        raise TableError(f"{path}: layers must be numbered 0, 1, 2 ... in order")
    per_type = {}
    for i in instances:
        per_type[i.type_id] = per_type.get(i.type_id, 0) + 1
    if counts is None or counts.get("instances") != len(instances) or counts.get("types") != len(per_type):
        raise TableError(f"{count_at}: {len(instances)} instances of {len(per_type)} types, the file states "
                         f"{counts}")
    for t in types:
        wanted = getattr(t, "setup_instances", 0)
        if per_type.get(t.type_id, 0) != wanted:
            raise TableError(f"{path}: {per_type.get(t.type_id, 0)} instances of {t.class_name}, the object "
                             f"table's set-up column says {wanted}")
    return frame, layers, instances


def _read_qualifiers(path, classes, type_order):
    qualifiers, counts, count_at = [], None, path
    for where, line in _lines(path):
        if line.split()[0] == "count":
            counts, count_at = _header_counts(line, where), where
            continue
        m = re.match(r"qualifier_(\d+) (\d+): (.+)$", line)
        if not m:
            raise TableError(f"{where}: expected qualifier_<n> <count>: <classes>")
        index, stated = int(m.group(1)), int(m.group(2))
        if index != len(qualifiers):
            raise TableError(f"{where}: qualifier_{index} out of order")
        ids = sorted(classes.members(m.group(3), where))
        if len(ids) != stated:
            raise TableError(f"{where}: qualifier_{index} has {len(ids)} lists, the table states {stated}")
        qualifiers.append(Qualifier(index, stated, ids))
    if counts is None or counts.get("") != len(qualifiers):
        raise TableError(f"{count_at}: {len(qualifiers)} qualifiers, the file states {counts}")
    return qualifiers


UPDATE_CALLS = ("edit-outside", "destroy-outside", "track-outside", "store", "extension", "surface")


def _read_update_order(path, classes, types):
    groups, never, counts, sprites_at, count_at = [], [], None, None, path
    bases = {t.type_id: t.base for t in types}
    for where, line in _lines(path):
        if line.split()[0] == "count":
            counts, count_at = _header_counts(line, where), where
            continue
        m = re.match(r"sprites (\d+)$", line)
        if m:
            sprites_at = (len(groups), int(m.group(1)), where)
            groups.append(UpdateGroup("sprites", []))
            continue
        calls, _, members = line.partition(":")
        calls = calls.strip()
        ids = classes.members(members, where)
        if calls == "never":
            never = ids
        elif calls in UPDATE_CALLS:
            groups.append(UpdateGroup(calls, ids))
        else:
            raise TableError(f"{where}: unknown calls {calls!r}")
    if sprites_at is None:
        raise TableError(f"{path}: no 'sprites' row")
    listed = {i for g in groups for i in g.type_ids} | set(never)
    rest = [t.type_id for t in types if bases[t.type_id] == "Active" and t.type_id not in listed]
    index, stated, where = sprites_at
    if len(rest) != stated:
        raise TableError(f"{where}: {len(rest)} other Active lists, the row states {stated}")
    groups[index].type_ids = rest
    walked = sum(len(g.type_ids) for g in groups)
    if len(listed) + len(rest) != len(types):
        missing = [t.class_name for t in types if t.type_id not in listed and t.type_id not in rest]
        raise TableError(f"{path}: lists neither walked nor listed as never: {missing}")
    if counts is None or counts.get("walked") != walked or counts.get("never") != len(never):
        raise TableError(f"{count_at}: {walked} walked and {len(never)} never-walked lists, the file states {counts}")
    expected_base = {"edit-outside": "EditObject", "store": "SteamObject", "extension": "KekiObject",
                     "surface": "SurfaceObject", "destroy-outside": "Active", "track-outside": "Active"}
    for g in groups:
        want = expected_base.get(g.calls)
        for tid in g.type_ids:
            if want and bases[tid] != want:
                raise TableError(f"{path}: type {tid} in the {g.calls} row is a {bases[tid]}, not a {want}")
    return groups, never


def _read_named_rows(path, what):
    rows, counts = [], None
    for where, line in _lines(path):
        if line.split()[0] == "count":
            counts = _header_counts(line, where)
            counts["at"] = where
            continue
        rows.append((where, line.split("#", 1)[0].split()))
    return rows, counts


def _read_loops(path):
    rows, counts = _read_named_rows(path, "loop")
    loops = []
    for where, words in rows:
        if len(words) != 2 or words[1] not in STATES + ("generated",):
            raise TableError(f"{where}: expected <loop name> <state>")
        name = words[0]
        if not re.fullmatch(r"[a-z0-9_]{1,25}", name):
            raise TableError(f"{where}: loop names are 1 to 25 lower-case letters, digits or '_'")
        loops.append((name, words[1]))
    names = [n for n, _ in loops]
    if len(set(names)) != len(names):
        raise TableError(f"{path}: a loop is listed twice")
    if counts is None or counts.get("") != len(loops):
        raise TableError(f"{counts['at'] if counts else path}: {len(loops)} loops, the file states "
                         f"{counts.get('') if counts else None}")
    return loops


def _read_functions(path):
    rows, counts = _read_named_rows(path, "function")
    functions, bodies = [], {}
    for where, words in rows:
        if len(words) == 3 and words[1] == "=":
            functions.append((words[0], words[2], None, where))
        elif len(words) == 2 and words[1] in STATES:
            functions.append((words[0], words[0], words[1], where))
            bodies[words[0]] = words[1]
        else:
            raise TableError(f"{where}: expected <name> <state> or <name> = <other name>")
        if not words[0].startswith("MF_"):
            raise TableError(f"{where}: script functions are named MF_...")
    for name, body, state, where in functions:
        if body not in bodies:
            raise TableError(f"{where}: {name} names {body}, which has no body of its own")
    names = [f[0] for f in functions]
    if len(set(names)) != len(names):
        raise TableError(f"{path}: a function is registered twice")
    if counts is None or counts.get("") != len(functions) or counts.get("bodies") != len(bodies):
        raise TableError(f"{counts['at'] if counts else path}: {len(functions)} functions with {len(bodies)} bodies, "
                         f"the file states {counts.get('') if counts else None} and {counts.get('bodies') if counts else None}")
    return [(n, b, s) for n, b, s, _ in functions]


def _read_state(path, stated_onces, stated_timers):
    onces, timers, members = [], [], []
    for where, line in _lines(path):
        if line.startswith("stated"):
            continue
        code, _, comment = line.partition("#")
        words = code.split()
        if words[0] == "once" and len(words) == 2:
            onces.append(words[1])
        elif words[0] == "timer" and len(words) == 2:
            timers.append(words[1])
        elif len(words) >= 2:
            members.append((" ".join(words[:-1]), words[-1], comment.strip()))
        else:
            raise TableError(f"{where}: expected once <name>, timer <name> or <type> <name>")
        _check_identifier(words[-1], where)
    if len(onces) > stated_onces or len(timers) > stated_timers:
        raise TableError(f"{path}: {len(onces)} once stamps and {len(timers)} timers, the frame has "
                         f"{stated_onces} and {stated_timers}")
    names = onces + timers + [m[1] for m in members]
    if len(set(names)) != len(names):
        raise TableError(f"{path}: a member is declared twice")
    return onces, timers, members


def _read_passes(path):
    rows, _ = _read_named_rows(path, "pass")
    passes = []
    for where, words in rows:
        if len(words) != 2 or words[1] not in STATES:
            raise TableError(f"{where}: expected <pass name> <state>")
        _check_identifier(words[0], where)
        passes.append((words[0], words[1]))
    names = [p for p, _ in passes]
    if len(set(names)) != len(names):
        raise TableError(f"{path}: a pass is listed twice")
    return passes


def _quoted_or_any(token, where):
    if token == "*":
        return None, False
    negated = token.startswith("!")
    if negated:
        token = token[1:]
    if len(token) < 2 or token[0] != '"' or token[-1] != '"':
        raise TableError(f"{where}: expected a quoted name or *")
    return token[1:-1].encode("cp1252"), negated


def _split_row(line):
    """Splits a row into words, keeping quoted names (which may hold blanks and '#') whole."""
    words, i = [], 0
    while i < len(line):
        c = line[i]
        if c.isspace():
            i += 1
        elif c == "#":
            return words, line[i + 1:].strip()
        else:
            j = i
            if line[i] == '"' or line.startswith('!"', i):
                j = line.index('"', i + (2 if line[i] == "!" else 1)) + 1
            else:
                while j < len(line) and not line[j].isspace():
                    j += 1
            words.append(line[i:j])
            i = j
    return words, ""


def _read_events(path):
    sections, dispatcher = [], None
    for where, line in _lines(path):
        words, note = _split_row(line)
        if words[0] == "dispatcher":
            if len(words) != 2 or words[1] not in DISPATCHERS:
                raise TableError(f"{where}: unknown dispatcher")
            dispatcher = words[1]
            continue
        if words[0] == "section":
            if dispatcher is None:
                raise TableError(f"{where}: section before the first dispatcher line")
            kind, run, gate, stated = words[1], 0, "", -1
            i = 2
            if kind == "block":
                run, i = int(words[2]), 3
            while i < len(words):
                if words[i] == "run" and i + 1 < len(words):
                    run = int(words[i + 1])
                elif words[i] == "gate":
                    gate = words[i + 1]
                    if gate not in GROUPS:
                        raise TableError(f"{where}: unknown group {gate!r}")
                elif words[i] == "count":
                    stated = int(words[i + 1])
                else:
                    raise TableError(f"{where}: unknown section word {words[i]!r}")
                i += 2
            sections.append(Section(dispatcher, kind, run, gate, stated, note))
            sections[-1].line = where
            continue
        if not sections:
            raise TableError(f"{where}: row before the first section")
        s = sections[-1]
        kind = words[0]
        if kind in ("event", "step"):
            if len(words) != 3 or words[2] not in STATES:
                raise TableError(f"{where}: expected {kind} <name> <state>")
            row = Row(s.dispatcher, s.kind, s.run, s.gate, kind, words[1], words[2], note, where)
        elif kind == "button":
            if len(words) not in (5, 6) or words[2] not in STATES:
                raise TableError(f"{where}: expected button <name> <state> <menu> <button> [bare|anymenu]")
            row = Row(s.dispatcher, s.kind, s.run, s.gate, kind, words[1], words[2], note, where)
            flag = words[5] if len(words) == 6 else ""
            if flag not in ("", "bare", "anymenu"):
                raise TableError(f"{where}: unknown button flag {flag!r}")
            row.bare = flag == "bare"
            row.menu, row.menu_negated = _quoted_or_any(words[3], where)
            row.button, negated = _quoted_or_any(words[4], where)
            if negated:
                raise TableError(f"{where}: a button name cannot be negated")
            if row.menu is None and not flag:
                raise TableError(f"{where}: a row for any menu says so (anymenu or bare)")
        else:
            raise TableError(f"{where}: unknown row kind {kind!r}")
        _check_identifier(row.name, where)
        s.rows.append(row)
    for s in sections:
        if s.stated >= 0 and len([r for r in s.rows if r.kind != "step"]) != s.stated:
            raise TableError(f"{s.line}: section {s.dispatcher} {s.kind} {s.run}: "
                             f"{len([r for r in s.rows if r.kind != 'step'])} calls, the header states {s.stated}")
    return sections


def _read_loop_events(path, loops):
    """Rows "<loop> <event|step> <name> <state> [gate <group>]", in each loop's order."""
    rows = []
    if not Path(path).exists():
        return rows
    states = dict(loops)
    for where, line in _lines(path):
        words, note = _split_row(line)
        gate = ""
        if len(words) == 6 and words[4] == "gate":
            gate = words[5]
            words = words[:4]
        if len(words) != 4 or words[1] not in ("event", "step") or words[3] not in STATES or \
                (gate and gate not in GROUPS):
            raise TableError(f"{where}: expected <loop> <event|step> <name> <state> [gate <group>]")
        if words[0] not in states:
            raise TableError(f"{where}: no loop named {words[0]!r}")
        _check_identifier(words[2], where)
        row = Row("loop", words[0], 0, gate, words[1], words[2], words[3], note, where)
        rows.append(row)
    return rows


@dataclass
class DrawOrderRow:
    """One draw-order event: the instances of a list (type_id) or a qualifier, its tests, its move."""
    event: str
    to_front: bool
    type_id: int        # -1 for a qualifier
    qualifier: int      # -1 for a list
    view: str           # "", "first" or "last": where the event tests the level-view flag
    view_value: float
    terms: list         # (test, variable, value): test "=" "!=" "<" "<=" ">" ">=" "set" "clear"
    line: str


NUMBER = r"(-?\d+(?:\.\d+)?)"
DRAW_ORDER_TERM = re.compile(rf"(?:n(\d+) (=|!=|<|<=|>|>=) {NUMBER}|flag(\d+) (set|clear)|view = {NUMBER})$")
DRAW_ORDER_TERMS = 4


def _read_draw_order(path, classes, qualifier_count):
    """Rows "<event> <back|front> <class | qualifier_n>: <test>, ..." (format in the file's header)."""
    rows, counts, count_at = [], None, path
    if not Path(path).exists():
        return rows
    for where, line in _lines(path):
        if line.split()[0] == "count":
            counts, count_at = _header_counts(line, where), where
            continue
        head, colon, tests = line.partition(":")
        words = head.split()
        if not colon or len(words) != 3 or words[1] not in ("back", "front"):
            raise TableError(f"{where}: expected <event> <back|front> <class | qualifier_n>: <tests>")
        _check_identifier(words[0], where)
        type_id, qualifier = -1, -1
        m = re.fullmatch(r"qualifier_(\d+)", words[2])
        if m:
            qualifier = int(m.group(1))
            if qualifier >= qualifier_count:
                raise TableError(f"{where}: there is no {words[2]}")
        else:
            type_id = classes.type_id(words[2], where)
        view, view_value, terms = "", 0.0, []
        tests = [t.strip() for t in tests.split(",")] if tests.strip() else []
        for i, text in enumerate(tests):
            t = DRAW_ORDER_TERM.match(text)
            if not t:
                raise TableError(f"{where}: cannot read the test {text!r}")
            if t.group(6) is not None:
                if i not in (0, len(tests) - 1) or view:
                    raise TableError(f"{where}: the level-view test comes first or last, once")
                view, view_value = ("first" if i == 0 else "last"), float(t.group(6))
            elif t.group(1) is not None:
                if int(t.group(1)) > 25:
                    raise TableError(f"{where}: number variables run from 0 to 25")
                terms.append((t.group(2), int(t.group(1)), float(t.group(3))))
            else:
                if int(t.group(4)) > 31:
                    raise TableError(f"{where}: flag bits run from 0 to 31")
                terms.append((t.group(5), int(t.group(4)), 0.0))
        if len(terms) > DRAW_ORDER_TERMS:
            raise TableError(f"{where}: at most {DRAW_ORDER_TERMS} tests of the instance")
        rows.append(DrawOrderRow(words[0], words[1] == "front", type_id, qualifier, view, view_value, terms, where))
    names = [r.event for r in rows]
    if len(set(names)) != len(names):
        raise TableError(f"{path}: an event has two rows")
    if counts is None or counts.get("") != len(rows):
        raise TableError(f"{count_at}: {len(rows)} rows, the file states {counts.get('') if counts else None}")
    return rows


def read_frame_tables(data_dir, types):
    data_dir = Path(data_dir)
    classes = _Classes(types)
    frame, layers, instances = _read_setup(data_dir / "setup.txt", classes, types)
    qualifiers = _read_qualifiers(data_dir / "qualifiers.txt", classes, types)
    groups, never = _read_update_order(data_dir / "update_order.txt", classes, types)
    loops = _read_loops(data_dir / "loops.txt")
    functions = _read_functions(data_dir / "functions.txt")
    onces, timers, members = _read_state(data_dir / "state.txt", 37, 3)
    passes = _read_passes(data_dir / "passes.txt")
    loop_events = _read_loop_events(data_dir / "loop_events.txt", loops)
    sections = _read_events(data_dir / "events.txt")
    draw_order = _read_draw_order(data_dir / "draw_order.txt", classes, len(qualifiers))
    return FrameTables(frame, layers, instances, qualifiers, groups, never, loops, functions,
                       onces, timers, members, passes, loop_events, sections, draw_order=draw_order)
