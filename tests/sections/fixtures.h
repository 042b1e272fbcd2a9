#pragma once

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "scene/canvas.h"
#include "scene/layout.h"
#include "sections/frames.h"
#include "sections/section_state.h"
#include "sections/section_view.h"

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
  state.Resolution = 1;
  state.SurfaceExpr = expr;
  return state;
}
inline constexpr int kSmallCanvas = 48;

// The state of the section window at its design size with scale n, laid out.
inline SectionState DesignState(int n, const std::string& expr) {
  SectionState state;
  state.ScaleN = n;
  state.Resolution = 1;
  state.Frequency = 1;
  state.SurfaceExpr = expr;
  state.Layout = ComputeLayout(n, state.ClientWidth, state.ClientHeight);
  return state;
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

// Records every call as a line of text; OnPump, when set, runs inside ProcessMessages as a
// command delivered there would. Its background is not clGray, so that hiding the labels shows
// whether the window's own colour was asked for.
class RecordingView : public SectionView {
 public:
  static constexpr TColor kBackground = 0x405060;

  void SetLabel1FontColor(TColor color) override { Log("Label1.Font.Color", color); }
  void SetLabel2FontColor(TColor color) override { Log("Label2.Font.Color", color); }
  void SetLabel1Caption(const std::string& text) override { calls.push_back("Label1 " + text); }
  void SetLabel2Caption(const std::string& text) override { calls.push_back("Label2 " + text); }
  TColor BackgroundColor() const override { return kBackground; }
  void ProcessMessages() override {
    calls.push_back("pump");
    ++pumps;
    if (OnPump) OnPump(pumps);
  }

  std::vector<std::string> calls;
  int pumps = 0;
  std::function<void(int pump)> OnPump;

 private:
  void Log(const char* what, TColor color) {
    calls.push_back(std::string(what) + " " + std::to_string(color));
  }
};

}  // namespace sections::testing
