"""Readers of the data files behind the generated game code.

Pool files (src/game/constants/data/pool*.txt): lines "count N" (the number of distinct
literals the file must hold), "[group]" (the use the following literals are listed under) and
one literal per line in double quotes. The literal is everything between the first and the
last quote on its line, with no escapes: a backslash is one byte and blanks inside the quotes
belong to it. The file is UTF-8; each literal is stored as its Windows-1252 bytes. A literal
listed under several groups of one file is one constant.

Object names (src/game/constants/data/object_names.txt): "count N", then one line per object
type: the type id and the quoted object name.

Lines that are empty or start with "#" are ignored in both.
"""

from dataclasses import dataclass, field
from pathlib import Path


class TableError(Exception):
    pass


@dataclass
class PoolLiteral:
    text: bytes
    groups: list = field(default_factory=list)


@dataclass
class PoolFile:
    number: int          # 1, 2 or 3
    path: Path
    count: int           # stated count of distinct literals
    literals: list       # PoolLiteral, in order of first appearance


@dataclass
class ObjectType:
    type_id: int
    name: str


def _lines(path):
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.rstrip("\r")
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        yield number, line


def _quoted(path, number, line):
    first, last = line.find('"'), line.rfind('"')
    if first < 0 or last == first:
        raise TableError(f"{path}:{number}: expected a quoted literal")
    if line[:first].strip() or line[last + 1:].strip():
        raise TableError(f"{path}:{number}: text outside the quotes")
    return line[first + 1:last]


def _count(path, number, line):
    try:
        return int(line.split()[1])
    except (IndexError, ValueError):
        raise TableError(f"{path}:{number}: bad count line") from None


def read_pool_file(path, number):
    path = Path(path)
    count = None
    group = None
    by_text = {}
    for line_number, line in _lines(path):
        stripped = line.strip()
        if stripped.startswith("count "):
            count = _count(path, line_number, stripped)
        elif stripped.startswith("[") and stripped.endswith("]"):
            group = stripped[1:-1]
        else:
            if group is None:
                raise TableError(f"{path}:{line_number}: literal before the first [group]")
            text = _quoted(path, line_number, line)
            try:
                data = text.encode("cp1252")
            except UnicodeEncodeError:
                raise TableError(f"{path}:{line_number}: not Windows-1252 text") from None
            if not data:
                raise TableError(f"{path}:{line_number}: empty literal")
            if any(b < 0x20 or b == 0x7F for b in data):
                raise TableError(f"{path}:{line_number}: control byte in literal")
            literal = by_text.setdefault(data, PoolLiteral(data))
            if group not in literal.groups:
                literal.groups.append(group)
    if count is None:
        raise TableError(f"{path}: no count line")
    pool = PoolFile(number, path, count, list(by_text.values()))
    if len(pool.literals) != count:
        raise TableError(f"{path}: {len(pool.literals)} distinct literals, the file states {count}")
    return pool


def read_pools(paths):
    """Reads the pool files in order (file 1 first); a literal may stand in one file only."""
    pools = [read_pool_file(p, i) for i, p in enumerate(paths, 1)]
    owner = {}
    for pool in pools:
        for literal in pool.literals:
            if literal.text in owner:
                raise TableError(f"{literal.text!r} stands in pool files {owner[literal.text]} and {pool.number}")
            owner[literal.text] = pool.number
    return pools


FIRST_TYPE_ID = 2


def read_object_names(path):
    """Returns the object types in type-id order; the ids run from 2 without a gap."""
    path = Path(path)
    count = None
    types = []
    for line_number, line in _lines(path):
        stripped = line.strip()
        if stripped.startswith("count "):
            count = _count(path, line_number, stripped)
            continue
        head = stripped.split(None, 1)[0]
        if not head.isdigit():
            raise TableError(f"{path}:{line_number}: expected a type id")
        name = _quoted(path, line_number, stripped[len(head):])
        types.append(ObjectType(int(head), name))
    if count is None:
        raise TableError(f"{path}: no count line")
    if len(types) != count:
        raise TableError(f"{path}: {len(types)} object names, the file states {count}")
    for index, t in enumerate(types):
        if t.type_id != FIRST_TYPE_ID + index:
            raise TableError(f"{path}: type id {t.type_id} out of order (expected {FIRST_TYPE_ID + index})")
        if not t.name.isascii() or not t.name.isprintable():
            raise TableError(f"{path}: object name {t.name!r} is not printable ASCII")
    folded = {}
    for t in types:
        other = folded.setdefault(t.name.lower(), t)
        if other is not t:
            raise TableError(f"{path}: {t.name!r} and {other.name!r} differ only by case")
    return types
