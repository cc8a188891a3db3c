// Drawing of the outline and of the edge magnifier: the calls made on the canvas (through a
// recording canvas), and the pixels they give on the raster canvas.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "image/ellipse_outline.h"
#include "raster/argb_image.h"
#include "raster/canvas.h"
#include "raster/painter_canvas.h"

namespace qm::image {

void PrintTo(const CanvasPoint& p, std::ostream* os) {
  *os << "(" << p.x << ", " << p.y << ")";
}

namespace {

using ::testing::SizeIs;

struct Line {
  CanvasPoint from, to;
  Pen pen;
};
struct Image {
  CanvasRect source, target;
  bool smooth;
};
struct Rect {
  CanvasRect rect;
  Pen pen;
};

class RecordingCanvas : public Canvas {
 public:
  int Width() const override { return 1000; }
  int Height() const override { return 1000; }
  void SetAntialiasing(bool) override {}
  void DrawLine(CanvasPoint from, CanvasPoint to, const Pen& pen) override {
    lines.push_back({from, to, pen});
  }
  void DrawPolyline(const std::vector<CanvasPoint>& points, const Pen& pen) override {
    polylines.push_back(points);
    polylinePens.push_back(pen);
  }
  void DrawRect(CanvasRect rect, const Pen& pen) override { rects.push_back({rect, pen}); }
  void FillRect(CanvasRect, Argb) override { ++others; }
  void DrawEllipse(CanvasPoint, double, double, const Pen&) override { ++others; }
  void FillEllipse(CanvasRect, Argb) override { ++others; }
  void DrawText(CanvasPoint, std::string_view, const CanvasFont&, Argb) override { ++others; }
  TextExtent MeasureText(std::string_view, const CanvasFont&) const override { return {}; }
  void DrawImage(const raster::ArgbImage&, CanvasRect source, CanvasRect target,
                 bool smooth) override {
    images.push_back({source, target, smooth});
  }

