#!/usr/bin/env python3
"""Our sprite frames and the reference program's, run side by side on this machine.

Each round runs, one after the other, the reference program and our benchmark for one image on
every sprite (the reference batches them), then the same for images taking turns (one draw per
quad in the reference): 2,000 sprites of 32 x 32 at 854 x 480 offscreen, 300 frames each. Ours
runs twice per case: with the game's default shader program from a package (as the game draws)
and with the device layer's own program. Next to them runs the bare program (benchmarks/bare):
none of our runtime, the same quads of one image from one vertex buffer in one OpenGL draw per
frame, which is about as fast as this driver draws them at all. Three rounds alternate, since the
machine is shared and absolute rates follow its load; the table gives every figure, the spread and
each run's ratio to the bare program and to the reference of its own round.

The reference is a measuring tool, not a dependency: it is installed with apt here, and only
when it is missing.
"""
import json
import os
import re
import shutil
import statistics
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build", "bench")
ROUNDS = int(os.environ.get("ROUNDS", "3"))
SPRITES, FRAMES = 2000, 300
ENV = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")


def reference_folder():
    """The reference program's folder: REFERENCE_DIR, else shared/peers/love-sprites in a folder
    above the checkout."""
    if "REFERENCE_DIR" in os.environ:
        return os.environ["REFERENCE_DIR"]
    folder = ROOT
    while folder != os.path.dirname(folder):
        candidate = os.path.join(folder, "shared", "peers", "love-sprites")
        if os.path.isdir(candidate):
            return candidate
        folder = os.path.dirname(folder)
    sys.exit("reference program not found: set REFERENCE_DIR")


def build_ours():
    subprocess.run([os.path.join(ROOT, "scripts", "setup")], check=True)
    subprocess.run(["cmake", "-S", ROOT, "-B", BUILD, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                    "-DQUILLOW_BENCHMARKS=ON"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", BUILD, "--target", "bench_render", "bare_sprites", "-j", "6"], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(BUILD, "benchmarks", "bench_render"), os.path.join(BUILD, "benchmarks", "bare_sprites")


def reference_binary():
    if not shutil.which("love"):
        sudo = [] if os.geteuid() == 0 else ["sudo"]
        env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
        subprocess.run(sudo + ["apt-get", "install", "-y", "-qq", "love"], check=True, env=env)
    return shutil.which("love")


def run_reference(binary, folder, alternate):
    env = dict(ENV, SPRITES=str(SPRITES), FRAMES=str(FRAMES), ALT="1" if alternate else "0")
    out = subprocess.run([binary, "."], cwd=folder, env=env, capture_output=True, text=True, check=True).stdout
    return {"quads_per_s": float(re.search(r"quads_per_s=([0-9.]+)", out).group(1)), "draws": None}


def run_bare(binary):
    env = dict(ENV, SPRITES=str(SPRITES), FRAMES=str(FRAMES))
    out = subprocess.run([binary], env=env, capture_output=True, text=True, check=True).stdout
    return {"quads_per_s": float(re.search(r"quads_per_s=([0-9.]+)", out).group(1)), "draws": 1}


def run_ours(binary, alternate, default_program):
    case = f"sprite_frames/{int(alternate)}/{int(default_program)}/"
    out = subprocess.run([binary, f"--benchmark_filter=^{case}", "--benchmark_format=json"], env=ENV,
                         capture_output=True, text=True, check=True).stdout
    result = json.loads(out)["benchmarks"][0]
    return {"quads_per_s": result["quads_per_s"], "draws": result["gl_draws_per_frame"]}


def main():
    folder = reference_folder()
    ours, bare = build_ours()
    reference = reference_binary()
    cases = [(False, "one image"), (True, "images taking turns")]
    # The bare program draws one image in both cases: the limit the case is measured against.
    kinds = [("bare program", "bare"), ("reference", None), ("ours, game program", True),
             ("ours, layer program", False)]
    figures = {(c, k): [] for c, _ in cases for k, _ in kinds}
    draws = {}
    for round_number in range(1, ROUNDS + 1):
        for alternate, case_name in cases:
            for kind, default_program in kinds:
                if default_program == "bare":
                    r = run_bare(bare)
                    draws[(alternate, kind)] = r["draws"]
                elif default_program is None:
                    r = run_reference(reference, folder, alternate)
                else:
                    r = run_ours(ours, alternate, default_program)
                    draws[(alternate, kind)] = r["draws"]
                figures[(alternate, kind)].append(r["quads_per_s"])
                bare_rate = figures[(alternate, "bare program")][-1]
                reference_rate = figures[(alternate, "reference")][-1] if default_program != "bare" else None
                line = f"round {round_number}  {case_name:20} {kind:20} {r['quads_per_s'] / 1000:8.1f}k quads/s"
                line += f"  {r['quads_per_s'] / bare_rate:5.2f}x bare"
                if reference_rate:
                    line += f"  {r['quads_per_s'] / reference_rate:5.2f}x ref"
                print(line, flush=True)

    print()
    print(f"{'case':20} {'run':20} {'quads/s per round (k)':>30} {'median':>8} {'spread':>7} {'x bare':>7} "
          f"{'x ref':>6} {'GL draws/frame':>15}")
    for alternate, case_name in cases:
        bare_rates = figures[(alternate, "bare program")]
        reference_rates = figures[(alternate, "reference")]
        for kind, _ in kinds:
            rates = figures[(alternate, kind)]
            median = statistics.median(rates)
            spread = (max(rates) - min(rates)) / median
            # Each round's own ratios: the bare program and the reference ran next to it under
            # the same load.
            to_bare = statistics.median(r / b for r, b in zip(rates, bare_rates))
            to_reference = statistics.median(r / ref for r, ref in zip(rates, reference_rates))
            per_round = " ".join(f"{r / 1000:7.1f}" for r in rates)
            d = draws.get((alternate, kind))
            print(f"{case_name:20} {kind:20} {per_round:>30} {median / 1000:7.1f}k {spread:6.0%} "
                  f"{to_bare:6.2f}x {to_reference:5.2f}x {'' if d is None else f'{d:.0f}':>15}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
