#!/usr/bin/env python3
"""Runs tools/generate_game_code.py on several sets of tables in one process, each run as a run of
its own would go: its output, standard output and error together, into its log, and its exit
status into the log's name + ".status".

    generator_cases.py <generate_game_code.py> <list>

Each line of the list reads "<target>\t<data folder>\t<out folder>\t<log>".
"""

import contextlib
import importlib.util
import sys
import traceback
from pathlib import Path

sys.dont_write_bytecode = True  # keep the source tree free of caches


def load(tool):
    spec = importlib.util.spec_from_file_location("generate_game_code", tool)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def run(generator, target, data, out):
    try:
        return generator.main([target, "--data", data, "--out", out])
    except SystemExit as stop:  # argparse's refusals
        return stop.code if isinstance(stop.code, int) else 1
    except Exception:  # as the interpreter would report it, ending that run only
        traceback.print_exc()
        return 1


def main(argv):
    generator = load(argv[0])
    for line in Path(argv[1]).read_text().splitlines():
        target, data, out, log = line.split("\t")
        with open(log, "w") as stream, contextlib.redirect_stdout(stream), contextlib.redirect_stderr(stream):
            status = run(generator, target, data, out)
        Path(log + ".status").write_text(str(status))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