  std::vector<Line> lines;
  std::vector<std::vector<CanvasPoint>> polylines;
  std::vector<Pen> polylinePens;
  std::vector<Rect> rects;
  std::vector<Image> images;
  int others = 0;
};

TEST(EllipseOutlineDraw, PolylineTimesZoomTruncatedAndMarkerCrosses) {
  EllipseOutline e(200.5, 150.5, 100, 64);
  e.markerPoints = {{10, 20}, {7, 3}};
  Pen pen(0xFF00FF00, 2);
  pen.dashes = {3, 1};
  RecordingCanvas canvas;
  e.Draw(canvas, 1.5, pen);

  ASSERT_THAT(canvas.polylines, SizeIs(1));
  const auto& screen = canvas.polylines[0];
  ASSERT_THAT(screen, SizeIs(500));  // open: 499 lines, not joined back
  for (std::size_t i = 0; i < screen.size(); ++i) {
    ASSERT_EQ(screen[i].x, std::trunc(e.polyline[i].x * 1.5)) << i;
    ASSERT_EQ(screen[i].y, std::trunc(e.polyline[i].y * 1.5)) << i;
  }
  EXPECT_EQ(screen[0], (CanvasPoint{450, 225}));  // (300, 150) × 1.5
  EXPECT_EQ(canvas.polylinePens[0], pen);

  ASSERT_THAT(canvas.lines, SizeIs(4));
  // Marker (7, 3) × 1.5 = (10.5, 4.5) → (10, 4): ±3 screen pixels each way.
  EXPECT_EQ(canvas.lines[2].from, (CanvasPoint{7, 4}));
  EXPECT_EQ(canvas.lines[2].to, (CanvasPoint{13, 4}));
  EXPECT_EQ(canvas.lines[3].from, (CanvasPoint{10, 1}));
  EXPECT_EQ(canvas.lines[3].to, (CanvasPoint{10, 7}));
  EXPECT_EQ(canvas.lines[0].from, (CanvasPoint{12, 30}));
  EXPECT_EQ(canvas.lines[0].pen, pen);
  EXPECT_EQ(canvas.others, 0);
}

TEST(EllipseOutlineDraw, NoOutlineDrawsNothing) {
  EllipseOutline none;
  RecordingCanvas canvas;
  none.Draw(canvas, 1, Pen(0xFFFFFFFF));
  none.DrawEdgeMagnifier(canvas, raster::ArgbImage(10, 10), 1, 2);
  EXPECT_TRUE(canvas.polylines.empty());
  EXPECT_TRUE(canvas.lines.empty());
  EXPECT_TRUE(canvas.images.empty());
  EXPECT_TRUE(canvas.rects.empty());
}

TEST(EllipseOutlineMagnifier, EightInsetsAroundTheOutline) {
  struct Case {
    const char* name;
    double radius, zoom;
    int k;
    double r, e;  // inset half-width and source half-width, screen pixels
  } cases[] = {
      {"capped at 30", 150, 1, 2, 30, 15},
      {"small outline", 60, 0.5, 4, 10, 2.5},
      {"magnification 1 copies", 120, 2, 1, 30, 30},
      {"magnification 0 taken as 1", 120, 2, 0, 30, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double cx = 400, cy = 300;
    EllipseOutline e(cx, cy, c.radius, c.radius * 0.8);
    RecordingCanvas canvas;
    e.DrawEdgeMagnifier(canvas, raster::ArgbImage(50, 50), c.zoom, c.k);

    // Every direction uses the x radius, also the vertical ones.
    const double d = c.radius, s = c.radius * std::sqrt(0.5);
    const CanvasPoint offsets[] = {{0, -d}, {-d, 0}, {d, 0},  {0, d},
                                   {s, s},  {s, -s}, {-s, s}, {-s, -s}};
    ASSERT_THAT(canvas.images, SizeIs(8));
    ASSERT_THAT(canvas.rects, SizeIs(8));
    ASSERT_THAT(canvas.lines, SizeIs(32));  // two corner marks and a cross per inset
    for (int i = 0; i < 8; ++i) {
      SCOPED_TRACE(i);
      const double X = (cx + offsets[i].x) * c.zoom, Y = (cy + offsets[i].y) * c.zoom;
      const Image& img = canvas.images[i];
      EXPECT_NEAR(img.source.x, X - c.e, 1e-9);
      EXPECT_NEAR(img.source.y, Y - c.e, 1e-9);
      EXPECT_NEAR(img.source.width, 2 * c.e, 1e-9);
      EXPECT_NEAR(img.target.x, X - c.r, 1e-9);
      EXPECT_NEAR(img.target.y, Y - c.r, 1e-9);
      EXPECT_NEAR(img.target.height, 2 * c.r, 1e-9);
      EXPECT_FALSE(img.smooth);
      const Rect& frame = canvas.rects[i];
      EXPECT_EQ(frame.pen.colour, 0xFFC8C8C8u);
      EXPECT_NEAR(frame.rect.x, X - c.r, 1e-9);
      EXPECT_NEAR(frame.rect.width, 2 * c.r, 1e-9);
      // The marks run inward from the lower corners along the bottom edge.
      const Line& left = canvas.lines[4 * i];
      const Line& right = canvas.lines[4 * i + 1];
      EXPECT_NEAR(left.from.x, X - c.r, 1e-9);
      EXPECT_NEAR(left.to.x, X - c.r + 10, 1e-9);
      EXPECT_NEAR(left.from.y, Y + c.r, 1e-9);
      EXPECT_NEAR(right.from.x, X + c.r, 1e-9);
      EXPECT_NEAR(right.to.x, X + c.r - 10, 1e-9);
      EXPECT_NEAR(right.to.y, Y + c.r, 1e-9);
      const Line& across = canvas.lines[4 * i + 2];
      EXPECT_NEAR(across.from.x, X - 5, 1e-9);
      EXPECT_NEAR(across.to.x, X + 5, 1e-9);
      const Line& down = canvas.lines[4 * i + 3];
      EXPECT_NEAR(down.from.y, Y - 5, 1e-9);
      EXPECT_NEAR(down.to.y, Y + 5, 1e-9);
    }
  }
}

TEST(EllipseOutlineMagnifier, EnlargesThePictureAroundTheEdgeOnTheRasterCanvas) {
  // Outline about (150, 150) with radius 90 at zoom 1: the top inset is centred at
  // (150, 60), r = 30; magnification 3 shows the 20 × 20 source square about it.
  constexpr raster::Argb kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kGrey = 0xFFC8C8C8;
  raster::ArgbImage picture(300, 300, kWhite);
  picture.at(153, 62) = kRed;  // (+3, +2) from the inset centre
  raster::ArgbImage screen = picture;
  const EllipseOutline e(150, 150, 90, 90);
  {
    raster::PainterCanvas canvas(screen);
    e.DrawEdgeMagnifier(canvas, picture, 1, 3);
  }
  // The red pixel becomes the 3 × 3 block at (+9 … +11, +6 … +8).
  for (int y = 66; y <= 68; ++y) {
    for (int x = 159; x <= 161; ++x)
      EXPECT_EQ(screen.at(x, y), kRed) << x << "," << y;
  }
  EXPECT_EQ(screen.at(158, 67), kWhite);
  EXPECT_EQ(screen.at(162, 67), kWhite);
  EXPECT_EQ(screen.at(160, 65), kWhite);
  EXPECT_EQ(screen.at(153, 62), kWhite);  // covered by the enlargement
  EXPECT_EQ(screen.at(140, 30), kGrey);   // top of the frame
  EXPECT_EQ(screen.at(180, 75), kGrey);   // right side of the frame
  EXPECT_EQ(screen.at(150, 57), kGrey);   // centre cross
  EXPECT_EQ(screen.at(147, 60), kGrey);
  EXPECT_EQ(screen.at(125, 89), kGrey);  // the wide corner mark along the bottom edge
  EXPECT_EQ(screen.at(150, 89), kWhite);
  // Far from every inset the picture is untouched.
  EXPECT_EQ(screen.at(150, 150), kWhite);
}

}  // namespace
}  // namespace qm::image
