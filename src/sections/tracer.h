#pragma once

#include <iosfwd>

#include <vector>

#include "sections/frames.h"
#include "sections/traced_geometry.h"

namespace sections {

// Where the scan found a crossing: H between (a, b) and (a, b + 1), found by the column pass and
// followed west and east; V between (a, b) and (a + 1, b), found by the row pass and followed
// north and south.
enum class CrossingKind : char { H = 'H', V = 'V' };
std::ostream& operator<<(std::ostream& out, CrossingKind kind);

// Direction codes of the follower: a heading (east a + 1, west a - 1, north b - 1, south b + 1)
// together with the side on which the other sign class lies.
enum Direction : int {
  kEastNorth = 0,
  kEastSouth = 1,
  kWestSouth = 2,
  kWestNorth = 3,
  kNorthEast = 4,
  kNorthWest = 5,
  kSouthWest = 6,
  kSouthEast = 7,
};

// Same heading, other side.
int FlipSide(int d);
// The new heading is the old side; the new side is the reverse of the old heading.
int TurnToward(int d);
// The new heading is the reverse of the old side; the new side is the old heading.
int TurnAway(int d);

// How a run of the follower ended.
enum class ContourEnd : char {
  Closed,     // the start point came up as a probe
  Edge,       // the walk left the grid
  Turns,      // four turns in place: a lone point of the start's class
  Undefined,  // an undefined sample (or a jump of F taken as one) where the action table stops
};
std::ostream& operator<<(std::ostream& out, ContourEnd end);

// Follows the line through the crossing whose first point is (a, b) in both directions and
// paints it in the context's colour, the start point last. (a, b) must be inside the grid, the
// pair's signs +1 and -1, and neither pixel in the colour yet. The piece is closed when every run
// made came back to the start, a point when every run made turned in place four times, open
// otherwise: counted so in the state's LastSection, or, on a context with its own points, kept
// there for CountPieces; and adds it to the state's LastGeometry, a closed
// curve once round.
void TraceFrom(const SectionContext& context, int a, int b, CrossingKind kind);

// Counts the pieces TraceFrom has drawn on a context with its own points in the state's
// LastSection as the picture shows them: pieces that meet, where a loose end of one (or a speck,
// a piece of one point) lies within two grid points of another, are one curve; open where an end
// of it meets nothing, else closed where it is more than specks, else a point. So a curve that
// touches the grid's edge, or whose walk stopped and was picked up again, is one curve, a closed
// one where it only touches the edge, while lines that cross each other, ending far apart, stay
// two.
void CountPieces(const SectionContext& context);

// Walks the grid points of (a, b)'s sign class that border the other class, starting with
// direction code d, and paints the points it moves onto. Stops when the start point comes up as
// a probe, at the first point outside the grid (unpainted), after four turns in place, or at an
// undefined sample where the action table ends the walk. Never paints the start point. A probe
// that F reaches from the walk only by a jump or across an undefined gap is taken as undefined
// (see TakeJumpsAsUndefined), so that no line runs along a pole. With edges, adds the edge it
// crosses from every point of the grid it stands on after a step or a turn, in order: the point
// and its neighbour of the other class on the side.
ContourEnd FollowContour(const SectionContext& context, int a, int b, int d,
                         std::vector<GridEdge>* edges = nullptr);

}  // namespace sections
