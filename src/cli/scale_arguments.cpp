/*
 * Turns command-line text into checked numbers, sizes, axes and drawing parameters. Sizes and
 * drawing options both pass through the same integer reader, which gives an empty optional rather
 * than a partly read value. Refusals travel in two ways: the option parser fills a string for its
 * caller, while the check of a scale against a size writes to stderr itself.
 */
#include "cli/scale_arguments.h"

#include <algorithm>
#include <iterator>

#include "sections/sweep.h"

#include <charconv>
#include <iostream>
#include <string>

#include "scene/layout.h"

namespace sections::cli {

std::optional<int> ParseInteger(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  // Overflow comes back as an error, and text left over shows as stop short of end: "12px" stops
  // after two characters and is refused.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::optional<ClientSize> ParseClientSize(const std::string& width, const std::string& height) {
  const std::optional<int> w = ParseInteger(width);
  const std::optional<int> h = ParseInteger(height);
  const auto fits = [](const std::optional<int>& v) {
    return v.has_value() && *v >= 1 && *v <= kMaxClientSize;
  };
  if (!fits(w) || !fits(h)) return std::nullopt;
  return ClientSize{*w, *h};
}

std::optional<ClientSize> ParseClientSize(const std::string& text) {
  // The split is at the first lower-case x, so "800x600x2" leaves "600x2" as the height, which
  // ParseInteger refuses.
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  return ParseClientSize(text.substr(0, x), text.substr(x + 1));
}

bool CheckDrawable(int n, const ClientSize& size) {
  const int largest = LargestDrawableScale(size.Width, size.Height);
  if (n <= largest) return true;
  std::cerr << "sections-cli: N = " << n << " is too large for a client area of " << size.Width
            << " x " << size.Height << ": ";
  if (largest == 0) {
    std::cerr << "it can draw no N at all\n";
  } else {
    std::cerr << "the largest N it can draw is " << largest << "\n";
  }
  return false;
}

bool ParseDrawingOption(const std::string& option, const std::string& value,
                        DrawingParameters& into, std::string& why) {
  const std::optional<int> number = ParseInteger(value);
  if (option == "--scale") {
    if (!number || *number < kSmallestScale)
      why = "N must be a whole number of at least " + std::to_string(kSmallestScale);
    else
      into.Scale = *number;
  } else if (option == "--frequency") {
    if (!number)
      why = "the frequency must be a whole number";
    else
      into.Frequency = *number;
    // Set even when the value is refused, so it tells that the option was given, not that
    // Frequency changed.
    into.FrequencyGiven = true;
  } else if (option == "--resolution") {
    if (!number || !IsResolution(*number))
      why = kResolutionRefusal;
    else
      into.Resolution = *number;
  } else {
    // False means only that the option is not one of these three; a refused value still returns
    // true, with why filled.
    return false;
  }
  return true;
}

std::optional<Axis> ParseAxis(const std::string& text) {
  if (text == "x" || text == "X") return Axis::X;
  if (text == "y" || text == "Y") return Axis::Y;
  if (text == "z" || text == "Z") return Axis::Z;
  return std::nullopt;
}

}  // namespace sections::cli
