// Rulers and outline overlays: the calls they make on a recording canvas, and the pixels
// they give on the raster canvas.
#include "image/ruler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "image/ellipse_outline.h"
#include "image/excluded_regions.h"
#include "image/outline_editor.h"
#include "raster/argb_image.h"
#include "raster/painter_canvas.h"

namespace qm::image {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

struct Line {
  CanvasPoint from, to;
  Argb colour;
};
struct Fill {
  std::vector<CanvasPoint> vertices;  // polygon vertices, or the rectangle's corners
  CanvasRect rect;
  Argb colour;
};
struct Circle {
  CanvasPoint centre;
  double rx, ry;
};

class Recorder : public Canvas {
 public:
  int Width() const override { return 2000; }
  int Height() const override { return 2000; }
  void SetAntialiasing(bool) override {}
  void DrawLine(CanvasPoint from, CanvasPoint to, const Pen& pen) override {
    lines.push_back({from, to, pen.colour});
  }
  void DrawPolyline(const std::vector<CanvasPoint>& points, const Pen&) override {
    polylines.push_back(points);
  }
  void DrawRect(CanvasRect, const Pen&) override { ++others; }
  void FillRect(CanvasRect rect, Argb colour) override { rects.push_back({{}, rect, colour}); }
  void DrawEllipse(CanvasPoint centre, double rx, double ry, const Pen&) override {
    circles.push_back({centre, rx, ry});
  }
  void FillEllipse(CanvasRect bounds, Argb colour) override {
    ellipses.push_back({{}, bounds, colour});
  }
  void FillPolygon(std::span<const CanvasPoint> vertices, Argb colour) override {
    polygons.push_back({{vertices.begin(), vertices.end()}, {}, colour});
  }
  void DrawText(CanvasPoint, std::string_view, const CanvasFont&, Argb) override { ++others; }
  TextExtent MeasureText(std::string_view, const CanvasFont&) const override { return {}; }
  void DrawImage(const raster::ArgbImage&, CanvasRect, CanvasRect, bool) override { ++others; }

  // Long (half-length 10) or short (5) vertical ticks: their x positions, sorted.
  std::vector<double> VerticalTicks(double half) const {
    std::vector<double> xs;
    for (const Line& l : lines) {
      if (l.from.x == l.to.x && std::abs((l.to.y - l.from.y) - 2 * half) < 1e-9)
        xs.push_back(l.from.x);
    }
    std::sort(xs.begin(), xs.end());
    return xs;
  }
  std::vector<double> HorizontalTicks(double half) const {
    std::vector<double> ys;
    for (const Line& l : lines) {
      if (l.from.y == l.to.y && std::abs((l.to.x - l.from.x) - 2 * half) < 1e-9)
        ys.push_back(l.from.y);
    }
    std::sort(ys.begin(), ys.end());
    return ys;
  }

