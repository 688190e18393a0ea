#!/usr/bin/env python3
"""Runs a Python tool of tools/ on several cases in one process (starting one costs more than a
small run), each case as a run of its own would go: in its folder, its output, standard output and
error together, into its log, and its exit status into the log's name + ".status".

    tool_cases.py <tool.py> <list>

Each line of the list reads "<folder>\t<log>\t<argument>\t<argument>...". The tool's main takes
the arguments as a list.
"""

import contextlib
import importlib.util
import os
import sys
import traceback
from pathlib import Path

sys.dont_write_bytecode = True  # keep the source tree free of caches


def load(tool):
    module_spec = importlib.util.spec_from_file_location(Path(tool).stem, tool)
    module = importlib.util.module_from_spec(module_spec)
    module_spec.loader.exec_module(module)
    return module


def run(tool, arguments):
    try:
        return tool.main(arguments)
    except SystemExit as stop:  # argparse's refusals
        return stop.code if isinstance(stop.code, int) else 1
    except Exception:  # as the interpreter would report it, ending that case only
        traceback.print_exc()
        return 1


def main(argv):
    tool = load(argv[0])
    start = os.getcwd()
    for line in Path(argv[1]).read_text().splitlines():
        folder, log, *arguments = line.split("\t")
        os.chdir(folder)
        with open(log, "w") as stream, contextlib.redirect_stdout(stream), contextlib.redirect_stderr(stream):
            status = run(tool, arguments)
        Path(log + ".status").write_text(str(status))
        os.chdir(start)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
