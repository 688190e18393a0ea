"""Readers of the object-type tables in src/game/objects/data (formats in each file's header).

read_object_tables(data_dir, constants) loads object_types.txt, animations.txt, catalogues.txt,
sprite_slots.txt and bases.txt, checks them against each other, against the object names of the
string constants and against the totals their headers state, and resolves every frame's image.
"""

import re
from dataclasses import dataclass, field
from pathlib import Path

from . import naming, tables
from .tables import TableError

DIRECTIONS = 32
BANK_IMAGES = 3202          # bank numbers 0 .. 3201; the rule hands out 1 .. 3201
ENDLESS = -1
STANDARD_LOOP = (3, 12, ENDLESS, 0)  # frames, speed, repeat, back-to

BASES = ("Active", "TileMap", "WindowControl", "ListObject", "StringParser", "INI",
         "EditObject", "Text", "SurfaceObject", "ArrayObject", "SteamObject", "KekiObject")


@dataclass
class Record:
    animation: int
    direction: int
    frames: int
    speed: int
    repeat: int
    back_to: int
    cells: list = None      # one image cell per frame (see _parse_images); resolved to ints later
    images: list = None


@dataclass
class Settings:
    numbers: list = field(default_factory=list)   # (index, value), ascending
    strings: list = field(default_factory=list)   # (index, bytes), ascending
    start_animation_3: bool = False
    direction: int = -1
    direction_choices: list = field(default_factory=list)
    colour: int = 0xFFFFFFFF  # the colour word the constructor sets; all bits: the default
    keeps_place: bool = False


@dataclass
class ObjectTypeRow:
    type_id: int
    name: str
    base: str
    slot_count: int = 0
    present_slots: list = field(default_factory=list)
    frames: int = 0
    visible: str = "-"
    collision: str = "-"
    settings: Settings = None
    sprite_slot: bool = False
    created: str = ""
    setup_instances: int = 0
    records: list = field(default_factory=list)   # own records, by animation then direction
    stated_records: int = -1                      # catalogues: the block's "records n"
    stated_empty: dict = field(default_factory=dict)

    @property
    def class_name(self):
        return naming.class_name(self.name)


@dataclass
class Base:
    name: str
    variables: bool


@dataclass
class ObjectTables:
    types: list            # ObjectTypeRow by type id from 2
    bases: dict            # name -> Base
    slot_template: list    # Record of one sprite-slot type
    slot_settings: Settings
    totals: dict


def _lines(path):
    for number, raw in enumerate(Path(path).read_text(encoding="utf-8").splitlines(), 1):
        line = raw.rstrip("\r")
        if line.strip() and not line.lstrip().startswith("#"):
            yield number, line


def _numbers(text, where):
    """ "0-3, 24, 31" -> [0, 1, 2, 3, 24, 31] """
    out = []
    for part in text.split(","):
        part = part.strip()
        m = re.fullmatch(r"(\d+)(?:-(\d+))?", part)
        if not m:
            raise TableError(f"{where}: bad number list {text!r}")
        first, last = int(m.group(1)), int(m.group(2) or m.group(1))
        if last < first:
            raise TableError(f"{where}: descending run {part!r}")
        out.extend(range(first, last + 1))
    return out


def _split_outside_quotes(text, sep):
    parts, current, quoted = [], [], False
    for c in text:
        if c == '"':
            quoted = not quoted
        if c == sep and not quoted:
            parts.append("".join(current))
            current = []
        else:
            current.append(c)
    parts.append("".join(current))
    return [p.strip() for p in parts]


