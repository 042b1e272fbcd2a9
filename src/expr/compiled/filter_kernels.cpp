#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <type_traits>

#include "expr/compiled/bulk_math.h"
#include "expr/compiled/filter.h"
#include "expr/compiled/filter_bounds.h"
#include "expr/rewriting.h"

// The sign filter's kernels: a row's steps over all columns at once, and the signs decided from
// them. Only this file is compiled with the fast floating-point options (see CMakeLists.txt).

namespace sections::compiled {

// What a sum's pass does with each total before it stores it: keeps it, or takes at once the
// square or the square root that alone reads it, so that the total stays in a register.
// Or, for the root's sum in a row, decides the signs at once.
enum class SignFilter::Post : std::uint8_t { Keep, Square, SquareRoot, Decide };

namespace {

using namespace filter;

using Flag = SignFilter::Flag;

// 1 where doubtful, else 0: flags add up, and stay Doubles so that the row loops vectorise.
[[gnu::always_inline]] inline Flag Doubt(bool doubtful) {
  return doubtful ? 1.0 : 0.0;
}

// The interpreter raises a power of a positive Double base to a Double exponent as
// e^(exponent * ln base) in extended: its result is the exact power within a relative
// (|t| + 1) * 2^-59, t the exponent of e, then rounded to Double; with the result between 2^-860
// and 2^860, |t| is at most 600. base here is within bound of the interpreter's base; value is
// this program's power of base. True where the interpreter's base may be out of reach or the
// result large or small.
[[gnu::always_inline]] inline bool BoundPower(double base, double bound, double exponent,
                                              double value, double& out) {
  const double relative = bound / base;
  const double magnitude = std::fabs(value);
  // (1 + r)^|p| - 1 <= 1.002 |p| r for |p| r <= 2^-10, with the negative exponent's 1 / (1 - r).
  const double spread = 1.25 * std::fabs(exponent) * relative;
  out = Grow(magnitude * (kRoutine + spread + 0x1p-49));
  return !(relative <= 0x1p-20) | !(std::fabs(exponent) * relative <= 0x1p-10) |
         !(magnitude <= 0x1p860) | !(magnitude >= 0x1p-860);
}

// The kernels of sums and products over a row, without a branch per column so that they run
// several columns a step. An operand that is not a Double already is rounded to one first.
enum class Kernel { SumStart, SumStep, Times };
using enum Kernel;

template <Kernel K, bool Exact>
[[gnu::always_inline]] inline void IntoAs(double* out, double* outBound, const double* v,
                                          const double* b, double sign, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const double term = sign * v[i];
    const double termBound = Exact ? b[i] : Rounded(v[i], b[i]);
    if constexpr (K == SumStart) {
      out[i] = term;
      outBound[i] = termBound;
    } else if constexpr (K == SumStep) {
      const double sum = out[i] + term;
      outBound[i] = Grow(outBound[i] + termBound + std::fabs(sum) * kStep);
      out[i] = sum;
    } else {
      const double p = out[i];
      const double pb = outBound[i];
      const double product = p * term;
      outBound[i] = Grow(std::fabs(p) * termBound + std::fabs(term) * pb + pb * termBound +
                         std::fabs(product) * kStep);
      out[i] = product;
    }
  }
}

template <Kernel K>
[[gnu::always_inline]] inline void Into(double* out, double* outBound, const double* v,
                                        const double* b, double sign, bool exact, std::size_t n) {
  if (exact) {
    IntoAs<K, true>(out, outBound, v, b, sign, n);
  } else {
    IntoAs<K, false>(out, outBound, v, b, sign, n);
  }
}

using Post = SignFilter::Post;

// The square of a value v within b of the interpreter's base (itself a Double, or one once
// rounded: then bound is Rounded(v, b), else b). The interpreter squares the base's magnitude
// rounded to Double, m, within B of |v|: m is not 0 where |v| > B. Its result is m^2 within a
// relative 2^-49.5 before the rounding to Double (the extended routines' error, with
// |2 ln m| <= 695 where m^2 is neither large nor below 2^-1000, and the absolute error below
// kTiny there), and |m^2 - v^2| <= B (2|v| + B). Zero: the base may be known to be exactly 0
// (b = 0), which gives exactly +0; a sum's bound is never 0.
template <bool Zero>
[[gnu::always_inline]] inline double SquareOf(double v, double b, double rounded, double& outBound,
                                              bool& doubtful) {
  const double a = std::fabs(v);
  const double square = v * v;
  const bool zero = Zero && (a == 0) & (b == 0);
  const double reach = a + rounded;
  const double bound = Grow(rounded * (a + reach) + reach * reach * kRoutine);
  doubtful = (!zero) & (!(a > rounded) | !(square + bound < kLarge));
  outBound = zero ? 0.0 : bound;
  return zero ? 0.0 : square;
}

// The square root, as SquareOf: the interpreter rounds its argument to Double, m within B of v,
// gives +0 for 0, undefined below, else the square root of m within a relative 2^-51 before
// rounding to Double; with v > B, |sqrt m - sqrt v| <= B / sqrt v. The root is never large.
template <bool Zero>
[[gnu::always_inline]] inline double SquareRootOf(double v, double b, double rounded,
                                                  double& outBound, bool& doubtful) {
  const double root = std::sqrt(std::fabs(v));
  const bool zero = Zero && (v == 0) & (b == 0);
  const double spread = rounded / root;
  doubtful = (!zero) & !(v > rounded);
  outBound = zero ? 0.0 : Grow(spread + (root + spread) * kRoutine);
  return zero ? 0.0 : root;
}

// Without a branch: kPending where in doubt, else the sign of the value, as a Double. Chosen
// among Doubles, which vectorises into far fewer steps than integer arithmetic on the
// comparisons; a loop that also writes the bytes of the signs would take 32 columns a step, more
// than the registers hold, so the signs are written from these in a pass of their own.
[[gnu::always_inline]] inline double SignOf(double value, double bound, Flag bad) {
  const bool sure = (bad == 0) & (std::fabs(value) > bound);
  const double sign = value > 0 ? 1.0 : -1.0;
  return sure ? sign : double{kPending};
}

[[gnu::always_inline]] inline void WriteSigns(const double* __restrict sign,
                                              std::int8_t* __restrict signs, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) signs[i] = static_cast<std::int8_t>(sign[i]);
}

