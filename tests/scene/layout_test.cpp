#include "scene/layout.h"

#include <climits>

#include <gtest/gtest.h>

namespace sections {
namespace {

struct LayoutRow {
  int n;
  Layout expected;
  int leftMostColumn;
  int bottomMostRow;
};

// The design size, 795 x 548, row by row, truncations included.
const LayoutRow kDesignRows[] = {
    {2, {1, 2, 1, 370, 201, 102, 67, 638, 335, 67}, 35, 402},
    {3, {1, 3, 1, 397, 132, 133, 44, 661, 220, 44}, 89, 264},
    {4, {2, 4, 2, 375, 198, 111, 66, 639, 330, 33}, 45, 396},
    {5, {3, 5, 3, 367, 234, 107, 78, 627, 390, 26}, 29, 468},
    {10, {6, 10, 6, 367, 234, 107, 78, 627, 390, 13}, 29, 468},
    {20, {13, 20, 13, 387, 234, 147, 78, 627, 390, 6}, 69, 468},
    {50, {41, 50, 41, 423, 246, 223, 82, 623, 410, 2}, 141, 492},
    {134, {83, 134, 83, 354, 249, 86, 83, 622, 415, 1}, 3, 498},
};

TEST(ComputeLayout, ReproducesTheDesignSizeTable) {
  for (const LayoutRow& row : kDesignRows) {
    SCOPED_TRACE(row.n);
    const Layout layout = ComputeLayout(row.n, kDesignClientWidth, kDesignClientHeight);
    EXPECT_EQ(layout, row.expected);
    EXPECT_EQ(Project(layout, layout.CountX, -layout.CountY, 0).X, row.leftMostColumn);
    EXPECT_EQ(Project(layout, layout.CountX, 0, -layout.CountZ).Y, row.bottomMostRow);
  }
}

TEST(ComputeLayout, LargestDrawableScaleIsTheLastWithAUnit) {
  EXPECT_EQ(LargestDrawableScale(kDesignClientWidth, kDesignClientHeight), 134);
  EXPECT_EQ(UnitPxFor(134, kDesignClientWidth, kDesignClientHeight), 1);
  EXPECT_EQ(UnitPxFor(135, kDesignClientWidth, kDesignClientHeight), 0);
  for (const int n : {0, -5, INT_MAX}) {
    EXPECT_EQ(UnitPxFor(n, kDesignClientWidth, kDesignClientHeight), 0) << n;
  }

  struct Case {
    int width, height, largest;
  };
  const Case cases[] = {
      {640, 480, 101}, {1024, 768, 173}, {94, 50, 1}, {93, 50, 0}, {795, 47, 0}, {0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    EXPECT_EQ(LargestDrawableScale(c.width, c.height), c.largest);
    if (c.largest > 0) {
      EXPECT_GE(UnitPxFor(c.largest, c.width, c.height), 1);
      EXPECT_EQ(UnitPxFor(c.largest + 1, c.width, c.height), 0);
    }
  }
}

// The box must touch the right end of the drawing area and row 0 exactly, and stay inside the
// drawing area everywhere, for every scale the size can draw.
TEST(ComputeLayout, BoxFitsTheDrawingAreaForEveryScale) {
  const std::pair<int, int> sizes[] = {
      {kDesignClientWidth, kDesignClientHeight}, {640, 480}, {1031, 777}};
  for (const auto& [width, height] : sizes) {
    const int largest = LargestDrawableScale(width, height);
    ASSERT_GT(largest, 2);
    for (int n = 2; n <= largest; ++n) {
      SCOPED_TRACE(testing::Message() << width << " x " << height << ", N = " << n);
      const Layout l = ComputeLayout(n, width, height);
      ASSERT_GE(l.UnitPx, 1);
      EXPECT_EQ(l.CountY, n);
      EXPECT_EQ(l.CountX, l.CountZ);
      EXPECT_EQ(Project(l, -l.CountX, l.CountY, 0).X, width - 90);
      EXPECT_EQ(Project(l, -l.CountX, 0, l.CountZ).Y, 0);
      const int bottom = Project(l, l.CountX, 0, -l.CountZ).Y;
      EXPECT_EQ(bottom, 6 * l.UnitPx * l.CountZ);
      EXPECT_LE(bottom, height - 50);
      EXPECT_GE(Project(l, l.CountX, -l.CountY, 0).X, 0);
      EXPECT_LE(2 * l.UnitPx * l.CountX, (height - 50) / 3);
      // The crossings of visible over hidden edges lie inside the silhouette, so the seven
      // polygons of the box are proper regions that do not overlap.
      const int d = l.UnitPx * l.CountX;
      EXPECT_LE(l.PlaneLeft + d, l.PlaneRight - d);
      EXPECT_LE(l.PlaneTop + d, l.PlaneBottom - d);
    }
  }
}

TEST(Project, PlaneBoundsAreTheProjectedCornersOfThePlaneXZero) {
  const Layout l = ComputeLayout(5, kDesignClientWidth, kDesignClientHeight);
  EXPECT_EQ(Project(l, 0, 0, 0), (Point{l.OriginX, l.OriginY}));
  EXPECT_EQ(Project(l, 0, -l.CountY, l.CountZ), (Point{l.PlaneLeft, l.PlaneTop}));
  EXPECT_EQ(Project(l, 0, l.CountY, -l.CountZ), (Point{l.PlaneRight, l.PlaneBottom}));
  // One unit of x moves UnitPx columns left and UnitPx rows down.
  EXPECT_EQ(Project(l, 1, 0, 0), (Point{l.OriginX - 26, l.OriginY + 26}));
}

}  // namespace
}  // namespace sections
