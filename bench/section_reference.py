#!/usr/bin/env python3
"""Checks the program's words for sections against a reference of its own, outside the engine.

For each section of the list below (N = 5 at the design size) the reference samples F in float64
with numpy on a grid eight times finer than the explorer's pixels (a shift of 1e-7 units keeps
grid points off exact saddles and tangencies), takes contourpy's lines at level 0 as the curves
(closed ones, and open ones that end at the plane's edge or where F is undefined; lines within
three grid steps are taken for artefacts where F meets its undefined region, and a line that
lies wholly within one explorer pixel of the undefined region is a place no pixel grid can
decide, described as uncertain), and looks for
touching zeros among the grid points where F is defined and keeps one sign over the 5 x 5 points
around and
|F| is within one grid step's change of 0: each group of them is refined to the least |F| near it, and counts as a
touching zero where mpmath, at 40 digits, finds |F| there below 1e-13. A group no larger than a
few grid steps is a point, a longer one a line (open where it reaches the edge).

It then asks sections-cli for its words: the explorer's (`atlas --section OFFSET --describe`) at
coefficients 1 and 20, and the section window's (`render --section AXIS:OFFSET --describe`) at
20, and prints every section described otherwise and how many are described right in each view.

    python3 bench/section_reference.py [--cli build/src/cli/sections-cli] [--only KEY]

With python3-numpy, python3-contourpy and python3-mpmath.
"""

import argparse
import os
import subprocess
import tempfile

import contourpy
import mpmath
import numpy as np

