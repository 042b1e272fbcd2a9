#!/usr/bin/env python3
"""Times contourpy on the grids of our sections, for scale beside surfaces_bench's Section/ figures.

For each surface and plane orientation it builds the grid of one section at N = 5 (h = 0, the
plane bounds of the design size, every grid point's coordinates formed as the program forms
them), evaluates F on it with numpy in float64, and times contour_generator(...).lines(0) at the
level 0. The layout comes from sections-cli. Usage:

    python3 bench/contour_peer.py [--cli build/src/cli/sections-cli] [--repeat 30]
                                  [--surface sincos --surface torus ...] [--plane z ...]
"""

import argparse
import subprocess
import time

import contourpy
import numpy as np

SURFACES = [
    ("sincos", "sin(x*y)+cos(z)-ln(x^2+1)", lambda x, y, z: np.sin(x * y) + np.cos(z) - np.log(x**2 + 1)),
    ("gauss", "exp(-x^2-y^2)-z/3", lambda x, y, z: np.exp(-(x**2) - y**2) - z / 3),
    ("root", "r2(abs(x*y))-z", lambda x, y, z: np.sqrt(np.abs(x * y)) - z),
    ("sample", "2*z-x^2+y^2", lambda x, y, z: 2 * z - x**2 + y**2),
    # The gallery's other surfaces, as their equations' two sides subtracted.
    ("elliptic-paraboloid", "z-(x^2/4+y^2/9-2)", lambda x, y, z: z - (x**2 / 4 + y**2 / 9 - 2)),
    ("sphere", "x^2+y^2+z^2-6.25", lambda x, y, z: x**2 + y**2 + z**2 - 6.25),
    ("ellipsoid", "x^2/4+y^2/16+z^2/5-1", lambda x, y, z: x**2 / 4 + y**2 / 16 + z**2 / 5 - 1),
    ("one-sheet-hyperboloid", "x^2+y^2/4-z^2-1", lambda x, y, z: x**2 + y**2 / 4 - z**2 - 1),
    ("two-sheet-hyperboloid", "z^2-x^2-y^2/4-1", lambda x, y, z: z**2 - x**2 - y**2 / 4 - 1),
    ("cone", "x^2+y^2/4-z^2", lambda x, y, z: x**2 + y**2 / 4 - z**2),
    ("elliptic-cylinder", "x^2/4+y^2/16-1", lambda x, y, z: x**2 / 4 + y**2 / 16 - 1),
    ("parabolic-cylinder", "z-(x^2/2-2)", lambda x, y, z: z - (x**2 / 2 - 2)),
    ("hyperbolic-cylinder", "x^2-y^2/4-1", lambda x, y, z: x**2 - y**2 / 4 - 1),
    ("torus", "(r2(x^2+y^2)-2)^2+z^2-0.81",
     lambda x, y, z: (np.sqrt(x**2 + y**2) - 2) ** 2 + z**2 - 0.81),
    ("waves", "z-2*sin(x)*cos(y)", lambda x, y, z: z - 2 * np.sin(x) * np.cos(y)),
    ("bell", "z-3*exp(-(x^2+y^2)/4)", lambda x, y, z: z - 3 * np.exp(-(x**2 + y**2) / 4)),
]


def layout(cli, n):
    out = subprocess.run([cli, "layout", str(n)], check=True, capture_output=True, text=True).stdout
    return {key: int(value) for key, value in (line.split() for line in out.splitlines())}


def plane_grid(l, axis):
    """Column and row coordinates of the plane of axis at h = 0, and which of x, y, z they are."""
    u, ox, oy = l["UnitPx"], l["OriginX"], l["OriginY"]
    left, right, top, bottom = l["PlaneLeft"], l["PlaneRight"], l["PlaneTop"], l["PlaneBottom"]
    reach = l["CountX"] * u
    if axis == "y":
        left, right = ox - reach, ox + reach
    if axis == "z":
        top, bottom = oy - reach, oy + reach
    column_var = "x" if axis == "y" else "y"
    row_var = "x" if axis == "z" else "z"
    unit = {"x": u, "y": 2 * u, "z": 2 * u}
    columns = (np.arange(left, right + 1) - ox) / float(unit[column_var])
    rows = (oy - np.arange(top, bottom + 1)) / float(unit[row_var])
    return columns, rows, column_var, row_var


def best(seconds_of, repeat):
    return min(seconds_of() for _ in range(repeat))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", default="build/src/cli/sections-cli")
    parser.add_argument("--repeat", type=int, default=30)
    parser.add_argument("--surface", action="append", help="a surface's key; every one if none")
    parser.add_argument("--plane", action="append", choices="xyz", help="x, y or z; all if none")
    args = parser.parse_args()
    l = layout(args.cli, 5)
    print(f"contourpy {contourpy.__version__}, numpy {np.__version__}; best of {args.repeat}, ms")
    print(f"{'surface':21} {'plane':5} {'grid':>9} {'numpy F':>8} {'lines(0)':>9} {'total':>8}")
    for key, _, f in SURFACES:
        if args.surface and key not in args.surface:
            continue
        for axis in args.plane or "xyz":
            columns, rows, column_var, row_var = plane_grid(l, axis)
            grid_column, grid_row = np.meshgrid(columns, rows)
            coords = {axis: 0.0, column_var: grid_column, row_var: grid_row}

            def evaluate():
                return np.broadcast_to(f(coords["x"], coords["y"], coords["z"]), grid_column.shape)

            def timed(work):
                start = time.perf_counter()
                work()
                return time.perf_counter() - start

            values = evaluate()
            numpy_s = best(lambda: timed(evaluate), args.repeat)
            contour_s = best(
                lambda: timed(lambda: contourpy.contour_generator(columns, rows, values).lines(0)),
                args.repeat,
            )
            total_s = best(
                lambda: timed(lambda: contourpy.contour_generator(columns, rows, evaluate()).lines(0)),
                args.repeat,
            )
            grid = f"{len(columns)}x{len(rows)}"
            print(f"{key:21} {axis + '=0':5} {grid:>9} {numpy_s * 1e3:8.3f} {contour_s * 1e3:9.3f} "
                  f"{total_s * 1e3:8.3f}")


if __name__ == "__main__":
    main()
