#pragma once

// The plane specialiser behind PlaneEvaluator, private to the expression library: plane.cpp
// specialises a program and fills its caches, row_kernels.cpp evaluates a row of signs.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "expr/compiled.h"
#include "expr/compiled/filter.h"
#include "expr/compiled/program.h"

namespace sections::compiled {

// Which of the grid's column and row a node depends on, as bits.
inline constexpr std::uint8_t kColumnBit = 1;
inline constexpr std::uint8_t kRowBit = 2;
inline constexpr std::uint8_t kBothBits = kColumnBit | kRowBit;

// Sums of Doubles below this magnitude cannot overflow.
inline constexpr double kFarFromOverflow = 0x1p1020;
// A running total of up to 32 parts below this magnitude stays below kFarFromOverflow.
inline constexpr double kModest = 0x1p1000;

class Plane {
 public:
  // source is the compiled program of text, or null when text is not compiled; both must
  // outlive the plane.
  Plane(const std::string& text, const Program* source, Variable column, Variable row);

  void Prepare(double fixed, std::span<const double> columns, std::span<const double> rows);
  void Evaluate(EvalResult& result, std::size_t column, std::size_t row) const;
  void SignRow(std::size_t row, std::int8_t* signs) const;
  bool HeldPartsOnly() const {
    return source_ != nullptr && (tailed_ || program_.nodes[program_.root].kind == NodeKind::Held);
  }

  // The specialised program (empty when the text is not compiled), for tests and debugging.
  const Program& Specialised() const { return program_; }
  const std::string& Text() const { return text_; }

 private:
  // The held start or an operand after it, when the root is a sum or product of held parts
  // only: a row then costs one running-total step per term and column. A part held per column,
  // per section or as a number is kept for every column, a term rounded to Double as the running
  // total rounds it right after evaluating it (the start is a Double already); a NaN stands for
  // an undefined part or, where faults[i] is set, a fault. A part held per row is looked up
  // once per row.
  struct TailTerm {
    char mark = 0;
    HeldSource source = HeldSource::Literal;
    std::uint32_t entry = 0;
    std::vector<double> values;
    std::vector<std::uint8_t> faults;
    // The columns where the value is a NaN or not below kModest, too large for a plain
    // comparison.
    std::vector<std::uint32_t> special;
  };
  // A part as one column meets it: its value, or the sign the evaluation stops with (kPending
  // while it goes on). Left uninitialised by default: a row fills only the parts it looks up.
  struct PartValue {
    double value;
    std::int8_t stop;
  };
  // Sums with more parts than this take the interpreter.
  static constexpr std::size_t kMaxTailParts = 32;

  // plane.cpp: the specialiser.
  std::uint32_t Specialise(std::uint32_t node, std::uint8_t target);
  std::uint32_t Rewrite(const Node& node, std::uint32_t count, std::uint8_t target);
  std::uint32_t AddHeld(HeldSource source, std::uint32_t node, std::uint32_t leading);
  std::vector<std::uint32_t>& FillsOf(HeldSource source);
  void FindTail();
  void FillOne(std::uint32_t fill, const Frame& frame, Held& held);
  void FillAll(const std::vector<std::uint32_t>& fills, Frame& frame, Held* out);
  void FillAcross(const std::vector<std::uint32_t>& fills, Frame& frame, Variable variable,
                  std::span<const double> values, std::vector<Held>& out);
  Frame RowFrame(std::size_t row) const;
  std::int8_t SignOf(const Frame& frame) const;

  // row_kernels.cpp: a row of signs from the tail.
  void RoundTails();
  void TailRow(std::size_t row, std::int8_t* signs) const;
  void SumRow(const PartValue* rowParts, std::int8_t* signs) const;
  void OneTermRow(double total, std::int8_t* signs) const;
  void ThresholdRow(const PartValue* rowParts, std::int8_t* signs) const;
  std::int8_t SumColumn(std::size_t column, const PartValue* rowParts) const;
  void ProductRow(double total, std::int8_t* signs) const;

  const std::string& text_;
  const Program* source_;
  Variable column_;
  Variable row_;
  Variable fixed_;
  std::vector<std::uint8_t> masks_;
  Program program_;
  // The nodes of program_ that fill the caches, one per entry.
  std::vector<std::uint32_t> sectionFills_;
  std::vector<std::uint32_t> columnFills_;
  std::vector<std::uint32_t> rowFills_;
  std::vector<Held> sectionHeld_;
  std::vector<Held> columnHeld_;
  std::vector<Held> rowHeld_;
  std::vector<HeldFault> heldFaults_;
  // The root as a held leading run and a tail of held terms, when it has that shape.
  bool tailed_ = false;
  Node root_;
  TailTerm start_;
  std::vector<TailTerm> tail_;
  // The one part of the tail (0 the start, k + 1 the k-th term) held per column, when every
  // other part held for all columns is a modest number; -1 otherwise.
  int thresholdPart_ = -1;
  // The least and the greatest of its values below kModest.
  std::array<double, 2> thresholdRange_{};
  // Whether each part is the start or added.
  std::array<bool, kMaxTailParts> adds_{};
  // The parts a row looks up (those not kept for every column), by index as above.
  std::vector<std::uint32_t> rowParts_;
  // For a threshold row, every part kept for all columns as its first column has it.
  std::array<double, kMaxTailParts> thresholdParts_{};
  PowerMemo powers_;
  // FillAcross's runner and its values and redo marks, fill by fill.
  AcrossRunner across_;
  std::vector<Extended> acrossValues_;
  std::vector<std::uint8_t> acrossRedo_;
  // Decides most signs of a row that the tail does not take.
  SignFilter filter_;
  double fixedValue_ = 0;
  std::vector<double> columnValues_;
  std::vector<double> rowValues_;
};

}  // namespace sections::compiled