// A whole sum of K terms in one pass over the row. round is 2^-52 for a term the interpreter
// rounds to Double, 0 for one that is a Double already. A sum is a Double, so post takes it as
// it is.
template <std::size_t K, Post P = Post::Keep>
[[gnu::always_inline]] inline void FusedSum(double* __restrict out, double* __restrict outBound,
                                            const std::array<const double*, K> v,
                                            const std::array<const double*, K> b,
                                            const std::array<double, K> sign,
                                            const std::array<double, K> round, Flag* __restrict bad,
                                            std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    double sum = sign[0] * v[0][i];
    double bound = b[0][i] + (std::fabs(sum) + b[0][i]) * round[0];
    for (std::size_t k = 1; k < K; ++k) {
      const double term = sign[k] * v[k][i];
      const double termBound = b[k][i] + (std::fabs(term) + b[k][i]) * round[k];
      sum += term;
      bound = Grow(bound + termBound + std::fabs(sum) * kStep);
    }
    if constexpr (P == Post::Keep) {
      out[i] = sum;
      outBound[i] = bound;
      bad[i] += Doubt(!(std::fabs(sum) + bound < kLarge));
    } else if constexpr (P == Post::Decide) {
      // As Decide does, the signs as Doubles in out: a sum with the sign decided need not be
      // below kLarge, for the same reason as below.
      out[i] = SignOf(sum, bound, bad[i]);
    } else {
      // The total itself need not be below kLarge: at most four terms below it cannot reach
      // Double's overflow, and the square is checked, the root far below it; a NaN fails
      // |v| > B.
      bool doubtful = false;
      out[i] = P == Post::Square ? SquareOf<false>(sum, bound, bound, outBound[i], doubtful)
                                 : SquareRootOf<false>(sum, bound, bound, outBound[i], doubtful);
      bad[i] += Doubt(doubtful);
    }
  }
}