def _parse_settings(text, where):
    s = Settings()
    if text == "-":
        return s
    for item in _split_outside_quotes(text, ";"):
        if m := re.fullmatch(r"N(\d+) = (-?\d+)", item):
            k = int(m.group(1))
            if k > 25:
                raise TableError(f"{where}: number variable {k} out of 0..25")
            s.numbers.append((k, int(m.group(2))))
        elif m := re.fullmatch(r'S(\d) = "(.*)"', item):
            try:
                data = m.group(2).encode("cp1252")
            except UnicodeEncodeError:
                raise TableError(f"{where}: {item!r} is not Windows-1252 text") from None
            s.strings.append((int(m.group(1)), data))
        elif item == "animation 3":
            s.start_animation_3 = True
        elif m := re.fullmatch(r"direction (\d+)", item):
            s.direction = int(m.group(1))
        elif m := re.fullmatch(r"direction random((?: \d+)+)", item):
            s.direction_choices = [int(v) for v in m.group(1).split()]
        elif m := re.fullmatch(r"alpha (\d+)", item):
            s.colour = (int(m.group(1)) << 24) | 0xFFFFFF
        elif m := re.fullmatch(r"colour 0x([0-9A-Fa-f]{8})", item):
            s.colour = int(m.group(1), 16)
        elif item == "keeps its place":
            s.keeps_place = True
        else:
            raise TableError(f"{where}: unknown setting {item!r}")
    for values, what in ((s.numbers, "number"), (s.strings, "string")):
        indices = [k for k, _ in values]
        if indices != sorted(set(indices)):
            raise TableError(f"{where}: {what} variables not in ascending order or set twice")
    if not (s.direction < DIRECTIONS and all(d < DIRECTIONS for d in s.direction_choices)):
        raise TableError(f"{where}: direction out of 0..31")
    if s.colour > 0xFFFFFFFF:
        raise TableError(f"{where}: alpha above 255")
    return s


# --- images ---------------------------------------------------------------------------------

_REF = re.compile(r"(~?)@(\w+):(\d+):(\d+)(?:\[(\d+)(?:-(\d+))?\])?")


def _parse_images(text, where):
    """One image list -> cells: int | "?" | ("ref", class, animation, direction, first, last, reverse)."""
    cells = []
    pos = 0
    text = text.strip()

    def item(i):
        if text.startswith("(", i):
            depth, j = 0, i
            while j < len(text):
                depth += {"(": 1, ")": -1}.get(text[j], 0)
                if depth == 0:
                    break
                j += 1
            if j == len(text):
                raise TableError(f"{where}: unclosed bracket in {text!r}")
            inner = _parse_images(text[i + 1:j], where)
            return inner, j + 1
        if m := _REF.match(text, i):
            first = int(m.group(5)) if m.group(5) else 0
            last = int(m.group(6) or m.group(5)) if m.group(5) else None
            return [("ref", m.group(2), int(m.group(3)), int(m.group(4)), first, last, bool(m.group(1)))], m.end()
        if text.startswith("?", i):
            return ["?"], i + 1
        if m := re.compile(r"(\d+)(?:-(\d+))?").match(text, i):
            a, b = int(m.group(1)), int(m.group(2) or m.group(1))
            run = list(range(a, b + 1)) if a <= b else list(range(a, b - 1, -1))
            return run, m.end()
        raise TableError(f"{where}: cannot read images at {text[i:]!r}")

    while pos < len(text):
        got, pos = item(pos)
        if m := re.compile(r"\s*\*\s*(\d+)").match(text, pos):
            got = got * int(m.group(1))
            pos = m.end()
        cells.extend(got)
        m = re.compile(r"\s*(,\s*|$)").match(text, pos)
        if not m or (m.end() == pos and pos < len(text)):
            raise TableError(f"{where}: expected \",\" in {text!r}")
        pos = m.end()
    return cells


def _known_length(cells):
    """Frames a cell list gives, or None while it holds a reference to a whole record."""
    total = 0
    for c in cells:
        if isinstance(c, tuple):
            if c[5] is None:
                return None
            total += c[5] - c[4] + 1
        else:
            total += 1
    return total


