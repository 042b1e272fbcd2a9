#pragma once

#include <iosfwd>
#include <string>

#include "common/axis.h"

namespace sections {

// What a drawn section consists of: closed curves, open curves (ending at the grid's edge or
// at a place where F is undefined or jumps), and isolated points; and the places where the
// program could not decide what it consists of (see undecided.h). Empty when all are 0.
struct SectionClass {
  int Closed = 0;
  int Open = 0;
  int Points = 0;
  int Uncertain = 0;
  bool Empty() const { return Closed == 0 && Open == 0 && Points == 0 && Uncertain == 0; }
  friend bool operator==(const SectionClass&, const SectionClass&) = default;
};
std::ostream& operator<<(std::ostream& out, const SectionClass& sectionClass);

// The words a language uses for the parts of a classification.
struct SectionClassWords {
  const char* Empty;      // "empty"
  const char* Closed;     // "closed"
  const char* Open;       // "open"
  const char* Point;      // "point": one isolated point
  const char* Points;     // "points": more than one, followed by the count
  const char* Uncertain;  // "uncertain": places not decided, followed by the count
};
inline constexpr SectionClassWords kEnglishClassWords{"empty", "closed", "open",
                                                      "point", "points", "uncertain"};

// "empty", or the non-zero parts in the order closed, open, points, uncertain, joined by ", ":
// "closed 1", "open 2", "point", "closed 1, points 2", "uncertain 1" (UTF-8, in the words
// given).
std::string SectionClassText(const SectionClass& sectionClass,
                             const SectionClassWords& words = kEnglishClassWords);

// What DrawSection found in one section besides its pixels.
struct SectionResult {
  sections::Axis Axis = sections::Axis::X;
  double Level = 0;
  SectionClass Class;
  // Sign changes that were not taken for crossings: F jumps across a pole, an undefined gap
  // lies between the two samples, or the samples could not tell (the test faulted or was
  // inconclusive). Each pair of grid points is counted once.
  int Jumps = 0;
  int Gaps = 0;
  int Uncertain = 0;
  // Touching zeros drawn: points and lines where |F| reaches 0 (to the touching search's one
  // threshold) without a change of sign.
  int TouchingPoints = 0;
  int TouchingLines = 0;
  friend bool operator==(const SectionResult&, const SectionResult&) = default;
};
std::ostream& operator<<(std::ostream& out, const SectionResult& result);

// "z=0.500 closed 1": the plane, h with three decimals, and the English classification.
std::string DescribeSection(const SectionResult& result);

}  // namespace sections
