#include "sections/sampler.h"

#include "sections/frames.h"

namespace sections {

namespace {

// Grids larger than this (far beyond any window) are sampled without the cache.
constexpr long long kMaxCachedPoints = 1LL << 26;

int SignOf(const EvalResult& result) {
  if (result.Undefined) return 0;
  return result.Value > 0 ? 1 : -1;
}

// The coordinates that the grid column and row stand for in each frame.
Variable ColumnVariable(const SectionContext& context) {
  if (context.Flat) return FlatColumnVariable(context.Axis);
  return context.Axis == Axis::Y ? Variable::X : Variable::Y;
}
Variable RowVariable(const SectionContext& context) {
  if (context.Flat) return FlatRowVariable(context.Axis);
  return context.Axis == Axis::Z ? Variable::X : Variable::Z;
}

double Coordinate(const SpacePoint& p, Variable v) {
  switch (v) {
    case Variable::X:
      return p.X;
    case Variable::Y:
      return p.Y;
    case Variable::Z:
      break;
  }
  return p.Z;
}

}  // namespace

void SectionSampler::Prepare(const SectionContext& context) {
  const Layout& layout = context.State.Layout;
  compiled_.emplace(context.State.SurfaceExpr);
  const Variable column = ColumnVariable(context);
  const Variable row = RowVariable(context);
  plane_.emplace(*compiled_, column, row);
  left_ = layout.PlaneLeft - 1;
  top_ = layout.PlaneTop - 1;
  const long long columns = static_cast<long long>(layout.PlaneRight) + 2 - left_;
  const long long rows = static_cast<long long>(layout.PlaneBottom) + 2 - top_;
  if (columns <= 0 || rows <= 0 || columns * rows > kMaxCachedPoints) {
    columns_ = rows_ = 0;
    return;
  }
  columns_ = static_cast<unsigned>(columns);
  rows_ = static_cast<unsigned>(rows);
  // The very coordinates that SpaceOf gives each grid point.
  std::vector<double> columnValues(columns_);
  std::vector<double> rowValues(rows_);
  for (unsigned i = 0; i < columns_; ++i)
    columnValues[i] = Coordinate(SpaceOf(context, left_ + static_cast<int>(i), top_), column);
  for (unsigned j = 0; j < rows_; ++j)
    rowValues[j] = Coordinate(SpaceOf(context, left_, top_ + static_cast<int>(j)), row);
  plane_->Prepare(context.Level, columnValues, rowValues);
  signs_.assign(static_cast<std::size_t>(columns_) * rows_, CachedSign{kUnknown});
  cache_ = signs_.data();
}

const std::int8_t* SectionSampler::RowSigns(const SectionContext& context, int b) {
  if (!compiled_) Prepare(context);
  const unsigned j = static_cast<unsigned>(b) - static_cast<unsigned>(top_);
  if (j >= rows_) return nullptr;
  // Rows are evaluated whole, so a row's first sign tells whether it is.
  std::int8_t* const row =
      reinterpret_cast<std::int8_t*>(signs_.data() + static_cast<std::size_t>(j) * columns_);
  if (row[0] == kUnknown) plane_->SignRow(j, row);
  return row;
}

int SectionSampler::Evaluate(const SectionContext& context, int a, int b) const {
  const SpacePoint p = SpaceOf(context, a, b);
  EvalResult& result = context.State.SampleResult;
  compiled_->Evaluate(result, p.X, p.Y, p.Z);
  return SignOf(result);
}

int SectionSampler::Sample(const SectionContext& context, int a, int b) {
  if (!compiled_) {
    Prepare(context);
    return SignAt(context, a, b);
  }
  const unsigned i = static_cast<unsigned>(a) - static_cast<unsigned>(left_);
  const unsigned j = static_cast<unsigned>(b) - static_cast<unsigned>(top_);
  if (i >= columns_ || j >= rows_) return Evaluate(context, a, b);
  // Signs are written through a character type, which may access the cache's storage.
  std::int8_t* const row =
      reinterpret_cast<std::int8_t*>(signs_.data() + static_cast<std::size_t>(j) * columns_);
  if (row[i] == kUnknown) {
    plane_->SignRow(j, row);
    if (row[i] <= 1) return row[i];
  }
  // A fault: raised where the text evaluator raises it.
  return Evaluate(context, a, b);
}

}  // namespace sections
