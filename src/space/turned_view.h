#pragma once

#include <span>
#include <vector>

#include "common/color.h"
#include "scene/display_list.h"
#include "space/camera.h"
#include "space/projection.h"
#include "space/space_section.h"

namespace sections {

// The explorer's current plane and section, highlighted in white over the turned view.
struct SpaceOverlay {
  sections::Axis Axis = sections::Axis::Z;
  double Level = 0;
  std::vector<std::vector<SpacePoint>> Curves;
  std::vector<SpacePoint> Points;
};

// What the turned view shows: the box, the sections in the order drawn, perhaps the explorer's
// overlay, on a picture of the section window's client size.
struct TurnedScene {
  SpaceBox Box;
  int Width = kDesignClientWidth;
  int Height = kDesignClientHeight;
  TColor Background = clGray;
  std::span<const SpaceSection* const> Sections;
  const SpaceOverlay* Overlay = nullptr;
};

// The depth cue: the share of the background mixed into a colour at depth (-1 near ... +1 far
// side of the box's sphere), from 0 up to kFarthestFade, in kDepthBands steps.
inline constexpr int kDepthBands = 8;
inline constexpr double kFarthestFade = 0.6;
int DepthBand(double depth);
TColor Faded(TColor color, TColor background, int band);

// How far, in scale units, a curve may be straightened so that on the picture of this size it
// stays within kCurveTolerancePx of where it was, from every side at the camera's zoom and
// perspective: the projection shrinks no distance more than by its scale.
inline constexpr double kCurveTolerancePx = 0.25;
double CurveTolerance(const SpaceBox& box, const Camera& camera, int width, int height);

// The turned view as a display list of the picture's size: the background, then the box's edges,
// the axes with a dot at every unit, the sections in their colours and the overlay, all as
// antialiased strokes, farther parts drawn first and fainter; then the numbers and the axis
// letters, no two of them overlapping (an axis seen end on has no numbers); nothing outside the
// picture area (PictureArea), however far the zoom enlarges the box.
DisplayList DrawTurnedView(const TurnedScene& scene, const Camera& camera);

// The number labels' font (the oblique view's numbers are 12 points, these 10).
inline constexpr int kNumberPixels = 13;
inline constexpr int kLetterPixels = 16;

}  // namespace sections
