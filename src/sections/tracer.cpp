#include "sections/tracer.h"

#include <array>
#include <ostream>

#include "sections/section_checks.h"

namespace sections {
namespace {

struct Step {
  int A;
  int B;
};

// Per direction code: the step straight ahead (to p1) and the step diagonally ahead on the side
// (to p2).
constexpr std::array<Step, 8> kAhead = {
    {{1, 0}, {1, 0}, {-1, 0}, {-1, 0}, {0, -1}, {0, -1}, {0, 1}, {0, 1}}};
// Codes pair up by heading and differ in side: 0 and 1 both step to larger a, with the side at
// smaller b for 0 and larger b for 1. All five tables share this numbering and must change
// together.
constexpr std::array<Step, 8> kDiagonal = {
    {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1}, {-1, -1}, {-1, 1}, {1, 1}}};

// Per direction code: the step to the side, where the other class lies.
constexpr std::array<Step, 8> kSide = {
    {{0, -1}, {0, 1}, {0, 1}, {0, -1}, {1, 0}, {-1, 0}, {-1, 0}, {1, 0}}};

constexpr std::array<int, 8> kFlipSide = {1, 0, 3, 2, 5, 4, 7, 6};
constexpr std::array<int, 8> kTurnToward = {5, 6, 7, 4, 1, 2, 3, 0};
constexpr std::array<int, 8> kTurnAway = {7, 4, 5, 6, 3, 0, 1, 2};

// Four turns away lead back to the first code (0, 7, 2, 5, 0), so the line encircles a single grid
// point.
constexpr int kTurnLimit = 4;

}  // namespace

std::ostream& operator<<(std::ostream& out, CrossingKind kind) {
  return out << static_cast<char>(kind);
}

std::ostream& operator<<(std::ostream& out, ContourEnd end) {
  switch (end) {
    case ContourEnd::Closed:
      return out << "closed";
    case ContourEnd::Edge:
      return out << "edge";
    case ContourEnd::Turns:
      return out << "turns";
    // Leaves the switch so that a value outside the enumerators also reaches a return.
    case ContourEnd::Undefined:
      break;
  }
  return out << "undefined";
}

int FlipSide(int d) {
  return kFlipSide[static_cast<std::size_t>(d)];
}
int TurnToward(int d) {
  return kTurnToward[static_cast<std::size_t>(d)];
}
int TurnAway(int d) {
  return kTurnAway[static_cast<std::size_t>(d)];
}

namespace {

// The piece a trace has drawn, from the ends of its runs (a run not made ends at the edge).
OwnPoints::Kind KindOf(ContourEnd first, ContourEnd second) {
  if (first == ContourEnd::Closed && second == ContourEnd::Closed) return OwnPoints::Kind::Closed;
  if (first == ContourEnd::Turns && second == ContourEnd::Turns) return OwnPoints::Kind::Point;
  return OwnPoints::Kind::Open;
}

void CountPiece(SectionClass& pieces, ContourEnd first, ContourEnd second) {
  switch (KindOf(first, second)) {
    case OwnPoints::Kind::Closed:
      ++pieces.Closed;
      break;
    case OwnPoints::Kind::Point:
      ++pieces.Points;
      break;
    case OwnPoints::Kind::Open:
      ++pieces.Open;
      break;
  }
}

// Where a walk of a piece ended: the last grid point it stood on, or the start where it took no
// step; nothing where it came round or turned in place.
void AddLooseEnd(OwnPoints::Piece& piece, ContourEnd end, const std::vector<GridEdge>& edges, int a,
                 int b) {
  if (end != ContourEnd::Edge && end != ContourEnd::Undefined) return;
  if (edges.empty()) {
    piece.LooseEnds.push_back({a, b});
  } else {
    piece.LooseEnds.push_back({edges.back().A, edges.back().B});
  }
}

}  // namespace

