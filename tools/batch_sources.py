#!/usr/bin/env python3
"""Writes unity batches of source files: files that are compiled together, one including the next.

    batch_sources.py --size <files> --count <file>...
        prints how many batches of about <size> files the sources need
    batch_sources.py --size <files> --batches <n> --out <folder> --name <name> <file>...
        writes <folder>/<name>_<i>.cpp for i from 0 to n-1 (only those whose text changed)

The files are the sources to batch (.cpp) and the headers of their own that they share (.h).

A batch is one translation unit, so what a file declares for itself (in its unnamed namespace, as
static, as a file-scope constant, type, alias or macro, and the names its file-scope `using
namespace` or `using enum` brings in) stays visible to the files after it: a neighbour's helper of
the same name but other parameters would quietly join the overload set of a later file's call.
So two files share no batch when one uses, unqualified, a name that the other keeps to itself
(names a using-directive brings in are read from the headers given). Files keep
their order, so neighbours, which share headers, mostly share a batch.
"""
import argparse
import os
import re
import sys

TOKEN = re.compile(r'''
    (?P<raw>R"(?P<delim>[^(\s]*)\((?:.|\n)*?\)(?P=delim)")
  | (?P<string>"(?:\\.|[^"\\\n])*")
  | (?P<char>'(?:\\.|[^'\\\n])+')
  | (?P<number>\.?\d(?:[\w.']|[eEpP][+-])*)
  | (?P<ident>[A-Za-z_]\w*)
  | (?P<punct>::|->|\S)
''', re.VERBOSE)
COMMENTS_AND_STRINGS = re.compile(r'R"([^(\s]*)\((?:.|\n)*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])+\'|'
                                  r'//[^\n]*|/\*.*?\*/', re.DOTALL)
DIRECTIVE = re.compile(r'^\s*#\s*(\w+)(.*)$')
KEYWORDS = {
    'alignas', 'alignof', 'auto', 'bool', 'char', 'class', 'const', 'consteval', 'constexpr', 'constinit',
    'decltype', 'double', 'enum', 'explicit', 'extern', 'float', 'inline', 'int', 'long', 'mutable', 'noexcept',
    'operator', 'short', 'signed', 'static', 'struct', 'template', 'thread_local', 'typename', 'union',
    'unsigned', 'using', 'void', 'volatile', 'namespace', 'typedef', 'return', 'sizeof', 'static_assert',
}


def strip_comments(text):
    """The text without comments (strings kept whole, so that "//" inside one stays) and with
    continued lines joined."""
    text = text.replace('\\\n', ' ')
    out, at = [], 0
    for match in COMMENTS_AND_STRINGS.finditer(text):
        out.append(text[at:match.start()])
        piece = match.group(0)
        if piece.startswith('//'):
            out.append(' ')
        elif piece.startswith('/*'):
            out.append(' ' + '\n' * piece.count('\n'))
        else:
            out.append(piece)
        at = match.end()
    out.append(text[at:])
    return ''.join(out)


def split_source(text):
    """(code tokens, macros defined and not undefined, tokens of the preprocessor lines)."""
    code_lines, macro_tokens, defined = [], [], []
    for line in strip_comments(text).split('\n'):
        directive = DIRECTIVE.match(line)
        if not directive:
            code_lines.append(line)
            continue
        kind, rest = directive.groups()
        if kind == 'define':
            name = re.match(r'\s*(\w+)', rest)
            if name:
                defined.append(name.group(1))
                macro_tokens += tokens_of(rest[name.end():])
        elif kind == 'undef':
            name = re.match(r'\s*(\w+)', rest)
            if name and name.group(1) in defined:
                defined.remove(name.group(1))
        elif kind in ('if', 'elif'):
            macro_tokens += tokens_of(rest)
    return tokens_of('\n'.join(code_lines)), defined, macro_tokens