def _parse_record_row(line, where):
    cols = [c.strip() for c in line.split(" | ")]
    if len(cols) not in (6, 7):
        raise TableError(f"{where}: expected 6 or 7 columns")
    try:
        animation, frames, speed, back_to = int(cols[0]), int(cols[2]), int(cols[3]), int(cols[5])
    except ValueError:
        raise TableError(f"{where}: bad number in {line!r}") from None
    repeat = ENDLESS if cols[4] == "endless" else int(cols[4])
    directions = _numbers(cols[1], where)
    if any(d >= DIRECTIONS for d in directions):
        raise TableError(f"{where}: direction out of 0..31")
    if frames < 1 or not (repeat == ENDLESS or repeat >= 1) or not 0 <= back_to < frames:
        raise TableError(f"{where}: bad frames, repeat or back-to")
    lists = [None] * len(directions)
    if len(cols) == 7:
        parts = cols[6].split(";")
        if len(parts) == 1:
            parts = parts * len(directions)
        if len(parts) != len(directions):
            raise TableError(f"{where}: {len(parts)} image lists for {len(directions)} directions")
        lists = [_parse_images(p, where) for p in parts]
    records = []
    for d, cells in zip(directions, lists):
        cells = cells if cells is not None else ["?"] * frames
        if _known_length(cells) not in (None, frames):
            raise TableError(f"{where}: direction {d} lists {_known_length(cells)} images for {frames} frames")
        records.append(Record(animation, d, frames, speed, repeat, back_to, cells))
    return records


def _read_blocks(path, rows_by_id, header_words=()):
    """Reads [type id "name"] blocks of record rows into the rows; returns the header values."""
    header = {}
    row = None
    for number, line in _lines(path):
        where = f"{path}:{number}"
        stripped = line.strip()
        if m := re.fullmatch(r'\[(\d+) "(.+)"\]', stripped):
            row = rows_by_id.get(int(m.group(1)))
            if row is None or row.name != m.group(2):
                raise TableError(f"{where}: no Active type {m.group(1)} \"{m.group(2)}\"")
            if row.records:
                raise TableError(f"{where}: second block for type {row.type_id}")
            continue
        word = stripped.split()[0]
        if row is None and word in header_words:
            header[word] = int(stripped.split()[1])
            continue
        if row is None:
            raise TableError(f"{where}: row before the first block")
        if word == "records":
            row.stated_records = int(stripped.split()[1])
        elif word == "empty":
            m = re.fullmatch(r"empty (\d+): (.+)", stripped)
            if not m:
                raise TableError(f"{where}: bad empty line")
            row.stated_empty[int(m.group(1))] = _numbers(m.group(2), where)
        else:
            row.records.extend(_parse_record_row(line, where))
    return header


def _read_types(path, constants):
    path = Path(path)
    header, rows = {}, []
    for number, line in _lines(path):
        where = f"{path}:{number}"
        stripped = line.strip()
        word = stripped.split()[0]
        if word in ("count", "bases", "collision", "frame-setup"):
            header[word] = stripped[len(word):].strip()
            continue
        cols = [c.strip() for c in line.split(" | ")]
        if len(cols) != 9:
            raise TableError(f"{where}: expected 9 columns")
        tid, name, base, slots, frames, visible, collision, settings, created = cols
        if not (name.startswith('"') and name.endswith('"')):
            raise TableError(f"{where}: object name not quoted")
        row = ObjectTypeRow(int(tid), name[1:-1], base, created=created)
        if base not in BASES:
            raise TableError(f"{where}: unknown base {base!r}")
        row.visible, row.collision = visible, collision
        if base == "Active":
            if visible not in ("yes", "no") or collision not in ("box", "fine"):
                raise TableError(f"{where}: an Active type needs visible yes/no and collision box/fine")
            row.frames = int(frames)
            if slots == "sprite-slot":
                if settings != "sprite-slot":
                    raise TableError(f"{where}: a sprite slot takes the template's settings")
                row.sprite_slot = True
            else:
                m = re.fullmatch(r"(\d+) \((.+)\)", slots)
                if not m:
                    raise TableError(f"{where}: bad animation slots {slots!r}")
                row.slot_count, row.present_slots = int(m.group(1)), _numbers(m.group(2), where)
                row.settings = _parse_settings(settings, where)
        else:
            if (slots, frames, collision) != ("-", "-", "-"):
                raise TableError(f"{where}: a {base} type has no animations or collision")
            if visible not in ("-", "yes", "no"):
                raise TableError(f"{where}: bad visible {visible!r}")
            row.settings = _parse_settings(settings, where)
            if row.settings.numbers or row.settings.strings or row.settings.start_animation_3 or \
                    row.settings.direction >= 0 or row.settings.direction_choices:
                raise TableError(f"{where}: a {base} type takes only place and colour settings")
        if created.startswith("frame set-up"):
            m = re.match(r"frame set-up(?: \((\d+) instances\))?", created)
            row.setup_instances = int(m.group(1) or 1)
        rows.append(row)
    if "count" not in header or int(header["count"]) != len(rows):
        raise TableError(f"{path}: {len(rows)} rows, the file states {header.get('count')}")
    names = [t.name for t in constants.object_types]
    for i, row in enumerate(rows):
        expected = tables.FIRST_TYPE_ID + i
        if row.type_id != expected:
            raise TableError(f"{path}: type id {row.type_id} out of order (expected {expected})")
        if i >= len(names) or row.name != names[i]:
            raise TableError(f"{path}: type {row.type_id} is {row.name!r}, the object names say "
                             f"{names[i] if i < len(names) else None!r}")
    return rows, header