void TraceFrom(const SectionContext& context, int a, int b, CrossingKind kind) {
  ++context.State.Counters.Traces;
  const Layout& layout = context.State.Layout;
  // The edges of the first walk away from the start and of the second; the start's own edge
  // between them.
  std::vector<GridEdge> firstEdges;
  std::vector<GridEdge> secondEdges;
  ContourEnd first = ContourEnd::Edge;
  ContourEnd second = ContourEnd::Edge;
  if (context.Own) context.Own->BeginPiece();
  if (kind == CrossingKind::H) {
    if (a > layout.PlaneLeft) first = FollowContour(context, a, b, kWestSouth, &firstEdges);
    if (a < layout.PlaneRight && !Painted(context, a, b)) {
      second = FollowContour(context, a, b, kEastSouth, &secondEdges);
    } else if (first == ContourEnd::Closed || first == ContourEnd::Turns) {
      second = first;  // the start's pixel is in the colour only when it was painted before
    }
  } else {
    if (b > layout.PlaneTop) first = FollowContour(context, a, b, kNorthEast, &firstEdges);
    if (b < layout.PlaneBottom && !Painted(context, a, b)) {
      second = FollowContour(context, a, b, kSouthEast, &secondEdges);
    } else if (first == ContourEnd::Closed || first == ContourEnd::Turns) {
      second = first;
    }
  }
  Paint(context, a, b);
  if (context.Own) {
    // Counted with the section's other pieces once its passes are done (CountPieces).
    OwnPoints::Piece piece;
    piece.Kind = KindOf(first, second);
    piece.Speck = firstEdges.empty() && secondEdges.empty();
    AddLooseEnd(piece, first, firstEdges, a, b);
    AddLooseEnd(piece, second, secondEdges, a, b);
    context.Own->EndPiece(std::move(piece));
  } else {
    CountPiece(context.State.LastSection.Class, first, second);
  }

  const GridEdge start =
      kind == CrossingKind::H ? GridEdge{a, b, a, b + 1} : GridEdge{a, b, a + 1, b};
  if (first == ContourEnd::Turns && second == ContourEnd::Turns) {
    firstEdges.insert(firstEdges.begin(), start);
    AddTracedPoint(context, firstEdges);
    return;
  }
  if (first == ContourEnd::Closed && second == ContourEnd::Closed) {
    // The second walk goes round the same curve the other way: once round is the first.
    firstEdges.insert(firstEdges.begin(), start);
    AddTracedCurve(context, firstEdges, true);
    return;
  }
  std::vector<GridEdge> edges(firstEdges.rbegin(), firstEdges.rend());
  edges.push_back(start);
  edges.insert(edges.end(), secondEdges.begin(), secondEdges.end());
  AddTracedCurve(context, edges, false);
}