// A square or a square root of a row on its own, in one pass.
template <Post P>
[[gnu::always_inline]] inline void Single(const double* __restrict v, const double* __restrict b,
                                          bool exact, double* __restrict out,
                                          double* __restrict outBound, Flag* __restrict bad,
                                          std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const double rounded = exact ? b[i] : Rounded(v[i], b[i]);
    bool doubtful = false;
    out[i] = P == Post::Square ? SquareOf<true>(v[i], b[i], rounded, outBound[i], doubtful)
                               : SquareRootOf<true>(v[i], b[i], rounded, outBound[i], doubtful);
    bad[i] += Doubt(doubtful);
  }
}

// A whole product of K factors in one pass over the row, as FusedSum; each partial product is
// checked against Double's range.
template <std::size_t K>
[[gnu::always_inline]] inline void FusedProduct(double* __restrict out, double* __restrict outBound,
                                                const std::array<const double*, K> v,
                                                const std::array<const double*, K> b,
                                                const std::array<double, K> round,
                                                Flag* __restrict bad, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    double product = v[0][i];
    double bound = b[0][i] + (std::fabs(product) + b[0][i]) * round[0];
    Flag large = 0;
    for (std::size_t k = 1; k < K; ++k) {
      const double f = v[k][i];
      const double fb = b[k][i] + (std::fabs(f) + b[k][i]) * round[k];
      const double next = product * f;
      bound = Grow(std::fabs(product) * fb + std::fabs(f) * bound + bound * fb +
                   std::fabs(next) * kStep);
      product = next;
      large += Doubt(!(std::fabs(product) + bound < kLarge));
    }
    out[i] = product;
    outBound[i] = bound;
    bad[i] += large;
  }
}

// A divisor that may be 0 makes the quotient undefined.
[[gnu::always_inline]] inline void Divide(double* out, double* outBound, const double* v,
                                          const double* b, bool exact, Flag* __restrict bad,
                                          std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const double f = v[i];
    const double fb = exact ? b[i] : Rounded(f, b[i]);
    const double p = out[i];
    const double magnitude = std::fabs(f);
    bad[i] += Doubt(!(magnitude > 2 * fb));
    const double quotient = p / f;
    // (|p| fb + |f| pb) / (|f| (|f| - fb)), without the product of the two magnitudes, which
    // overflows for a divisor beyond 2^512 and would lose the bound.
    outBound[i] = Grow((std::fabs(p) * (fb / magnitude) + outBound[i]) / (magnitude - fb) +
                       std::fabs(quotient) * kStep);
    out[i] = quotient;
  }
}

// Marks the columns whose value may reach beyond Double's range (a NaN among them).
[[gnu::always_inline]] inline void Large(const double* __restrict out,
                                         const double* __restrict outBound, Flag* __restrict bad,
                                         std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) bad[i] += Doubt(!(std::fabs(out[i]) + outBound[i] < kLarge));
}

// A named function of a row: routine gives the values, bound their bounds and the columns where
// the interpreter may meet a domain's edge (and may adjust the value).
template <typename Bound>
[[gnu::always_inline]] inline void Apply(void (*routine)(const double*, double*, std::size_t),
                                         const double* v, const double* b, double* out,
                                         double* outBound, Flag* __restrict bad, std::size_t n,
                                         Bound bound) {
  routine(v, out, n);
  for (std::size_t i = 0; i < n; ++i) {
    bool doubtful = false;
    outBound[i] = bound(v[i], b[i], out[i], doubtful);
    bad[i] += Doubt(doubtful | !(std::fabs(out[i]) + outBound[i] < kLarge));
  }
}

[[gnu::always_inline]] inline void Magnitudes(const double* in, double* out, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) out[i] = std::fabs(in[i]);
}

void Identity(const double* in, double* out, std::size_t n) {
  std::copy(in, in + n, out);
}