def _read_slots(path):
    path = Path(path)
    template, settings, count, slots = [], None, None, []
    in_template = False
    for number, line in _lines(path):
        where = f"{path}:{number}"
        stripped = line.strip()
        if stripped == "template":
            in_template = True
        elif stripped.startswith("settings "):
            settings = _parse_settings(stripped[len("settings "):], where)
            in_template = False
        elif stripped.startswith("count "):
            count = int(stripped.split()[1])
            in_template = False
        elif in_template:
            template.extend(_parse_record_row(line, where))
        else:
            m = re.fullmatch(r'"(object\d{3})" (\d+)', stripped)
            if not m:
                raise TableError(f"{where}: expected \"objectNNN\" and a type id")
            slots.append((m.group(1), int(m.group(2))))
    if settings is None or not template:
        raise TableError(f"{path}: no template or settings")
    if count != len(slots):
        raise TableError(f"{path}: {len(slots)} sprite slots, the file states {count}")
    if len({n for n, _ in slots}) != len(slots) or len({t for _, t in slots}) != len(slots):
        raise TableError(f"{path}: a name or type id stands twice")
    return template, settings, slots


def _read_bases(path):
    bases = {}
    for number, line in _lines(path):
        cols = [c.strip() for c in line.split(" | ")]
        if len(cols) != 2 or cols[0] not in BASES or cols[1] not in ("yes", "no"):
            raise TableError(f"{path}:{number}: expected base | yes/no")
        bases[cols[0]] = Base(cols[0], cols[1] == "yes")
    if set(bases) != set(BASES):
        raise TableError(f"{path}: lists {sorted(bases)}, needs every base")
    return bases


def fill_directions(records):
    """The 32 direction slots of one animation: index into records, or None (empty).

    A direction with a record of its own points to it; any other to the nearest own direction on
    the circle; where the nearest one clockwise and the nearest one anticlockwise are equally far
    (also the two ways round to a single own direction) the slot stays empty.
    """
    own = {r.direction: i for i, r in enumerate(records)}
    slots = []
    for d in range(DIRECTIONS):
        if d in own:
            slots.append(own[d])
            continue
        up = next(k for k in range(1, DIRECTIONS + 1) if (d + k) % DIRECTIONS in own)
        down = next(k for k in range(1, DIRECTIONS + 1) if (d - k) % DIRECTIONS in own)
        if up == down:
            slots.append(None)
        else:
            slots.append(own[(d + up) % DIRECTIONS] if up < down else own[(d - down) % DIRECTIONS])
    return slots


