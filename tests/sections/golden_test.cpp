// The sample surface's pictures, pinned by a hash of every pixel: any change to sampling, the
// scan, the tracer or the drawing order that moves a single pixel of the default program fails
// here, whatever the change meant to do.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "scene/box.h"
#include "sections/section_observer.h"
#include "sections/sweep.h"

namespace sections {
namespace {

// FNV-1a over the colour of every pixel, row by row.
std::uint64_t PictureHash(const Canvas& canvas) {
  std::uint64_t hash = 14695981039346656037ull;
  for (int row = 0; row < canvas.Height(); ++row) {
    for (int column = 0; column < canvas.Width(); ++column) {
      std::uint32_t color = canvas.Pixel(column, row);
      for (int byte = 0; byte < 3; ++byte) {
        hash = (hash ^ ((color >> (8 * byte)) & 0xFFu)) * 1099511628211ull;
      }
    }
  }
  return hash;
}

struct GoldenCase {
  const char* name;
  int scale;
  int frequency;
  int resolution;
  std::vector<Axis> sweeps;
  // Single sections drawn after the sweeps: axis and offset in pixels.
  std::vector<std::pair<Axis, int>> sections;
  std::uint64_t hash;
};

// The section window's picture at its design size: the box as the hand-over draws it, then the
// sweeps in order, each pressed as its button is; with checks Always, every sign change is
// decided and every plane searched for touching zeros, which the sample's form rules out.
std::uint64_t Render(const GoldenCase& c, CheckScope checks = CheckScope::Auto) {
  SectionState state;
  state.Options.CrossingChecks = checks;
  state.Options.TouchingChecks = checks;
  state.Parameters.ScaleN = c.scale;
  state.Parameters.Frequency = c.frequency;
  state.Parameters.Resolution = c.resolution;
  state.Parameters.SurfaceExpr = kSampleSurfaceExpr;
  Canvas canvas(state.ClientWidth, state.ClientHeight);
  DrawBox(canvas, ComputeLayout(c.scale, state.ClientWidth, state.ClientHeight));
  SectionObserver view;
  for (Axis axis : c.sweeps) {
    SetCommandFlag(state, SweepCommand(axis));
    RunSweep(state, canvas, view, axis);
  }
  for (const auto& [axis, offset] : c.sections) {
    DrawSingleSection(state, canvas, view, axis, offset);
  }
  return PictureHash(canvas);
}

TEST(SamplePictures, EveryPixelAsPinned) {
  const GoldenCase cases[] = {
      {"N5_F2_R1_x", 5, 2, 1, {Axis::X}, {}, 0x8327ea72e3d4c2a7},
      {"N5_F2_R1_y", 5, 2, 1, {Axis::Y}, {}, 0x7ac8e1dfbe5a3623},
      {"N5_F2_R1_z", 5, 2, 1, {Axis::Z}, {}, 0x3dbd1f244058fe35},
      {"N5_F2_R1_xyz", 5, 2, 1, {Axis::X, Axis::Y, Axis::Z}, {}, 0x7489a7adb467791d},
      {"N5_F1_R20_zyx", 5, 1, 20, {Axis::Z, Axis::Y, Axis::X}, {}, 0xb5fcd9e8bff38b79},
      {"N2_F67_R20_y", 2, 67, 20, {Axis::Y}, {}, 0xa77c1da93fad27f0},
      {"N2_F10_R5_xz", 2, 10, 5, {Axis::X, Axis::Z}, {}, 0x066521cfb6ef2f9f},
      {"N3_F4_R2_yx", 3, 4, 2, {Axis::Y, Axis::X}, {}, 0x6675d226b448e444},
      {"N10_F3_R10_zx", 10, 3, 10, {Axis::Z, Axis::X}, {}, 0x176576a5861faf2c},
      {"N50_F1_R4_xyz", 50, 1, 4, {Axis::X, Axis::Y, Axis::Z}, {}, 0x8583a1d9f3bb9719},
      {"N134_F1_R1_xyz", 134, 1, 1, {Axis::X, Axis::Y, Axis::Z}, {}, 0xa5b28687af70a313},
      {"N5_single_sections",
       5,
       1,
       1,
       {},
       {{Axis::Z, 13}, {Axis::X, -26}, {Axis::Y, 0}},
       0x804732bcf9ecd43d},
  };
  for (const GoldenCase& c : cases) {
    const std::uint64_t hash = Render(c);
    EXPECT_EQ(hash, c.hash) << c.name << std::hex << " hashes to 0x" << hash;
    const std::uint64_t checked = Render(c, CheckScope::Always);
    EXPECT_EQ(checked, c.hash) << c.name << " with every check made" << std::hex << " hashes to 0x"
                               << checked;
  }
}

}  // namespace
}  // namespace sections
