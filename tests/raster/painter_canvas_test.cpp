/*
 * Pins down, pixel by pixel, what drawing through a canvas does to an ArgbImage. Most tests draw
 * on a small white picture, end the canvas and then probe pixels on both sides of each expected
 * edge, so coverage rules such as inclusive line ends and half-open fills are fixed exactly. A
 * second canvas that can do nothing but fill rectangles runs the polygon fill of the base class,
 * which is compared with the painter's result. Text is checked by its measured box rather than by
 * exact pixels, and needs a running QGuiApplication.
 */
#include "raster/painter_canvas.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "raster/argb_image.h"

namespace qm::raster {
namespace {

constexpr Argb kWhite = 0xFFFFFFFF;
constexpr Argb kRed = 0xFFFF0000;
constexpr Argb kBlue = 0xFF0000FF;

TEST(ArgbImage, SizeFillAndAccess) {
  ArgbImage img(3, 2, kBlue);
  EXPECT_EQ(img.pixels.size(), 6u);
  EXPECT_FALSE(img.empty());
  img.at(2, 1) = kRed;
  // Pixel (2, 1) in a picture three wide is index 1 * 3 + 2 = 5.
  EXPECT_EQ(img.pixels[5], kRed);  // rows top-down, row-major
  EXPECT_EQ(img.at(0, 0), kBlue);
  EXPECT_TRUE(img.contains(2, 1));
  EXPECT_FALSE(img.contains(3, 0));
  EXPECT_FALSE(img.contains(0, -1));
  img.fill(kWhite);
  EXPECT_EQ(img.at(2, 1), kWhite);

  // One negative side empties the whole picture: the width becomes 0 and no pixels are allocated,
  // although the height is valid.
  const ArgbImage bad(-4, 5);
  EXPECT_TRUE(bad.empty());
  EXPECT_EQ(bad.width, 0);
  EXPECT_TRUE(bad.pixels.empty());

  // Alpha comes first in the argument list and sits in the top byte.
  EXPECT_EQ(MakeArgb(0x12, 0x34, 0x56, 0x78), 0x12345678u);
  EXPECT_EQ(RedOf(0x12345678u), 0x34);
  EXPECT_EQ(AlphaOf(0x12345678u), 0x12);
  EXPECT_EQ(GreenOf(0x12345678u), 0x56);
  EXPECT_EQ(BlueOf(0x12345678u), 0x78);
}

// A white picture and a canvas on it; the canvas is finished before the pixels are read.
class PainterCanvasTest : public ::testing::Test {
 protected:
  PainterCanvasTest() : picture(40, 30, kWhite), canvas(std::make_unique<PainterCanvas>(picture)) {}

  // Destroying the canvas ends its painting, after which the pixels can be read. A test that wants
  // to draw again has to create a new canvas.
  const ArgbImage& Finish() {
    canvas.reset();
    return picture;
  }