def tokens_of(text):
    found = []
    for match in TOKEN.finditer(text):
        kind = match.lastgroup
        if kind in ('ident', 'punct'):
            found.append(match.group(0))
        elif kind in ('raw', 'string', 'char', 'number'):
            found.append('0')
    return found


def skip_group(tokens, i):
    """The index after the bracket group that opens at tokens[i] ('(', '[', '{' or '<')."""
    pairs = {'(': ')', '[': ']', '{': '}', '<': '>'}
    opening, depth = tokens[i], 0
    closing = pairs[opening]
    while i < len(tokens):
        token = tokens[i]
        if token == opening:
            depth += 1
        elif token == closing:
            depth -= 1
            if depth == 0:
                return i + 1
        elif opening == '<' and token in ('(', '[', '{'):
            i = skip_group(tokens, i)
            continue
        i += 1
    return i


class FileNames:
    """What one file keeps to itself, and the names it uses unqualified."""

    def __init__(self):
        self.own = set()         # names declared for itself
        self.directives = set()  # namespaces and enums brought in by using-directives
        self.enums = {}          # enum name -> its enumerators
        self.used = set()


def declared_names(head):
    """The names a namespace-scope declaration (its tokens up to '{', '=' or ';') declares."""
    i = 0
    while i < len(head) and head[i] == 'template':
        i += 1
        if i < len(head) and head[i] == '<':
            i = skip_group(head, i)
    head = head[i:]
    while head[:2] == ['[', '[']:
        head = head[skip_group(head, 0):]
    if not head:
        return []
    if head[0] == 'using':
        if len(head) > 2 and head[2] == '=':
            return [head[1]]
        return [head[-1]] if head[1] not in ('namespace', 'enum') else []
    if head[0] == 'typedef':
        names = [t for t in head if re.match(r'[A-Za-z_]\w*$', t) and t not in KEYWORDS]
        return names[-1:]
    if head[0] in ('static_assert', 'extern'):
        return []
    names, depth, i, start = [], 0, 0, 0
    declarators = []
    while i < len(head):
        token = head[i]
        if token in ('(', '[', '{') or (token == '<' and i > 0 and re.match(r'\w', head[i - 1])):
            i = skip_group(head, i)
            continue
        if token == ',':
            declarators.append(head[start:i])
            start = i + 1
        i += 1
    declarators.append(head[start:])
    for number, declarator in enumerate(declarators):
        name = None
        for j, token in enumerate(declarator):
            if token in ('(', '[', '=', '{'):
                break
            if re.match(r'[A-Za-z_]\w*$', token) and token not in KEYWORDS:
                qualified = j > 0 and declarator[j - 1] == '::'
                name = None if qualified else token
            if token == 'operator':
                name = None
                break
        if name:
            names.append(name)
    return names


def read_enum(tokens, i, names, export):
    """Reads an enum's body from the '{' at tokens[i]; returns the index after it."""
    end = skip_group(tokens, i)
    body = tokens[i + 1:end - 1]
    j, expect = 0, True
    while j < len(body):
        token = body[j]
        if expect and re.match(r'[A-Za-z_]\w*$', token):
            names.append(token)
            expect = False
        elif token == ',':
            expect = True
        elif token in ('(', '{', '['):
            j = skip_group(body, j)
            continue
        j += 1
    export.extend(names)
    return end


def outside_groups(head):
    """The tokens of a declaration that lie outside its bracket groups."""
    outer, i = [], 0
    while i < len(head):
        if head[i] in ('(', '[', '{'):
            i = skip_group(head, i)
            continue
        outer.append(head[i])
        i += 1
    return outer


