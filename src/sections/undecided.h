#pragma once

#include <vector>

#include "sections/frames.h"

namespace sections {

// The places of a section that the program cannot decide, where what its grid shows may not be
// what F does:
// - beside the domain's edge: a grid point next to a neighbour along a grid line where F is
//   undefined, with F, halved towards that neighbour, of the other sign class than at the point,
//   or exactly 0, before it becomes undefined: a line between the two that the grid cannot show
//   (noted by LookBeforeEdge);
// - a sign change on a scan pass's line between the domain's edge and a defined end of the
//   pass's interval, which the pass does not walk to (at a coarse coefficient);
// - a sign change that the crossing check could not tell from a jump across a pole;
// - a pole between two grid points of one sign, which may hide a line beside it (noted by
//   LookBesidePoles);
// - a touching valley too large to follow, or lattice minima of |F| too many to refine (counted
//   by DrawTouchingZeros).
// Each is described as uncertain instead of being claimed empty or drawn.

// Where a scan pass's coarse interval from grid point (a, b) to (a2, b2) along one grid line has
// one end where F is defined and one where it is undefined: finds the last defined grid point
// before the first undefined one, walking from the defined end, and notes it as undecided in the
// section's checks where F between the two takes the other class or 0; only where |F| falls
// towards the edge from the grid point before, and at most a few hundred times a section (see
// undecided.cpp). Nothing without checks.
void LookBeforeEdge(const SectionContext& context, int a, int b, int a2, int b2);

// Where F may have poles (the crossings are decided): looks at the coarse intervals of a scan
// pass, along the lines at positions lines (rows where alongRows, else columns) between the
// positions ends, for poles the pass cannot see. Blocks of the pass's intervals whose bound of F
// (CompiledExpr::Bound) is finite hold no pole and are passed over; the rest are split down to
// single intervals, and an interval whose ends are of one sign (not 0) down to single steps. A
// step whose bound is not finite, with its ends of one sign (not 0) and finite bounds over both
// neighbouring steps (a pole there, not a form the bounds cannot follow at all), is noted as
// undecided: F goes through a pole there and, coming back to the same sign, through 0 as well.
void LookBesidePoles(const SectionContext& context, const std::vector<int>& lines,
                     const std::vector<int>& ends, bool alongRows);

// Adds to the state's LastSection.Class.Uncertain the undecided grid points the section's checks
// have noted, one for each group of them none of which lies within two grid points of a point
// the section has painted (a group that reaches a drawn line is that line's, decided): points
// within reach grid points of each other either way are of one group, reach being the scan
// passes' larger step, as the passes note points on their lines only.
void CountUndecided(const SectionContext& context, int reach);

}  // namespace sections
