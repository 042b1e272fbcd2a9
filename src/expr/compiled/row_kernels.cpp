#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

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
void Plane::RoundTails() {
  Frame frame;
  frame.section = sectionHeld_.data();
  for (TailTerm& term : tail_) {
    term.values.assign(columnValues_.size(), kUndefinedDouble);
    term.faults.assign(columnValues_.size(), 0);
    term.special.clear();
    for (std::size_t i = 0; i < columnValues_.size(); ++i) {
      frame.column = columnHeld_.data() + i * columnFills_.size();
      const Held& held = HeldAt(program_, term.source, term.entry, frame);
      if (held.fault != 0) {
        term.faults[i] = 1;
      } else if (!IsUndefined(held.value)) {
        try {
          term.values[i] = RoundToDouble(held.value);
        } catch (const ArithmeticError&) {
          term.faults[i] = 1;
        }
      }
      if (!(std::fabs(term.values[i]) < kFarFromOverflow))
        term.special.push_back(static_cast<std::uint32_t>(i));
    }
  }
}

void Plane::TailRow(std::size_t row, std::int8_t* signs) const {
  const Node& startNode = program_.nodes[program_.operands[root_.first].node];
  const Held& start = HeldAt(program_, startNode.source, startNode.entry, RowFrame(row));
  if (start.fault != 0 || IsUndefined(start.value)) {
    std::fill(signs, signs + columnValues_.size(),
              start.fault != 0 ? PlaneEvaluator::kFaultSign : std::int8_t{0});
    return;
  }
  const double total = static_cast<double>(start.value);
  if (root_.kind == NodeKind::Sum) {
    SumRow(total, signs);
  } else {
    ProductRow(total, signs);
  }
}

void Plane::SumRow(double total, std::int8_t* signs) const {
  const std::size_t columns = columnValues_.size();
  const TailTerm& last = tail_.back();
  const bool adds = last.mark == PlusMark;
  const double* const lastValues = last.values.data();
  const std::uint8_t* const lastFaults = last.faults.data();
  if (tail_.size() == 1 && std::fabs(total) < kFarFromOverflow) {
    // The common case, one term per sample: a comparison, then the columns where the term is
    // undefined, a fault or large are done one by one.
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
    return;
  }
  for (std::size_t i = 0; i < columns; ++i) {
    double running = total;
    std::int8_t sign = kPending;
    try {
      for (std::size_t k = 0; k + 1 < tail_.size(); ++k) {
        const TailTerm& term = tail_[k];
        const double t = term.values[i];
        if (t != t) {
          sign = term.faults[i] ? PlaneEvaluator::kFaultSign : 0;
          break;
        }
        running = term.mark == PlusMark ? AddRounded(running, t) : SubtractRounded(running, t);
      }
      if (sign == kPending) {
        const double t = lastValues[i];
        sign = t != t ? (lastFaults[i] ? PlaneEvaluator::kFaultSign : 0)
                      : LastSumSign(running, t, adds);
      }
    } catch (const ArithmeticError&) {
      sign = PlaneEvaluator::kFaultSign;
    }
    signs[i] = sign;
  }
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