def read_scope(tokens, i, scope, found):
    """Reads declarations from tokens[i] to the end of the scope; returns the index after its '}'.
    scope is 'file', 'unnamed' or 'named' (a named namespace, whose names are not the file's own)."""
    head = []
    while i < len(tokens):
        token = tokens[i]
        if token == '}':
            return i + 1
        if token == ';':
            keep(head, scope, found)
            head = []
            i += 1
            continue
        if token in ('(', '['):
            # Whatever a parameter list or a subscript holds ("= {}" defaults, say) is part of the
            # declaration.
            end = skip_group(tokens, i)
            head += tokens[i:end]
            i = end
            continue
        if token == '{':
            outer = outside_groups(head)
            if head and head[0] == 'namespace':
                inner = 'unnamed' if len(head) == 1 else ('named' if scope != 'unnamed' else 'unnamed')
                if head[:2] == ['namespace', 'inline']:
                    inner = scope
                i = read_scope(tokens, i + 1, inner, found)
                head = []
                continue
            if head and head[0] == 'extern' and len(head) == 2:
                i = read_scope(tokens, i + 1, scope, found)
                head = []
                continue
            if 'enum' in outer and '=' not in outer:
                at = head.index('enum')
                scoped = at + 1 < len(head) and head[at + 1] in ('class', 'struct')
                enum_name = [t for t in head[at + 1:] if t not in ('class', 'struct')][:1]
                enumerators = []
                exported = []
                i = read_enum(tokens, i, enumerators, exported)
                if enum_name and re.match(r'[A-Za-z_]\w*$', enum_name[0]):
                    found.enums[enum_name[0]] = enumerators
                if scope != 'named':
                    if enum_name and re.match(r'[A-Za-z_]\w*$', enum_name[0]):
                        found.own.add(enum_name[0])
                    if not scoped:
                        found.own.update(exported)
                # What follows the body declares variables of the type (enum {...} x;).
                head = [t for t in head if t in ('static', 'const', 'constexpr')] + ['enum']
                continue
            kind = next((t for t in outer if t in ('struct', 'class', 'union')), None)
            body_of_function = ('=' not in outer and '(' in head and
                                (head[-1] in (')', 'const', 'noexcept', 'override', 'final', 'mutable') or
                                 '->' in outer))
            if kind and '=' not in outer and '(' not in head:
                position = head.index(kind)
                names = [t for t in head[position + 1:] if re.match(r'[A-Za-z_]\w*$', t) and t != 'final']
                if names and scope != 'named':
                    found.own.add(names[0])
                i = skip_group(tokens, i)
                # What follows the body declares variables of the type (struct {...} x;).
                head = [t for t in head if t in ('static', 'const', 'constexpr')] + ['struct']
                continue
            if body_of_function:
                keep(head, scope, found)
                head = []
                i = skip_group(tokens, i)
                continue
            # A braced initializer: part of the declaration.
            end = skip_group(tokens, i)
            head = head + ['{', '}'] if '=' not in outer else head
            i = end
            continue
        head.append(token)
        i += 1
    keep(head, scope, found)
    return i


def keep(head, scope, found):
    if not head or scope == 'named':
        return
    if head[0] == 'using' and len(head) >= 3 and head[1] in ('namespace', 'enum'):
        found.directives.add(head[-1])
        return
    if head[-1] in ('struct', 'enum'):
        return  # a type's body ended with no variable after it
    is_static = 'static' in head or 'constexpr' in head or 'const' in head[:3]
    if scope == 'unnamed' or is_static or head[0] in ('using', 'typedef', 'template'):
        found.own.update(declared_names(head))


def unqualified_uses(tokens):
    used = set()
    for i, token in enumerate(tokens):
        if not re.match(r'[A-Za-z_]\w*$', token):
            continue
        before = tokens[i - 1] if i > 0 else ''
        if before in ('.', '->'):
            continue
        if before == '::' and i > 1 and re.match(r'[\w>]', tokens[i - 2]):
            continue
        used.add(token)
    return used


