/*
 * Finds the sign of F at grid points, evaluating a whole row when its first point is asked for and
 * keeping the signs. SurfacePreparation holds the compiled expression and reusable buffers for one
 * surface text; a SectionSampler borrows them at its first sample and returns them when destroyed.
 * Points outside the cache, and points where evaluation faults, are evaluated singly. A sampler
 * can also be built from a drawn picture of signs, and then evaluates nothing.
 */
#include "sections/sampler.h"

#include <ostream>
#include <stdexcept>
#include <utility>

namespace sections {

namespace {

// Grids larger than this (far beyond any window) are sampled without the cache.
constexpr long long kMaxCachedPoints = 1LL << 26;

}  // namespace

std::ostream& operator<<(std::ostream& out, const SpacePoint& point) {
  return out << '(' << point.X << ", " << point.Y << ", " << point.Z << ')';
}

SurfacePreparation::SurfacePreparation(std::string text) : compiled_(std::move(text)) {}

const ExprTraits& SurfacePreparation::Traits() {
  // Worked out at the first request and then kept.
  if (!traits_) traits_ = TraitsOf(compiled_);
  return *traits_;
}

SurfacePreparation::SamplingParts SurfacePreparation::LendSampling(Variable column, Variable row) {
  // One slot for each ordered pair of column and row variable. Moving the parts out empties the
  // slot, so a second borrower of the same pair gets a new evaluator instead of sharing one in
  // use.
  SamplingParts parts =
      std::move(sampling_[3 * static_cast<std::size_t>(column) + static_cast<std::size_t>(row)]);
  if (!parts.Plane) {
    parts.Column = column;
    parts.Row = row;
    parts.Plane = std::make_unique<PlaneEvaluator>(compiled_, column, row);
  }
  return parts;
}

void SurfacePreparation::GiveBack(SamplingParts parts) {
  SamplingParts& slot =
      sampling_[3 * static_cast<std::size_t>(parts.Column) + static_cast<std::size_t>(parts.Row)];
  // The first set returned stays and a later one is dropped. Parts without an evaluator, from a
  // sampler that never sampled, are ignored.
  if (parts.Plane && !slot.Plane) slot = std::move(parts);
}

SurfacePreparation::VerdictParts SurfacePreparation::LendVerdicts() {
  return std::move(verdicts_);
}

void SurfacePreparation::GiveBack(VerdictParts parts) {
  verdicts_ = std::move(parts);
}

const std::shared_ptr<SurfacePreparation>& PreparationFor(std::shared_ptr<SurfacePreparation>& kept,
                                                          const std::string& text) {
  // A new text replaces the preparation; samplers still holding the old one keep it alive through
  // their own pointer.
  if (!kept || kept->Text() != text) kept = std::make_shared<SurfacePreparation>(text);
  return kept;
}

// Nothing is compiled yet; Prepare does that at the first sample. result is kept as a pointer and
// must outlive the sampler.
SectionSampler::SectionSampler(std::string text, const PlaneGrid& grid, EvalResult& result)
    : text_(std::move(text)), grid_(grid), result_(&result) {}

SectionSampler::SectionSampler(std::shared_ptr<SurfacePreparation> kept, const PlaneGrid& grid,
                               EvalResult& result)
    : grid_(grid), result_(&result), kept_(std::move(kept)) {}

SectionSampler::~SectionSampler() {
  if (kept_) kept_->GiveBack(std::move(parts_));
}

SectionSampler::SectionSampler(const SignPicture& picture) : fromPicture_(true) {
  left_ = picture.Left;
  top_ = picture.Top;
  std::vector<CachedSign> row;
  const auto endRow = [&] {
    // Blank lines add no row, and the first row that is not empty fixes the width for the rest.
    if (row.empty()) return;
    if (rows_ == 0) columns_ = static_cast<unsigned>(row.size());
    if (row.size() != columns_)
      throw std::invalid_argument("SectionSampler: the picture's rows differ in length");
    parts_.Signs.insert(parts_.Signs.end(), row.begin(), row.end());
    row.clear();
    ++rows_;
  };
  for (const char c : picture.Signs) {
    switch (c) {
      case '+':
        row.push_back(CachedSign{1});
        break;
      case '-':
        row.push_back(CachedSign{-1});
        break;
      case '0':
        row.push_back(CachedSign{0});
        break;
      case '\n':
        endRow();
        break;
      case ' ':
        break;
      default:
        throw std::invalid_argument(std::string("SectionSampler: no sign '") + c +
                                    "' in a picture");
    }
  }
  // The last row may lack a newline. The cache pointer is taken only after this, because inserting
  // signs can move the storage.
  endRow();
  cache_ = parts_.Signs.data();
}

void SectionSampler::Prepare() {
  if (!kept_) kept_ = std::make_shared<SurfacePreparation>(std::move(text_));
  parts_ = kept_->LendSampling(grid_.Column, grid_.Row);
  plane_ = parts_.Plane.get();
  // The cache reaches one point beyond the grid on every side, so neighbours of edge points are
  // cached too: Left 100 and Right 500 give columns 99 .. 501, which is 403.
  left_ = grid_.Left - 1;
  top_ = grid_.Top - 1;
  const long long columns = static_cast<long long>(grid_.Right) + 2 - left_;
  const long long rows = static_cast<long long>(grid_.Bottom) + 2 - top_;
  if (columns <= 0 || rows <= 0 || columns * rows > kMaxCachedPoints) {
    // Zero sizes make every later range test fail, so each point is evaluated singly. plane_ is
    // already set, which keeps Sample from preparing again.
    columns_ = rows_ = 0;
    return;
  }
  columns_ = static_cast<unsigned>(columns);
  rows_ = static_cast<unsigned>(rows);
  // The very coordinates that SpaceOf gives each grid point.
  std::vector<double>& columnValues = parts_.ColumnValues;
  std::vector<double>& rowValues = parts_.RowValues;
  columnValues.resize(columns_);
  rowValues.resize(rows_);
  for (unsigned i = 0; i < columns_; ++i)
    columnValues[i] = grid_.ColumnCoordinate(left_ + static_cast<int>(i));
  for (unsigned j = 0; j < rows_; ++j)
    rowValues[j] = grid_.RowCoordinate(top_ + static_cast<int>(j));
  plane_->Prepare(grid_.Level, columnValues, rowValues);
  parts_.Signs.assign(static_cast<std::size_t>(columns_) * rows_, CachedSign{kUnknown});
  cache_ = parts_.Signs.data();
}

const std::int8_t* SectionSampler::RowSigns(int b) {
  if (plane_ == nullptr && !fromPicture_) Prepare();
  // In unsigned arithmetic a row above top_ wraps to a huge number, so the one comparison below
  // rejects both sides.
  const unsigned j = static_cast<unsigned>(b) - static_cast<unsigned>(top_);
  if (j >= rows_) return nullptr;
  // Rows are evaluated whole, so a row's first sign tells whether it is.
  std::int8_t* const row =
      reinterpret_cast<std::int8_t*>(cache_ + static_cast<std::size_t>(j) * columns_);
  // The finished row can still hold values above 1, which mark faults and are not signs.
  if (row[0] == kUnknown) plane_->SignRow(j, row);
  return row;
}

bool SectionSampler::PlaneValue(int a, int b, EvalResult& result) const {
  // False leaves result untouched: before the first sample, for a picture, or outside the cache.
  if (plane_ == nullptr) return false;
  const unsigned i = static_cast<unsigned>(a) - static_cast<unsigned>(left_);
  const unsigned j = static_cast<unsigned>(b) - static_cast<unsigned>(top_);
  if (i >= columns_ || j >= rows_) return false;
  plane_->Evaluate(result, i, j);
  return true;
}

int SectionSampler::Evaluate(int a, int b) const {
  const SpacePoint p = SpaceOf(grid_, a, b);
  // Needs kept_, which is certain only once Prepare has run; Sample sees to that.
  kept_->Compiled().Evaluate(*result_, p.X, p.Y, p.Z);
  return SignClass(*result_);
}

int SectionSampler::Sample(int a, int b) {
  if (plane_ == nullptr) {
    // Every point of a picture is cached.
    if (fromPicture_)
      throw std::out_of_range("SectionSampler: (" + std::to_string(a) + ", " + std::to_string(b) +
                              ") lies outside the sign picture");
    Prepare();
    // Starts over now that plane_ is set, so this branch is not taken twice.
    return SignAt(a, b);
  }
  const unsigned i = static_cast<unsigned>(a) - static_cast<unsigned>(left_);
  const unsigned j = static_cast<unsigned>(b) - static_cast<unsigned>(top_);
  if (i >= columns_ || j >= rows_) return Evaluate(a, b);
  // Signs are written through a character type, which may access the cache's storage.
  std::int8_t* const row =
      reinterpret_cast<std::int8_t*>(cache_ + static_cast<std::size_t>(j) * columns_);
  if (row[i] == kUnknown) {
    plane_->SignRow(j, row);
    // Only -1, 0 and 1 are signs. A larger value falls through to the single evaluation, so a
    // fault shows up only when its own point is asked for, not when a neighbour fills the row.
    if (row[i] <= 1) return row[i];
  }
  // A fault: raised where the text evaluator raises it.
  return Evaluate(a, b);
}

}  // namespace sections
