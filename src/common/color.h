#pragma once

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

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;

}  // namespace sections
