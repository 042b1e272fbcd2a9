#pragma once

#include "sections/frames.h"

namespace sections {

// Draws the touching zeros of the section in its colour: places where F reaches 0, to the
// search's one threshold (AtRoundingLevel in touching.cpp: the evaluator's rounding error at the
// point), at a local minimum of |F| without changing sign, so that the scan, which sees only
// sign changes, finds nothing there (a plane tangent to a surface, a cone's vertex, a doubled
// surface). An isolated one is drawn as a dot of
// 5 x 5 grid points, one that runs along as the line of its grid points; either only where no pixel
// within two grid points is in the colour already (a traced line, or an earlier section of the same
// sweep), so that traced lines stay as they are. Counted in the state's LastSection as points, or
// as closed or open curves (those that reach the grid's edge).
//
// Candidates are the grid points where the scan met an exact zero with no negative value around
// it (SectionChecks::ZerosLeft), and the local minima of |F| among the points of a coarse
// lattice that reaches beyond the plane's edge, refined by exact evaluations off the grid; nothing
// is looked for in a plane in one of whose coordinates F is monotone (ExprTraits), where no such
// minimum can exist. These evaluations raise no fault: a place where one faults is left undrawn.
void DrawTouchingZeros(const SectionContext& context);

}  // namespace sections