def animations_of(records):
    """{animation: [records by direction]} of one type's own records."""
    out = {}
    for r in records:
        out.setdefault(r.animation, []).append(r)
    return dict(sorted(out.items()))


def _check_type_records(row, where):
    records = sorted(row.records, key=lambda r: (r.animation, r.direction))
    keys = [(r.animation, r.direction) for r in records]
    if len(set(keys)) != len(keys):
        raise TableError(f"{where}: a direction has two records")
    row.records = records
    anims = animations_of(records)
    if row.sprite_slot:
        return
    if sorted(anims) != row.present_slots or max(anims) >= row.slot_count:
        raise TableError(f"{where}: records in animations {sorted(anims)}, the type table says "
                         f"{row.slot_count} ({row.present_slots})")
    frames = sum(r.frames for r in records)
    if frames != row.frames:
        raise TableError(f"{where}: records hold {frames} frames, the type table says {row.frames}")
    if row.stated_records >= 0 and row.stated_records != len(records):
        raise TableError(f"{where}: {len(records)} records, the block states {row.stated_records}")
    for animation, empty in row.stated_empty.items():
        filled = fill_directions(anims.get(animation, []))
        actual = [d for d, s in enumerate(filled) if s is None]
        if actual != empty:
            raise TableError(f"{where}: animation {animation} leaves {actual} empty, the block says {empty}")


def _resolve_images(types):
    """Replaces every record's cells by bank numbers (the rule of animations.txt)."""
    by_class = {t.class_name: t for t in types}
    all_records = [(t, r) for t in types for r in t.records]
    named = {c for _, r in all_records for c in r.cells if isinstance(c, int)}
    if any(not 0 <= n < BANK_IMAGES for n in named):
        raise TableError(f"an image number lies outside the bank (0..{BANK_IMAGES - 1})")
    free = [n for n in range(1, BANK_IMAGES) if n not in named]
    next_free = 0
    for _, r in all_records:
        r.images = []
        for c in r.cells:
            if c == "?":
                r.images.append(free[next_free % len(free)])
                next_free += 1
            else:
                r.images.append(c)

    def record_of(cls, animation, direction, where):
        t = by_class.get(cls)
        found = [r for r in (t.records if t else []) if (r.animation, r.direction) == (animation, direction)]
        if not found:
            raise TableError(f"{where}: @{cls}:{animation}:{direction} names no record")
        return found[0]

    resolving = set()

    def resolve(r, where):
        if id(r) in resolving:
            raise TableError(f"{where}: images refer to themselves in a circle")
        resolving.add(id(r))
        out = []
        for c in r.images:
            if isinstance(c, tuple):
                _, cls, animation, direction, first, last, reverse = c
                source = record_of(cls, animation, direction, where)
                images = resolve(source, where) if source is not r else None
                if images is None:  # frames of the record itself: only those before this cell
                    images = out
                last = source.frames - 1 if last is None else last
                if not 0 <= first <= last < len(images):
                    raise TableError(f"{where}: frames {first}-{last} out of the referred record")
                picked = images[first:last + 1]
                out.extend(reversed(picked) if reverse else picked)
            else:
                out.append(c)
        if len(out) != r.frames:
            raise TableError(f"{where}: {len(out)} images for {r.frames} frames")
        r.images = out
        resolving.discard(id(r))
        return out

    for t, r in all_records:
        resolve(r, f"type {t.type_id} animation {r.animation} direction {r.direction}")
    return len(named), next_free


