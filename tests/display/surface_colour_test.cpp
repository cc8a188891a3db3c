/*
 * Checks how SurfaceColour turns a height in displayed units into a colour for each polygon mode,
 * with and without grey shading and the grey limit. The fixture holds one scale, which a test
 * adjusts before it calls SurfaceColour, so each test starts from the same 20-unit range. Solid
 * mode is compared with entries of the colour table, wire frame mode with a ramp worked out as
 * fractions. The last test uses a zero span and NaN to show that the lookup still ends on a table
 * entry.
 */
#include "display/surface_colour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "display/colour_table.h"

namespace qm::display {
namespace {

// Divides by 255.0 to bring a 0 to 255 channel into the 0 to 1 form that SurfaceColour returns.
SurfaceRgb TableRgb(int index) {
  const raster::Argb c = ColourTable()[static_cast<std::size_t>(index)];
  return {raster::RedOf(c) / 255.0, raster::GreenOf(c) / 255.0, raster::BlueOf(c) / 255.0};
}

void ExpectRgbNear(const SurfaceRgb& got, const SurfaceRgb& want, double tol = 1e-12) {
  EXPECT_NEAR(got.r, want.r, tol);
  EXPECT_NEAR(got.g, want.g, tol);
  EXPECT_NEAR(got.b, want.b, tol);
}

// Floor −10, top +10 displayed units: t = (h + 10) / 20.
class SurfaceColourTest : public ::testing::Test {
 protected:
  SurfaceColourTest() {
    scale.colourFloor = -10;
    scale.colourTop = 10;
    scale.waveLimit = 0.025;  // × 200 = ±5 displayed units
    scale.surfaceScale = 200;
  }
  // Inverts the t formula above, so t = 0.5 gives −10 + 0.5 × 20 = 0. It reads the scale at each
  // call and follows any change to the limits.
  double HeightAt(double t) const { return scale.colourFloor + t * scale.colourSpan(); }
  SurfaceColourScale scale;
};

TEST_F(SurfaceColourTest, AtAndBelowTheFloorIsDarkGreyInEveryMode) {
  for (PolygonMode mode : {PolygonMode::kSolid, PolygonMode::kWireFrame}) {
    for (bool grey : {false, true}) {
      SCOPED_TRACE(::testing::Message()
                   << "solid " << (mode == PolygonMode::kSolid) << " grey " << grey);
      scale.polygonMode = mode;
      scale.greyShading = grey;
      // The floor has a small margin: 0.001 above it still counts as floor, 0.01 does not. With
      // grey shading on, the floor colour still wins.
      EXPECT_EQ(SurfaceColour(-10 + 0.001, scale), kSurfaceFloorGrey);
      EXPECT_EQ(SurfaceColour(-50, scale), kSurfaceFloorGrey);
      EXPECT_NE(SurfaceColour(-10 + 0.01, scale), kSurfaceFloorGrey);
    }
  }
}

TEST_F(SurfaceColourTest, SolidModeIndexesTheColourTable) {
  scale.polygonMode = PolygonMode::kSolid;
  ExpectRgbNear(SurfaceColour(10, scale), TableRgb(300));  // the top
  ExpectRgbNear(SurfaceColour(25, scale), TableRgb(300));  // above the top: clamped
  ExpectRgbNear(SurfaceColour(0, scale), TableRgb(150));   // t = 0.5
  // 0.999 × 300 = 299.7, so entry 299 shows that the index is truncated, not rounded.
  ExpectRgbNear(SurfaceColour(HeightAt(0.999), scale), TableRgb(299));
  // t below 1/300 lands on entry 0, the black marker.
  ExpectRgbNear(SurfaceColour(HeightAt(0.5 / 300), scale), {0, 0, 0});
  // The extra 1e-9 keeps t × 300 just above 1, where rounding in the height cannot drop it to
  // entry 0.
  ExpectRgbNear(SurfaceColour(HeightAt(1.0 / 300 + 1e-9), scale), TableRgb(1));
}

TEST_F(SurfaceColourTest, WireFrameRampRunsDarkBlueToDarkRed) {
  scale.polygonMode = PolygonMode::kWireFrame;
  struct Case {
    const char* name;
    double t;
    SurfaceRgb rgb;
    double tol;
  };
  // Each named colour is a corner of a piecewise linear ramp. The t = 1/2 row tests between
  // corners: 8.5/17 is half a step past green, and red takes three steps to rise, so red is 0.5 /
  // 3 = 1/6.
  const Case cases[] = {
      // Just above the floor cut-off (0.001 units = t 5e-5): blue 0.5 + 4.25 t.
      {"t=0 dark blue", 1e-4, {0, 0, 0.5}, 1e-3},      {"t=2/17 blue", 2.0 / 17, {0, 0, 1}, 1e-12},
      {"t=5/17 cyan", 5.0 / 17, {0, 1, 1}, 1e-12},     {"t=8/17 green", 8.0 / 17, {0, 1, 0}, 1e-12},
      {"t=11/17 yellow", 11.0 / 17, {1, 1, 0}, 1e-12}, {"t=15/17 red", 15.0 / 17, {1, 0, 0}, 1e-12},
      {"t=1 dark red", 1.0, {0.5, 0, 0}, 1e-12},       {"t=1/2", 0.5, {1.0 / 6, 1, 0}, 1e-12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRgbNear(SurfaceColour(HeightAt(c.t), scale), c.rgb, c.tol);
  }
}

TEST_F(SurfaceColourTest, GreyShadingIsUniformLightGreyAboveTheFloor) {
  scale.greyShading = true;
  for (PolygonMode mode : {PolygonMode::kSolid, PolygonMode::kWireFrame}) {
    scale.polygonMode = mode;
    for (double h : {-9.0, 0.0, 10.0, 30.0})
      EXPECT_EQ(SurfaceColour(h, scale), kSurfaceLightGrey) << h;
  }
}

TEST_F(SurfaceColourTest, GreyLimitBandIsFullInSolidAndHalfInWireFrame) {
  scale.greyLimit = true;  // L = 0.025 × 200 = 5
  struct Case {
    PolygonMode mode;
    double height;
    bool grey;
  };
  const Case cases[] = {
      {PolygonMode::kSolid, 0, true},        {PolygonMode::kSolid, 5, true},
      {PolygonMode::kSolid, -5, true},       {PolygonMode::kSolid, 5.01, false},
      {PolygonMode::kSolid, -5.01, false},   {PolygonMode::kWireFrame, 2.5, true},
      {PolygonMode::kWireFrame, -2.5, true}, {PolygonMode::kWireFrame, 3, false},
      {PolygonMode::kWireFrame, -4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "solid " << (c.mode == PolygonMode::kSolid) << " h " << c.height);
    scale.polygonMode = c.mode;
    // Comparing with the flag tests both directions, so a height outside the band must get a
    // colour other than light grey. In wire frame the band ends at 5 / 2 = 2.5, which is why 3 is
    // coloured there but 5 is grey in solid mode.
    EXPECT_EQ(SurfaceColour(c.height, scale) == kSurfaceLightGrey, c.grey);
  }
  // Without the grey limit the same heights are coloured.
  scale.greyLimit = false;
  scale.polygonMode = PolygonMode::kSolid;
  ExpectRgbNear(SurfaceColour(0, scale), TableRgb(150));
}

TEST_F(SurfaceColourTest, DegenerateScalesStayInsideTheTable) {
  scale.polygonMode = PolygonMode::kSolid;
  scale.colourTop = scale.colourFloor;  // zero span: everything above the floor is the top
  ExpectRgbNear(SurfaceColour(0, scale), TableRgb(300));
  scale.colourTop = 10;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // NaN has no valid integer conversion, so it must be caught before it becomes an index. The top
  // was restored first, which leaves the height as the only bad input.
  ExpectRgbNear(SurfaceColour(nan, scale), TableRgb(0));
  // A NaN floor makes the span NaN as well, and the result must again be entry 0.
  scale.colourFloor = nan;
  ExpectRgbNear(SurfaceColour(1, scale), TableRgb(0));
}

}  // namespace
}  // namespace qm::display