  std::vector<Line> lines;
  std::vector<std::vector<CanvasPoint>> polylines;
  std::vector<Fill> rects, ellipses, polygons;
  std::vector<Circle> circles;
  int others = 0;
};

TEST(DrawRuler, TicksAtWholeAndHalfUnitsOutToTheExtent) {
  Recorder canvas;
  // Centre (40, 30), 20 pixels per unit, extent 100 × 80.
  DrawRuler(canvas, 100, 80, 40, 30, 20, 0xFF112233, false, false);
  // Along x: q = 0, 20, 40 (60 fails both 100 > 100 and 40 − 60 > 0).
  EXPECT_THAT(canvas.VerticalTicks(10), ElementsAre(0, 20, 40, 60, 80));
  EXPECT_THAT(canvas.VerticalTicks(5), ElementsAre(-10, 10, 30, 50, 70, 90));
  // Along y: q = 0, 20, 40 (30 + 60 = 90 is not below 80).
  EXPECT_THAT(canvas.HorizontalTicks(10), ElementsAre(-10, 10, 30, 50, 70));
  EXPECT_THAT(canvas.HorizontalTicks(5), ElementsAre(-20, 0, 20, 40, 60, 80));
  for (const Line& l : canvas.lines)
    EXPECT_EQ(l.colour, 0xFF112233u);
  // The long ticks span the centre line ± 10.
  const auto tick = std::find_if(canvas.lines.begin(), canvas.lines.end(), [](const Line& l) {
    return l.from.x == 60 && l.from.x == l.to.x;
  });
  ASSERT_NE(tick, canvas.lines.end());
  EXPECT_EQ(tick->from.y, 20);
  EXPECT_EQ(tick->to.y, 40);
  EXPECT_THAT(canvas.circles, IsEmpty());
  EXPECT_THAT(canvas.polygons, IsEmpty());
  EXPECT_THAT(canvas.rects, IsEmpty());
}

TEST(DrawRuler, CirclesAndAZeroExtentAsOnTheContourMap) {
  Recorder canvas;
  // Width and height 0: the ticks run while q < centre.
  DrawRuler(canvas, 0, 0, 50, 35, 20, 0xFF000000, false, true);
  EXPECT_THAT(canvas.VerticalTicks(10), ElementsAre(10, 30, 50, 70, 90));
  EXPECT_THAT(canvas.HorizontalTicks(10), ElementsAre(15, 35, 55));
  ASSERT_THAT(canvas.circles, SizeIs(2));  // radii 20 and 40; none of radius 0
  EXPECT_EQ(canvas.circles[0].rx, 20);
  EXPECT_EQ(canvas.circles[1].ry, 40);
  EXPECT_EQ(canvas.circles[1].centre, (CanvasPoint{50, 35}));
}

TEST(DrawRuler, EndMarkersAreTranslucentHandles) {
  Recorder canvas;
  DrawRuler(canvas, 400, 200, 20, 30, 25, 0xFF102030, true, false);
  ASSERT_THAT(canvas.polygons, SizeIs(2));
  ASSERT_THAT(canvas.rects, SizeIs(2));
  EXPECT_THAT(canvas.polygons[0].vertices,
              ElementsAre(CanvasPoint{20, 190}, CanvasPoint{10, 195}, CanvasPoint{30, 195}));
  EXPECT_EQ(canvas.rects[0].rect, (CanvasRect{10, 195, 20, 10}));
  EXPECT_THAT(canvas.polygons[1].vertices,
              ElementsAre(CanvasPoint{390, 30}, CanvasPoint{395, 40}, CanvasPoint{395, 20}));
  EXPECT_EQ(canvas.rects[1].rect, (CanvasRect{395, 20, 10, 20}));
  for (const Fill& f : {canvas.polygons[0], canvas.polygons[1], canvas.rects[0], canvas.rects[1]})
    EXPECT_EQ(f.colour, 0x96102030u);  // alpha 150
}

TEST(DrawRuler, AUnitBelowOnePixelDrawsNoTicks) {
  for (double u : {0.0, 0.5, -3.0, std::nan(""), HUGE_VAL}) {
    SCOPED_TRACE(u);
    Recorder canvas;
    DrawRuler(canvas, 400, 400, 200, 200, u, 0xFF000000, false, true);
    EXPECT_THAT(canvas.lines, IsEmpty());
    EXPECT_THAT(canvas.circles, IsEmpty());
  }
}

TEST(OutlineRulers, MetricAndInchUnitsFromTheMirrorOutline) {
  // Radius 100 px on a 200 mm mirror at zoom 1.5: 300 screen pixels per 200 mm.
  EXPECT_DOUBLE_EQ(RulerPixelsPerUnit(1.5, 100, 200, true), 15);
  EXPECT_NEAR(RulerPixelsPerUnit(1.5, 100, 200, false), 38.1, 1e-9);

  OutlineEditor editor;
  editor.rulersOn = true;
  editor.mirror.outline = EllipseOutline(100, 80, 50, 50);  // 100 px across a 100 mm mirror
  Recorder canvas;
  DrawOutlineRulers(canvas, editor, 2, 200, 160, 100, true, 0xFF000000);
  // 2 × 2 × 50 / 10 = 20 screen pixels per cm, about the centre (200, 160), extent 400 × 320.
  // Out to the picture's edges, but not onto them: 200 ± q for q < 200.
  std::vector<double> cm;
  for (double x = 20; x <= 380; x += 20)
    cm.push_back(x);
  EXPECT_EQ(canvas.VerticalTicks(10), cm);
  EXPECT_THAT(canvas.polygons, IsEmpty());  // no drag handles on the mirror's ruler

  Recorder inch;
  DrawOutlineRulers(inch, editor, 2, 200, 160, 100, false, 0xFF000000);
  const std::vector<double> ticks = inch.VerticalTicks(10);
  ASSERT_GE(ticks.size(), 3u);
  EXPECT_NEAR(ticks[1] - ticks[0], 50.8, 1e-9);  // 2 × 2 × 50 / 3.937…
}

TEST(OutlineRulers, FreeRulersWithoutAnOutlineAndWhiteWhenHighlighted) {
  OutlineEditor editor;
  Recorder off;
  DrawOutlineRulers(off, editor, 1, 300, 200, 150, true, 0xFF000000);
  EXPECT_THAT(off.lines, IsEmpty());  // rulers off

  editor.rulersOn = true;
  editor.rulerX = 40;
  editor.rulerY = 30;
  Recorder canvas;
  DrawOutlineRulers(canvas, editor, 2, 300, 200, 150, true, 0xFF000000);
  // Centre (80, 60) screen, 25 pixels per unit, handles at the 600 × 400 picture's edges.
  // q runs while 80 + q < 600 or 80 − q > 0: q = 0 … 500, ticks at 80 ± q.
  const std::vector<double> ticks = canvas.VerticalTicks(10);
  ASSERT_THAT(ticks, SizeIs(41));
  EXPECT_EQ(ticks.front(), -420);
  EXPECT_EQ(ticks[20], 80);
  EXPECT_EQ(ticks.back(), 580);
  ASSERT_THAT(canvas.polygons, SizeIs(2));
  EXPECT_EQ(canvas.polygons[0].vertices[0], (CanvasPoint{80, 390}));
  EXPECT_EQ(canvas.polygons[1].vertices[0], (CanvasPoint{590, 60}));
  EXPECT_EQ(canvas.lines[0].colour, 0xFF000000u);

  // Hovering over the vertical ruler's handle draws the rulers white.
  editor.MouseMove(82, 395, 2, 300, 200);
  ASSERT_TRUE(editor.rulerHighlighted());
  Recorder white;
  DrawOutlineRulers(white, editor, 2, 300, 200, 150, true, 0xFF000000);
  for (const Line& l : white.lines)
    EXPECT_EQ(l.colour, 0xFFFFFFFFu);
}

TEST(OutlineOverlay, EdgePointsAsCrossesAndTheAreaBeingEntered) {
  OutlineEditor editor;
  editor.mirror.edgePoints = {{10, 20}};
  editor.obstruction.edgePoints = {{7, 3}};
  const OverlayColours colours{0xFFFFFFFF, 0xFF0000FF, 0xFF000000};
  Recorder canvas;
  DrawOutlinePoints(canvas, editor, 1.5, colours);
  ASSERT_THAT(canvas.lines, SizeIs(4));
  EXPECT_EQ(canvas.lines[0].from, (CanvasPoint{12, 30}));  // (15, 30) − 3
  EXPECT_EQ(canvas.lines[0].to, (CanvasPoint{18, 30}));
  EXPECT_EQ(canvas.lines[1].from, (CanvasPoint{15, 27}));
  EXPECT_EQ(canvas.lines[0].colour, 0xFFFFFFFFu);
  EXPECT_EQ(canvas.lines[2].from, (CanvasPoint{7, 4}));  // (10.5, 4.5) truncated, − 3
  EXPECT_EQ(canvas.lines[2].colour, 0xFF0000FFu);
  EXPECT_THAT(canvas.polylines, IsEmpty());

  editor.areaMode = true;
  editor.regions.AddAreaPoint({10, 10});
  editor.regions.AddAreaPoint({20, 10});
  editor.regions.AddAreaPoint({20, 30});
  Recorder area;
  DrawOutlinePoints(area, editor, 2, colours);
  ASSERT_THAT(area.polylines, SizeIs(1));
  EXPECT_THAT(area.polylines[0],
              ElementsAre(CanvasPoint{20, 20}, CanvasPoint{40, 20}, CanvasPoint{40, 60}));
  EXPECT_THAT(area.lines, SizeIs(4 + 6));
  EXPECT_EQ(area.lines.back().colour, 0xFF0000FFu);

  editor.regions.shapeKind = ExcludedRegions::ShapeKind::Circle;  // points only
  Recorder circle;
  DrawOutlinePoints(circle, editor, 2, colours);
  EXPECT_THAT(circle.polylines, IsEmpty());
}

TEST(OutlineOverlay, RegionsFilledInTheCurrentAndOtherColours) {
  ExcludedRegions regions;
  regions.Append(ExcludedRegion::MakeCircle({30, 40}, 10));
  regions.Append(ExcludedRegion::MakePolygon({{1, 2}, {30, 2}, {15, 20}}));
  regions.Next();
  Recorder canvas;
  DrawExcludedRegions(canvas, regions, 2);
  ASSERT_THAT(canvas.ellipses, SizeIs(1));
  EXPECT_EQ(canvas.ellipses[0].rect, (CanvasRect{40, 60, 40, 40}));
  EXPECT_EQ(canvas.ellipses[0].colour, 0x6500C8C8u);
  ASSERT_THAT(canvas.polygons, SizeIs(1));
  EXPECT_THAT(canvas.polygons[0].vertices,
              ElementsAre(CanvasPoint{2, 4}, CanvasPoint{60, 4}, CanvasPoint{30, 40}));
  EXPECT_EQ(canvas.polygons[0].colour, 0xFAC8C800u);
}

ExcludedRegions ThreeShapes() {
  ExcludedRegions regions;
  regions.Append(ExcludedRegion::MakeCircle({20, 18}, 9));
  regions.Append(ExcludedRegion::MakePolygon({{40, 3}, {75, 10}, {60, 22}, {70, 40}, {38, 35}}));
  regions.Append(ExcludedRegion::MakePolygon({{5, 40}, {30, 55}, {5, 55}, {30, 40}}));  // bow tie
  return regions;
}

// A canvas that only fills rectangles into a picture: it paints polygons through the
// default Canvas::FillPolygon.
class RectOnlyCanvas : public Recorder {
 public:
  explicit RectOnlyCanvas(raster::ArgbImage& p) : picture(p) {}
  int Width() const override { return picture.width; }
  int Height() const override { return picture.height; }
  void FillRect(CanvasRect r, Argb colour) override {
    for (int y = int(r.y); y < int(r.y + r.height); ++y) {
      for (int x = int(r.x); x < int(r.x + r.width); ++x)
        picture.at(x, y) = colour;
    }
  }
  void FillPolygon(std::span<const CanvasPoint> vertices, Argb colour) override {
    Canvas::FillPolygon(vertices, colour);
  }
  raster::ArgbImage& picture;
};

// The scanline fill paints exactly the pixels ExcludedRegion::Contains names: the same
// pixel-centre and edge rule, so a region shown is the region the wavefront loses.
TEST(OutlineOverlay, TheScanlineFillPaintsThePixelsAPolygonContains) {
  const ExcludedRegions regions = ThreeShapes();
  for (std::size_t i = 1; i < regions.size(); ++i) {
    SCOPED_TRACE(i);
    const ExcludedRegion& r = regions.regions()[i];
    raster::ArgbImage picture(80, 60, 0);
    RectOnlyCanvas canvas(picture);
    std::vector<CanvasPoint> vertices;
    for (const IntPoint& p : r.points)
      vertices.push_back({double(p.x), double(p.y)});
    canvas.FillPolygon(vertices, 1);
    int covered = 0;
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        ASSERT_EQ(picture.at(x, y) == 1, r.Contains(x, y)) << x << "," << y;
        covered += picture.at(x, y) == 1;
      }
    }
    EXPECT_GT(covered, 100);
  }
}