// The bound of a Lipschitz-1 routine (sin, cos, atan) of a within ab; extra is added to the
// routine's magnitude for its relative error.
[[gnu::always_inline]] inline double LipschitzBound(double value, double ab, double extra) {
  return Grow(ab + (std::fabs(value) + ab + extra) * kRoutine);
}

// The Doubles a function's scratch holds at a time.
constexpr std::size_t kChunk = 64;

[[gnu::always_inline]] inline void RunFunction(const NamedFunction& function, const double* v,
                                               const double* b, double* out, double* outBound,
                                               Flag* __restrict bad, std::size_t n) {
  const auto apply = [&](auto routine, auto bound) {
    Apply(routine, v, b, out, outBound, bad, n, bound);
  };
  switch (function.id) {
    case FunctionId::Exp:
      // e^(a + d) = e^a (1 + about d) for a small d.
      apply(bulk::Exp, [](double a, double ab, double& value, bool& doubtful) {
        doubtful = !(ab <= 0x1p-20) | !(std::fabs(a) <= 700);
        return Grow(value * (ab * (1 + 0x1p-19) + kRoutine));
      });
      return;
    case FunctionId::Ln:
    case FunctionId::Lg: {
      // ln is 1 / (a - d)-Lipschitz over [a - d, a + d]; lg is ln over ln 10 (more than 2.302).
      const bool ten = function.id == FunctionId::Lg;
      apply(ten ? bulk::Log10 : bulk::Log,
            [ten](double a, double ab, double& value, bool& doubtful) {
              doubtful = !(a > 2 * ab) | !(a >= 0x1p-1000);
              const double spread = ten ? ab / (a - ab) / 2.302 : ab / (a - ab);
              return Grow(spread + (std::fabs(value) + spread) * kRoutine);
            });
      return;
    }
    case FunctionId::Sin:
    case FunctionId::Cos:
      apply(function.id == FunctionId::Sin ? bulk::Sin : bulk::Cos,
            [](double a, double ab, double& value, bool& doubtful) {
              doubtful = !(std::fabs(a) <= 0x1p30);
              return LipschitzBound(value, ab, 0);
            });
      return;
    case FunctionId::Tg:
      // The interpreter rounds its argument to a Double d and divides the extended sine of d by
      // its cosine. Where |cos| stays above low over d's whole reach, no pole lies within it,
      // and tan there is 1 / low^2-Lipschitz.
      // The sines and cosines a chunk at a time through the vector routines.
      for (std::size_t first = 0; first < n; first += kChunk) {
        const std::size_t count = std::min(kChunk, n - first);
        double sines[kChunk];
        double cosines[kChunk];
        bulk::Sin(v + first, sines, count);
        bulk::Cos(v + first, cosines, count);
        for (std::size_t k = 0; k < count; ++k) {
          const std::size_t i = first + k;
          const double a = v[i];
          const double reach = Rounded(a, b[i]);
          const double cosine = cosines[k];
          const double low = std::fabs(cosine) * (1 - 2 * kRoutine) - reach;
          const double value = sines[k] / cosine;
          const double spread = reach / low / low;
          out[i] = value;
          outBound[i] = Grow(spread + (std::fabs(value) + spread) * (4 * kRoutine + kStep));
          bad[i] += Doubt(!(std::fabs(a) <= 0x1p30) | !(low > 2 * reach) | !(low >= 0x1p-400) |
                          !(std::fabs(value) + outBound[i] < kLarge));
        }
      }
      return;
    case FunctionId::Pig:
      apply(bulk::Atan,
            [](double, double ab, double& value, bool&) { return LipschitzBound(value, ab, 0); });
      return;
    case FunctionId::Dog:
      // The Double pi/2 is within 2^-53 of the extended one.
      apply(bulk::Atan, [](double, double ab, double& value, bool&) {
        value = std::numbers::pi / 2 - value;
        return LipschitzBound(value, ab, 2);
      });
      return;
    case FunctionId::Abs:
      apply(Magnitudes, [](double, double ab, double&, bool&) { return ab; });
      return;
    case FunctionId::Root: {
      // The interpreter rounds its argument to Double, then takes the power 1/n of its
      // magnitude: undefined for a negative one with an even n.
      const RootIndex root = function.root;
      Magnitudes(v, out, n);
      if (root.reciprocal == 0.5) {
        for (std::size_t i = 0; i < n; ++i) out[i] = std::sqrt(out[i]);
      } else {
        bulk::Pow(out, root.reciprocal, out, n);
      }
      // No short-circuits and no loads from memory the stores may reach, so that the loop
      // vectorises.
      const double reciprocal = root.reciprocal;
      const bool even = !root.odd;
      for (std::size_t i = 0; i < n; ++i) {
        const double a = v[i];
        const double magnitude = std::fabs(a);
        // An argument known to be exactly 0 has the root +0.
        const bool zero = (magnitude == 0) & (b[i] == 0);
        const double rounded = Rounded(magnitude, b[i]);
        double bound = 0;
        const bool far = BoundPower(magnitude, rounded, reciprocal, out[i], bound);
        bad[i] += Doubt((!zero) & (far | !(magnitude > 2 * rounded) | !(magnitude >= 0x1p-1000) |
                                   ((a < 0) & even)));
        // Selects rather than branches, so that the loop vectorises.
        const double withSign = a < 0 ? -out[i] : out[i];
        out[i] = zero ? 0.0 : withSign;
        outBound[i] = zero ? 0.0 : bound;
      }
      return;
    }
    default:
      // The identity (a name the table does not hold); nothing else is planned.
      apply(Identity, [](double, double ab, double&, bool&) { return ab; });
      return;
  }
}

}  // namespace

