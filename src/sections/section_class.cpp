/*
 * Turns a section's findings into one line of text. Streaming a SectionResult goes through
 * DescribeSection, which sets the plane before the text from SectionClassText, and then appends
 * the counts kept beside the classification.
 */
#include "sections/section_class.h"

#include <ostream>

#include "expr/format_value.h"

namespace sections {

std::string SectionClassText(const SectionClass& sectionClass, const SectionClassWords& words) {
  if (sectionClass.Empty()) return words.Empty;
  std::string text;
  // The separator depends on text already holding a part, so zero counts leave no stray comma:
  // Open 2 and Points 1 alone give "open 2, point".
  const auto add = [&text](const std::string& part) {
    if (!text.empty()) text += ", ";
    text += part;
  };
  if (sectionClass.Closed > 0)
    add(std::string(words.Closed) + " " + std::to_string(sectionClass.Closed));
  if (sectionClass.Open > 0) add(std::string(words.Open) + " " + std::to_string(sectionClass.Open));
  if (sectionClass.Points == 1) add(words.Point);
  if (sectionClass.Points > 1)
    add(std::string(words.Points) + " " + std::to_string(sectionClass.Points));
  if (sectionClass.Uncertain > 0)
    add(std::string(words.Uncertain) + " " + std::to_string(sectionClass.Uncertain));
  return text;
}

std::ostream& operator<<(std::ostream& out, const SectionClass& sectionClass) {
  return out << SectionClassText(sectionClass);
}

std::ostream& operator<<(std::ostream& out, const SectionResult& result) {
  return out << DescribeSection(result) << " (jumps " << result.Jumps << ", gaps " << result.Gaps
             << ", uncertain " << result.Uncertain << ", touching points " << result.TouchingPoints
             << ", lines " << result.TouchingLines << ')';
}

std::string DescribeSection(const SectionResult& result) {
  // The shift to lower case holds only for a capital letter: 'Z' is 25 past 'A', which gives 'z'.
  const char letter = static_cast<char>(AxisLetter(result.Axis) - 'A' + 'a');
  return std::string(1, letter) + "=" + FormatValue(result.Level) + " " +
         SectionClassText(result.Class);
}

}  // namespace sections
