#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "expr/compiled.h"
#include "expr/eval_types.h"
#include "expr/traits.h"

namespace sections {

struct SpacePoint {
  double X = 0;
  double Y = 0;
  double Z = 0;
  friend bool operator==(const SpacePoint&, const SpacePoint&) = default;
};
std::ostream& operator<<(std::ostream& out, const SpacePoint& point);

// The point halfway between p and q, as the halvings towards a crossing, a jump or the domain's
// edge take it.
inline SpacePoint Midpoint(const SpacePoint& p, const SpacePoint& q) {
  return {0.5 * (p.X + q.X), 0.5 * (p.Y + q.Y), 0.5 * (p.Z + q.Z)};
}

// A section's plane as sampling sees it: grid point (a, b) stands for the point of space whose
// Column coordinate is (a - ColumnOrigin) / ColumnUnit, whose Row coordinate is
// (RowOrigin - b) / RowUnit and whose third coordinate is Level, each quotient formed in
// floating point from its integer numerator and denominator. Left ... Right and Top ... Bottom
// (inclusive) are the plane bounds; the scan and the tracer reach one point beyond them.
struct PlaneGrid {
  Variable Column = Variable::Y;
  int ColumnOrigin = 0;
  int ColumnUnit = 1;
  Variable Row = Variable::Z;
  int RowOrigin = 0;
  int RowUnit = 1;
  double Level = 0;
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  // The coordinate that neither the column nor the row follows.
  Variable Fixed() const {
    return static_cast<Variable>(3 - static_cast<int>(Column) - static_cast<int>(Row));
  }
  double ColumnCoordinate(int a) const {
    return (a - ColumnOrigin) / static_cast<double>(ColumnUnit);
  }
  double RowCoordinate(int b) const { return (RowOrigin - b) / static_cast<double>(RowUnit); }
};

// The point of space that grid point (a, b) stands for.
inline SpacePoint SpaceOf(const PlaneGrid& grid, int a, int b) {
  double xyz[3];
  xyz[static_cast<int>(grid.Fixed())] = grid.Level;
  xyz[static_cast<int>(grid.Column)] = grid.ColumnCoordinate(a);
  xyz[static_cast<int>(grid.Row)] = grid.RowCoordinate(b);
  return {xyz[0], xyz[1], xyz[2]};
}

// Signs given instead of computed, for tests of the scan and the tracer: Signs holds one line per
// grid row from Top down, each a sign per grid point from Left on, separated by blanks: '+' for
// +1, '-' for -1, '0' for undefined.
struct SignPicture {
  std::string_view Signs;
  int Left = 0;
  int Top = 0;
};

// A sign in a sampler's cache: -1, 0, +1, PlaneEvaluator::kFaultSign, or 3 (not yet
// evaluated). Not a character type, so that reading the cache does not make the compiler write
// back the sample counter first.
enum class CachedSign : std::int8_t {};

// What the sections of one surface share, kept from section to section so that a sweep compiles
// the text once and specialises it once per pair of grid coordinates, and each later section only
// fills the plane's caches for its level and grid, in buffers it finds allocated. The parts a
// section writes are lent to it and given back when it is done; a section that asks while they
// are out on loan (one drawn inside another's events) gets parts made afresh.
class SurfacePreparation {
 public:
  explicit SurfacePreparation(std::string text);
  SurfacePreparation(const SurfacePreparation&) = delete;
  SurfacePreparation& operator=(const SurfacePreparation&) = delete;

  const std::string& Text() const { return compiled_.Text(); }
  const CompiledExpr& Compiled() const { return compiled_; }
  // What the form of the text guarantees, read off once.
  const ExprTraits& Traits();

  // A sampler's parts: the text specialised to planes whose grid columns follow Column and rows
  // follow Row (null until made), the coordinates of the grid's columns and rows, and the sign
  // cache.
  struct SamplingParts {
    Variable Column = Variable::Y;
    Variable Row = Variable::Z;
    std::unique_ptr<PlaneEvaluator> Plane;
    std::vector<double> ColumnValues;
    std::vector<double> RowValues;
    std::vector<CachedSign> Signs;
  };
  // The parts for that pair, the plane made if it was not. Throws std::invalid_argument when
  // column and row are one variable.
  SamplingParts LendSampling(Variable column, Variable row);
  void GiveBack(SamplingParts parts);

  // The crossing checks' verdicts of a section.
  struct VerdictParts {
    std::vector<std::uint8_t> South;
    std::vector<std::uint8_t> East;
  };
  VerdictParts LendVerdicts();
  void GiveBack(VerdictParts parts);