[[gnu::target_clones("arch=x86-64-v3", "default")]] void SignFilter::Fill(double* out,
                                                                          std::size_t n,
                                                                          double value) {
  std::fill(out, out + n, value);
}

// Both run as the processor allows: with AVX2 and fused multiply-adds four columns a step, else
// two.
[[gnu::target_clones("arch=x86-64-v3", "default")]] void SignFilter::Decide(const double* values,
                                                                            const double* bounds,
                                                                            const Flag* bad,
                                                                            std::int8_t* signs,
                                                                            std::size_t n) {
  // A block of columns at a time, so that the Doubles of the signs stay in registers or the
  // nearest cache.
  constexpr std::size_t kBlock = 64;
  for (std::size_t start = 0; start < n; start += kBlock) {
    const std::size_t count = std::min(kBlock, n - start);
    double sign[kBlock];
    for (std::size_t i = 0; i < count; ++i) {
      sign[i] = SignOf(values[start + i], bounds[start + i], bad[start + i]);
    }
    WriteSigns(sign, signs + start, count);
  }
}

// The inputs of a step of K operands, as FusedSum and FusedProduct read them.
template <std::size_t K>
struct Operands {
  std::array<const double*, K> values;
  std::array<const double*, K> bounds;
  std::array<double, K> signs;
  std::array<double, K> rounds;
};

template <std::size_t K, typename Run>
[[gnu::always_inline]] inline void WithOperands(std::size_t count, Run run) {
  if constexpr (K < 4) {
    if (count != K) {
      WithOperands<K + 1>(count, run);
      return;
    }
  }
  run(std::integral_constant<std::size_t, K>{});
}

// The operands of a step from its inputs (K of them from inputs), slots of n columns.
template <std::size_t K, typename In>
[[gnu::always_inline]] inline Operands<K> OperandsOf(const In* inputs, const double* values,
                                                     const double* bounds, std::size_t n) {
  Operands<K> o;
  for (std::size_t k = 0; k < K; ++k) {
    o.values[k] = values + static_cast<std::size_t>(inputs[k].slot) * n;
    o.bounds[k] = bounds + static_cast<std::size_t>(inputs[k].slot) * n;
    o.signs[k] = inputs[k].mark == PlusMark ? 1.0 : -1.0;
    o.rounds[k] = inputs[k].exact ? 0.0 : 0x1p-52;
  }
  return o;
}