void CountPieces(const SectionContext& context) {
  const std::vector<OwnPoints::Piece>& pieces = context.Own->Pieces();
  // Pieces joined where a loose end of one (a speck's point among them) lies within kJoin grid
  // points of another's painted points.
  constexpr int kJoin = 2;
  std::vector<int> parent(pieces.size() + 1);
  for (std::size_t k = 0; k < parent.size(); ++k) parent[k] = static_cast<int>(k);
  const auto root = [&parent](int k) {
    while (parent[static_cast<std::size_t>(k)] != k)
      k = parent[static_cast<std::size_t>(k)] =
          parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(k)])];
    return k;
  };
  // Whether another piece's painted point lies within kJoin of (a, b): then joined to it.
  const auto joinAround = [&](int id, int a, int b) {
    bool joined = false;
    for (int db = -kJoin; db <= kJoin; ++db) {
      for (int da = -kJoin; da <= kJoin; ++da) {
        const int other = context.Own->PieceAt(a + da, b + db);
        if (other <= 0 || other == id) continue;
        parent[static_cast<std::size_t>(root(id))] = root(other);
        joined = true;
      }
    }
    return joined;
  };
  // The loose ends that meet no other piece, by piece: an open curve's ends.
  std::vector<bool> free(pieces.size() + 1, false);
  for (const OwnPoints::Piece& piece : pieces) {
    if (piece.Kind != OwnPoints::Kind::Open) continue;
    for (const auto& [a, b] : piece.LooseEnds) {
      if (!joinAround(piece.Id, a, b) && !piece.Speck)
        free[static_cast<std::size_t>(piece.Id)] = true;
    }
  }
  // What each group of joined pieces is: open where one of its ends is free; else closed where
  // a piece of it is a curve (a closed one, or open ones whose ends all meet, as a curve that
  // touches the grid's edge); else a point (a lone point, a speck).
  enum Rank { kNone, kPoint, kClosed, kOpen };
  std::vector<Rank> rank(pieces.size() + 1, kNone);
  for (const OwnPoints::Piece& piece : pieces) {
    const bool curve = piece.Kind == OwnPoints::Kind::Closed ||
                       (piece.Kind == OwnPoints::Kind::Open && !piece.Speck);
    const Rank r = free[static_cast<std::size_t>(piece.Id)] ? kOpen : curve ? kClosed : kPoint;
    Rank& group = rank[static_cast<std::size_t>(root(piece.Id))];
    group = std::max(group, r);
  }
  SectionClass& counted = context.State.LastSection.Class;
  for (std::size_t k = 1; k < rank.size(); ++k) {
    if (rank[k] == kOpen) ++counted.Open;
    if (rank[k] == kClosed) ++counted.Closed;
    if (rank[k] == kPoint) ++counted.Points;
  }
}

ContourEnd FollowContour(const SectionContext& context, int a, int b, int d,
                         std::vector<GridEdge>* edges) {
  // The edge crossed from where the walk stands, when both its points lie inside the grid.
  const auto record = [&] {
    if (edges == nullptr || !Inside(context, a, b)) return;
    const Step side = kSide[static_cast<std::size_t>(d)];
    if (Inside(context, a + side.A, b + side.B)) edges->push_back({a, b, a + side.A, b + side.B});
  };
  int turns = 0;
  const int start = SignAt(context, a, b);
  const int a0 = a;
  const int b0 = b;
  SetPlaneBounds(context);
  for (;;) {
    const Step ahead = kAhead[static_cast<std::size_t>(d)];
    const Step diagonal = kDiagonal[static_cast<std::size_t>(d)];
    const int a1 = a + ahead.A;
    const int b1 = b + ahead.B;
    const int a2 = a + diagonal.A;
    const int b2 = b + diagonal.B;
    if ((a1 == a0 && b1 == b0) || (a2 == a0 && b2 == b0)) return ContourEnd::Closed;
    int t1 = start * SignAt(context, a1, b1);
    int t2 = start * SignAt(context, a2, b2);
    TakeJumpsAsUndefined(context, a, b, a1, b1, a2, b2, t1, t2);
    if (t1 == 1 && t2 == -1) {
      turns = 0;
      a = a1;
      b = b1;
      if (Inside(context, a, b)) Paint(context, a, b);
    } else if (t1 == -1 && t2 == 1) {
      turns = 0;
      a = a2;
      b = b2;
      d = FlipSide(d);
      if (Inside(context, a, b)) Paint(context, a, b);
    } else if (t2 == 1 && (t1 == 1 || t1 == 0)) {
      turns = 0;
      if (Inside(context, a1, b1) && Inside(context, a2, b2)) {
        if (t1 == 1) Paint(context, a1, b1);
        Paint(context, a2, b2);
      }
      a = a2;
      b = b2;
      d = TurnToward(d);
    } else if (t1 == -1) {  // t2 is -1 or 0: a turn in place
      d = TurnAway(d);
      if (++turns == kTurnLimit) return ContourEnd::Turns;
    } else if (t1 == 0 && t2 == 0) {
      turns = 0;
      if (Inside(context, a, b)) Paint(context, a, b);
      return ContourEnd::Undefined;
    } else {  // (+1, 0) or (0, -1)
      return ContourEnd::Undefined;
    }
    if (!Inside(context, a, b)) return ContourEnd::Edge;
    record();
  }
}

}  // namespace sections
