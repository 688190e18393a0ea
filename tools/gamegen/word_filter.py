"""The filtered-word list, compiled into the word filter's matcher.

In: src/online/data/filtered_words.txt: a line "count N" (the number of entries the file must
hold) and one entry per line between double quotes. Each character of an entry is one position;
"[...]" is one position that accepts any of the characters inside. Letters are written in lower
case and match either case. Allowed: a-z, 0-9, the space and - _ . ! + * $. An entry has 3 to
23 positions; two entries that accept the same texts are an error. Lines that are empty or
start with "#" are ignored.
Out, under <out>/online/:
  filtered_word_matcher.cpp   match_filtered_word: the entries as one deterministic automaton,
                              each state a switch over the next character, and
                              filtered_word_count.
"""

from pathlib import Path

from . import cpp, tables
from .tables import TableError

LIST_FILE = "filtered_words.txt"
OUTPUT_DIR = Path("online")
MATCHER_CPP = "filtered_word_matcher.cpp"
MIN_POSITIONS = 3
MAX_POSITIONS = 23
SIGNS = " -_.!+*$"


def output_names():
    return [MATCHER_CPP]


def _check_character(path, number, c):
    if "a" <= c <= "z" or "0" <= c <= "9" or c in SIGNS:
        return
    if "A" <= c <= "Z":
        raise TableError(f"{path}:{number}: write letters in lower case ({c!r})")
    raise TableError(f"{path}:{number}: character {c!r} is not allowed in an entry")


def parse_entry(path, number, text):
    """The entry's positions, each a frozenset of the characters it accepts."""
    positions = []
    i = 0
    while i < len(text):
        c = text[i]
        if c == "[":
            close = text.find("]", i + 1)
            if close < 0:
                raise TableError(f"{path}:{number}: '[' without ']'")
            choices = text[i + 1:close]
            if not choices:
                raise TableError(f"{path}:{number}: empty '[]'")
            for choice in choices:
                if choice == "[":
                    raise TableError(f"{path}:{number}: '[' inside '[...]'")
                _check_character(path, number, choice)
            positions.append(frozenset(choices))
            i = close + 1
            continue
        if c == "]":
            raise TableError(f"{path}:{number}: ']' without '['")
        _check_character(path, number, c)
        positions.append(frozenset(c))
        i += 1
    if not MIN_POSITIONS <= len(positions) <= MAX_POSITIONS:
        raise TableError(f"{path}:{number}: {len(positions)} positions, an entry has "
                         f"{MIN_POSITIONS} to {MAX_POSITIONS}")
    return tuple(positions)


def read_list(path):
    path = Path(path)
    count = None
    entries = []
    first_line = {}
    for number, line in tables._lines(path):
        stripped = line.strip()
        if stripped.startswith("count "):
            count = tables._count(path, number, stripped)
            continue
        entry = parse_entry(path, number, tables._quoted(path, number, line))
        if entry in first_line:
            raise TableError(f"{path}:{number}: accepts the same texts as the entry on line {first_line[entry]}")
        first_line[entry] = number
        entries.append(entry)
    if count is None:
        raise TableError(f"{path}: no count line")
    if len(entries) != count:
        raise TableError(f"{path}: {len(entries)} entries, the file states {count}")
    return entries


class _State:
    def __init__(self, index, depth, accept):
        self.index = index
        self.depth = depth
        self.accept = accept  # the depth when an entry ends here, else 0
        self.steps = {}       # character -> state index


def build_automaton(entries):
    """Subset construction: a state is the set of entries still matching at its depth."""
    alphabet = sorted(set().union(*(p for e in entries for p in e)))
    states = [_State(0, 0, 0)]
    known = {(0, frozenset(range(len(entries))), False): 0}
    pending = [(0, frozenset(range(len(entries))))]
    while pending:
        state_index, alive = pending.pop(0)  # breadth first: the code reads from the start down
        depth = states[state_index].depth
        for c in alphabet:
            going_on, ends = [], False
            for e in alive:
                if c not in entries[e][depth]:
                    continue
                if len(entries[e]) == depth + 1:
                    ends = True
                else:
                    going_on.append(e)
            if not going_on and not ends:
                continue
            key = (depth + 1, frozenset(going_on), ends)
            if key not in known:
                known[key] = len(states)
                states.append(_State(len(states), depth + 1, depth + 1 if ends else 0))
                pending.append((known[key], key[1]))
            states[state_index].steps[c] = known[key]
    return states


def _case_labels(characters):
    labels = []
    for c in sorted(characters):
        labels.extend(f"'{form}'" for form in ((c, c.upper()) if "a" <= c <= "z" else (c,)))
    return " ".join(f"case {label}:" for label in labels)


def _matcher_cpp(entries, states):
    out = [cpp.GENERATED_NOTE.format(source=f"src/online/data/{LIST_FILE}"),
           '#include "online/word_filter.h"\n\n',
           f"const uint32_t filtered_word_count = {len(entries)};\n\n",
           "// One block per state of the automaton; a state sits at one distance from the start and\n"
           "// records that distance when an entry ends there. Upper-case letters have labels of\n"
           "// their own, bytes of 128 or above none.\n",
           "uint32_t match_filtered_word(std::string_view text, size_t at) {\n"
           "    if (at >= text.size()) return 0;\n"
           "    const char* p = text.data() + at;\n"
           "    const char* const end = text.data() + text.size();\n"
           "    uint32_t longest = 0;\n"]
    for state in states:
        if state.index != 0:
            out.append(f"s{state.index}:\n")
        if not state.steps:
            out.append(f"    return {state.accept};\n")
            continue
        if state.accept:
            out.append(f"    longest = {state.accept};\n")
        out.append("    if (p == end) return longest;\n    switch (*p++) {\n")
        by_target = {}
        for c, target in state.steps.items():
            by_target.setdefault(target, []).append(c)
        for target in sorted(by_target):
            out.append(f"    {_case_labels(by_target[target])} goto s{target};\n")
        out.append("    default: return longest;\n    }\n")
    out.append("}\n")
    return "".join(out)


def generate(data_dir, out_root):
    entries = read_list(Path(data_dir) / LIST_FILE)
    states = build_automaton(entries)
    cpp.write_if_changed(Path(out_root) / OUTPUT_DIR / MATCHER_CPP, _matcher_cpp(entries, states))
    return {"entries": len(entries), "states": len(states)}
