#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sections {

// A 24-bit platform colour value: red in the low byte, then green, then blue.
using TColor = std::uint32_t;

constexpr unsigned RedOf(TColor c) {
  return c & 0xFFu;
}
constexpr unsigned GreenOf(TColor c) {
  return (c >> 8) & 0xFFu;
}
constexpr unsigned BlueOf(TColor c) {
  return (c >> 16) & 0xFFu;
}

// The relative luminance of a colour (WCAG 2): its linear sRGB channels, weighted.
inline double RelativeLuminance(TColor c) {
  const auto linear = [](unsigned channel) {
    const double v = channel / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(RedOf(c)) + 0.7152 * linear(GreenOf(c)) + 0.0722 * linear(BlueOf(c));
}

// The contrast ratio of two colours (WCAG 2), from 1 (the same) to 21 (black on white).
inline double ContrastRatio(TColor a, TColor b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;

}  // namespace sections
