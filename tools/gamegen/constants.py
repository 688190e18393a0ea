"""String constants of the game code: the three pool files and the object-name file.

In: src/game/constants/data/pool1.txt .. pool3.txt and object_names.txt (see tables.py).
Out, under <out>/game/constants/:
  string_constants.h            declarations, named by naming.constant_identifier
  string_constants_pool{1,2,3}.cpp, object_name_constants.cpp   definitions
  string_constant_index.cpp     the constants by text, for tests (the game looks nothing up by text)

Other generators load Constants(data_dir) and name a constant with pool_identifier(literal) or,
for an object type's name, naming.object_name_identifier(name).
"""

from pathlib import Path

from . import cpp, naming, tables

POOL_FILES = ("pool1.txt", "pool2.txt", "pool3.txt")
OBJECT_NAMES_FILE = "object_names.txt"
OUTPUT_DIR = Path("game/constants")
HEADER = "string_constants.h"
INDEX = "string_constant_index.cpp"
OBJECT_NAMES_CPP = "object_name_constants.cpp"


def pool_cpp(number):
    return f"string_constants_pool{number}.cpp"


def output_names():
    return [HEADER, *(pool_cpp(n) for n in (1, 2, 3)), OBJECT_NAMES_CPP, INDEX]


class Constants:
    """The loaded tables with the identifiers the generated code uses."""

    def __init__(self, data_dir):
        data_dir = Path(data_dir)
        self.pools = tables.read_pools([data_dir / f for f in POOL_FILES])
        self.object_types = tables.read_object_names(data_dir / OBJECT_NAMES_FILE)
        self.identifier = {}
        owner = {}
        for pool in self.pools:
            for literal in pool.literals:
                name = naming.constant_identifier(literal.text)
                if name in owner:
                    raise tables.TableError(f"{literal.text!r} and {owner[name]!r} both name {name}")
                owner[name] = literal.text
                self.identifier[literal.text] = name
        classes = {}
        for t in self.object_types:
            c = naming.class_name(t.name)
            if c in classes:
                raise tables.TableError(f"object names {t.name!r} and {classes[c]!r} give one class {c}")
            classes[c] = t.name

    def pool_identifier(self, text):
        """The identifier generated code uses for the pool literal `text` (str or bytes).

        Other generators quote literals from their own tables; a literal that is in no pool
        file is an error in those tables, reported here rather than by the compiler.
        """
        data = text.encode("cp1252") if isinstance(text, str) else bytes(text)
        if data not in self.identifier:
            raise tables.TableError(f"{data!r} is in no pool file")
        return self.identifier[data]

    def sorted_literals(self, pool):
        # Definitions run in the order of their names without regard to case.
        return sorted(pool.literals, key=lambda l: (self.identifier[l.text].lower(), self.identifier[l.text]))

    def totals(self):
        return {f"pool{p.number}": len(p.literals) for p in self.pools} | {"object_names": len(self.object_types)}


def _word_table():
    items = [f"'{c}' {w}" for c, w in naming.BYTE_WORDS.items()]
    rows = []
    for i in range(0, len(items), 8):
        rows.append("//     " + "  ".join(items[i:i + 8]))
    return "\n".join(rows)


