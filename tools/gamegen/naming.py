"""How generated C++ names the string constants and the object classes.

Generated code and hand-written code name a constant only through these rules, so they live in
one place; the generated header repeats them for readers.
"""

# Words for the bytes that cannot stand in a C++ identifier.
BYTE_WORDS = {
    " ": "SP", "!": "EXCL", '"': "QUOTE", "#": "HASH", "$": "DOLLAR", "%": "PERCENT",
    "&": "AMP", "'": "APOS", "(": "LPAREN", ")": "RPAREN", "*": "STAR", "+": "PLUS",
    ",": "COMMA", "-": "DASH", ".": "DOT", "/": "SLASH", ":": "COLON", ";": "SEMI",
    "<": "LT", "=": "EQ", ">": "GT", "?": "QMARK", "@": "AT", "[": "LBRACKET",
    "\\": "BS", "]": "RBRACKET", "^": "CARET", "`": "BACKTICK", "{": "LBRACE",
    "|": "BAR", "}": "RBRACE", "~": "TILDE",
}

CONSTANT_PREFIX = "str_"
OBJECT_NAME_PREFIX = "object_name_"


def _is_word_byte(b):
    return (0x30 <= b <= 0x39) or (0x41 <= b <= 0x5A) or (0x61 <= b <= 0x7A) or b == 0x5F


def constant_identifier(literal):
    """The identifier of the pool constant holding `literal` (bytes, or ASCII/Windows-1252 str).

    The literal is cut into runs of letters, digits and underscores and single other bytes;
    each other byte becomes its word (BYTE_WORDS, or X and two hex digits above 0x7F); the
    pieces are joined with "_" and put after "str_".
    "editor" -> str_editor, "InGame" -> str_InGame, "./Data\\Music\\" -> str_DOT_SLASH_Data_BS_Music_BS,
    "version: " -> str_version_COLON_SP, "_intro" -> str__intro.
    """
    if isinstance(literal, str):
        literal = literal.encode("cp1252")
    pieces = []
    run = bytearray()
    for b in literal:
        if _is_word_byte(b):
            run.append(b)
            continue
        if run:
            pieces.append(run.decode("ascii"))
            run = bytearray()
        pieces.append(BYTE_WORDS.get(chr(b)) or f"X{b:02X}")
    if run:
        pieces.append(run.decode("ascii"))
    return CONSTANT_PREFIX + "_".join(pieces)


def class_name(object_name):
    """Class of an object type: each " - " and then each remaining blank becomes "_"."""
    return object_name.replace(" - ", "_").replace(" ", "_")


def object_name_identifier(object_name):
    """The identifier of an object-name constant: "object_name_" and the class name."""
    return OBJECT_NAME_PREFIX + class_name(object_name)