# The sections: a name, the equation as sections-cli takes it, F for numpy and for mpmath (one
# text, evaluated with either module as m), the plane and its offset in pixels (h * 26).
G = [
    ("sample", "2*z=x^2-y^2", "2*z-x**2+y**2"),
    ("elliptic-paraboloid", "z=x^2/4+y^2/9-2", "z-(x**2/4+y**2/9-2)"),
    ("sphere", "x^2+y^2+z^2=6.25", "x**2+y**2+z**2-6.25"),
    ("ellipsoid", "x^2/4+y^2/16+z^2/5=1", "x**2/4+y**2/16+z**2/5-1"),
    ("one-sheet", "x^2+y^2/4-z^2=1", "x**2+y**2/4-z**2-1"),
    ("two-sheet", "z^2-x^2-y^2/4=1", "z**2-x**2-y**2/4-1"),
    ("cone", "x^2+y^2/4=z^2", "x**2+y**2/4-z**2"),
    ("elliptic-cylinder", "x^2/4+y^2/16=1", "x**2/4+y**2/16-1"),
    ("parabolic-cylinder", "z=x^2/2-2", "z-(x**2/2-2)"),
    ("hyperbolic-cylinder", "x^2-y^2/4=1", "x**2-y**2/4-1"),
    ("torus", "(r2(x^2+y^2)-2)^2+z^2=0.81", "(m.sqrt(x**2+y**2)-2)**2+z**2-0.81"),
    ("waves", "z=2*sin(x)*cos(y)", "z-2*m.sin(x)*m.cos(y)"),
    ("bell", "z=3*exp(-(x^2+y^2)/4)", "z-3*m.exp(-(x**2+y**2)/4)"),
    ("egg-crate", "z=sin(4*x)^2+sin(4*y)^2", "z-m.sin(4*x)**2-m.sin(4*y)**2"),
    ("product", "z=sin(5*x)*sin(5*y)", "z-m.sin(5*x)*m.sin(5*y)"),
    ("product-4.8", "z=sin(4.8*x)*sin(4.8*y)", "z-m.sin(4.8*x)*m.sin(4.8*y)"),
    ("doubled-circle", "(x^2+y^2-4)^2", "(x**2+y**2-4)**2"),
    ("touching-line", "y^2*(1+x^2)", "y**2*(1+x**2)"),
    ("corner-point", "(x-2.95)^2+(y-4.9)^2+z^2", "(x-2.95)**2+(y-4.9)**2+z**2"),
    ("small-circle", "x^2+y^2=0.09", "x**2+y**2-0.09"),
    ("dome", "r2(4-x^2-y^2)=z", "m.sqrt(4-x**2-y**2)-z"),
    ("ln-tenth", "z=ln(x)/10", "z-m.log(x)/10"),
    ("ln", "z=ln(x)", "z-m.log(x)"),
    ("root-edge", "z=r2(x-0.01)/2", "z-m.sqrt(x-0.01)/2"),
    ("flat", "x*y*z=1", "x*y*z-1+0*x"),
    ("dome-point", "z=r2(4-x^2-y^2)-2", "z-m.sqrt(4-x**2-y**2)+2"),
]
SECTIONS = [
    ("sample", "z", 0), ("sample", "z", 13), ("sample", "x", 26), ("sample", "y", 26),
    ("elliptic-paraboloid", "z", -52), ("elliptic-paraboloid", "z", 0),
    ("elliptic-paraboloid", "x", 0),
    ("sphere", "z", 0), ("sphere", "z", 26), ("sphere", "z", 52), ("sphere", "z", 65),
    ("sphere", "z", 78), ("sphere", "x", 65), ("sphere", "y", 0), ("sphere", "x", 64),
    ("ellipsoid", "x", 52), ("ellipsoid", "y", 0), ("ellipsoid", "z", 26),
    ("one-sheet", "x", 26), ("one-sheet", "z", 0), ("one-sheet", "y", 52),
    ("two-sheet", "z", -26), ("two-sheet", "z", 26), ("two-sheet", "z", 52), ("two-sheet", "z", 0),
    ("two-sheet", "x", 0),
    ("cone", "z", 0), ("cone", "z", 26), ("cone", "x", 0), ("cone", "y", 26), ("cone", "z", 2),
    ("cone", "z", -13),
    ("elliptic-cylinder", "x", 52), ("elliptic-cylinder", "x", 26), ("elliptic-cylinder", "z", 0),
    ("elliptic-cylinder", "y", 0),
    ("parabolic-cylinder", "z", -52), ("parabolic-cylinder", "z", 0), ("parabolic-cylinder", "x", 0),
    ("parabolic-cylinder", "y", 0),
    ("hyperbolic-cylinder", "x", 26), ("hyperbolic-cylinder", "x", 52),
    ("hyperbolic-cylinder", "z", 0), ("hyperbolic-cylinder", "y", 0),
    ("torus", "z", 0), ("torus", "x", 0), ("torus", "x", 52), ("torus", "y", 26),
    ("waves", "z", 52), ("waves", "z", 0), ("waves", "x", 0), ("waves", "y", 0),
    ("bell", "z", 78), ("bell", "z", 26), ("bell", "x", 0),
    ("egg-crate", "z", 0), ("product", "z", 26), ("product-4.8", "z", 26),
    ("doubled-circle", "z", 0), ("touching-line", "z", 0), ("corner-point", "z", 0),
    ("small-circle", "z", 0), ("dome", "y", 0), ("dome", "x", 26),
    ("ln-tenth", "z", -26), ("root-edge", "z", 1), ("dome", "z", -26), ("dome", "z", 26),
    ("ln", "z", 0), ("ln", "z", -26), ("flat", "x", 0), ("dome-point", "z", 0),
]
UNIT = 26  # pixels per unit of the section window at N = 5
COUNTS = {"x": 3, "y": 5, "z": 3}  # the box's half-extent along each coordinate
FINE = 8 * 52  # grid points per unit: eight times the explorer's 52 pixels per unit
SHIFT = 1e-7


def plane_variables(axis):
    return {"x": ("y", "z"), "y": ("x", "z"), "z": ("x", "y")}[axis]


def space(axis, h, across, up):
    """x, y, z of the plane point (across, up) of the plane axis = h."""
    a, u = plane_variables(axis)
    coords = {axis: h, a: across, u: up}
    return coords["x"], coords["y"], coords["z"]


def evaluate(text, module, x, y, z):
    with np.errstate(all="ignore"):
        return eval(text, {"m": module, "x": x, "y": y, "z": z})


