// The canvas's hot paths and the scene drawn after every section of a sweep.
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "scene/box.h"
#include "scene/canvas.h"
#include "scene/layout.h"
#include "scene/picture_file.h"

namespace sections {
namespace {

// One read and one write per pixel of the X plane's grid at N = 5, as the scan and tracer do.
void BM_PixelReadWrite(benchmark::State& state) {
  Canvas canvas(kDesignClientWidth, kDesignClientHeight);
  const Layout l = ComputeLayout(5, kDesignClientWidth, kDesignClientHeight);
  for (auto _ : state) {
    for (int y = l.PlaneTop; y <= l.PlaneBottom; ++y) {
      for (int x = l.PlaneLeft; x <= l.PlaneRight; ++x) {
        if (canvas.Pixel(x, y) != 255) canvas.SetPixel(x, y + 1, 255);
      }
    }
    benchmark::DoNotOptimize(canvas.Pixel(0, 0));
  }
  state.SetItemsProcessed(state.iterations() * (l.PlaneRight - l.PlaneLeft + 1) *
                          (l.PlaneBottom - l.PlaneTop + 1));
}
BENCHMARK(BM_PixelReadWrite);

void BM_DrawBox(benchmark::State& state) {
  const Layout l =
      ComputeLayout(static_cast<int>(state.range(0)), kDesignClientWidth, kDesignClientHeight);
  Canvas canvas(kDesignClientWidth, kDesignClientHeight);
  for (auto _ : state) DrawBox(canvas, l);
}
BENCHMARK(BM_DrawBox)->Arg(5)->Arg(134)->Unit(benchmark::kMillisecond);

void BM_DrawAxes(benchmark::State& state) {
  const Layout l =
      ComputeLayout(static_cast<int>(state.range(0)), kDesignClientWidth, kDesignClientHeight);
  Canvas canvas(kDesignClientWidth, kDesignClientHeight);
  DrawBox(canvas, l);
  for (auto _ : state) DrawAxes(canvas, l);
}
BENCHMARK(BM_DrawAxes)->Arg(2)->Arg(5)->Arg(134)->Unit(benchmark::kMillisecond);

// The same through the stamp the sweeps use, once recorded.
void BM_AxesStamp(benchmark::State& state) {
  Canvas canvas(795, 548);
  const Layout layout = ComputeLayout(static_cast<int>(state.range(0)), 795, 548);
  AxesStamp stamp;
  for (int i = 0; i <= AxesStamp::kDrawsBeforeRecording; ++i) stamp.Draw(canvas, layout);
  for (auto _ : state) stamp.Draw(canvas, layout);
}
BENCHMARK(BM_AxesStamp)->Arg(2)->Arg(5)->Arg(134)->Unit(benchmark::kMillisecond);

// The window's paint event: the whole picture onto a screen-format image, through a copy or
// straight from the canvas.
void BM_PaintPicture(benchmark::State& state) {
  Canvas canvas(kDesignClientWidth, kDesignClientHeight);
  DrawBox(canvas, ComputeLayout(5, kDesignClientWidth, kDesignClientHeight));
  QImage screen(kDesignClientWidth, kDesignClientHeight, QImage::Format_RGB32);
  const bool copy = state.range(0) == 0;
  for (auto _ : state) {
    QPainter painter(&screen);
    painter.drawImage(0, 0, copy ? canvas.ToImage() : canvas.View());
  }
  state.SetLabel(copy ? "ToImage" : "View");
}
BENCHMARK(BM_PaintPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A PNG file's bytes of the box at N = 2 (as `sections-cli render` of an empty box writes), or
// of the box with a sweep's worth of lines on it: the encoder that every saved picture ends with.
void BM_PngBytes(benchmark::State& state) {
  Canvas canvas(kDesignClientWidth, kDesignClientHeight);
  const Layout l = ComputeLayout(2, kDesignClientWidth, kDesignClientHeight);
  DrawBox(canvas, l);
  if (state.range(0) == 1) {
    for (int y = l.PlaneTop; y <= l.PlaneBottom; y += 3) {
      for (int x = l.PlaneLeft; x <= l.PlaneRight; ++x) canvas.SetPixel(x, y + (x / 7) % 3, 255);
    }
  }
  const PictureInfo info{"2*z-x^2+y^2 = 0", "sections-cli render --scale 2 -o e.png", {}};
  std::size_t size = 0;
  for (auto _ : state)
    size = static_cast<std::size_t>(PictureBytes(canvas, PictureFormat::Png, info).size());
  state.counters["bytes"] = static_cast<double>(size);
  state.SetLabel(state.range(0) == 1 ? "lines" : "box");
}
BENCHMARK(BM_PngBytes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sections
