#pragma once

#include <optional>
#include <string>

#include "common/axis.h"

namespace sections::cli {

// The largest client width or height the commands accept, in pixels.
inline constexpr int kMaxClientSize = 4096;
inline constexpr const char* kSizeRule = "width and height must be whole numbers from 1 to 4096";

// The whole text as a decimal integer (optional leading minus), or nothing.
std::optional<int> ParseInteger(const std::string& text);

// The scale, frequency and resolution of a drawing command.
struct DrawingParameters {
  int Scale = 0;  // 0 until --scale is given
  int Frequency = 1;
  bool FrequencyGiven = false;  // whether --frequency was given
  int Resolution = 1;
};

// Whether option is --scale, --frequency or --resolution; its value is then stored in into, or
// why it is refused in why (non-empty).
bool ParseDrawingOption(const std::string& option, const std::string& value,
                        DrawingParameters& into, std::string& why);

// "x", "y" or "z" (either case) as a plane axis, or nothing.
std::optional<Axis> ParseAxis(const std::string& text);

// A client size for the layout: both within 1 .. kMaxClientSize, or nothing.
struct ClientSize {
  int Width = 0;
  int Height = 0;
};
std::optional<ClientSize> ParseClientSize(const std::string& width, const std::string& height);
// "WIDTHxHEIGHT".
std::optional<ClientSize> ParseClientSize(const std::string& text);

// Whether the scale n can be laid out and drawn at this size; if not, writes why to stderr,
// naming the largest scale the size can draw. n must be at least 1.
bool CheckDrawable(int n, const ClientSize& size);

}  // namespace sections::cli
