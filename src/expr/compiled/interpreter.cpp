/*
 * Evaluates a compiled expression, a graph of nodes held in flat arrays, either at one point by
 * recursion or at many values of one variable at a time. An undefined value travels upward as a
 * NaN return value, while an arithmetic fault travels as an ArithmeticError exception. The
 * many-point runner follows the same steps as the one-point one; where a point faults it only
 * marks that point, and its caller evaluates it alone. Both share the power and function helpers,
 * so their results agree. CompiledExpr at the end ties this to the source text: it falls back on
 * the text evaluator when compiling fails, and builds its approximating filters on first use.
 */
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>

#include "expr/compiled/filter.h"
#include "expr/compiled/program.h"
#include "expr/evaluator.h"
#include "expr/power.h"
#include "expr/precision.h"
#include "expr/rewriting.h"

namespace sections {

namespace compiled {

namespace {

// A fault met while a held value was computed is stored, and thrown only when an evaluation reads
// that value.
[[noreturn]] void Raise(const HeldFault& fault) {
  throw ArithmeticError(fault.kind, fault.message);
}

// PowerPositive, squares without the extended routines where that gives the same Double.
double Positive(double base, double exponent) {
  // PowerMemo computes its misses through this too, so runs with and without the memo give the
  // same Double.
  return exponent == 2 ? SquarePositive(base) : PowerPositive(base, exponent);
}

// With Memo, frame.powers is dereferenced and must be set; without it, that field is never read.
template <bool Memo>
inline Extended PowerOf(Extended base, Extended exponent, const Frame& frame) {
  // The rules for the exponent 2, which is whole, positive and even: +0 for a zero base, else
  // the square of the magnitude rounded to Double.
  if (exponent == 2 && !IsUndefined(base)) {
    // This also catches -0, which must give +0. Any other base goes on by magnitude: -3 becomes 3,
    // and the result is 9.
    if (base == 0) return 0;
    const double magnitude = RoundToDouble(base > 0 ? base : -base);
    if constexpr (Memo) {
      return (*frame.powers)(magnitude, 2.0);
    } else {
      return SquarePositive(magnitude);
    }
  }
  // An undefined base with exponent 2 lands here as well, so the general rules decide its result.
  if constexpr (Memo) {
    return ValueOf(CombinePowerThrough(ResultOf(base), ResultOf(exponent), *frame.powers));
  } else {
    return ValueOf(CombinePowerThrough(ResultOf(base), ResultOf(exponent), Positive));
  }
}

Extended RunHeld(const Program& program, const Node& node, const Frame& frame) {
  const Held& held = HeldAt(program, node.source, node.entry, frame);
  // fault is an index plus one, with 0 for none: a fault of 3 means faults[2]. Literals keep their
  // faults in the program, other held values in the list the frame points to.
  if (held.fault != 0) {
    const std::vector<HeldFault>& faults =
        node.source == HeldSource::Literal ? program.faults : *frame.heldFaults;
    Raise(faults[held.fault - 1]);
  }
  return held.value;
}

// The function of a defined argument.
inline Extended FunctionOf(const NamedFunction& function, Extended argument) {
  if (IsSquareRoot(function)) {
    // The square root by the root rules: the argument rounded to Double, +0 for 0, undefined
    // below it, else its power 1/2.
    const double v = RoundToDouble(argument);
    // The tests look at the rounded value, so a negative argument small enough to round to zero
    // gives +0 and not an undefined result.
    if (v == 0) return 0;
    if (v < 0) return kUndefinedValue;
    return SquareRootPositive(v);
  }
  EvalResult r{argument, false};
  ApplyFunction(function, r);
  return ValueOf(r);
}

// An operand; variables and numbers without a call.
bool IsLeaf(const Node& node) {
  // Values held for a section, column or row are not leaves: LeafValue looks in the literals alone
  // and would read the wrong array for them.
  return node.kind == NodeKind::Variable ||
         (node.kind == NodeKind::Held && node.source == HeldSource::Literal);
}

// The value of a variable or a number.
Extended LeafValue(const Program& program, const Node& node, const Frame& frame) {
  if (node.kind == NodeKind::Variable) return frame.xyz[static_cast<int>(node.variable)];
  const Held& held = program.literals[node.entry];
  if (held.fault != 0) Raise(program.faults[held.fault - 1]);
  return held.value;
}

// An operand; variables, numbers and powers of them without a call of Run.
template <bool Memo>
inline Extended RunOperand(const Program& program, std::uint32_t index, const Frame& frame) {
  const Node& node = program.nodes[index];
  if (IsLeaf(node)) return LeafValue(program, node, frame);
  // Handles a shape such as x^2 in place, saving the recursive call for the power and those for
  // its operands.
  if (node.kind == NodeKind::Power) {
    const Node& base = program.nodes[program.operands[node.first].node];
    const Node& exponent = program.nodes[program.operands[node.first + 1].node];
    if (IsLeaf(base) && IsLeaf(exponent)) {
      // Base before exponent, as in Run, so that when both hold faults the same one is thrown on
      // either path.
      const Extended a = LeafValue(program, base, frame);
      const Extended b = LeafValue(program, exponent, frame);
      return PowerOf<Memo>(a, b, frame);
    }
  }
  return Run<Memo>(program, index, frame);
}

// The running sum of the node's terms; a prefixed node starts from its held total.
template <bool Memo>
Extended RunSum(const Program& program, const Node& node, const Frame& frame) {
  const Operand* term = program.operands.data() + node.first;
  const Operand* const end = term + node.count;
  double sum = 0.0;
  // The start is a total that is already a signed Double, so its mark is not read and the cast
  // loses nothing.
  if (node.prefixed) {
    const Extended start = RunOperand<Memo>(program, term->node, frame);
    if (IsUndefined(start)) return start;
    sum = static_cast<double>(start);
    ++term;
  } else if (term != end) {
    // The first step from 0.0 is exact: 0.0 + f is f and 0.0 - f is -f, except that a zero of
    // either sign gives +0.
    const Extended v = RunOperand<Memo>(program, term->node, frame);
    if (IsUndefined(v)) return v;
    // An exact operand skips the rounding, which is right only if its value is a Double already.
    const double f = term->exact ? static_cast<double>(v) : RoundToDouble(v);
    sum = f == 0 ? 0.0 : term->mark == PlusMark ? f : -f;
    ++term;
  }
  for (; term != end; ++term) {
    const Extended v = RunOperand<Memo>(program, term->node, frame);
    // Stopping here leaves later terms unevaluated, so a fault in a term after an undefined one is
    // not thrown.
    if (IsUndefined(v)) return v;
    const double f = term->exact ? static_cast<double>(v) : RoundToDouble(v);
    // Rounding happens at each step, so the order of the terms is part of the result and must not
    // be changed.
    sum = term->mark == PlusMark ? AddRounded(sum, f) : SubtractRounded(sum, f);
  }
  return sum;
}

// The running product of the node's factors, before the leading sign.
template <bool Memo>
Extended RunProduct(const Program& program, const Node& node, const Frame& frame) {
  const Operand* factor = program.operands.data() + node.first;
  const Operand* const end = factor + node.count;
  double product = 1.0;
  if (node.prefixed) {
    const Extended start = RunOperand<Memo>(program, factor->node, frame);
    if (IsUndefined(start)) return start;
    product = static_cast<double>(start);
    ++factor;
  } else if (factor != end && factor->mark == TimesMark) {
    // The first step from 1.0 is exact: 1.0 * f is f.
    const Extended v = RunOperand<Memo>(program, factor->node, frame);
    if (IsUndefined(v)) return v;
    product = factor->exact ? static_cast<double>(v) : RoundToDouble(v);
    ++factor;
  }
  // A leading divisor was not consumed above and is divided into 1.0 here: a lone divisor of 4
  // gives 0.25. With no factors at all the product stays 1.
  for (; factor != end; ++factor) {
    const Extended v = RunOperand<Memo>(program, factor->node, frame);
    if (IsUndefined(v)) return v;
    const double f = factor->exact ? static_cast<double>(v) : RoundToDouble(v);
    if (factor->mark == TimesMark) {
      product = MultiplyRounded(product, f);
    } else {
      // Tested after rounding, so a divisor that rounds to zero counts as zero. The result is
      // undefined, not a fault, even when the product so far is 0.
      if (f == 0) return kUndefinedValue;
      product = DivideRounded(product, f);
    }
  }
  return product;
}

}  // namespace

// Evaluates the node at index with its operands from left to right. An undefined result comes back
// as a NaN; faults leave as ArithmeticError. The recursion is as deep as the nodes are nested.
template <bool Memo>
Extended Run(const Program& program, std::uint32_t index, const Frame& frame) {
  const Node& node = program.nodes[index];
  switch (node.kind) {
    case NodeKind::Held:
      return RunHeld(program, node, frame);
    case NodeKind::Variable:
      return frame.xyz[static_cast<int>(node.variable)];
    case NodeKind::Sum:
      return RunSum<Memo>(program, node, frame);
    // A single node is a bare negation and keeps the operand's Extended value, where RunProduct
    // would round it to Double.
    case NodeKind::Product: {
      // A negated undefined value stays a NaN.
      if (node.single) return -RunOperand<Memo>(program, program.operands[node.first].node, frame);
      const Extended product = RunProduct<Memo>(program, node, frame);
      return node.negate ? -product : product;
    }
    case NodeKind::Power: {
      // Unlike a sum, a power evaluates both operands even if the base is undefined, so a fault in
      // the exponent is still thrown.
      const Extended base = RunOperand<Memo>(program, program.operands[node.first].node, frame);
      const Extended exponent =
          RunOperand<Memo>(program, program.operands[node.first + 1].node, frame);
      return PowerOf<Memo>(base, exponent, frame);
    }
    case NodeKind::Function: {
      const Extended argument = RunOperand<Memo>(program, program.operands[node.first].node, frame);
      if (IsUndefined(argument)) return argument;
      return FunctionOf(program.functions[node.function], argument);
    }
  }
  return kUndefinedValue;
}

// The template is defined in this source file, so both forms are instantiated here for callers
// elsewhere, such as the plane code, which fills its caches with the memo and reads samples
// without it.
template Extended Run<false>(const Program&, std::uint32_t, const Frame&);
template Extended Run<true>(const Program&, std::uint32_t, const Frame&);

// One buffer for each nesting depth, which grows and is reused. Adding depths may move the inner
// vectors, but moving keeps their storage, so a pointer handed out for a shallower depth stays
// valid. Old contents remain, so the caller must write each entry before reading it.
double* AcrossRunner::Doubles(std::size_t depth) {
  if (doubles_.size() <= depth) doubles_.resize(depth + 1);
  std::vector<double>& buffer = doubles_[depth];
  if (buffer.size() < values_.size()) buffer.resize(values_.size());
  return buffer.data();
}

// Grows like Doubles, for the two kinds of node whose values stay Extended: bare negations and
// functions.
Extended* AcrossRunner::Extendeds(std::size_t depth) {
  if (extendeds_.size() <= depth) extendeds_.resize(depth + 1);
  std::vector<Extended>& buffer = extendeds_[depth];
  if (buffer.size() < values_.size()) buffer.resize(values_.size());
  return buffer.data();
}

// step(i, result[i]) at every point; a point whose step faults is left undefined, to be run
// alone.
template <typename Number, typename Step>
void AcrossRunner::EachPoint(Number* result, Step step) {
  for (std::size_t i = 0; i < values_.size(); ++i) {
    // The try sits inside the loop so that a fault at one point leaves the others running. The NaN
    // stored for it makes later steps of the same sum or product skip that point.
    try {
      step(i, result[i]);
    } catch (const ArithmeticError&) {
      redo_[i] = 1;
      result[i] = kUndefinedValue;
    }
  }
}

// The held running totals of a sum or product as Doubles, undefined ones as NaNs.
void AcrossRunner::StartsOf(const Values& start, double* r) const {
  const std::size_t n = values_.size();
  // A step of 0 means one value shared by all points, so only entry 0 may be read; otherwise there
  // is one entry a point.
  if (start.step == 0) {
    std::fill(r, r + n,
              start.doubles ? start.doubles[0] : static_cast<double>(start.extended[0]));
  } else if (start.doubles) {
    std::copy_n(start.doubles, n, r);
  } else {
    for (std::size_t i = 0; i < n; ++i) r[i] = static_cast<double>(start.extended[i]);
  }
}

// The node's values at every point, in the buffers of depth where computed; its operands take
// the buffers of the depths below. The steps are Run's, point by point; a sum or product whose
// total is undefined at a point (a NaN, which no defined total is) takes no further step there.
AcrossRunner::Values AcrossRunner::ValuesOf(std::uint32_t index, std::size_t depth) {
  // Static because the returned Values keep a pointer to it after this call ends.
  static constexpr double kUndefined = std::numeric_limits<double>::quiet_NaN();
  const Program& program = *program_;
  const Node& node = program.nodes[index];
  const std::size_t n = values_.size();
  // Multiplying by the step serves both layouts: step 0 keeps reading entry 0, step 1 walks along
  // the points.
  const auto at = [](const Values& v, std::size_t i) -> Extended {
    return v.doubles ? v.doubles[i * v.step] : v.extended[i * v.step];
  };
  switch (node.kind) {
    case NodeKind::Held: {
      const Held& held = HeldAt(program, node.source, node.entry, *frame_);
      if (held.fault != 0) {
        // Throwing here could be wrong, since Run may stop at an undefined term before it reads
        // this value. All points are therefore marked to be run alone, which settles whether the
        // fault is reached.
        allRedo_ = true;
        return {&kUndefined, nullptr, 0};
      }
      return {nullptr, &held.value, 0};
    }
    case NodeKind::Variable:
      // Other variables are fixed for the whole run and come from the frame; the frame's entry for
      // the running variable is not read.
      if (node.variable != variable_)
        return {&frame_->xyz[static_cast<int>(node.variable)], nullptr, 0};
      return {values_.data(), nullptr, 1};
    case NodeKind::Sum: {
      // Taken before the operands are evaluated, which is fine because they write only to deeper
      // buffers.
      double* const r = Doubles(depth);
      const Operand* term = program.operands.data() + node.first;
      const Operand* const end = term + node.count;
      if (node.prefixed) {
        StartsOf(ValuesOf(term->node, depth + 1), r);
        ++term;
      } else if (term != end) {
        const Values first = ValuesOf(term->node, depth + 1);
        const bool exact = term->exact;
        const bool plus = term->mark == PlusMark;
        // Choosing a sign cannot fault, so this loop needs no try. An undefined value needs no
        // test either: a NaN is not equal to 0 and stays a NaN as f or -f.
        if (exact && first.doubles != nullptr) {
          // A Double that is a Double already: 0.0 + f or 0.0 - f.
          for (std::size_t i = 0; i < n; ++i) {
            const double f = first.doubles[i * first.step];
            r[i] = f == 0 ? 0.0 : plus ? f : -f;
          }
        } else {
          EachPoint(r, [&](std::size_t i, double& sum) {
            const Extended v = at(first, i);
            if (IsUndefined(v)) {
              sum = kUndefined;
              return;
            }
            const double f = exact ? static_cast<double>(v) : RoundToDouble(v);
            sum = f == 0 ? 0.0 : plus ? f : -f;
          });
        }
        ++term;
      } else {
        std::fill(r, r + n, 0.0);
      }
      for (; term != end; ++term) {
        // The term is computed at all points, even where the sum is already undefined. A fault
        // there marks the point although Run would not have reached it, and running it alone gives
        // the right outcome.
        const Values t = ValuesOf(term->node, depth + 1);
        const bool exact = term->exact;
        const bool plus = term->mark == PlusMark;
        EachPoint(r, [&](std::size_t i, double& sum) {
          // Only a NaN differs from itself, so this skips points that are undefined or have
          // faulted.
          if (sum != sum) return;
          const Extended v = at(t, i);
          if (IsUndefined(v)) {
            sum = kUndefined;
            return;
          }
          const double f = exact ? static_cast<double>(v) : RoundToDouble(v);
          sum = plus ? AddRounded(sum, f) : SubtractRounded(sum, f);
        });
      }
      return {r, nullptr, 1};
    }
    case NodeKind::Product: {
      const Operand* factor = program.operands.data() + node.first;
      if (node.single) {
        // A negated undefined value stays a NaN.
        const Values v = ValuesOf(factor->node, depth + 1);
        Extended* const r = Extendeds(depth);
        for (std::size_t i = 0; i < n; ++i) r[i] = -at(v, i);
        return {nullptr, r, 1};
      }
      double* const r = Doubles(depth);
      const Operand* const end = factor + node.count;
      if (node.prefixed) {
        StartsOf(ValuesOf(factor->node, depth + 1), r);
        ++factor;
      } else if (factor != end && factor->mark == TimesMark) {
        const Values first = ValuesOf(factor->node, depth + 1);
        const bool exact = factor->exact;
        EachPoint(r, [&](std::size_t i, double& product) {
          const Extended v = at(first, i);
          product = IsUndefined(v) ? kUndefined
                    : exact        ? static_cast<double>(v)
                                   : RoundToDouble(v);
        });
        ++factor;
      } else {
        // Reached with no factors or with a leading divisor, which the loop below then divides
        // into 1.0.
        std::fill(r, r + n, 1.0);
      }
      for (; factor != end; ++factor) {
        const Values t = ValuesOf(factor->node, depth + 1);
        const bool exact = factor->exact;
        const bool times = factor->mark == TimesMark;
        EachPoint(r, [&](std::size_t i, double& product) {
          if (product != product) return;
          const Extended v = at(t, i);
          if (IsUndefined(v)) {
            product = kUndefined;
            return;
          }
          const double f = exact ? static_cast<double>(v) : RoundToDouble(v);
          if (times) {
            product = MultiplyRounded(product, f);
          } else if (f == 0) {
            product = kUndefined;
          } else {
            product = DivideRounded(product, f);
          }
        });
      }
      if (node.negate) {
        // The sign comes after all the factors, as in Run; a NaN stays a NaN.
        for (std::size_t i = 0; i < n; ++i) r[i] = -r[i];
      }
      return {r, nullptr, 1};
    }
    case NodeKind::Power: {
      // A power's value is a Double.
      const Values base = ValuesOf(program.operands[node.first].node, depth + 1);
      // The base's values may lie in the buffer of depth + 1 and are still needed below, so the
      // exponent must start one depth further down. The base is finished with its own deeper
      // buffers by then.
      const Values exponent = ValuesOf(program.operands[node.first + 1].node, depth + 2);
      double* const r = Doubles(depth);
      // A step of 0 proves that the exponent is the same at all points, so one look at entry 0
      // settles the choice for the whole run.
      if (base.doubles != nullptr && exponent.step == 0 && at(exponent, 0) == 2) {
        // PowerOf's square of a finite Double: +0 for a zero, else the memo's square of its
        // magnitude, which is a Double already.
        PowerMemo& powers = *frame_->powers;
        EachPoint(r, [&](std::size_t i, double& power) {
          const double b = base.doubles[i * base.step];
          if (b == 0) {
            power = 0;
          } else if (std::fabs(b) <= std::numeric_limits<double>::max()) {
            power = powers(std::fabs(b), 2.0);
          } else {
            // An infinite or NaN base fails the comparison above and takes the general rules.
            power = static_cast<double>(PowerOf<true>(b, 2, *frame_));
          }
        });
        return {r, nullptr, 1};
      }
      EachPoint(r, [&](std::size_t i, double& power) {
        power = static_cast<double>(PowerOf<true>(at(base, i), at(exponent, i), *frame_));
      });
      return {r, nullptr, 1};
    }
    case NodeKind::Function: {
      const Values argument = ValuesOf(program.operands[node.first].node, depth + 1);
      const NamedFunction& function = program.functions[node.function];
      Extended* const r = Extendeds(depth);
      EachPoint(r, [&](std::size_t i, Extended& value) {
        const Extended v = at(argument, i);
        // Undefined arguments pass through, since FunctionOf expects a defined one.
        value = IsUndefined(v) ? v : FunctionOf(function, v);
      });
      return {nullptr, r, 1};
    }
  }
  return {&kUndefined, nullptr, 0};
}

// Evaluates the node at each of values, taken by variable. redo needs room for values.size()
// marks; a 1 means the result there is not usable and the point must be run alone. Returns whether
// there is such a point. The results may point into values, the frame or the held caches, so read
// them before any of these change or the next run starts.
bool AcrossRunner::Run(const Program& program, std::uint32_t index, const Frame& frame,
                       Variable variable, std::span<const double> values, std::uint8_t* redo) {
  program_ = &program;
  frame_ = &frame;
  variable_ = variable;
  values_ = values;
  redo_ = redo;
  allRedo_ = false;
  const std::size_t n = values.size();
  std::fill(redo, redo + n, std::uint8_t{0});
  result_ = ValuesOf(index, 0);
  // A fault in a shared held value overrides the marks of single points.
  if (allRedo_) {
    std::fill(redo, redo + n, std::uint8_t{1});
    return true;
  }
  return std::find(redo, redo + n, std::uint8_t{1}) != redo + n;
}

// A table with one slot for each hash value: a new pair overwrites whatever shared its slot, which
// costs time later but not correctness. The base must be positive, as Positive requires.
double PowerMemo::operator()(double base, double exponent) {
  constexpr std::size_t kEntries = 1024;
  if (entries_.empty()) entries_.resize(kEntries);
  // Keys are compared as bit patterns, so a hit means exactly the same arguments.
  const auto b = std::bit_cast<std::uint64_t>(base);
  const auto e = std::bit_cast<std::uint64_t>(exponent);
  const std::uint64_t hash = (b ^ (e * 0x9e3779b97f4a7c15u)) * 0xff51afd7ed558ccdu;
  // The shift keeps the top 10 bits of 64, an index from 0 to 1023. It must change together with
  // kEntries.
  Entry& entry = entries_[hash >> 54];
  // An entry from another generation counts as a miss, so a change of generation_ empties the
  // table without clearing it.
  if (entry.generation == generation_ && entry.base == b && entry.exponent == e) return entry.value;
  // Computed before the slot is written, so a throw leaves the old entry whole.
  const double value = Positive(base, exponent);
  entry = {b, e, value, generation_};
  return value;
}

}  // namespace compiled

CompiledExpr::CompiledExpr(std::string text) : text_(std::move(text)) {
  auto program = std::make_unique<compiled::Program>();
  // If compiling fails, program_ stays null, and that is what the methods below test. The text is
  // kept in either case.
  if (compiled::Compile(text_, *program)) program_ = std::move(program);
}

// Defaulted here, where the compiled types are complete, because destroying what a unique_ptr owns
// requires that.
CompiledExpr::~CompiledExpr() = default;
CompiledExpr::CompiledExpr(CompiledExpr&&) noexcept = default;
CompiledExpr& CompiledExpr::operator=(CompiledExpr&&) noexcept = default;

// Returns false if there is no compiled program. The first call builds and stores the filter
// although the method is const, so simultaneous calls on one object need outside synchronisation.
bool CompiledExpr::Approximate(double x, double y, double z, double& value, double& bound) const {
  if (!program_) return false;
  if (!filter_) {
    filter_ = std::make_unique<compiled::SignFilter>();
    filter_->Build(*program_);
    // Without a grid there are no section or column caches to pass: null pointers, no column
    // entries, and room for one point.
    filter_->Prepare(*program_, nullptr, nullptr, 0, 1);
  }
  const double xyz[3] = {x, y, z};
  return filter_->Point(xyz, value, bound);
}

// ys and zs must be at least as long as xs, and the three outputs need the same room. Without a
// program only ok is written.
void CompiledExpr::ApproximateEach(std::span<const double> xs, std::span<const double> ys,
                                   std::span<const double> zs, double* values, double* bounds,
                                   bool* ok) const {
  const std::size_t n = xs.size();
  if (!program_) {
    std::fill(ok, ok + n, false);
    return;
  }
  // Each run length has its own filter, since Prepare fixes the number of points; it is built once
  // and kept for later calls.
  const auto planned = [&](std::unique_ptr<compiled::SignFilter>& filter, std::size_t run) {
    if (!filter) {
      filter = std::make_unique<compiled::SignFilter>();
      filter->Build(*program_);
      filter->Prepare(*program_, nullptr, nullptr, 0, run);
    }
    return filter.get();
  };
  // With kLongRun + 1 points, the first pass takes kLongRun through the long filter and the second
  // takes the last one through the short filter. A remainder above kShortRun still uses the long
  // filter, with a smaller count.
  for (std::size_t first = 0; first < n;) {
    const std::size_t left = n - first;
    const bool isShort = left <= kShortRun;
    const compiled::SignFilter* const filter =
        isShort ? planned(shortFilter_, kShortRun) : planned(longFilter_, kLongRun);
    const std::size_t count = std::min(isShort ? kShortRun : kLongRun, left);
    const double* const xyz[3] = {xs.data() + first, ys.data() + first, zs.data() + first};
    // A refusal concerns this run alone, so only its flags are cleared and the other runs keep
    // theirs.
    if (!filter->Points(xyz, count, values + first, bounds + first, ok + first))
      std::fill(ok + first, ok + first + count, false);
    first += count;
  }
}

void CompiledExpr::Evaluate(EvalResult& result, double x, double y, double z) const {
  if (!program_) {
    EvaluateExpr(text_, result, x, y, z);
    return;
  }
  compiled::Frame frame;
  frame.xyz[0] = x;
  frame.xyz[1] = y;
  frame.xyz[2] = z;
  // Run without the memo needs no frame.powers, so the coordinates are all that is set here. An
  // ArithmeticError passes on to the caller.
  result = compiled::ResultOf(compiled::Run<false>(*program_, program_->root, frame));
}

}  // namespace sections
