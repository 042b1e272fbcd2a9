#!/usr/bin/env python3
"""Whole-process cost of this build's heaviest sweeps against another build's, in one run.

For the sample and every gallery surface, on each plane, it runs `sections-cli render` of the
heaviest sweep (N 2, frequency 67, coefficient 20, one family) with both programs, one after the
other in alternating order, --repeat rounds over all of them, so that both meet the same load.
Per surface and plane it prints the median processor time (user and system) and wall time of
each program and the median of the rounds' ratios (this build's time over the other's); then,
per surface, the ratios of its heaviest plane (the one the other build takes longest on), and the
load average before and after. A ratio above 1 means this build is slower. Usage:

    python3 bench/build_ratio.py --against OTHER/src/cli/sections-cli
                                 [--cli build/src/cli/sections-cli] [--repeat 7]
                                 [--surface KEY ...] [--plane x ...]
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

SAMPLE = "2*z=x^2-y^2"
GALLERY_KEYS = [
    "elliptic-paraboloid", "sphere", "ellipsoid", "one-sheet-hyperboloid",
    "two-sheet-hyperboloid", "cone", "elliptic-cylinder", "parabolic-cylinder",
    "hyperbolic-cylinder", "torus", "waves", "bell",
]
HEAVIEST = ["--scale", "2", "--frequency", "67", "--resolution", "20"]


def run(command):
    """Processor seconds (user and system) and wall seconds of one process."""
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) not in (0, 3):
        sys.exit("failed: " + " ".join(command))
    return usage.ru_utime + usage.ru_stime, wall


def source(key):
    return ["--expr", SAMPLE] if key == "sample" else ["--surface", key]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", default="build/src/cli/sections-cli")
    parser.add_argument("--against", required=True)
    parser.add_argument("--repeat", type=int, default=7)
    parser.add_argument("--surface", action="append", default=[])
    parser.add_argument("--plane", action="append", default=[])
    args = parser.parse_args()
    planes = args.plane or ["x", "y", "z"]
    keys = args.surface or ["sample"] + GALLERY_KEYS
    programs = {"this": args.cli, "other": args.against}
    cases = [(key, axis) for key in keys for axis in planes]
    # times[case][program] = [(cpu, wall), ...]
    times = {case: {name: [] for name in programs} for case in cases}
    load_before = os.getloadavg()
    with tempfile.TemporaryDirectory(prefix="build_ratio_") as scratch:
        out = os.path.join(scratch, "picture.png")
        for round_ in range(args.repeat):
            order = list(programs) if round_ % 2 == 0 else list(reversed(list(programs)))
            for key, axis in cases:
                for name in order:
                    command = [programs[name], "render", *HEAVIEST, *source(key), "--sweep",
                               axis, "-o", out]
                    times[(key, axis)][name].append(run(command))
    load_after = os.getloadavg()

    def ratios(case, which):
        pairs = zip(times[case]["this"], times[case]["other"])
        return statistics.median(t[which] / o[which] for t, o in pairs)

    def median(case, name, which):
        return statistics.median(t[which] for t in times[case][name])

    print("%-22s %s %9s %9s %9s %9s %7s %7s" % ("surface", "p", "cpu this", "cpu other",
                                              "wall this", "wall oth", "cpu x", "wall x"))
    for case in cases:
        print("%-22s %s %8.1fms %8.1fms %8.1fms %8.1fms %7.3f %7.3f" % (
            case[0], case[1], 1e3 * median(case, "this", 0), 1e3 * median(case, "other", 0),
            1e3 * median(case, "this", 1), 1e3 * median(case, "other", 1), ratios(case, 0),
            ratios(case, 1)))
    print("\nheaviest plane of each surface (by the other build's processor time):")
    worst = 0.0
    for key in keys:
        case = max(((key, axis) for axis in planes), key=lambda c: median(c, "other", 0))
        worst = max(worst, ratios(case, 0))
        print("%-22s %s cpu %6.3fx  wall %6.3fx" % (key, case[1], ratios(case, 0),
                                                    ratios(case, 1)))
    print("\nlargest processor-time ratio %.3fx; %d rounds; load average %.1f before, %.1f after"
          % (worst, args.repeat, load_before[0], load_after[0]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
