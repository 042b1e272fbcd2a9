#!/usr/bin/env python3
"""Whole-process figures of sections-cli for surfaces with touching zeros and dense poles.

For each surface and plane it runs `sections-cli render` of the heaviest sweep (N 2, frequency 67,
coefficient 20, one family) and of an empty box, each --repeat times, and prints the best sweep
time less the best empty render, its ratio to the sample's heaviest sweep in the same run, and
the peak resident memory. Times are the processes' processor time (user and system), which on a
machine shared with other work varies far less than the wall time; --wall takes the wall time. Then it times `render` of an empty box against `eval`, and the three
families at N 134, frequency 1 (the largest picture), with their peak memory.

--pictures DIR writes every surface's pictures at three settings into DIR (the file names are
the same for every build, so that two directories compare with cmp); --compare A B compares two
such directories and exits 1 on any difference. Usage:

    python3 bench/heavy_surfaces.py [--cli build/src/cli/sections-cli] [--repeat 3]
                                    [--surface KEY ...] [--plane x ...] [--jobs 1]
    python3 bench/heavy_surfaces.py --pictures DIR [--jobs 6]
    python3 bench/heavy_surfaces.py --compare DIR_A DIR_B
"""

import argparse
import concurrent.futures
import filecmp
import os
import subprocess
import sys
import tempfile
import time

# The surfaces: the sample, the gallery's (by key), then equations that touch 0 without a sign
# change (squares, abs) or have dense poles (tg, divisions), and their sign-changing twin.
SURFACES = [
    ("sample", "2*z=x^2-y^2"),
    ("wave10", "z=sin(10*x)*cos(10*y)"),
    ("wave10-squared", "(z-sin(10*x)*cos(10*y))^2=0"),
    ("tg-product", "z=tg(10*x*y)"),
    ("tg-sum", "z=tg(20*x)+tg(20*y)"),
    ("abs-sine", "abs(z-sin(3*x))=0"),
    ("sphere-squared", "(x^2+y^2+z^2-6.25)^2=0"),
    ("sphere-abs", "abs(x^2+y^2+z^2-6.25)=0"),
    ("saddle-squared", "(2*z-x^2+y^2)^2=0"),
    ("saddle-abs", "abs(2*z-x^2+y^2)=0"),
    ("cone-squared", "(x^2+y^2-z^2)^2=0"),
    ("abs-product", "abs(z-x*y)=0"),
    ("wave5-squared", "(sin(5*x)+cos(5*y)-z)^2=0"),
    ("tg-squared", "(z-tg(3*x))^2=0"),
    ("egg-crate", "z=sin(4*x)^2+sin(4*y)^2"),
    ("abs-cosine-product", "abs(x-cos(4*z))*(y^2+1)=0"),
    ("tg-tg", "z=tg(5*x)*tg(5*y)"),
    ("secant", "z=1/cos(10*x*y)"),
    ("tg-level", "tg(10*z)=x+y"),
    ("quotients", "z=x/y+y/x"),
]

GALLERY_KEYS = [
    "elliptic-paraboloid", "sphere", "ellipsoid", "one-sheet-hyperboloid",
    "two-sheet-hyperboloid", "cone", "elliptic-cylinder", "parabolic-cylinder",
    "hyperbolic-cylinder", "torus", "waves", "bell",
]

HEAVIEST = ["--scale", "2", "--frequency", "67", "--resolution", "20"]
# The three settings of the pictures compared before and after a change.
PICTURE_SETTINGS = [
    ("heaviest-{axis}", HEAVIEST, True),
    ("n5", ["--scale", "5", "--frequency", "3", "--resolution", "4", "--sweep", "x", "--sweep",
            "y", "--sweep", "z"], False),
    ("n134", ["--scale", "134", "--frequency", "1", "--resolution", "20", "--sweep", "x",
              "--sweep", "y", "--sweep", "z"], False),
]


WALL = False


def run(command):
    """Seconds (processor time, or wall time with --wall) and peak resident kilobytes of one
    process."""
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, _, usage = os.wait4(process.pid, 0)
    seconds = time.perf_counter() - start if WALL else usage.ru_utime + usage.ru_stime
    return seconds, usage.ru_maxrss


def best(command, repeat):
    runs = [run(command) for _ in range(repeat)]
    return min(t for t, _ in runs), max(m for _, m in runs)


