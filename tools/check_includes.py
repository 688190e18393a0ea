#!/usr/bin/env python3
"""Checks that the areas of src/ include only the areas below them.

    check_includes.py [--root <project>] [--generated <build>/generated]

The areas and their order, lowest first, are the QUILLOW_AREAS list of the top CMakeLists.txt.
A file may include its own area and the areas listed before it; the files directly in src/ (the
program's main) may include every area. Generated code (written to <build>/generated/<area>/)
is held to the same order when its folder is given. Prints one line per include that points up,
plus one line per pair of areas that include each other, and exits with 1 when there is any.
"""
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
AREA_LIST = re.compile(r'set\(\s*QUILLOW_AREAS\s+([^)]*)\)')
SOURCE_SUFFIXES = ('.h', '.hpp', '.c', '.cpp', '.inc')


def read_areas(cmake_lists):
    with open(cmake_lists, encoding='utf-8') as f:
        match = AREA_LIST.search(f.read())
    if not match:
        sys.exit(f'{cmake_lists}: no set(QUILLOW_AREAS ...) list')
    return re.sub(r'#[^\n]*', '', match.group(1)).split()


def area_of(path, areas):
    """The area of a path relative to src/ (the longest area folder it lies in), or None."""
    found = None
    for area in areas:
        if path.startswith(area + '/') and (found is None or len(area) > len(found)):
            found = area
    return found


def check_tree(tree, label, areas, rank, problems, pairs):
    """Adds the upward includes of the files under tree to problems, and every pair of areas
    (includer, included) to pairs."""
    for folder, _, files in os.walk(tree):
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, tree).replace(os.sep, '/')
            area = area_of(relative, areas)
            if area is None:
                if '/' in relative:
                    problems.append(f'{label}/{relative}: lies in no area of QUILLOW_AREAS')
                continue  # the program's main, above every area
            with open(path, encoding='utf-8', errors='replace') as f:
                text = f.read()
            for include in INCLUDE.findall(text):
                # A path beside the including file first, then a path from the include root.
                beside = os.path.normpath(os.path.join(os.path.dirname(relative), include)).replace(os.sep, '/')
                if os.path.exists(os.path.join(tree, beside)):
                    target = area_of(beside, areas)
                else:
                    target = area_of(os.path.normpath(include).replace(os.sep, '/'), areas)
                if target is None or target == area:
                    continue
                pairs.add((area, target))
                if rank[target] > rank[area]:
                    problems.append(f'{label}/{relative}: includes "{include}": {area} may not include {target}, '
                                    f'which lies above it')


def main():
    parser = argparse.ArgumentParser(description='Checks that the areas of src/ include only the areas below them.')
    parser.add_argument('--root', default=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
    parser.add_argument('--generated', help='folder of generated code, laid out by area like src/')
    args = parser.parse_args()

    areas = read_areas(os.path.join(args.root, 'CMakeLists.txt'))
    rank = {area: i for i, area in enumerate(areas)}
    problems, pairs = [], set()
    check_tree(os.path.join(args.root, 'src'), 'src', areas, rank, problems, pairs)
    if args.generated and os.path.isdir(args.generated):
        check_tree(args.generated, 'generated', areas, rank, problems, pairs)
    problems += [f'{a} and {b} include each other' for a, b in sorted(pairs) if (b, a) in pairs and a < b]
    for problem in problems:
        print(problem)
    if problems:
        print(f'Areas, lowest first: {" ".join(areas)}')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