// Both run as the processor allows: with AVX2 and fused multiply-adds four columns a step, else
// two.
[[gnu::target_clones("arch=x86-64-v3", "default")]] void SignFilter::SumAtOnce(
    const Step& step, std::size_t n, Post post, std::uint32_t slot, std::int8_t* signs) const {
  double* const out = values_.data() + static_cast<std::size_t>(slot) * n;
  double* const outBound = bounds_.data() + static_cast<std::size_t>(slot) * n;
  // Inlined, so that the loops are compiled for the clone's processor.
  const auto run = [&]<std::size_t K>(std::integral_constant<std::size_t, K>)
      __attribute__((always_inline)) {
    const Operands<K> o =
        OperandsOf<K>(inputs_.data() + step.first, values_.data(), bounds_.data(), n);
    switch (post) {
      case Post::Keep:
        FusedSum<K>(out, outBound, o.values, o.bounds, o.signs, o.rounds, bad_.data(), n);
        return;
      case Post::Square:
        FusedSum<K, Post::Square>(out, outBound, o.values, o.bounds, o.signs, o.rounds, bad_.data(),
                                  n);
        return;
      case Post::SquareRoot:
        FusedSum<K, Post::SquareRoot>(out, outBound, o.values, o.bounds, o.signs, o.rounds,
                                      bad_.data(), n);
        return;
      case Post::Decide:
        FusedSum<K, Post::Decide>(out, outBound, o.values, o.bounds, o.signs, o.rounds, bad_.data(),
                                  n);
        WriteSigns(out, signs, n);
        return;
    }
  };
  WithOperands<2>(step.count, run);
}

[[gnu::target_clones("arch=x86-64-v3", "default")]] void SignFilter::ProductAtOnce(
    const Step& step, std::size_t n) const {
  const auto run = [&]<std::size_t K>(std::integral_constant<std::size_t, K>)
      __attribute__((always_inline)) {
    const Operands<K> o =
        OperandsOf<K>(inputs_.data() + step.first, values_.data(), bounds_.data(), n);
    FusedProduct<K>(values_.data() + static_cast<std::size_t>(step.slot) * n,
                    bounds_.data() + static_cast<std::size_t>(step.slot) * n, o.values, o.bounds,
                    o.rounds, bad_.data(), n);
  };
  WithOperands<2>(step.count, run);
}