  // The canvas draws into this picture, so it is declared first: it is then built before the
  // canvas and destroyed after it.
  ArgbImage picture;
  std::unique_ptr<PainterCanvas> canvas;
};

TEST_F(PainterCanvasTest, OnePixelLineCoversItsPixelsExactly) {
  for (bool antialias : {false, true}) {
    SCOPED_TRACE(antialias ? "antialiased" : "aliased");
    // The old canvas has to go before the picture is refilled. Assigning the new one directly
    // would construct it while the old one was still painting on the same pixels.
    canvas.reset();
    picture.fill(kWhite);
    canvas = std::make_unique<PainterCanvas>(picture);
    canvas->SetAntialiasing(antialias);
    // Both end points are painted, so x from 2 to 11 covers ten pixels. With antialiasing, a
    // stroke not centred on the pixel row would spread pale red into row 4 or 6, which the probes
    // below would catch.
    canvas->DrawLine({2, 5}, {11, 5}, Pen(kRed));
    canvas->DrawLine({20, 3}, {20, 12}, Pen(kBlue));
    const ArgbImage& img = Finish();
    for (int x = 2; x <= 11; ++x)
      EXPECT_EQ(img.at(x, 5), kRed) << x;
    EXPECT_EQ(img.at(1, 5), kWhite);
    EXPECT_EQ(img.at(12, 5), kWhite);
    EXPECT_EQ(img.at(6, 4), kWhite);
    EXPECT_EQ(img.at(6, 6), kWhite);
    for (int y = 3; y <= 12; ++y)
      EXPECT_EQ(img.at(20, y), kBlue) << y;
    EXPECT_EQ(img.at(19, 8), kWhite);
    EXPECT_EQ(img.at(21, 8), kWhite);
  }
}

TEST_F(PainterCanvasTest, PolylineIsOpenAndFollowsItsPoints) {
  canvas->SetAntialiasing(false);
  canvas->DrawPolyline({{5, 5}, {30, 5}, {30, 20}}, Pen(kRed));
  const ArgbImage& img = Finish();
  EXPECT_EQ(img.at(15, 5), kRed);
  EXPECT_EQ(img.at(30, 12), kRed);
  // Not closed: the diagonal back from (30, 20) to (5, 5) is absent.
  EXPECT_EQ(img.at(17, 12), kWhite);
}

TEST_F(PainterCanvasTest, DashedLineHasGaps) {
  canvas->SetAntialiasing(false);
  Pen dashed(kRed, 1);
  // Four pixels on and four off repeat every 8: 0 to 3 red, 4 to 7 white, 8 to 11 red. Over 40
  // pixels that makes 20 of each, with a margin of 2 for how the dash ends are rounded.
  dashed.dashes = {4, 4};
  canvas->DrawLine({0, 10}, {39, 10}, dashed);
  const ArgbImage& img = Finish();
  int red = 0, white = 0;
  for (int x = 0; x < 40; ++x)
    (img.at(x, 10) == kRed ? red : white)++;
  EXPECT_EQ(img.at(1, 10), kRed);
  EXPECT_EQ(img.at(6, 10), kWhite);
  EXPECT_EQ(img.at(9, 10), kRed);
  EXPECT_NEAR(red, 20, 2);
  EXPECT_NEAR(white, 20, 2);
}

TEST_F(PainterCanvasTest, WidePenIsWider) {
  canvas->SetAntialiasing(false);
  canvas->DrawLine({5, 15}, {35, 15}, Pen(kBlue, 5));
  const ArgbImage& img = Finish();
  // A width of 5 centred on row 15 reaches two rows to each side, 13 to 17. Rows 12 and 18 are
  // left unprobed.
  for (int y = 13; y <= 17; ++y)
    EXPECT_EQ(img.at(20, y), kBlue) << y;
  EXPECT_EQ(img.at(20, 11), kWhite);
  EXPECT_EQ(img.at(20, 19), kWhite);
}

TEST_F(PainterCanvasTest, RectanglesFillAndFrameWholePixels) {
  for (bool antialias : {false, true}) {
    SCOPED_TRACE(antialias ? "antialiased" : "aliased");
    canvas.reset();
    picture.fill(kWhite);
    canvas = std::make_unique<PainterCanvas>(picture);
    canvas->SetAntialiasing(antialias);
    canvas->FillRect({2, 3, 4, 5}, kBlue);        // columns 2..5, rows 3..7
    // The frame's stroke runs through both edges, so a width of 10 touches eleven columns, 20 to
    // 30. The fill above ends before 2 + 4 = 6 and touches four.
    canvas->DrawRect({20, 5, 10, 8}, Pen(kRed));  // frame through pixels 20..30 x 5..13
    const ArgbImage& img = Finish();
    EXPECT_EQ(img.at(2, 3), kBlue);
    EXPECT_EQ(img.at(5, 7), kBlue);
    EXPECT_EQ(img.at(6, 7), kWhite);
    EXPECT_EQ(img.at(5, 8), kWhite);
    EXPECT_EQ(img.at(1, 3), kWhite);
    EXPECT_EQ(img.at(25, 5), kRed);   // top
    EXPECT_EQ(img.at(25, 13), kRed);  // bottom
    EXPECT_EQ(img.at(20, 9), kRed);   // left
    EXPECT_EQ(img.at(30, 9), kRed);   // right
    if (!antialias) {
      // Anti-aliased thin strokes leave a corner partly covered; aliased ones do not.
      EXPECT_EQ(img.at(20, 5), kRed);
      EXPECT_EQ(img.at(30, 13), kRed);
    }
    EXPECT_EQ(img.at(25, 9), kWhite);  // outline only
    EXPECT_EQ(img.at(31, 9), kWhite);
    EXPECT_EQ(img.at(25, 14), kWhite);
  }
}

TEST_F(PainterCanvasTest, TranslucentFillBlendsOverThePicture) {
  canvas->FillRect({0, 0, 10, 10}, 0x800000FF);  // half-transparent blue over white
  const ArgbImage& img = Finish();
  const Argb p = img.at(5, 5);
  EXPECT_EQ(AlphaOf(p), 255);
  // Alpha 0x80 is 128 of 255, so white keeps 127 / 255 of its red, about 127. Blue is 255 in both
  // colours and stays there.
  EXPECT_NEAR(RedOf(p), 127, 2);
  EXPECT_EQ(BlueOf(p), 255);
}

TEST_F(PainterCanvasTest, EllipseOutlineAndFill) {
  canvas->SetAntialiasing(false);
  canvas->DrawEllipse({20, 15}, 12, 8, Pen(kRed));
  // The fill takes a bounding rectangle, while the outline above takes a centre and two radii: 20
  // ± 12 across and 15 ± 8 down give the four end points probed below.
  canvas->FillEllipse({0, 0, 6, 6}, kBlue);
  const ArgbImage& img = Finish();
  EXPECT_EQ(img.at(32, 15), kRed);    // right end of the x axis
  EXPECT_EQ(img.at(8, 15), kRed);     // left end
  EXPECT_EQ(img.at(20, 7), kRed);     // top end of the y axis
  EXPECT_EQ(img.at(20, 23), kRed);    // bottom end
  EXPECT_EQ(img.at(20, 15), kWhite);  // not filled
  EXPECT_EQ(img.at(36, 15), kWhite);
  EXPECT_EQ(img.at(3, 3), kBlue);
  EXPECT_EQ(img.at(0, 0), kWhite);  // the corner is outside the inscribed ellipse
  EXPECT_EQ(img.at(7, 3), kWhite);
}

TEST_F(PainterCanvasTest, PolygonFillsByTheEvenOddRule) {
  canvas->SetAntialiasing(false);
  // An L of axis-parallel edges on pixel corners: columns 2 … 11 of rows 2 … 5, then
  // columns 2 … 5 of rows 6 … 13.
  const CanvasPoint l[] = {{2, 2}, {12, 2}, {12, 6}, {6, 6}, {6, 14}, {2, 14}};
  canvas->FillPolygon(l, kRed);
  // A five-pointed star drawn as one self-crossing path: its central pentagon is crossed
  // twice and stays empty.
  std::vector<CanvasPoint> star;
  for (int i = 0; i < 5; ++i) {
    // Each step turns by 144 degrees and so skips one corner, which makes the path cross itself.
    // The start at -90 degrees is the top, since y grows downwards: the first point is (28, 15 -
    // 11) = (28, 4).
    const double a = -std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
    star.push_back({28 + 11 * std::cos(a), 15 + 11 * std::sin(a)});
  }
  canvas->FillPolygon(star, kBlue);
  canvas->FillPolygon(std::vector<CanvasPoint>{{0, 20}, {10, 29}}, kBlue);  // two: nothing
  const ArgbImage& img = Finish();
  EXPECT_EQ(img.at(2, 2), kRed);
  // Right and lower edges are exclusive: the edge at x = 12 leaves column 11 as the last one
  // painted, and the edge at y = 6 leaves row 5.
  EXPECT_EQ(img.at(11, 5), kRed);
  EXPECT_EQ(img.at(12, 5), kWhite);
  EXPECT_EQ(img.at(6, 6), kWhite);  // the inner corner
  EXPECT_EQ(img.at(5, 13), kRed);
  EXPECT_EQ(img.at(5, 14), kWhite);
  EXPECT_EQ(img.at(28, 15), kWhite);  // the star's hollow centre
  EXPECT_EQ(img.at(28, 6), kBlue);    // its top point
  EXPECT_EQ(img.at(3, 25), kWhite);
}

TEST_F(PainterCanvasTest, TranslucentPolygonBlends) {
  const CanvasPoint square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  canvas->FillPolygon(square, 0x80FF0000);
  const ArgbImage& img = Finish();
  // Red is 255 in both the fill and the white below, so blending cannot change it; green falls
  // from 255 to about 127.
  EXPECT_EQ(RedOf(img.at(5, 5)), 255);
  EXPECT_NEAR(GreenOf(img.at(5, 5)), 127, 2);
  EXPECT_EQ(img.at(15, 5), kWhite);
}

// A canvas that can only fill rectangles: polygons go through Canvas's own scanline fill.
class RectOnlyCanvas final : public Canvas {
 public:
  // Keeps a reference, so the picture must outlive the canvas.
  explicit RectOnlyCanvas(ArgbImage& p) : picture(p) {}
  int Width() const override { return picture.width; }
  int Height() const override { return picture.height; }
  void SetAntialiasing(bool) override {}
  void DrawLine(CanvasPoint, CanvasPoint, const Pen&) override {}
  void DrawPolyline(const std::vector<CanvasPoint>&, const Pen&) override {}
  void DrawRect(CanvasRect, const Pen&) override {}
  void FillRect(CanvasRect r, Argb colour) override {
    // One call counts as one span, which lets the test check how much work the polygon fill asks
    // for, not just its result.
    ++spans;
    // There is no clipping here, so the polygon fill must pass spans that already lie inside the
    // picture. The ranges are half-open, and the colour replaces the pixel instead of blending,
    // which is enough for the opaque red used below.
    for (int y = int(r.y); y < int(r.y + r.height); ++y) {
      for (int x = int(r.x); x < int(r.x + r.width); ++x)
        picture.at(x, y) = colour;
    }
  }
  void DrawEllipse(CanvasPoint, double, double, const Pen&) override {}
  void FillEllipse(CanvasRect, Argb) override {}
  void DrawText(CanvasPoint, std::string_view, const CanvasFont&, Argb) override {}
  TextExtent MeasureText(std::string_view, const CanvasFont&) const override { return {}; }
  void DrawImage(const ArgbImage&, CanvasRect, CanvasRect, bool) override {}
  ArgbImage& picture;
  int spans = 0;
};

TEST(CanvasDefaultPolygonFill, MatchesTheRasterCanvasAndStaysInsideThePicture) {
  // The L of the test above, a star and a triangle reaching far outside the picture.
  std::vector<std::vector<CanvasPoint>> shapes = {
      {{2, 2}, {12, 2}, {12, 6}, {6, 6}, {6, 14}, {2, 14}},
      {{-1e6, -5}, {30, 12}, {-1e6, 1e6}},
  };
  // Within the picture the huge triangle is bounded by a nearly level edge at row 12 and a slanted
  // one falling back from (30, 12) by about one column per row: around row 20 it ends near x = 22.
  for (const auto& shape : shapes) {
    ArgbImage byPainter(40, 30, kWhite), byDefault(40, 30, kWhite);
    {
      // The inner scope ends the painter before its picture is compared.
      PainterCanvas painter(byPainter);
      painter.SetAntialiasing(false);
      painter.FillPolygon(shape, kRed);
    }
    RectOnlyCanvas plain(byDefault);
    plain.FillPolygon(shape, kRed);
    // Without clipping, the triangle's height of about a million rows would ask for that many
    // spans. The bound leaves room for two in each of the 30 rows.
    EXPECT_LE(plain.spans, 2 * 30);  // clipped to the picture's rows
    // Six points identify the L, which must match exactly; the triangle may differ in 30 pixels,
    // one per picture row on average.
    int differ = 0;
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 40; ++x)
        differ += byPainter.at(x, y) != byDefault.at(x, y);
    }
    // Axis-parallel edges agree exactly; a slanted edge may differ along its boundary.
    EXPECT_LE(differ, shape.size() == 6 ? 0 : 30);
  }
  ArgbImage untouched(5, 5, kWhite);
  RectOnlyCanvas plain(untouched);
  plain.FillPolygon(std::vector<CanvasPoint>{{0, 0}, {4, 4}}, kRed);
  // A single NaN coordinate makes the whole polygon paint nothing, just as two points do.
  plain.FillPolygon(std::vector<CanvasPoint>{{0, 0}, {4, 0}, {NAN, 4}}, kRed);
  EXPECT_EQ(plain.spans, 0);
}