def read_object_tables(data_dir, constants):
    data_dir = Path(data_dir)
    types, header = _read_types(data_dir / "object_types.txt", constants)
    bases = _read_bases(data_dir / "bases.txt")
    template, slot_settings, slots = _read_slots(data_dir / "sprite_slots.txt")
    by_id = {t.type_id: t for t in types}
    active = {t.type_id: t for t in types if t.base == "Active" and not t.sprite_slot}
    totals_stated = _read_blocks(data_dir / "animations.txt", active, ("records", "standard-loop", "animations"))
    _read_blocks(data_dir / "catalogues.txt", active)

    slot_ids = {tid for _, tid in slots}
    for name, tid in slots:
        t = by_id.get(tid)
        if t is None or t.name != name or not t.sprite_slot:
            raise TableError(f"sprite slot \"{name}\" {tid}: the type table has "
                             f"{t.name if t else None!r} there, not a sprite-slot row")
    stray = [t.type_id for t in types if t.sprite_slot and t.type_id not in slot_ids]
    if stray:
        raise TableError(f"sprite-slot rows without a line in sprite_slots.txt: {stray}")
    if {(r.frames, r.speed, r.repeat, r.back_to) for r in template} != {STANDARD_LOOP} or \
            len({(r.animation, r.direction) for r in template}) != len(template):
        raise TableError("the sprite-slot template must be standard-loop records, one per direction")
    for t in types:
        if t.sprite_slot:
            t.records = [Record(r.animation, r.direction, r.frames, r.speed, r.repeat, r.back_to, list(r.cells))
                         for r in template]
            t.settings = slot_settings
            if t.frames != sum(r.frames for r in template) or t.visible != "yes" or t.collision != "box":
                raise TableError(f"type {t.type_id}: a sprite slot shows 192 frames, visible, box collision")
        elif t.base == "Active":
            if not t.records:
                raise TableError(f"type {t.type_id} \"{t.name}\" has no animation block")
        if t.base == "Active":
            _check_type_records(t, f"type {t.type_id} \"{t.name}\"")

    named, by_rule = _resolve_images(types)
    totals = _totals(types)
    _check_stated(header, totals_stated, totals)
    totals.update({"images named": named, "images by rule": by_rule})
    return ObjectTables(types, bases, template, slot_settings, totals)


def _totals(types):
    active = [t for t in types if t.base == "Active"]
    records = [r for t in active for r in t.records]
    return {
        "types": len(types),
        "bases": {b: sum(t.base == b for t in types) for b in BASES},
        "box": sum(t.collision == "box" for t in active),
        "fine": sum(t.collision == "fine" for t in active),
        "setup types": sum(t.setup_instances > 0 for t in types),
        "setup instances": sum(t.setup_instances for t in types),
        "records": len(records),
        "standard": sum((r.frames, r.speed, r.repeat, r.back_to) == STANDARD_LOOP for r in records),
        "animations": sum(len(animations_of(t.records)) for t in active),
        "frames": sum(r.frames for r in records),
        "sprite slots": sum(t.sprite_slot for t in types),
    }


def _check_stated(header, stated, totals):
    checks = [
        ("records", stated.get("records"), totals["records"]),
        ("standard-loop records", stated.get("standard-loop"), totals["standard"]),
        ("animations", stated.get("animations"), totals["animations"]),
    ]
    bases = dict((b, int(n)) for b, n in re.findall(r"(\w+) (\d+)", header.get("bases", "")))
    checks += [(f"{b} types", bases.get(b), n) for b, n in totals["bases"].items()]
    collision = dict(re.findall(r"(box|fine) (\d+)", header.get("collision", "")))
    checks += [(f"{k} collision types", int(collision[k]) if k in collision else None, totals[k])
               for k in ("box", "fine")]
    setup = dict(re.findall(r"(types|instances) (\d+)", header.get("frame-setup", "")))
    checks += [("frame set-up types", int(setup["types"]) if "types" in setup else None, totals["setup types"]),
               ("frame set-up instances", int(setup["instances"]) if "instances" in setup else None,
                totals["setup instances"])]
    for what, said, counted in checks:
        if said != counted:
            raise TableError(f"{counted} {what}, the tables state {said}")


def read_type_rows(data_dir, constants):
    """The rows of object_types.txt alone (type id, name, class name, base, set-up instances),
    for generators that need no animation data."""
    rows, _ = _read_types(Path(data_dir) / "object_types.txt", constants)
    return rows