[[gnu::target_clones("arch=x86-64-v3", "default")]] void SignFilter::RunStep(
    const Step& step, std::size_t n, std::size_t exponent) const {
  double* const out = values_.data() + static_cast<std::size_t>(step.slot) * n;
  double* const outBound = bounds_.data() + static_cast<std::size_t>(step.slot) * n;
  Flag* const bad = bad_.data();
  const auto valuesOf = [&](const Input& input) {
    return values_.data() + static_cast<std::size_t>(input.slot) * n;
  };
  const auto boundsOf = [&](const Input& input) {
    return bounds_.data() + static_cast<std::size_t>(input.slot) * n;
  };
  const Input* const inputs = inputs_.data() + step.first;
  switch (step.kind) {
    case StepKind::Sum: {
      if (AtOnce(step)) {
        SumAtOnce(step, n, Post::Keep, step.slot, nullptr);
        break;
      }
      for (std::uint32_t k = 0; k < step.count; ++k) {
        const Input& input = inputs[k];
        const double sign = input.mark == PlusMark ? 1.0 : -1.0;
        if (k == 0) {
          Into<SumStart>(out, outBound, valuesOf(input), boundsOf(input), sign, input.exact, n);
        } else {
          Into<SumStep>(out, outBound, valuesOf(input), boundsOf(input), sign, input.exact, n);
        }
      }
      Large(out, outBound, bad, n);
      break;
    }
    case StepKind::Product: {
      if (!step.single && step.count >= 2 && step.count <= 4 &&
          std::all_of(inputs, inputs + step.count,
                      [](const Input& input) { return input.mark == TimesMark; })) {
        ProductAtOnce(step, n);
        if (step.negate) {
          for (std::size_t i = 0; i < n; ++i) out[i] = -out[i];
        }
        break;
      }
      if (step.single) {
        Into<SumStart>(out, outBound, valuesOf(inputs[0]), boundsOf(inputs[0]), -1.0, true, n);
        break;
      }
      std::uint32_t k = 0;
      if (inputs[0].mark == TimesMark) {
        Into<SumStart>(out, outBound, valuesOf(inputs[0]), boundsOf(inputs[0]), 1.0,
                       inputs[0].exact, n);
        k = 1;
      } else {
        std::fill(out, out + n, 1.0);
        std::fill(outBound, outBound + n, 0.0);
      }
      for (; k < step.count; ++k) {
        const Input& input = inputs[k];
        if (input.mark == TimesMark) {
          Into<Times>(out, outBound, valuesOf(input), boundsOf(input), 1.0, input.exact, n);
        } else {
          Divide(out, outBound, valuesOf(input), boundsOf(input), input.exact, bad, n);
        }
        // A partial product may leave Double's range even where the whole does not.
        Large(out, outBound, bad, n);
      }
      if (step.negate) {
        for (std::size_t i = 0; i < n; ++i) out[i] = -out[i];
      }
      break;
    }
    case StepKind::Power: {
      const Exponent& e = exponents_[exponent];
      const double* const v = valuesOf(inputs[0]);
      const double* const b = boundsOf(inputs[0]);
      if (e.value == 0) {
        // Exactly 1, unless the base may be 0.
        for (std::size_t i = 0; i < n; ++i) {
          bad[i] += Doubt(!(std::fabs(v[i]) > b[i]));
          out[i] = 1;
          outBound[i] = 0;
        }
        break;
      }
      if (e.value == 2) {
        Single<Post::Square>(v, b, inputs[0].exact, out, outBound, bad, n);
        break;
      }
      Magnitudes(v, out, n);
      if (e.value == 3) {
        for (std::size_t i = 0; i < n; ++i) out[i] = out[i] * out[i] * out[i];
      } else if (e.value != 1) {
        bulk::Pow(out, e.value, out, n);
      }
      // No short-circuits and no loads from memory the stores may reach, so that the loop
      // vectorises.
      const double exponentValue = e.value;
      const bool positiveExponent = e.value > 0;
      const bool fractional = !e.whole;
      const bool odd = e.odd;
      for (std::size_t i = 0; i < n; ++i) {
        const double base = std::fabs(v[i]);
        // A base known to be exactly 0 (a coordinate, say) gives exactly +0 for a positive
        // exponent; the interpreter rounds any other base to Double first.
        const bool zero = (base == 0) & (b[i] == 0) & positiveExponent;
        const double bound = Rounded(base, b[i]);
        double powerBound = 0;
        const bool far = BoundPower(base, bound, exponentValue, out[i], powerBound);
        bad[i] += Doubt((!zero) & (far | !(base > 2 * bound) | !(base >= 0x1p-1000) |
                                   ((v[i] < 0) & fractional)));
        // Selects rather than branches, so that the loop vectorises.
        const double withSign = ((v[i] < 0) & odd) ? -out[i] : out[i];
        out[i] = zero ? 0.0 : withSign;
        outBound[i] = zero ? 0.0 : powerBound;
      }
      Large(out, outBound, bad, n);
      break;
    }
    case StepKind::Function:
      if (IsSquareRoot(step.function)) {
        Single<Post::SquareRoot>(valuesOf(inputs[0]), boundsOf(inputs[0]), inputs[0].exact, out,
                                 outBound, bad, n);
        break;
      }
      RunFunction(step.function, valuesOf(inputs[0]), boundsOf(inputs[0]), out, outBound, bad, n);
      break;
  }
}