TEST_F(PainterCanvasTest, NearestNeighbourEnlargement) {
  ArgbImage src(4, 4, kWhite);
  src.at(0, 0) = kRed;
  src.at(1, 0) = kBlue;
  src.at(0, 1) = kBlue;
  src.at(1, 1) = kRed;
  // The 2 × 2 source corner grows by a factor of 4, so source column 0 lands on 10 to 13 and
  // column 1 on 14 to 17. The rest of the source is white; the probes at 9 and 18 check that the
  // target is not exceeded.
  canvas->DrawImage(src, {0, 0, 2, 2}, {10, 10, 8, 8}, /*smooth=*/false);
  const ArgbImage& img = Finish();
  struct Probe {
    int x, y;
    Argb colour;
  } probes[] = {{10, 10, kRed},  {13, 13, kRed},   {14, 10, kBlue}, {17, 13, kBlue},
                {10, 14, kBlue}, {13, 17, kBlue},  {14, 14, kRed},  {17, 17, kRed},
                {9, 10, kWhite}, {18, 17, kWhite}, {10, 18, kWhite}};
  for (const Probe& p : probes) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    EXPECT_EQ(img.at(p.x, p.y), p.colour);
  }
}

TEST_F(PainterCanvasTest, DrawingThePictureIntoItselfReadsTheOldPixels) {
  // The pixels are set directly, so no canvas may be painting on the picture at that moment.
  canvas.reset();
  picture.at(0, 0) = kRed;
  picture.at(1, 0) = kBlue;
  canvas = std::make_unique<PainterCanvas>(picture);
  // Enlarging the top-left 2 × 1 pixels over the top-left 8 × 4 would smear red across
  // the whole target if the source were read while being overwritten.
  canvas->DrawImage(picture, {0, 0, 2, 1}, {0, 0, 8, 4}, false);
  const ArgbImage& img = Finish();
  // Both directions grow by 4: the red pixel fills columns 0 to 3 and the blue one columns 4 to 7,
  // over rows 0 to 3.
  EXPECT_EQ(img.at(0, 0), kRed);
  EXPECT_EQ(img.at(3, 3), kRed);
  EXPECT_EQ(img.at(4, 0), kBlue);
  EXPECT_EQ(img.at(7, 3), kBlue);
}

