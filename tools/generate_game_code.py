#!/usr/bin/env python3
"""Generates the game's compiled-in C++ from the data tables; run by the build.

    generate_game_code.py constants --data src/game/constants/data --out <build>/generated
    generate_game_code.py objects --data src/game/objects/data --out <build>/generated
    generate_game_code.py frame --data src/game/frame/data --out <build>/generated
    generate_game_code.py word_filter --data src/online/data --out <build>/generated

Each target reads its tables, checks them (stated counts, uniqueness) and writes its files under
the output root; a file whose content did not change is left alone. Prints the totals it built.
"""

import argparse
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, str(Path(__file__).resolve().parent))

from gamegen import constants, frame, objects, tables, word_filter  # noqa: E402

TARGETS = {
    "constants": constants.generate,
    "objects": objects.generate,
    "frame": frame.generate,
    "word_filter": word_filter.generate,
}


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("target", choices=sorted(TARGETS))
    parser.add_argument("--data", required=True, type=Path, help="folder of the target's data tables")
    parser.add_argument("--out", required=True, type=Path, help="root of the generated sources")
    args = parser.parse_args(argv)
    try:
        totals = TARGETS[args.target](args.data, args.out)
    except tables.TableError as error:
        print(f"generate_game_code.py {args.target}: {error}", file=sys.stderr)
        return 1
    print(f"{args.target}: " + ", ".join(f"{k} {v}" for k, v in totals.items()))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
