#!/usr/bin/env python3
"""Writes unity batches of source files: files that are compiled together, one including the next.

    batch_sources.py --size <files> --count <file>...
        prints how many batches of about <size> files the sources need
    batch_sources.py --size <files> --batches <n> --out <folder> --name <name> [--reconfigure <file>] <file>...
        writes <folder>/<name>_<i>.cpp for i from 0 to n-1 (only those whose text changed); when
        the files no longer go into n batches, fails and touches the --reconfigure file

The files are the sources to batch (.cpp) and the headers of their own that they share (.h).

A batch is one translation unit, so what a file declares for itself (in its unnamed namespace, as
static, as a file-scope constant, type, alias or macro, and what its file-scope `using namespace`
or `using enum` brings in) stays visible to the files after it, and so do the headers it
includes: a neighbour's helper of the same name but other parameters would quietly join the
overload set of a later file's call. So two files share no batch when one uses, unqualified, a
name that the other keeps to itself or sees from elsewhere: from a header given (their own
headers, which only some of the sources include) or through a using-directive of a namespace of
those headers. A name both files see from the same header or namespace changes nothing. Files
keep their order, so neighbours, which share headers, mostly share a batch.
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
    if head[0] == 'static_assert':
        return []
    if head[0] == 'extern':
        head = head[2:] if head[1:2] == ['0'] else head[1:]  # extern "C"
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
    scope is 'file', 'unnamed', 'named' (a named namespace, whose names are not the file's own) or
    'header' (a header's global scope, whose every name is seen by the files that include it)."""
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
    if scope in ('unnamed', 'header') or is_static or head[0] in ('using', 'typedef', 'template'):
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


INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


class Header:
    """The names a header of the sources declares: at global scope, and in each named namespace."""

    def __init__(self, path):
        with open(path, encoding='utf-8', errors='replace') as f:
            text = f.read()
        self.includes = INCLUDE.findall(text)
        tokens, macros, _ = split_source(text)
        found = FileNames()
        read_scope(tokens, 0, 'header', found)
        self.names = found.own | set(macros)
        self.members = {}
        i = 0
        while i < len(tokens):
            if tokens[i] == 'namespace' and i + 2 < len(tokens) and tokens[i + 2] == '{':
                inner = FileNames()
                read_scope(tokens, i + 3, 'header', inner)
                self.members.setdefault(tokens[i + 1], set()).update(inner.own)
                i = skip_group(tokens, i + 2)
                continue
            i += 1


def included_headers(path, text, headers):
    """The headers of the sources that a file includes, directly or through one another."""
    found, pending = set(), [(path, include) for include in INCLUDE.findall(text)]
    while pending:
        includer, include = pending.pop()
        beside = os.path.normpath(os.path.join(os.path.dirname(includer), include))
        matches = [h for h in headers if h == beside or h.endswith('/' + include)]
        for header in matches[:1]:
            if header not in found:
                found.add(header)
                pending += [(header, inner) for inner in headers[header].includes]
    return found


def clashes(sources, header_paths):
    """For each source, the other sources it may not share a batch with, and why (a name)."""
    headers = {os.path.abspath(path): Header(path) for path in header_paths}
    members = {}
    for header in headers.values():
        for namespace, names in header.members.items():
            members.setdefault(namespace, set()).update(names)
    files = {}
    for path in sources:
        with open(path, encoding='utf-8', errors='replace') as f:
            text = f.read()
        tokens, macros, macro_tokens = split_source(text)
        found = FileNames()
        read_scope(tokens, 0, 'file', found)
        found.own.update(macros)
        for directive in found.directives:
            found.own.update(found.enums.get(directive, ()))
        # What the file sees besides its own names, by where it comes from: a neighbour that sees
        # the same names from the same place is not changed by them.
        found.brought = {(header, name) for header in included_headers(path, text, headers)
                         for name in headers[header].names}
        found.brought |= {(directive, name) for directive in found.directives for name in members.get(directive, ())}
        found.used = unqualified_uses(tokens) | set(macro_tokens)
        files[path] = found
    apart = {path: {} for path in sources}
    for path, found in files.items():
        for other_path, other in files.items():
            if other_path == path:
                continue
            seen = found.own | {name for _, name in found.brought - other.brought}
            common = seen & other.used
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
    parser.add_argument('--reconfigure', help='a file to touch when the batches are too few')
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
        print(f'{misfit}: shares a name with a file of every one of the {args.batches} batches: {", ".join(names)}.')
        if args.reconfigure:
            # The build system configures again when this file is newer than its build files.
            with open(args.reconfigure, 'w'):
                pass
            print('The next build configures again and works out the number of batches anew.')
        return 1
    os.makedirs(args.out, exist_ok=True)
    for number, members in enumerate(batches):
        lines = [f'// Batch {number} of the {args.name} files, written by tools/batch_sources.py.\n']
        lines += [f'#include "{path}"\n' for path in members]
        write_if_changed(os.path.join(args.out, f'{args.name}_{number}.cpp'), ''.join(lines))
    return 0


if __name__ == '__main__':
    sys.exit(main())
