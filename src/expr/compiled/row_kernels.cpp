#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "expr/compiled/plane.h"
#include "expr/precision.h"
#include "expr/rewriting.h"

namespace sections::compiled {

namespace {

constexpr double kUndefinedDouble = std::numeric_limits<double>::quiet_NaN();

// The sign of the last step of a sum, total + term or total - term. Both roundings keep the sign
// of a multiple of the smallest subnormal, so the sign is that of the exact result, which a
// Double comparison gives as long as the result stays far from overflow; otherwise the rounded
// step itself decides, and raises.
std::int8_t LastSumSign(double total, double term, bool adds) {
  if (std::fabs(term) < kFarFromOverflow && std::fabs(total) < kFarFromOverflow)
    return (adds ? term > -total : total > term) ? 1 : -1;
  return (adds ? AddRounded(total, term) : SubtractRounded(total, term)) > 0 ? 1 : -1;
}

// The Doubles in their order as integers, -0 and +0 both as 0, and back.
std::int64_t KeyOf(double x) {
  const auto bits = std::bit_cast<std::int64_t>(x);
  return bits < 0 ? -(bits & std::numeric_limits<std::int64_t>::max()) : bits;
}
double ValueOfKey(std::int64_t key) {
  return key < 0 ? -std::bit_cast<double>(-key) : std::bit_cast<double>(key);
}

// The eight signs, +1 for a set bit and -1 for a clear one, of every 8-bit mask, byte k for bit k.
constexpr std::array<std::uint64_t, 256> kMaskSigns = [] {
  std::array<std::uint64_t, 256> table{};
  for (unsigned mask = 0; mask < 256; ++mask) {
    for (unsigned k = 0; k < 8; ++k)
      table[mask] |= std::uint64_t{(mask >> k & 1) != 0 ? 0x01u : 0xFFu} << (8 * k);
  }
  return table;
}();

// signs[i] = +1 where values[i] > bound (Greater) or values[i] < bound (!Greater), else -1 (also
// for a NaN), eight columns per step: the compiler leaves the plain loop scalar at -O2.
template <bool Greater>
void CompareRow(const double* values, std::size_t n, double bound, std::int8_t* signs) {
  const __m128d b = _mm_set1_pd(bound);
  std::size_t i = 0;
  const auto bits = [b](const double* pair) {
    const __m128d v = _mm_loadu_pd(pair);
    return static_cast<unsigned>(
        _mm_movemask_pd(Greater ? _mm_cmpgt_pd(v, b) : _mm_cmplt_pd(v, b)));
  };
  for (; i + 8 <= n; i += 8) {
    const double* const v = values + i;
    const unsigned mask = bits(v) | bits(v + 2) << 2 | bits(v + 4) << 4 | bits(v + 6) << 6;
    std::memcpy(signs + i, &kMaskSigns[mask], 8);
  }
  for (; i < n; ++i) signs[i] = (Greater ? values[i] > bound : values[i] < bound) ? 1 : -1;
}

}  // namespace

// Rounds every tail term for every column; a fault of that rounding belongs to the same step.
// A start held per column is kept as it is.
void Plane::RoundTails() {
  Frame frame;
  frame.section = sectionHeld_.data();
  const std::size_t columns = columnValues_.size();
  // The value (a NaN where undefined or a fault) and whether it is a fault.
  const auto rounded = [](const Held& held, bool round) -> std::pair<double, std::uint8_t> {
    if (held.fault != 0) return {kUndefinedDouble, 1};
    if (IsUndefined(held.value)) return {kUndefinedDouble, 0};
    try {
      return {round ? RoundToDouble(held.value) : static_cast<double>(held.value), 0};
    } catch (const ArithmeticError&) {
      return {kUndefinedDouble, 1};
    }
  };
  const auto perColumn = [&](TailTerm& term, bool round) {
    term.values.clear();
    term.faults.clear();
    term.special.clear();
    if (term.source == HeldSource::Row) return;
    if (term.source != HeldSource::Column) {
      // The same part at every column.
      const auto [value, fault] = rounded(HeldAt(program_, term.source, term.entry, frame), round);
      term.values.assign(columns, value);
      term.faults.assign(columns, fault);
      if (!(std::fabs(value) < kModest)) {
        for (std::size_t i = 0; i < columns; ++i)
          term.special.push_back(static_cast<std::uint32_t>(i));
      }
      return;
    }
    term.values.resize(columns);
    term.faults.resize(columns);
    const Held* held = columnHeld_.data() + term.entry;
    for (std::size_t i = 0; i < columns; ++i, held += columnFills_.size()) {
      const auto [value, fault] = rounded(*held, round);
      term.values[i] = value;
      term.faults[i] = fault;
      if (!(std::fabs(value) < kModest)) term.special.push_back(static_cast<std::uint32_t>(i));
    }
  };
  if (start_.source == HeldSource::Column) {
    perColumn(start_, false);
  } else {
    start_.values.clear();
  }
  for (TailTerm& term : tail_) perColumn(term, true);
  rowParts_.clear();
  for (std::size_t k = 0; k <= tail_.size(); ++k) {
    if ((k == 0 ? start_ : tail_[k - 1]).values.empty())
      rowParts_.push_back(static_cast<std::uint32_t>(k));
  }
  // A threshold row needs one part that varies by column and every part held for all columns
  // modest (the row's parts are looked at per row).
  thresholdPart_ = -1;
  if (root_.kind != NodeKind::Sum || columnValues_.empty()) return;
  int varying = 0;
  for (std::size_t k = 0; k <= tail_.size(); ++k) {
    const TailTerm& term = k == 0 ? start_ : tail_[k - 1];
    if (term.source == HeldSource::Column) {
      ++varying;
      thresholdPart_ = static_cast<int>(k);
    } else if (!term.values.empty() && !term.special.empty()) {
      varying = 2;
    }
  }
  if (varying != 1) {
    thresholdPart_ = -1;
    return;
  }
  // The least and greatest modest value of the varying part bound the search.
  const TailTerm& term = thresholdPart_ == 0 ? start_ : tail_[thresholdPart_ - 1];
  thresholdRange_ = {kModest, -kModest};
  for (const double c : term.values) {
    if (std::fabs(c) < kModest) {
      thresholdRange_[0] = std::min(thresholdRange_[0], c);
      thresholdRange_[1] = std::max(thresholdRange_[1], c);
    }
  }
  if (thresholdRange_[0] > thresholdRange_[1]) {
    thresholdPart_ = -1;
    return;
  }
  for (std::size_t k = 0; k <= tail_.size(); ++k) {
    const TailTerm& part = k == 0 ? start_ : tail_[k - 1];
    thresholdParts_[k] = part.values.empty() ? 0.0 : part.values[0];
  }
}

void Plane::TailRow(std::size_t row, std::int8_t* signs) const {
  // The parts held per row (and the start held per section), as this row meets them; the
  // parts kept for every column are read from their values and left unset here.
  std::array<PartValue, kMaxTailParts> rowParts;
  const Frame frame = RowFrame(row);
  const auto look = [&](const TailTerm& term, bool round) {
    PartValue part{0, kPending};
    const Held& held = HeldAt(program_, term.source, term.entry, frame);
    if (held.fault != 0) {
      part.stop = PlaneEvaluator::kFaultSign;
    } else if (IsUndefined(held.value)) {
      part.stop = 0;
    } else {
      try {
        part.value = round ? RoundToDouble(held.value) : static_cast<double>(held.value);
      } catch (const ArithmeticError&) {
        part.stop = PlaneEvaluator::kFaultSign;
      }
    }
    return part;
  };
  for (const std::uint32_t k : rowParts_)
    rowParts[k] = k == 0 ? look(start_, false) : look(tail_[k - 1], true);
  if (root_.kind == NodeKind::Sum) {
    SumRow(rowParts.data(), signs);
    return;
  }
  if (rowParts[0].stop != kPending) {
    std::fill(signs, signs + columnValues_.size(), rowParts[0].stop);
    return;
  }
  ProductRow(rowParts[0].value, signs);
}

// The sign of one column's sum, step by step as the interpreter takes it.
std::int8_t Plane::SumColumn(std::size_t column, const PartValue* rowParts) const {
  const auto part = [&](const TailTerm& term, std::size_t k) {
    if (term.values.empty()) return rowParts[k];
    PartValue value{term.values[column], kPending};
    if (value.value != value.value)
      value.stop = term.faults[column] ? PlaneEvaluator::kFaultSign : 0;
    return value;
  };
  const PartValue start = part(start_, 0);
  if (start.stop != kPending) return start.stop;
  double running = start.value;
  try {
    for (std::size_t k = 0; k < tail_.size(); ++k) {
      const TailTerm& term = tail_[k];
      const PartValue t = part(term, k + 1);
      if (t.stop != kPending) return t.stop;
      const bool adds = term.mark == PlusMark;
      if (k + 1 == tail_.size()) return LastSumSign(running, t.value, adds);
      running = adds ? AddRounded(running, t.value) : SubtractRounded(running, t.value);
    }
  } catch (const ArithmeticError&) {
    return PlaneEvaluator::kFaultSign;
  }
  return kPending;  // not reached: a tail has a last term
}

// The one-term row with a start held per row or section: a comparison, then the columns where
// the term is undefined, a fault or large are done one by one.
void Plane::OneTermRow(double total, std::int8_t* signs) const {
  const std::size_t columns = columnValues_.size();
  const TailTerm& last = tail_.back();
  const bool adds = last.mark == PlusMark;
  const double* const lastValues = last.values.data();
  const std::uint8_t* const lastFaults = last.faults.data();
  if (adds) {
    CompareRow<true>(lastValues, columns, -total, signs);
  } else {
    CompareRow<false>(lastValues, columns, total, signs);
  }
  for (const std::uint32_t i : last.special) {
    const double t = lastValues[i];
    if (t != t) {
      signs[i] = lastFaults[i] ? PlaneEvaluator::kFaultSign : 0;
      continue;
    }
    try {
      signs[i] = LastSumSign(total, t, adds);
    } catch (const ArithmeticError&) {
      signs[i] = PlaneEvaluator::kFaultSign;
    }
  }
}

// A sum whose one varying part c is held per column, every other part modest and fixed for the
// row. Every step rounds a monotone operation monotonely and the last step's sign is that of its
// exact result (a zero is -1), so the sign is a step function of c: -1 up to a threshold and +1
// after it where c is the start or added, the other way round where it is subtracted. With
// every part below kModest no step overflows. The threshold is found among the ordered Doubles
// from the least to the greatest modest c of the plane by the sum's own steps, from the root
// the Doubles give outwards by doubling strides and then by halving; every column is then one
// comparison, but for the columns where c is a NaN or not modest, which are taken step by step.
void Plane::ThresholdRow(const PartValue* rowParts, std::int8_t* signs) const {
  const auto v = static_cast<std::size_t>(thresholdPart_);
  const std::size_t last = tail_.size() - 1;
  std::array<double, kMaxTailParts> parts;
  std::copy_n(thresholdParts_.begin(), last + 2, parts.begin());
  for (const std::uint32_t k : rowParts_) parts[k] = rowParts[k].value;
  const bool rises = adds_[v];
  // The rest of the sum in Doubles, for the root the search starts from.
  double rest = 0;
  for (std::size_t k = 0; k <= last + 1; ++k) {
    if (k != v) rest = adds_[k] ? rest + parts[k] : rest - parts[k];
  }
  // Whether c of the given key lies past the threshold: +1 for a rising sum, -1 for a falling.
  const bool lastAdds = adds_[last + 1];
  const auto past = [&](std::int64_t key) {
    parts[v] = ValueOfKey(key);
    double running = parts[0];
    for (std::size_t k = 1; k <= last; ++k) {
      running = adds_[k] ? AddRounded(running, parts[k]) : SubtractRounded(running, parts[k]);
    }
    // Both below kFarFromOverflow: LastSumSign's comparison.
    const double t = parts[last + 1];
    const bool positive = lastAdds ? t > -running : running > t;
    return positive == rises;
  };
  const std::int64_t low = KeyOf(thresholdRange_[0]);
  const std::int64_t high = KeyOf(thresholdRange_[1]);
  const std::int64_t start = std::clamp(KeyOf(rises ? -rest : rest), low, high);
  // Keys span more than an int64, so their distances and steps are taken unsigned.
  const auto step = [](std::int64_t key, std::uint64_t by, bool up) {
    const auto bits = static_cast<std::uint64_t>(key);
    return static_cast<std::int64_t>(up ? bits + by : bits - by);
  };
  const auto distance = [](std::int64_t from, std::int64_t to) {
    return static_cast<std::uint64_t>(to) - static_cast<std::uint64_t>(from);
  };
  // below is not past (or low - 1 when all are), above is past (or high + 1 when none is).
  std::int64_t below = low - 1;
  std::int64_t above = high + 1;
  if (past(start)) {
    above = start;
    for (std::uint64_t stride = 1; above != low; stride *= 2) {
      const std::int64_t probe = distance(low, above) < stride ? low : step(above, stride, false);
      if (!past(probe)) {
        below = probe;
        break;
      }
      above = probe;
    }
  } else {
    below = start;
    for (std::uint64_t stride = 1; below != high; stride *= 2) {
      const std::int64_t probe = distance(below, high) < stride ? high : step(below, stride, true);
      if (past(probe)) {
        above = probe;
        break;
      }
      below = probe;
    }
  }
  while (distance(below, above) > 1) {
    const std::int64_t middle = step(below, distance(below, above) / 2, true);
    if (past(middle)) {
      above = middle;
    } else {
      below = middle;
    }
  }
  // c is past the threshold where its key is above below, that is, where c > ValueOfKey(below)
  // and c < ValueOfKey(above) otherwise.
  const TailTerm& term = v == 0 ? start_ : tail_[v - 1];
  const std::size_t columns = columnValues_.size();
  if (below == low - 1 || above == high + 1) {
    const bool allPast = below == low - 1;
    std::fill(signs, signs + columns, static_cast<std::int8_t>(allPast == rises ? 1 : -1));
  } else if (rises) {
    CompareRow<true>(term.values.data(), columns, ValueOfKey(below), signs);
  } else {
    CompareRow<false>(term.values.data(), columns, ValueOfKey(above), signs);
  }
  for (const std::uint32_t i : term.special) signs[i] = SumColumn(i, rowParts);
}

// Any mix of parts held per column, row, section or as numbers, two columns a step in Doubles.
// A running-total step is the extended sum rounded to Double, which is the Double sum d itself
// unless the extended rounding lands on the midpoint between two Doubles while the exact sum
// does not: that needs the exact error e of d (TwoSum) within 2^-11 of half an ulp of d, or d a
// power of two; an exact midpoint (e exactly half an ulp) is rounded once either way. Columns
// where e is near half an ulp (within 2^-10) but not exactly there, d is a power of two or tiny
// with e not 0, or any value is a NaN or large, are taken again step by step by SumColumn.
void Plane::SumRow(const PartValue* rowParts, std::int8_t* signs) const {
  const std::size_t columns = columnValues_.size();
  // A part held per row that stops the sum or is large: every column step by step.
  bool rowStops = false;
  bool modest = true;
  for (const std::uint32_t k : rowParts_) {
    const PartValue& part = rowParts[k];
    if (part.stop != kPending || !(std::fabs(part.value) < kFarFromOverflow)) rowStops = true;
    if (!(std::fabs(part.value) < kModest)) modest = false;
  }
  if (rowStops) {
    for (std::size_t i = 0; i < columns; ++i) signs[i] = SumColumn(i, rowParts);
    return;
  }
  if (tail_.size() == 1 && start_.values.empty() && !tail_[0].values.empty()) {
    OneTermRow(rowParts[0].value, signs);
    return;
  }
  if (thresholdPart_ >= 0 && modest) {
    ThresholdRow(rowParts, signs);
    return;
  }

  const __m128d absMask = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFF));
  const __m128d exponentMask = _mm_castsi128_pd(_mm_set1_epi64x(0x7FF0000000000000));
  const __m128d signBit = _mm_set1_pd(-0.0);
  const __m128d far = _mm_set1_pd(kFarFromOverflow);
  const __m128d tiny = _mm_set1_pd(0x1p-1000);
  // Times the power of two of d's binade: half an ulp of d, less 2^-10 of it.
  const __m128d halfUlp = _mm_set1_pd(0x1p-53);
  const __m128d nearHalfUlp = _mm_set1_pd(0x1p-53 * (1 - 0x1p-10));
  const __m128d zero = _mm_setzero_pd();
  const auto load = [&](const TailTerm& term, std::size_t k, std::size_t i) {
    return term.values.empty() ? _mm_set1_pd(rowParts[k].value) : _mm_loadu_pd(&term.values[i]);
  };
  const auto large = [&](__m128d v) { return _mm_cmpnlt_pd(_mm_and_pd(v, absMask), far); };
  const std::size_t last = tail_.size() - 1;
  const bool lastAdds = tail_[last].mark == PlusMark;
  std::size_t i = 0;
  for (; i + 2 <= columns; i += 2) {
    __m128d running = load(start_, 0, i);
    __m128d redo = large(running);
    for (std::size_t k = 0; k < last; ++k) {
      __m128d t = load(tail_[k], k + 1, i);
      redo = _mm_or_pd(redo, large(t));
      if (tail_[k].mark != PlusMark) t = _mm_xor_pd(t, signBit);
      const __m128d d = _mm_add_pd(running, t);
      const __m128d back = _mm_sub_pd(d, running);
      const __m128d e = _mm_add_pd(_mm_sub_pd(running, _mm_sub_pd(d, back)), _mm_sub_pd(t, back));
      const __m128d absD = _mm_and_pd(d, absMask);
      const __m128d absE = _mm_and_pd(e, absMask);
      const __m128d binade = _mm_and_pd(d, exponentMask);
      // An exact midpoint (e exactly half an ulp) rounds once, to even, either way.
      const __m128d nearMidpoint = _mm_and_pd(_mm_cmpge_pd(absE, _mm_mul_pd(binade, nearHalfUlp)),
                                              _mm_cmpneq_pd(absE, _mm_mul_pd(binade, halfUlp)));
      const __m128d risky =
          _mm_or_pd(_mm_or_pd(nearMidpoint, _mm_cmpeq_pd(absD, binade)), _mm_cmplt_pd(absD, tiny));
      redo = _mm_or_pd(
          redo, _mm_or_pd(_mm_and_pd(_mm_cmpneq_pd(e, zero), risky), _mm_cmpnlt_pd(absD, far)));
      running = d;
    }
    const __m128d t = load(tail_[last], last + 1, i);
    redo = _mm_or_pd(redo, large(t));
    const __m128d positive =
        lastAdds ? _mm_cmpgt_pd(t, _mm_xor_pd(running, signBit)) : _mm_cmpgt_pd(running, t);
    const int up = _mm_movemask_pd(positive);
    const int again = _mm_movemask_pd(redo);
    for (int lane = 0; lane < 2; ++lane) {
      signs[i + lane] = (again >> lane & 1) != 0 ? SumColumn(i + lane, rowParts)
                        : (up >> lane & 1) != 0  ? std::int8_t{1}
                                                 : std::int8_t{-1};
    }
  }
  for (; i < columns; ++i) signs[i] = SumColumn(i, rowParts);
}

void Plane::ProductRow(double total, std::int8_t* signs) const {
  const std::size_t columns = columnValues_.size();
  for (std::size_t i = 0; i < columns; ++i) {
    double running = total;
    std::int8_t sign = kPending;
    try {
      for (const TailTerm& term : tail_) {
        const double t = term.values[i];
        if (t != t) {
          sign = term.faults[i] ? PlaneEvaluator::kFaultSign : 0;
          break;
        }
        if (term.mark == TimesMark) {
          running = MultiplyRounded(running, t);
        } else if (t == 0) {
          sign = 0;
          break;
        } else {
          running = DivideRounded(running, t);
        }
      }
      if (sign == kPending) sign = (root_.negate ? -running : running) > 0 ? 1 : -1;
    } catch (const ArithmeticError&) {
      sign = PlaneEvaluator::kFaultSign;
    }
    signs[i] = sign;
  }
}

}  // namespace sections::compiled