// After the multiversioned kernels: a call may not come before their definition.
void SignFilter::RunSteps(std::size_t n, std::int8_t* signs) const {
  std::size_t power = 0;
  for (std::size_t k = 0; k < steps_.size(); ++k) {
    const Step& step = steps_[k];
    if (signs != nullptr && k + 1 == steps_.size() && step.slot == rootSlot_ && AtOnce(step)) {
      SumAtOnce(step, n, Post::Decide, step.slot, signs);
      return;
    }
    if (step.feedsNext && AtOnce(step)) {
      // The next step alone reads this sum: a square or a square root takes it in the same pass.
      const Step& next = steps_[k + 1];
      const bool square = next.kind == StepKind::Power && exponents_[power].value == 2;
      if (square || (next.kind == StepKind::Function && IsSquareRoot(next.function))) {
        SumAtOnce(step, n, square ? Post::Square : Post::SquareRoot, next.slot, nullptr);
        if (square) ++power;
        ++k;
        continue;
      }
    }
    RunStep(step, n, power);
    if (step.kind == StepKind::Power) ++power;
  }
  if (signs == nullptr) return;
  const double* const values = values_.data() + static_cast<std::size_t>(rootSlot_) * n;
  const double* const bounds = bounds_.data() + static_cast<std::size_t>(rootSlot_) * n;
  Decide(values, bounds, bad_.data(), signs, n);
}

bool SignFilter::Row(const Program& program, const Held* section, const Held* row,
                     std::int8_t* signs) const {
  if (!usable_ || !sectionUsable_) return false;
  const std::size_t n = columns_;
  Frame frame;
  frame.section = section;
  frame.row = row;
  for (std::size_t k = 0; k < leaves_.size(); ++k) {
    const Leaf& leaf = leaves_[k];
    if (leaf.coordinate || leaf.source != HeldSource::Row) continue;
    double value = 0;
    double bound = 0;
    if (!Bounded(HeldAt(program, leaf.source, leaf.entry, frame), value, bound)) return false;
    Fill(values_.data() + static_cast<std::size_t>(leaf.slot) * n, n, value);
    // The bounds of most rows are those of the row before (0 for a Double).
    if (!(bound == rowBounds_[k])) {
      Fill(bounds_.data() + static_cast<std::size_t>(leaf.slot) * n, n, bound);
      rowBounds_[k] = bound;
    }
  }
  std::copy(columnBad_.begin(), columnBad_.end(), bad_.begin());
  RunSteps(n, signs);
  return true;
}

bool SignFilter::Point(const double* xyz, double& value, double& bound) const {
  if (!usable_ || !sectionUsable_ || columns_ != 1) return false;
  for (const Leaf& leaf : leaves_) {
    if (!leaf.coordinate) continue;
    values_[leaf.slot] = xyz[static_cast<int>(leaf.variable)];
    bounds_[leaf.slot] = 0;
  }
  bad_[0] = columnBad_[0];
  RunSteps(1, nullptr);
  value = values_[rootSlot_];
  bound = bounds_[rootSlot_];
  return bad_[0] == 0;
}

bool SignFilter::Points(const double* const xyz[3], std::size_t n, double* value, double* bound,
                        bool* ok) const {
  const std::size_t m = columns_;
  if (!usable_ || !sectionUsable_ || n == 0 || n > m) return false;
  for (const Leaf& leaf : leaves_) {
    if (!leaf.coordinate) continue;
    const double* const in = xyz[static_cast<int>(leaf.variable)];
    double* const values = values_.data() + static_cast<std::size_t>(leaf.slot) * m;
    std::copy(in, in + n, values);
    std::fill(values + n, values + m, in[n - 1]);
    std::fill_n(bounds_.data() + static_cast<std::size_t>(leaf.slot) * m, m, 0.0);
  }
  std::copy(columnBad_.begin(), columnBad_.end(), bad_.begin());
  RunSteps(m, nullptr);
  const double* const values = values_.data() + static_cast<std::size_t>(rootSlot_) * m;
  const double* const bounds = bounds_.data() + static_cast<std::size_t>(rootSlot_) * m;
  for (std::size_t i = 0; i < n; ++i) {
    value[i] = values[i];
    bound[i] = bounds[i];
    ok[i] = bad_[i] == 0;
  }
  return true;
}

}  // namespace sections::compiled