def namespace_members(headers):
    """The names declared in each named namespace of the headers: namespace -> names."""
    members = {}
    for path in headers:
        with open(path, encoding='utf-8', errors='replace') as f:
            tokens, _, _ = split_source(f.read())
        i = 0
        while i < len(tokens):
            if tokens[i] == 'namespace' and i + 2 < len(tokens) and tokens[i + 2] == '{':
                found = FileNames()
                read_scope(tokens, i + 3, 'unnamed', found)
                members.setdefault(tokens[i + 1], set()).update(found.own)
                i = skip_group(tokens, i + 2)
                continue
            i += 1
    return members


def clashes(sources, headers):
    """For each source, the other sources it may not share a batch with, and why (a name)."""
    files = {}
    for path in sources:
        with open(path, encoding='utf-8', errors='replace') as f:
            tokens, macros, macro_tokens = split_source(f.read())
        found = FileNames()
        read_scope(tokens, 0, 'file', found)
        found.own.update(macros)
        found.used = unqualified_uses(tokens) | set(macro_tokens)
        files[path] = found
    members = namespace_members(headers)
    for found in files.values():
        for directive in found.directives:
            found.own.update(members.get(directive, ()))
            found.own.update(found.enums.get(directive, ()))
    apart = {path: {} for path in sources}
    for path, found in files.items():
        for other_path, other in files.items():
            if other_path == path:
                continue
            # A file that brings in the same namespace sees those names either way.
            shared = set()
            for directive in found.directives & other.directives:
                shared |= members.get(directive, set())
            common = (found.own & other.used) - shared
            if common:
                apart[path][other_path] = apart[other_path][path] = min(common)
    return apart


def batch(apart, sources, count):
    """The sources in `count` batches of about equal size, in their order, no two that clash in
    one batch; or None and the first source that clashes with some file of every batch."""
    size = -(-len(sources) // count)
    batches = [[] for _ in range(count)]
    for path in sources:
        fits = [b for b in batches if not any(other in apart[path] for other in b)]
        if not fits:
            return None, path
        # The first batch with room keeps neighbours together; when every batch without a clash
        # is full, the smallest of them.
        roomy = [b for b in fits if len(b) < size]
        (roomy[0] if roomy else min(fits, key=len)).append(path)
    return batches, None


def write_if_changed(path, text):
    try:
        with open(path, encoding='utf-8') as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)


def main(argv=None):
    parser = argparse.ArgumentParser(description='Writes unity batches of sources that keep their own names apart.')
    parser.add_argument('--size', type=int, required=True, help='files per batch, about')
    parser.add_argument('--count', action='store_true', help='print the number of batches needed')
    parser.add_argument('--batches', type=int, help='the number of batch files to write')
    parser.add_argument('--out', help='folder of the batch files')
    parser.add_argument('--name', help='batch files are <name>_<i>.cpp')
    parser.add_argument('files', nargs='+')
    args = parser.parse_args(argv)
    sources = [os.path.abspath(path) for path in args.files if not path.endswith('.h')]
    apart = clashes(sources, [path for path in args.files if path.endswith('.h')])
    if args.count:
        count = -(-len(sources) // args.size)
        while batch(apart, sources, count)[0] is None:
            count += 1
        print(count)
        return 0
    batches, misfit = batch(apart, sources, args.batches)
    if batches is None:
        names = sorted({f'"{name}" ({os.path.basename(other)})' for other, name in apart[misfit].items()})
        print(f'{misfit}: shares a name with a file of every one of the {args.batches} batches: {", ".join(names)}. '
              f'Configure again (the number of batches is worked out anew), or rename the helper.')
        return 1
    os.makedirs(args.out, exist_ok=True)
    for number, members in enumerate(batches):
        lines = [f'// Batch {number} of the {args.name} files, written by tools/batch_sources.py.\n']
        lines += [f'#include "{path}"\n' for path in members]
        write_if_changed(os.path.join(args.out, f'{args.name}_{number}.cpp'), ''.join(lines))
    return 0


if __name__ == '__main__':
    sys.exit(main())