def source(key, equation):
    return ["--surface", key] if equation is None else ["--expr", equation]


def surfaces(selected):
    every = SURFACES[:1] + [(key, None) for key in GALLERY_KEYS] + SURFACES[1:]
    return [s for s in every if not selected or s[0] in selected]


def timings(args):
    # The pictures go to a directory of this run's own, removed afterwards.
    with tempfile.TemporaryDirectory(prefix="heavy_surfaces_") as scratch:
        timings_into(args, os.path.join(scratch, "picture.png"))


def timings_into(args, out):
    empty = [args.cli, "render", *HEAVIEST, "-o", out]
    empty_s, _ = best(empty, args.repeat)
    rows = []
    for key, equation in surfaces(args.surface):
        for axis in args.plane:
            command = [args.cli, "render", *HEAVIEST, *source(key, equation), "--sweep", axis,
                       "-o", out]
            seconds, kb = best(command, args.repeat)
            rows.append((key, axis, seconds - empty_s, kb))
            print("%-24s %s %8.3f s %7.1f MB" % (key, axis, seconds - empty_s, kb / 1024),
                  flush=True)
    sample = max([r[2] for r in rows if r[0] == "sample"] or [0])
    if sample > 0:
        print("\nheaviest sweep against the sample's heaviest (%.3f s):" % sample)
        for key in dict.fromkeys(r[0] for r in rows):
            heaviest = max((r for r in rows if r[0] == key), key=lambda r: r[2])
            print("%-24s %s %6.2fx" % (key, heaviest[1], heaviest[2] / sample))
    eval_s, eval_kb = best([args.cli, "eval", "x", "1", "2", "3"], max(args.repeat, 5))
    empty_s, empty_kb = best(empty, max(args.repeat, 5))
    print("\nstart: render of an empty box %.1f ms (%.1f MB), eval %.1f ms (%.1f MB): %.2fx" %
          (1e3 * empty_s, empty_kb / 1024, 1e3 * eval_s, eval_kb / 1024, empty_s / eval_s))
    big = [args.cli, "render", "--scale", "134", "--frequency", "1", "--resolution", "20",
           "--sweep", "x", "--sweep", "y", "--sweep", "z", "-o", out]
    big_s, big_kb = best(big, args.repeat)
    print("N 134, frequency 1, three families: %.3f s, %.1f MB" % (big_s, big_kb / 1024))
    os.unlink(out)


def pictures(args):
    os.makedirs(args.pictures, exist_ok=True)
    jobs = []
    for key, equation in surfaces(args.surface):
        for name, setting, per_axis in PICTURE_SETTINGS:
            for axis in (args.plane if per_axis else [None]):
                file = os.path.join(args.pictures,
                                    "%s-%s.png" % (key, name.format(axis=axis)))
                sweep = ["--sweep", axis] if per_axis else []
                jobs.append([args.cli, "render", *setting, *source(key, equation), *sweep,
                             "-o", file])
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for command, status in zip(jobs, pool.map(
                lambda c: subprocess.run(c, capture_output=True).returncode, jobs)):
            if status not in (0, 3):
                print("exit %d: %s" % (status, " ".join(command)))
    print("%d pictures in %s" % (len(jobs), args.pictures))


def compare(a, b):
    names = sorted(set(os.listdir(a)) | set(os.listdir(b)))
    differ = [n for n in names if not (os.path.exists(os.path.join(a, n)) and
                                       os.path.exists(os.path.join(b, n)) and
                                       filecmp.cmp(os.path.join(a, n), os.path.join(b, n),
                                                   shallow=False))]
    for name in differ:
        print("differs: " + name)
    print("%d of %d pictures identical" % (len(names) - len(differ), len(names)))
    return 1 if differ else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", default="build/src/cli/sections-cli")
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--surface", action="append", default=[])
    parser.add_argument("--plane", action="append", default=[])
    parser.add_argument("--jobs", type=int, default=1)
    parser.add_argument("--pictures")
    parser.add_argument("--compare", nargs=2)
    parser.add_argument("--wall", action="store_true")
    args = parser.parse_args()
    global WALL
    WALL = args.wall
    args.plane = args.plane or ["x", "y", "z"]
    if args.compare:
        return compare(*args.compare)
    if args.pictures:
        pictures(args)
    else:
        timings(args)
    return 0


if __name__ == "__main__":
    sys.exit(main())