TEST(PainterCanvas, EmptyPictureDrawsNothingAndDoesNotFail) {
  ArgbImage empty;
  PainterCanvas canvas(empty);
  EXPECT_EQ(canvas.Width(), 0);
  canvas.DrawLine({0, 0}, {10, 10}, Pen(kRed));
  canvas.FillRect({0, 0, 5, 5}, kRed);
  canvas.DrawImage(ArgbImage(2, 2), {0, 0, 2, 2}, {0, 0, 4, 4}, false);
  // The destructor still runs after this explicit end, so ending has to be harmless when repeated,
  // even on an empty picture.
  canvas.End();
  EXPECT_TRUE(empty.pixels.empty());
}

TEST(PainterCanvas, EndStopsDrawing) {
  ArgbImage picture(10, 10, kWhite);
  PainterCanvas canvas(picture);
  canvas.FillRect({0, 0, 5, 5}, kRed);
  // Ending makes the pixels readable while the canvas object still exists; the fill after it must
  // be ignored rather than fail.
  canvas.End();
  canvas.FillRect({5, 5, 5, 5}, kRed);
  EXPECT_EQ(picture.at(2, 2), kRed);
  EXPECT_EQ(picture.at(7, 7), kWhite);
}

// Text needs the font database of a QGuiApplication (offscreen platform in the tests).
class PainterCanvasText : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A process may have just one application object, so an existing one is reused.
    if (!QGuiApplication::instance()) {
      // QGuiApplication keeps references to argc and argv, so these are static, as is the
      // application itself, and last until the program exits.
      static int argc = 1;
      static char name[] = "qm_raster_tests";
      static char* argv[] = {name, nullptr};
      static QGuiApplication app(argc, argv);
    }
  }
};

