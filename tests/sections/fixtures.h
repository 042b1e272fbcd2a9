#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scene/canvas.h"
#include "scene/layout.h"
#include "sections/frames.h"
#include "sections/sampler.h"
#include "sections/section.h"
#include "sections/section_observer.h"
#include "sections/section_state.h"

namespace sections::testing {

// A 21 x 21 grid on an X plane: UnitPx 5, origin (20, 20), bounds 10 ... 30 both ways, so that
// y = (a - 20) / 10 and z = (20 - b) / 10 run from -1 to 1 in steps of 0.1, and at offset 0 grid
// point (a, b) is pixel (a, b) of a 48 x 48 canvas.
inline SectionState SmallGridState(const std::string& expr) {
  SectionState state;
  state.Layout.CountX = 1;
  state.Layout.CountY = 1;
  state.Layout.CountZ = 1;
  state.Layout.OriginX = 20;
  state.Layout.OriginY = 20;
  state.Layout.PlaneLeft = 10;
  state.Layout.PlaneTop = 10;
  state.Layout.PlaneRight = 30;
  state.Layout.PlaneBottom = 30;
  state.Layout.UnitPx = 5;
  state.Parameters.Resolution = 1;
  state.Parameters.SurfaceExpr = expr;
  return state;
}
inline constexpr int kSmallCanvas = 48;

// The state of the section window at its design size with scale n, laid out.
inline SectionState DesignState(int n, const std::string& expr) {
  SectionState state;
  state.Parameters.ScaleN = n;
  state.Parameters.Resolution = 1;
  state.Parameters.Frequency = 1;
  state.Parameters.SurfaceExpr = expr;
  state.Layout = ComputeLayout(n, state.ClientWidth, state.ClientHeight);
  return state;
}

// Every pixel of a picture, row by row, for comparing two.
inline std::vector<TColor> PixelsOf(const Canvas& canvas) {
  std::vector<TColor> pixels;
  for (int row = 0; row < canvas.Height(); ++row) {
    for (int column = 0; column < canvas.Width(); ++column)
      pixels.push_back(canvas.Pixel(column, row));
  }
  return pixels;
}

using PixelSet = std::set<std::pair<int, int>>;

inline PixelSet PixelsOfColor(const Canvas& canvas, TColor color) {
  PixelSet pixels;
  for (int row = 0; row < canvas.Height(); ++row) {
    for (int column = 0; column < canvas.Width(); ++column) {
      if (canvas.Pixel(column, row) == color) pixels.insert({column, row});
    }
  }
  return pixels;
}

// The grid points of the context's section whose pixel is in its colour, searched over the
// current plane bounds widened by two points on every side.
inline PixelSet PaintedPoints(const SectionContext& context) {
  const Layout& layout = context.State.Layout;
  PixelSet points;
  for (int b = layout.PlaneTop - 2; b <= layout.PlaneBottom + 2; ++b) {
    for (int a = layout.PlaneLeft - 2; a <= layout.PlaneRight + 2; ++a) {
      if (PixelAt(context, a, b) == context.Color) points.insert({a, b});
    }
  }
  return points;
}

inline void Fill(Canvas& canvas, TColor color) {
  for (int row = 0; row < canvas.Height(); ++row) {
    for (int column = 0; column < canvas.Width(); ++column) canvas.SetPixel(column, row, color);
  }
}

// Records every call as a line of text ("go on", "started y= -2.000", "finished y= -2.000") and
// lets "events" through as the section window does: once when asked to go on, three times when a
// section starts and twice when it finishes. OnPump, when set, runs at each of these pumps as a
// command delivered there would.
class RecordingView : public SectionObserver {
 public:
  bool GoOn() override {
    calls.push_back("go on");
    Pump();
    return true;
  }
  void SectionStarted(Axis axis, double level) override {
    calls.push_back("started " + SectionCaption(axis, level));
    for (int k = 0; k < 3; ++k) Pump();
  }
  void SectionFinished(const SectionResult& result) override {
    calls.push_back("finished " + SectionCaption(result.Axis, result.Level));
    for (int k = 0; k < 2; ++k) Pump();
  }

  std::vector<std::string> calls;
  int pumps = 0;
  std::function<void(int pump)> OnPump;

 private:
  void Pump() {
    ++pumps;
    if (OnPump) OnPump(pumps);
  }
};

// A section whose signs are a literal picture (see SignPicture) instead of an expression, for
// patterns that no short formula gives: on an X plane at offset 0, grid point (a, b) is pixel
// (a, b), the picture's top left sign is (0, 0), and its outer ring lies outside the plane
// bounds, where only the tracer's probes reach. A sample outside the picture throws.
class PictureSection {
 public:
  explicit PictureSection(std::string_view picture)
      : sampler_(SignPicture{picture, 0, 0}),
        canvas_(CountSigns(picture.substr(0, picture.find('\n'))), CountRows(picture)),
        state_(StateFor(canvas_)),
        context_(MakeSectionContext(state_, canvas_, Axis::X, 0, clRed)) {
    context_.Sampler = &sampler_;
    context_.Checks = nullptr;
  }
  PictureSection(const PictureSection&) = delete;
  PictureSection& operator=(const PictureSection&) = delete;

  const SectionContext& Context() const { return context_; }
  PixelSet Painted() const { return PixelsOfColor(canvas_, context_.Color); }

 private:
  static int CountSigns(std::string_view line) {
    return static_cast<int>(
        std::count_if(line.begin(), line.end(), [](char c) { return c != ' '; }));
  }
  static int CountRows(std::string_view picture) {
    int rows = 0;
    for (std::size_t start = 0; start < picture.size();) {
      const std::size_t end = std::min(picture.find('\n', start), picture.size());
      rows += CountSigns(picture.substr(start, end - start)) > 0;
      start = end + 1;
    }
    return rows;
  }
  static SectionState StateFor(const Canvas& canvas) {
    SectionState state;
    state.Layout.CountX = state.Layout.CountY = state.Layout.CountZ = 1;
    state.Layout.UnitPx = 1;
    state.Layout.PlaneLeft = 1;
    state.Layout.PlaneTop = 1;
    state.Layout.PlaneRight = canvas.Width() - 2;
    state.Layout.PlaneBottom = canvas.Height() - 2;
    state.Parameters.Resolution = 1;
    return state;
  }

  SectionSampler sampler_;
  Canvas canvas_;
  SectionState state_;
  SectionContext context_;
};

}  // namespace sections::testing