// On the raster canvas (anti-aliased, as the view draws) every pixel well inside a region
// carries its fill colour and every pixel well outside keeps the picture; only the pixels
// the boundary crosses may differ from the inside test.
TEST(OutlineOverlay, FilledRegionsOnTheRasterCanvasMatchTheInsideTest) {
  const ExcludedRegions regions = ThreeShapes();
  const Argb kWhite = 0xFFFFFFFF;
  raster::ArgbImage picture(80, 60, kWhite);
  {
    raster::PainterCanvas canvas(picture);
    DrawExcludedRegions(canvas, regions, 1);
  }
  // A pixel is well inside (outside) when a 5 × 5 grid of points over the pixel grown by
  // a quarter pixel on each side is all inside (outside) the same region.
  const auto classify = [&](int x, int y, int& inside, int& region) {
    inside = 0;
    region = -1;
    for (int j = 0; j < 5; ++j) {
      for (int i = 0; i < 5; ++i) {
        for (std::size_t k = 0; k < regions.size(); ++k) {
          if (regions.regions()[k].ContainsPoint(x - 0.25 + i * 0.375, y - 0.25 + j * 0.375)) {
            ++inside;
            region = int(k);
          }
        }
      }
    }
  };
  const Argb current = picture.at(20, 18), other = picture.at(50, 20);
  int wellInside = 0, wellOutside = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      int inside, region;
      classify(x, y, inside, region);
      if (inside == 25) {
        ++wellInside;
        ASSERT_EQ(picture.at(x, y), region == 0 ? current : other) << x << "," << y;
      } else if (inside == 0) {
        ++wellOutside;
        ASSERT_EQ(picture.at(x, y), kWhite) << x << "," << y;
      }
    }
  }
  EXPECT_GT(wellInside, 400);
  EXPECT_GT(wellOutside, 2500);
  // The current region is nearly opaque yellow, the others a light cyan tint over white.
  EXPECT_NEAR(raster::RedOf(current), 201, 2);
  EXPECT_NEAR(raster::BlueOf(current), 5, 2);
  EXPECT_NEAR(raster::RedOf(other), 154, 2);  // 255 × (1 − 101/255)
  EXPECT_NEAR(raster::BlueOf(other), 233, 2);
}