TEST_F(PainterCanvasText, DrawsInsideItsMeasuredBox) {
  ArgbImage picture(120, 40, kWhite);
  const CanvasFont font{"Liberation Sans", 16, false};
  // Kept outside the block because the box is checked after the canvas has finished.
  TextExtent extent;
  {
    PainterCanvas canvas(picture);
    extent = canvas.MeasureText("Strehl", font);
    canvas.DrawText({10, 8}, "Strehl", font, 0xFF000000);
  }
  EXPECT_GT(extent.width, 20);
  EXPECT_GT(extent.height, 10);
  int inked = 0;
  bool outside = false;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (picture.at(x, y) == kWhite) continue;
      ++inked;
      // The text position is the top-left corner of the box. One extra pixel is allowed on the
      // right and at the bottom for antialiased edges, but none on the left or at the top.
      if (x < 10 || y < 8 || x > 10 + extent.width + 1 || y > 8 + extent.height + 1) {
        outside = true;
      }
    }
  }
  EXPECT_GT(inked, 30);
  EXPECT_FALSE(outside);

  // A longer text must measure wider, and empty text has zero width.
  PainterCanvas measure(picture);
  EXPECT_GT(measure.MeasureText("Strehl ratio", font).width, extent.width);
  EXPECT_EQ(measure.MeasureText("", font).width, 0);
}

}  // namespace
}  // namespace qm::raster