def _header(c):
    first, count = tables.FIRST_TYPE_ID, len(c.object_types)
    out = [cpp.GENERATED_NOTE.format(source="src/game/constants/data"), f"""#pragma once
// The string constants of the game code: one static RuntimeString per literal, built before main
// and released at exit, never written in between. Equality with a constant is byte-exact.
//
// Naming a constant by its literal (tools/gamegen/naming.py constant_identifier does the same):
//   str_ + the literal cut into runs of letters, digits and underscores and single other bytes,
//   each other byte written as its word, the pieces joined with "_". The words:
{_word_table()}
//   and a byte above 0x7F is X with two hex digits (0xE4 -> XE4).
//   "editor" -> str_editor     "InGame" -> str_InGame     "ingame" -> str_ingame
//   "./Data\\Music\\" -> str_DOT_SLASH_Data_BS_Music_BS     "version: " -> str_version_COLON_SP
//   "_intro" -> str__intro     "14,8" -> str_14_COMMA_8     "\\" -> str_BS
//
// Object names: one constant per object type, separate from the pool also where the text is
// equal ("path", "level", ...). object_name_ + the class name, the class name being the object
// name with each " - " and then each remaining blank turned into "_":
//   "String Parser - comma" -> object_name_String_Parser_comma (class String_Parser_comma).
// object_name_constants[type id - {first}] is a type's name constant, object_class_names[...] its class.

#include "frame/object_create.h"
#include "runtime/runtime_string.h"
"""]
    for pool in c.pools:
        out.append(f"\n// Pool file {pool.number}: {len(pool.literals)} constants.\n")
        for literal in c.sorted_literals(pool):
            out.append(f"extern const RuntimeString {c.identifier[literal.text]};\n")
    out.append(f"\n// Object names, by type id from {first}.\n")
    for t in c.object_types:
        out.append(f"extern const RuntimeString {naming.object_name_identifier(t.name)};\n")
    out.append(f"""
// first_object_type_id and object_type_count belong to the create-function table.
static_assert(first_object_type_id == {first} && object_type_count == {count},
              "the object names and object_create_table disagree on the type ids");
constexpr int last_object_type_id = first_object_type_id + object_type_count - 1;
extern const RuntimeString* const object_name_constants[object_type_count];
extern const char* const object_class_names[object_type_count];

inline const RuntimeString& object_name_constant(int type_id) {{
    return *object_name_constants[type_id - first_object_type_id];
}}
""")
    return "".join(out)


def _definition(identifier, data):
    return f"const RuntimeString {identifier}{{std::string_view({cpp.string_literal(data)}, {len(data)})}};\n"


def _pool_cpp(c, pool):
    out = [cpp.GENERATED_NOTE.format(source=f"src/game/constants/data/{pool.path.name}"),
           f'#include "game/constants/{HEADER}"\n\n']
    for literal in c.sorted_literals(pool):
        out.append(_definition(c.identifier[literal.text], literal.text))
    return "".join(out)


def _object_names_cpp(c):
    out = [cpp.GENERATED_NOTE.format(source=f"src/game/constants/data/{OBJECT_NAMES_FILE}"),
           f'#include "game/constants/{HEADER}"\n\n']
    by_name = sorted(c.object_types, key=lambda t: (t.name.lower(), t.name))
    for t in by_name:
        out.append(_definition(naming.object_name_identifier(t.name), t.name.encode("ascii")))
    out.append("\nconst RuntimeString* const object_name_constants[object_type_count] = {\n")
    for t in c.object_types:
        out.append(f"    &{naming.object_name_identifier(t.name)},  // {t.type_id}\n")
    out.append("};\n\nconst char* const object_class_names[object_type_count] = {\n")
    for t in c.object_types:
        out.append(f'    "{naming.class_name(t.name)}",\n')
    out.append("};\n")
    return "".join(out)


def _index_cpp(c):
    total = sum(len(p.literals) for p in c.pools) + len(c.object_types)
    out = [cpp.GENERATED_NOTE.format(source="src/game/constants/data"),
           f'#include "game/constants/{HEADER}"\n#include "game/constants/string_constant_index.h"\n\n',
           "namespace {\n\n",
           f"const StringConstantEntry entries[{total}] = {{\n"]
    for pool in c.pools:
        for literal in c.sorted_literals(pool):
            out.append(f"    {{&{c.identifier[literal.text]}, ConstantFile::pool{pool.number}, "
                       f"std::string_view({cpp.string_literal(literal.text)}, {len(literal.text)})}},\n")
    for t in c.object_types:
        data = t.name.encode("ascii")
        out.append(f"    {{&{naming.object_name_identifier(t.name)}, ConstantFile::object_names, "
                   f"std::string_view({cpp.string_literal(data)}, {len(data)})}},\n")
    out.append("};\n\n}  // namespace\n\n"
               "std::span<const StringConstantEntry> string_constant_index() { return entries; }\n")
    return "".join(out)


def generate(data_dir, out_root):
    c = Constants(data_dir)
    out = Path(out_root) / OUTPUT_DIR
    cpp.write_if_changed(out / HEADER, _header(c))
    for pool in c.pools:
        cpp.write_if_changed(out / pool_cpp(pool.number), _pool_cpp(c, pool))
    cpp.write_if_changed(out / OBJECT_NAMES_CPP, _object_names_cpp(c))
    cpp.write_if_changed(out / INDEX, _index_cpp(c))
    return c.totals()