 private:
  CompiledExpr compiled_;
  std::optional<ExprTraits> traits_;
  std::array<SamplingParts, 9> sampling_;  // by 3 * column + row
  VerdictParts verdicts_;
};

// The preparation kept in kept when it is of text, made afresh into it otherwise.
const std::shared_ptr<SurfacePreparation>& PreparationFor(std::shared_ptr<SurfacePreparation>& kept,
                                                          const std::string& text);

// The sampling behind SignAt for one section: the surface's text compiled and specialised to the
// section's plane, and a cache of signs over the plane's grid widened by the one grid point on
// every side that the tracer's probes reach, so that every grid point is evaluated at most once
// per section. A whole row is evaluated at its first sample, in one pass; the text is compiled
// (or its kept preparation taken) and the plane's caches filled at the first sample of all.
//
// A point outside the cache is evaluated on its own; a point whose evaluation faults is
// evaluated again when it is sampled, so that the fault is raised there, as the text evaluator
// raises it. Points evaluated on their own leave their outcome in the result given at
// construction.
class SectionSampler {
 public:
  // text and grid are copied; result must outlive the sampler.
  SectionSampler(std::string text, const PlaneGrid& grid, EvalResult& result);
  // Samples through the prepared form of kept, which must be of the text to sample; result must
  // outlive the sampler.
  SectionSampler(std::shared_ptr<SurfacePreparation> kept, const PlaneGrid& grid,
                 EvalResult& result);
  ~SectionSampler();
  // The signs of picture, and nothing else: a sample outside it throws std::out_of_range. Throws
  // std::invalid_argument for a character other than a sign or a blank, or rows of unequal
  // length.
  explicit SectionSampler(const SignPicture& picture);
  SectionSampler(const SectionSampler&) = delete;
  SectionSampler& operator=(const SectionSampler&) = delete;

  // The signs of grid row b, the sign of column a at index a - Left(), Columns() of them, the row
  // evaluated now if it was not yet, a fault as PlaneEvaluator::kFaultSign (raised only when
  // the point is sampled through SignAt); null where the row lies outside the cache. For a scan
  // that looks at many signs at once; SignAt counts samples, this does not.
  const std::int8_t* RowSigns(int b);
  int Left() const { return left_; }
  unsigned Columns() const { return columns_; }

  // F at grid point (a, b) of the cache into result through the plane's specialised form, which
  // gives what the compiled text gives at SpaceOf(Grid(), a, b), bit for bit, a fault raised as
  // it raises it. False, with result as it was, where the plane is not prepared yet or the point
  // lies outside the cache. Counts no sample.
  bool PlaneValue(int a, int b, EvalResult& result) const;
  // Whether PlaneValue only combines held parts: cheaper than an approximation with its bound.
  bool CheapPlaneValues() const { return plane_ != nullptr && plane_->HeldPartsOnly(); }
  const PlaneGrid& Grid() const { return grid_; }
  // The text sampled (empty for signs given as a picture).
  const std::string& Text() const { return kept_ ? kept_->Text() : text_; }

  // +1, -1 or 0 as SignAt; throws the evaluator's ArithmeticError where it would.
  int SignAt(int a, int b) {
    const unsigned i = static_cast<unsigned>(a) - static_cast<unsigned>(left_);
    const unsigned j = static_cast<unsigned>(b) - static_cast<unsigned>(top_);
    if (i < columns_ && j < rows_) {
      const int sign = static_cast<int>(cache_[static_cast<std::size_t>(j) * columns_ + i]);
      if (sign <= 1) return sign;
    }
    return Sample(a, b);
  }

 private:
  // A cached sign not yet evaluated; the row's signs are computed at its first sample.
  static constexpr std::int8_t kUnknown = 3;

  int Sample(int a, int b);
  void Prepare();
  int Evaluate(int a, int b) const;

  std::string text_;
  PlaneGrid grid_;
  EvalResult* result_ = nullptr;
  bool fromPicture_ = false;
  std::shared_ptr<SurfacePreparation> kept_;  // made from text_ at the first sample if not given
  SurfacePreparation::SamplingParts parts_;   // lent by kept_ at the first sample
  PlaneEvaluator* plane_ = nullptr;           // parts_'s, once prepared
  // The cache: columns_ x rows_ signs from grid point (left_, top_), row by row. The sizes are
  // not of the sample counter's type, so that counting a sample does not reload them.
  int left_ = 0;
  int top_ = 0;
  unsigned columns_ = 0;
  unsigned rows_ = 0;
  CachedSign* cache_ = nullptr;  // in parts_.Signs
};

}  // namespace sections
