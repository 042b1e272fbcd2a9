#include "expr/compiled/filter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

#include "expr/rewriting.h"

namespace sections::compiled {

namespace {

// Values and bounds stay below this, so that no rounding of the interpreter can overflow.
constexpr double kLarge = 0x1p1000;
// Added to every bound: the absolute error of a rounding among subnormals, many times over.
constexpr double kTiny = 0x1p-1060;
// One arithmetic step, relative to its result: this program's rounding to Double and the
// interpreter's two roundings (to extended, then to Double), with room to spare.
constexpr double kStep = 0x1p-50;
// A library routine, relative to its result: 8 units in the last place of a Double, and the
// extended routine of the interpreter.
constexpr double kRoutine = 0x1p-48;
// A bound computed in Doubles is itself rounded a few times: grown by this, and by kTiny.
constexpr double kGrowth = 1 + 0x1p-45;

inline double Grow(double bound) {
  return bound * kGrowth + kTiny;
}

// The bound once the interpreter rounds its extended value to Double (the value itself, a
// Double here already, stays).
inline double Rounded(double value, double bound) {
  return Grow(bound + (std::fabs(value) + bound) * 0x1p-52);
}

// A held outcome as a Double and its distance from the extended outcome; false where it is
// undefined, a fault or large.
bool Bounded(const Held& held, double& value, double& bound) {
  if (held.fault != 0 || IsUndefined(held.value) || !(std::fabs(held.value) < kLarge)) {
    value = 0;
    bound = 0;
    return false;
  }
  value = static_cast<double>(held.value);
  // Both are within a factor of two of each other, so the difference is exact in extended.
  const Extended apart = std::fabs(held.value - static_cast<Extended>(value));
  bound = apart == 0 ? 0 : Grow(static_cast<double>(apart));
  return true;
}

bool Supported(const NamedFunction& function) {
  switch (function.id) {
    case FunctionId::Exp:
    case FunctionId::Ln:
    case FunctionId::Lg:
    case FunctionId::Sin:
    case FunctionId::Cos:
    case FunctionId::Pig:
    case FunctionId::Dog:
    case FunctionId::Abs:
    case FunctionId::None:
      return true;
    case FunctionId::Root:
      return !function.root.zero;
    default:
      return false;
  }
}

// The interpreter raises a power of a positive Double base to a Double exponent as
// e^(exponent * ln base) in extended: its result is the exact power within a relative
// (|t| + 1) * 2^-59, t the exponent of e, then rounded to Double. base here is within bound of
// the interpreter's base; value is this program's power of base, whose binade bounds |t|. Sets
// bad where the interpreter's base may be out of reach or the result large or small.
inline void BoundPower(double base, double bound, double exponent, double value, double& out,
                       std::uint8_t& bad) {
  const double relative = bound / base;
  const auto binade = static_cast<int>((std::bit_cast<std::uint64_t>(value) >> 52 & 0x7ff)) - 1023;
  const double t = (std::abs(binade) + 2) * 0.6932;
  bad |= static_cast<std::uint8_t>(!(relative <= 0x1p-20) ||
                                   !(std::fabs(exponent) * relative <= 0x1p-10) || !(t <= 600));
  // (1 + r)^|p| - 1 <= 1.002 |p| r for |p| r <= 2^-10, with the negative exponent's 1 / (1 - r).
  const double spread = 1.25 * std::fabs(exponent) * relative;
  out = Grow(std::fabs(value) * (kRoutine + spread + (t + 1) * 0x1p-59));
}

// The kernels of sums and products over a row, without a branch per column so that they run
// several columns a step. An operand that is not a Double already is rounded to one first.
enum class Kernel { SumStart, SumStep, Times };
using enum Kernel;

template <Kernel K, bool Exact>
void IntoAs(double* out, double* outBound, const double* v, const double* b, double sign,
            std::size_t n) {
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
void Into(double* out, double* outBound, const double* v, const double* b, double sign, bool exact,
          std::size_t n) {
  if (exact) {
    IntoAs<K, true>(out, outBound, v, b, sign, n);
  } else {
    IntoAs<K, false>(out, outBound, v, b, sign, n);
  }
}

// A divisor that may be 0 makes the quotient undefined.
void Divide(double* out, double* outBound, const double* v, const double* b, bool exact,
            std::uint8_t* bad, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const double f = v[i];
    const double fb = exact ? b[i] : Rounded(f, b[i]);
    const double p = out[i];
    const double magnitude = std::fabs(f);
    bad[i] |= static_cast<std::uint8_t>(!(magnitude > 2 * fb));
    const double quotient = p / f;
    outBound[i] =
        Grow((std::fabs(p) * fb + magnitude * outBound[i]) / (magnitude * (magnitude - fb)) +
             std::fabs(quotient) * kStep);
    out[i] = quotient;
  }
}

// Marks the columns whose value may reach beyond Double's range (a NaN among them).
void Large(const double* out, const double* outBound, std::uint8_t* bad, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    bad[i] |= static_cast<std::uint8_t>(!(std::fabs(out[i]) + outBound[i] < kLarge));
}

// A named function of a row: the value, its bound, and the columns where the interpreter may meet
// a domain's edge or a large value.
template <typename Routine>
void Apply(const double* v, const double* b, double* out, double* outBound, std::uint8_t* bad,
           std::size_t n, Routine routine) {
  for (std::size_t i = 0; i < n; ++i) {
    bool doubtful = false;
    out[i] = routine(v[i], b[i], outBound[i], doubtful);
    bad[i] |= static_cast<std::uint8_t>(doubtful || !(std::fabs(out[i]) + outBound[i] < kLarge));
  }
}

void RunFunction(const NamedFunction& function, const double* v, const double* b, double* out,
                 double* outBound, std::uint8_t* bad, std::size_t n) {
  const auto apply = [&](auto routine) { Apply(v, b, out, outBound, bad, n, routine); };
  switch (function.id) {
    case FunctionId::Exp:
      // e^(a + d) = e^a (1 + about d) for a small d.
      apply([](double a, double ab, double& bound, bool& doubtful) {
        doubtful = !(ab <= 0x1p-20) || !(std::fabs(a) <= 700);
        const double value = std::exp(a);
        bound = Grow(value * (ab * (1 + 0x1p-19) + kRoutine));
        return value;
      });
      return;
    case FunctionId::Ln:
    case FunctionId::Lg: {
      // ln is 1 / (a - d)-Lipschitz over [a - d, a + d]; lg is ln over ln 10 (more than 2.302).
      const bool ten = function.id == FunctionId::Lg;
      apply([ten](double a, double ab, double& bound, bool& doubtful) {
        doubtful = !(a > 2 * ab) || !(a >= 0x1p-1000);
        const double spread = ten ? ab / (a - ab) / 2.302 : ab / (a - ab);
        const double value = ten ? std::log10(a) : std::log(a);
        bound = Grow(spread + (std::fabs(value) + spread) * kRoutine);
        return value;
      });
      return;
    }
    case FunctionId::Sin:
    case FunctionId::Cos: {
      const bool sine = function.id == FunctionId::Sin;
      apply([sine](double a, double ab, double& bound, bool& doubtful) {
        doubtful = !(std::fabs(a) <= 0x1p30);
        const double value = sine ? std::sin(a) : std::cos(a);
        bound = Grow(ab + (std::fabs(value) + ab) * kRoutine);
        return value;
      });
      return;
    }
    case FunctionId::Pig:
      apply([](double a, double ab, double& bound, bool&) {
        const double value = std::atan(a);
        bound = Grow(ab + (std::fabs(value) + ab) * kRoutine);
        return value;
      });
      return;
    case FunctionId::Dog:
      // The Double pi/2 is within 2^-53 of the extended one.
      apply([](double a, double ab, double& bound, bool&) {
        const double value = std::numbers::pi / 2 - std::atan(a);
        bound = Grow(ab + (std::fabs(value) + ab + 2) * kRoutine);
        return value;
      });
      return;
    case FunctionId::Abs:
      apply([](double a, double ab, double& bound, bool&) {
        bound = ab;
        return std::fabs(a);
      });
      return;
    case FunctionId::Root: {
      // The interpreter rounds its argument to Double, then takes the power 1/n of its
      // magnitude: undefined for a negative one with an even n.
      const RootIndex root = function.root;
      apply([root](double a, double ab, double& bound, bool& doubtful) {
        const double magnitude = std::fabs(a);
        const double rounded = Rounded(magnitude, ab);
        const double power =
            root.reciprocal == 0.5 ? std::sqrt(magnitude) : std::pow(magnitude, root.reciprocal);
        std::uint8_t far = 0;
        BoundPower(magnitude, rounded, root.reciprocal, power, bound, far);
        doubtful = far != 0 || !(magnitude > 2 * rounded) || !(magnitude >= 0x1p-1000) ||
                   (a < 0 && !root.odd);
        return a < 0 ? -power : power;
      });
      return;
    }
    default:
      // The identity (a name the table does not hold); nothing else is planned.
      std::copy(v, v + n, out);
      std::copy(b, b + n, outBound);
      return;
  }
}

}  // namespace

std::uint32_t SignFilter::SlotOf(const Program& program, std::uint32_t node) {
  if (slotOfNode_[node] >= 0) return static_cast<std::uint32_t>(slotOfNode_[node]);
  const std::uint32_t slot = slots_++;
  slotOfNode_[node] = static_cast<std::int32_t>(slot);
  const Node& n = program.nodes[node];
  if (n.kind == NodeKind::Held) leaves_.push_back({slot, n.source, n.entry});
  return slot;
}

void SignFilter::Build(const Program& program) {
  usable_ = false;
  steps_.clear();
  inputs_.clear();
  leaves_.clear();
  slots_ = 0;
  if (program.nodes.empty()) return;
  // The nodes the root reaches without passing a held outcome, in the order of evaluation.
  std::vector<std::uint8_t> reached(program.nodes.size(), 0);
  reached[program.root] = 1;
  for (std::size_t k = program.nodes.size(); k-- > 0;) {
    const Node& node = program.nodes[k];
    if (reached[k] == 0 || node.kind == NodeKind::Held) continue;
    for (std::uint32_t i = 0; i < node.count; ++i)
      reached[program.operands[node.first + i].node] = 1;
  }
  slotOfNode_.assign(program.nodes.size(), -1);
  for (std::uint32_t k = 0; k < program.nodes.size(); ++k) {
    const Node& node = program.nodes[k];
    if (reached[k] == 0 || node.kind == NodeKind::Held) continue;
    Step step;
    step.negate = node.negate;
    step.single = node.single;
    step.first = static_cast<std::uint32_t>(inputs_.size());
    step.count = node.count;
    switch (node.kind) {
      case NodeKind::Sum:
        step.kind = StepKind::Sum;
        break;
      case NodeKind::Product:
        step.kind = StepKind::Product;
        break;
      case NodeKind::Power: {
        step.kind = StepKind::Power;
        step.exponentNode = program.operands[node.first + 1].node;
        const Node& exponent = program.nodes[step.exponentNode];
        if (exponent.kind != NodeKind::Held ||
            (exponent.source != HeldSource::Literal && exponent.source != HeldSource::Section))
          return;
        step.count = 1;
        break;
      }
      case NodeKind::Function:
        step.kind = StepKind::Function;
        step.function = program.functions[node.function];
        if (!Supported(step.function)) return;
        break;
      default:
        return;
    }
    if (step.count == 0) return;
    for (std::uint32_t i = 0; i < step.count; ++i) {
      const Operand operand = program.operands[node.first + i];
      // The held start of a prefixed node is a Double already, and the total starts from it.
      const bool start = i == 0 && node.prefixed;
      const char mark = !start ? operand.mark : node.kind == NodeKind::Sum ? PlusMark : TimesMark;
      inputs_.push_back({SlotOf(program, operand.node), mark, operand.exact || start});
    }
    step.slot = SlotOf(program, k);
    steps_.push_back(step);
  }
  rootSlot_ = SlotOf(program, program.root);
  usable_ = true;
}

void SignFilter::Prepare(const Program& program, const Held* section, const Held* columns,
                         std::size_t stride, std::size_t count) {
  sectionUsable_ = false;
  if (!usable_) return;
  columns_ = count;
  values_.assign(static_cast<std::size_t>(slots_) * count, 0);
  bounds_.assign(static_cast<std::size_t>(slots_) * count, 0);
  columnBad_.assign(count, 0);
  bad_.resize(count);
  Frame frame;
  frame.section = section;
  exponents_.clear();
  for (const Step& step : steps_) {
    if (step.kind != StepKind::Power) continue;
    const Node& node = program.nodes[step.exponentNode];
    const Held& held = HeldAt(program, node.source, node.entry, frame);
    double value = 0;
    double bound = 0;
    // An exponent beyond 2^20 would need more than this bound; its parity could fault.
    if (!Bounded(held, value, bound) || bound != 0 || !(std::fabs(value) <= 0x1p20)) return;
    const double whole = std::trunc(value);
    exponents_.push_back(
        {value, whole == value, whole == value && std::fmod(std::fabs(whole), 2.0) == 1.0});
  }
  for (const Leaf& leaf : leaves_) {
    double* const values = values_.data() + static_cast<std::size_t>(leaf.slot) * count;
    double* const bounds = bounds_.data() + static_cast<std::size_t>(leaf.slot) * count;
    if (leaf.source == HeldSource::Row) continue;
    if (leaf.source == HeldSource::Column) {
      for (std::size_t i = 0; i < count; ++i) {
        if (!Bounded(columns[i * stride + leaf.entry], values[i], bounds[i])) columnBad_[i] = 1;
      }
      continue;
    }
    double value = 0;
    double bound = 0;
    if (!Bounded(HeldAt(program, leaf.source, leaf.entry, frame), value, bound)) return;
    std::fill(values, values + count, value);
    std::fill(bounds, bounds + count, bound);
  }
  sectionUsable_ = true;
}

bool SignFilter::Row(const Program& program, const Held* section, const Held* row,
                     std::int8_t* signs) const {
  if (!usable_ || !sectionUsable_) return false;
  const std::size_t n = columns_;
  Frame frame;
  frame.section = section;
  frame.row = row;
  for (const Leaf& leaf : leaves_) {
    if (leaf.source != HeldSource::Row) continue;
    double value = 0;
    double bound = 0;
    if (!Bounded(HeldAt(program, leaf.source, leaf.entry, frame), value, bound)) return false;
    double* const values = values_.data() + static_cast<std::size_t>(leaf.slot) * n;
    double* const bounds = bounds_.data() + static_cast<std::size_t>(leaf.slot) * n;
    std::fill(values, values + n, value);
    std::fill(bounds, bounds + n, bound);
  }
  std::copy(columnBad_.begin(), columnBad_.end(), bad_.begin());
  std::size_t power = 0;
  for (const Step& step : steps_) {
    RunStep(step, n, power);
    if (step.kind == StepKind::Power) ++power;
  }
  const double* const values = values_.data() + static_cast<std::size_t>(rootSlot_) * n;
  const double* const bounds = bounds_.data() + static_cast<std::size_t>(rootSlot_) * n;
  for (std::size_t i = 0; i < n; ++i) {
    const bool sure = bad_[i] == 0 && std::fabs(values[i]) > bounds[i];
    signs[i] = !sure ? kPending : values[i] > 0 ? std::int8_t{1} : std::int8_t{-1};
  }
  return true;
}

void SignFilter::RunStep(const Step& step, std::size_t n, std::size_t exponent) const {
  double* const out = values_.data() + static_cast<std::size_t>(step.slot) * n;
  double* const outBound = bounds_.data() + static_cast<std::size_t>(step.slot) * n;
  std::uint8_t* const bad = bad_.data();
  const auto valuesOf = [&](const Input& input) {
    return values_.data() + static_cast<std::size_t>(input.slot) * n;
  };
  const auto boundsOf = [&](const Input& input) {
    return bounds_.data() + static_cast<std::size_t>(input.slot) * n;
  };
  const Input* const inputs = inputs_.data() + step.first;
  switch (step.kind) {
    case StepKind::Sum: {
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
      for (std::size_t i = 0; i < n; ++i) {
        const double base = std::fabs(v[i]);
        if (e.value == 0) {
          // Exactly 1, unless the base may be 0.
          bad[i] |= static_cast<std::uint8_t>(!(base > b[i]));
          out[i] = 1;
          outBound[i] = 0;
          continue;
        }
        // The interpreter rounds its base to Double first.
        const double bound = Rounded(base, b[i]);
        bad[i] |= static_cast<std::uint8_t>(!(base > 2 * bound) || !(base >= 0x1p-1000) ||
                                            (v[i] < 0 && !e.whole));
        double power;
        if (e.value == 1) {
          power = base;
        } else if (e.value == 2) {
          power = base * base;
        } else if (e.value == 3) {
          power = base * base * base;
        } else {
          power = std::pow(base, e.value);
        }
        BoundPower(base, bound, e.value, power, outBound[i], bad[i]);
        out[i] = v[i] < 0 && e.odd ? -power : power;
        bad[i] |= static_cast<std::uint8_t>(!(std::fabs(out[i]) + outBound[i] < kLarge));
      }
      break;
    }
    case StepKind::Function:
      RunFunction(step.function, valuesOf(inputs[0]), boundsOf(inputs[0]), out, outBound, bad, n);
      break;
  }
}

}  // namespace sections::compiled