def word(count, one, many):
    return one if count == 1 else f"{many} {count}"


def describe(closed, opened, points, uncertain=0):
    parts = []
    if closed:
        parts.append(f"closed {closed}")
    if opened:
        parts.append(f"open {opened}")
    if points:
        parts.append(word(points, "point", "points"))
    if uncertain:
        parts.append(f"uncertain {uncertain}")
    return ", ".join(parts) if parts else "empty"


def reference(text, axis, offset):
    h = offset / UNIT
    a_var, u_var = plane_variables(axis)
    ca, cu = COUNTS[a_var], COUNTS[u_var]
    across = np.linspace(-ca, ca, 2 * ca * FINE + 1) + SHIFT
    up = np.linspace(-cu, cu, 2 * cu * FINE + 1) + SHIFT * np.sqrt(2)
    A, U = np.meshgrid(across, up)
    x, y, z = space(axis, h, A, U)
    f = np.asarray(evaluate(text, np, x, y, z), dtype=float) * np.ones_like(A)
    undefined = ~np.isfinite(f)
    # Curves: contourpy's lines at 0, closed or ending at the edge or the undefined region.
    generator = contourpy.contour_generator(across, up, np.ma.masked_array(f, undefined),
                                            line_type=contourpy.LineType.Separate)
    # The grid points within one explorer pixel (eight grid steps) of an undefined one.
    beside = undefined.copy()
    for _ in range(FINE // 52):
        grown = beside.copy()
        grown[1:, :] |= beside[:-1, :]
        grown[:-1, :] |= beside[1:, :]
        grown[:, 1:] |= beside[:, :-1]
        grown[:, :-1] |= beside[:, 1:]
        beside = grown
    closed = opened = uncertain = 0
    for line in generator.lines(0.0):
        # Lines within a few grid steps are artefacts where F meets its undefined region.
        if len(line) < 2 or np.ptp(line, axis=0).max() < 3.0 / FINE:
            continue
        columns = np.clip(np.rint((line[:, 0] - across[0]) * FINE).astype(int), 0, len(across) - 1)
        rows_ = np.clip(np.rint((line[:, 1] - up[0]) * FINE).astype(int), 0, len(up) - 1)
        if beside[rows_, columns].all():
            uncertain += 1
            continue
        if np.allclose(line[0], line[-1]):
            closed += 1
        else:
            opened += 1
    # Touching zeros: one sign around, |F| within one step's change of 0.
    g = np.where(undefined, np.nan, f)
    # One sign over the 5 x 5 points around, all defined (beyond the plane's edge, the edge's
    # values), so that the grid points beside a curve or an undefined region are none.
    pad = np.pad(g, 2, mode="edge")
    rows, cols = g.shape
    positive = g > 0
    negative = g < 0
    change = np.zeros_like(g)
    with np.errstate(invalid="ignore"):
        for dr in range(-2, 3):
            for dc in range(-2, 3):
                if (dr, dc) == (0, 0):
                    continue
                n = pad[2 + dr:2 + dr + rows, 2 + dc:2 + dc + cols]
                positive &= n > 0
                negative &= n < 0
                if abs(dr) <= 1 and abs(dc) <= 1:
                    change = np.fmax(change, np.abs(n - g))
        near = (positive | negative) & (np.abs(g) <= change)
    points = 0
    seen = np.zeros_like(near)
    for r, c in zip(*np.nonzero(near)):
        if seen[r, c]:
            continue
        group = [(r, c)]
        seen[r, c] = True
        k = 0
        while k < len(group):
            gr, gc = group[k]
            k += 1
            for dr in (-1, 0, 1):
                for dc in (-1, 0, 1):
                    nr, nc = gr + dr, gc + dc
                    if 0 <= nr < rows and 0 <= nc < cols and near[nr, nc] and not seen[nr, nc]:
                        seen[nr, nc] = True
                        group.append((nr, nc))
        best = min(group, key=lambda p: abs(g[p]))
        if not touches(text, axis, h, across[best[1]], up[best[0]], g[best] > 0, ca, cu):
            continue
        gr = [p[0] for p in group]
        gc = [p[1] for p in group]
        if max(gr) - min(gr) <= 16 and max(gc) - min(gc) <= 16:
            points += 1
        elif min(gr) == 0 or min(gc) == 0 or max(gr) == rows - 1 or max(gc) == cols - 1:
            opened += 1
        else:
            closed += 1
    return describe(closed, opened, points, uncertain)


def touches(text, axis, h, a0, u0, positive, ca, cu):
    """Whether |F| reaches 0 near (a0, u0) on the plane (|across| <= ca, |up| <= cu): the least
    |F| found by golden-section searches along both directions, checked at 40 digits, with F of
    one sign half a grid step around it."""
    mpmath.mp.dps = 40
    step = 1.0 / FINE

    def value(a, u):
        if abs(a) > ca or abs(u) > cu:
            return None
        x, y, z = space(axis, mpmath.mpf(h), mpmath.mpf(a), mpmath.mpf(u))
        try:
            v = evaluate(text, mpmath, x, y, z)
        except (ValueError, ZeroDivisionError):
            return None
        if isinstance(v, mpmath.mpc):
            return None
        return v if (v > 0) == positive or v == 0 else None

    def magnitude(a, u):
        v = value(a, u)
        return mpmath.inf if v is None else abs(v)

    a, u = a0, u0
    for _ in range(8):
        for along in (0, 1):
            lo, hi = -step, step
            for _ in range(50):
                m1 = lo + (hi - lo) * 0.382
                m2 = lo + (hi - lo) * 0.618
                p1 = magnitude(a + m1, u) if along == 0 else magnitude(a, u + m1)
                p2 = magnitude(a + m2, u) if along == 0 else magnitude(a, u + m2)
                if p1 < p2:
                    hi = m2
                else:
                    lo = m1
            t = (lo + hi) / 2
            if along == 0:
                a += t
            else:
                u += t
        if magnitude(a, u) < 1e-13:
            break
    # A zero approached from one side of a crossing is none: F keeps its sign half a step away.
    around = [value(a + da, u + du) for da, du in ((-step / 2, 0), (step / 2, 0), (0, -step / 2),
                                                   (0, step / 2))]
    return magnitude(a, u) < 1e-13 and all(v is not None for v in around)


def program(cli, args):
    with tempfile.TemporaryDirectory() as directory:
        out = subprocess.run([cli] + args + ["--describe", "-o", os.path.join(directory, "s.png")],
                             capture_output=True, text=True)
    lines = out.stdout.splitlines()
    return lines[-1].split(" ", 1)[1] if lines else f"(exit {out.returncode})"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", default="build/src/cli/sections-cli")
    parser.add_argument("--only", action="append", help="a section set's name; all if none")
    args = parser.parse_args()
    equations = {name: (equation, text) for name, equation, text in G}
    views = [("explorer at 1", lambda e, ax, o: ["atlas", "--scale", "5", "--frequency", "1",
                                                 "--resolution", "1", "--axis", ax, "--expr", e,
                                                 "--section", str(o)]),
             ("explorer at 20", lambda e, ax, o: ["atlas", "--scale", "5", "--frequency", "1",
                                                  "--resolution", "20", "--axis", ax, "--expr", e,
                                                  "--section", str(o)]),
             ("section window at 20", lambda e, ax, o: ["render", "--scale", "5", "--resolution",
                                                        "20", "--expr", e, "--section",
                                                        f"{ax}:{o}"])]
    right = {name: 0 for name, _ in views}
    total = 0
    for name, axis, offset in SECTIONS:
        if args.only and name not in args.only:
            continue
        equation, text = equations[name]
        truth = reference(text, axis, offset)
        total += 1
        for view, command in views:
            said = program(args.cli, command(equation, axis, offset))
            if said == truth:
                right[view] += 1
            else:
                print(f"{name} {axis}={offset / UNIT:.3f}: {view} says {said!r}, reference {truth!r}")
    print(f"{total} sections")
    for view, _ in views:
        print(f"{view}: {right[view]} of {total} described right")


if __name__ == "__main__":
    main()