TEST(OutlineOverlay, RulerPixelsOnTheRasterCanvas) {
  const Argb kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;
  raster::ArgbImage picture(200, 100, kWhite);
  {
    raster::PainterCanvas canvas(picture);
    canvas.SetAntialiasing(false);
    DrawRuler(canvas, 200, 100, 50, 40, 26, kBlack, true, false);
  }
  EXPECT_EQ(picture.at(76, 30), kBlack);  // long tick at x = 76: rows 30 … 50
  EXPECT_EQ(picture.at(76, 50), kBlack);
  EXPECT_EQ(picture.at(76, 29), kWhite);
  EXPECT_EQ(picture.at(76, 51), kWhite);
  EXPECT_EQ(picture.at(63, 35), kBlack);  // short tick at 63: rows 35 … 45
  EXPECT_EQ(picture.at(63, 45), kBlack);
  EXPECT_EQ(picture.at(63, 33), kWhite);
  EXPECT_EQ(picture.at(70, 45), kWhite);  // between the ticks
  EXPECT_EQ(picture.at(40, 66), kBlack);  // horizontal long tick at y = 66: columns 40 … 60
  EXPECT_EQ(picture.at(60, 66), kBlack);
  EXPECT_EQ(picture.at(61, 66), kWhite);
  // The bottom handle (rows 95 … 99 of the rectangle) is black at alpha 150 over white.
  const Argb handle = picture.at(50, 97);
  EXPECT_NEAR(raster::RedOf(handle), 105, 2);
  EXPECT_EQ(raster::AlphaOf(handle), 255);
}

}  // namespace
}  // namespace qm::image
