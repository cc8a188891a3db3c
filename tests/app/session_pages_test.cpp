#include <gtest/gtest.h>
#include <QGuiApplication>

#include <locale.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "base/text_format.h"
#include "display/contour_map.h"
#include "display/contour_page.h"
#include "image/ellipse_outline.h"
#include "optics/null_rules.h"
#include "session_fixture.h"

namespace qm::app {
namespace {

using Click = display::ContourSection::Click;

bool IsRainbow(raster::Argb p) {
  const int r = raster::RedOf(p), g = raster::GreenOf(p), b = raster::BlueOf(p);
  return std::max({r, g, b}) - std::min({r, g, b}) > 60;
}
bool IsGrey(raster::Argb p, int level) {
  return std::abs(raster::RedOf(p) - level) <= 8 && std::abs(raster::GreenOf(p) - level) <= 8 &&
         std::abs(raster::BlueOf(p) - level) <= 8;
}
bool IsWhite(raster::Argb p) {
  return IsGrey(p, 255);
}
bool IsDark(raster::Argb p) {
  return raster::RedOf(p) + raster::GreenOf(p) + raster::BlueOf(p) < 300;
}

int Count(const raster::ArgbImage& page, int x0, int y0, int x1, int y1,
          bool (*test)(raster::Argb)) {
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(page.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(page.width, x1); ++x)
      n += test(page.at(x, y));
  return n;
}

int Differences(const raster::ArgbImage& a, const raster::ArgbImage& b) {
  int n = 0;
  for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
    n += a.pixels[i] != b.pixels[i];
  return n;
}

// A 128 x 128 measured wavefront with astigmatism and coma inside a circle of radius 60.
wavefront::LoadedWavefront Entry(const std::string& name, double astig) {
  wavefront::LoadedWavefront e;
  e.name = name;
  e.outline = image::EllipseOutline(64, 64, 60, 60);
  e.grid = wavefront::WavefrontGrid(128, 128);
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      if (!e.outline.IsInside(x, y, 0)) continue;
      const double u = (x + 0.5 - 64) / 60, v = -(y + 0.5 - 64) / 60, r2 = u * u + v * v;
      e.grid.at(x, y) = 0.1 + astig * (u * u - v * v) + 0.2 * (3 * r2 - 2) * u + 0.05 * r2;
    }
  }
  return e;
}

class SessionPagesTest : public SessionTest {
 protected:
  static void SetUpTestSuite() {
    if (!QGuiApplication::instance()) {
      static int argc = 1;
      static char name[] = "qm_app_tests";
      static char* argv[] = {name, nullptr};
      static QGuiApplication app(argc, argv);
    }
  }

  // The Zernike source showing astigmatism and spherical, without the artificial null.
  AnalysisSession& ZernikeContour() {
    AnalysisSession& s = Session();
    EditMirror(s, [](optics::MirrorConfig& m) { m.artificialNull = false; });
    optics::ZernikeSet set;
    set.name = "astig";
    set.coefficients[4] = 0.3;
    set.coefficients[8] = 0.1;
    s.zernikes().AddZernikeSet(set);
    s.presentation().ShowContour();
    return s;
  }

  void AddEntry(AnalysisSession& s, wavefront::LoadedWavefront entry) {
    s.wavefronts().ShowWavefront(std::move(entry), DisplayMode::Wavefront3D);
  }

  //! Scales the values of entry `index` in place, as a wavefront tool would, and runs the
  //! refresh cycle that follows every change of the list.
  void ScaleEntry(AnalysisSession& s, int index, double factor) {
    wavefront::LoadedWavefront entry = s.wavefronts().list().At(index);
    for (double& v : entry.grid.values)
      v *= factor;
    s.wavefronts().ReplaceEntryData(index, entry);
    s.RefreshCurrent();
  }

  AnalysisSession& WavefrontContour() {
    AnalysisSession& s = Session();
    AddEntry(s, Entry("night", 0.3));
    s.presentation().ShowContour();
    return s;
  }
};

// An 800 x 600 page has the cell b = 400: the map bitmap is drawn 500 px wide at (0, 20),
// so bitmap pixel (x, y) lands at (x * 500 / 550, 20 + y * 500 / 550).
int PageX(double bx) {
  return static_cast<int>(bx * 500 / 550);
}
int PageY(double by) {
  return 20 + static_cast<int>(by * 500 / 550);
}

TEST_F(SessionPagesTest, ZernikeContourPageShowsFillGreyLinesBarAndHeadline) {
  AnalysisSession& s = ZernikeContour();
  const raster::ArgbImage page = s.pages().RenderCurrentPage(800, 600);
  ASSERT_EQ(page.width, 800);
  ASSERT_EQ(page.height, 600);
  EXPECT_EQ(s.pages().lastViewImage(), page);

  // Rainbow fill inside the mirror: most of a ring of probes (a line may cross one).
  int rainbow = 0;
  for (int k = 0; k < 12; ++k) {
    const double a = k * std::numbers::pi / 6;
    rainbow += IsRainbow(page.at(PageX(200 + 120 * std::cos(a)), PageY(200 + 120 * std::sin(a))));
  }
  EXPECT_GE(rainbow, 10);
  // Light grey in the corners of the mirror's square, outside the mirror.
  for (const auto& [bx, by] : {std::pair{8, 8}, {392, 8}, {8, 390}, {390, 390}})
    EXPECT_TRUE(IsGrey(page.at(PageX(bx), PageY(by)), 200)) << bx << "," << by;
  // The colour bar (bitmap x 410 … 440) and its labels to its right.
  EXPECT_TRUE(IsRainbow(page.at(PageX(425), PageY(200))));
  EXPECT_GT(Count(page, PageX(445), PageY(40), PageX(545), PageY(352), IsDark), 100);
  // The headline.
  EXPECT_GT(Count(page, 0, 0, 400, 12, IsDark), 30);

  // In Auto the interval of the lines goes to the "Scale in Waves" box.
  const display::ContourGrid grid = display::ZernikeContourGrid(
      optics::ZernikeSurface(s.zernikes().live(), s.zernikes().surfaceTermEnabled(),
                             optics::NullRules::From(s.mirror(), s.bath())),
      400, 200, 200, {}, false, false);
  EXPECT_EQ(s.surface().colourScale().scaleText(),
            CFormat("%6.6lf", (grid.highest - grid.lowest) / 11));

  // The contour lines: hiding them changes the map, and lines only leaves the lines on white.
  s.pages().ToggleContourLines();
  EXPECT_TRUE(s.pages().hideContourLines());
  const raster::ArgbImage noLines = s.pages().RenderCurrentPage(800, 600);
  EXPECT_GT(Differences(page, noLines), 500);
  s.pages().ToggleContourLines();
  s.pages().ToggleContourLinesOnly();
  const raster::ArgbImage linesOnly = s.pages().RenderCurrentPage(800, 600);
  const int inMirror = Count(linesOnly, PageX(100), PageY(100), PageX(300), PageY(300), IsWhite);
  EXPECT_GT(inMirror, 150 * 150 / 2);
  EXPECT_LT(inMirror, 182 * 182 - 200);
}

TEST_F(SessionPagesTest, RulersAreExclusiveAndDrawnOnThePage) {
  AnalysisSession& s = ZernikeContour();
  const int plain = Count(s.pages().RenderCurrentPage(800, 600), 0, 20, 520, 520, IsDark);
  s.pages().ToggleInchRuler();
  EXPECT_TRUE(s.pages().rulerInch());
  const int inch = Count(s.pages().RenderCurrentPage(800, 600), 0, 20, 520, 520, IsDark);
  s.pages().ToggleMetricRuler();
  EXPECT_TRUE(s.pages().rulerMetric());
  EXPECT_FALSE(s.pages().rulerInch());
  const int metric = Count(s.pages().RenderCurrentPage(800, 600), 0, 20, 520, 520, IsDark);
  EXPECT_GT(inch, plain + 100);
  // 1 cm units on a 200 mm mirror: more circles than 1 inch units.
  EXPECT_GT(metric, inch);
  s.pages().ToggleMetricRuler();
  EXPECT_FALSE(s.pages().rulerMetric());
  EXPECT_FALSE(s.pages().rulerInch());
}

TEST_F(SessionPagesTest, WavefrontContourPageSectionAndHover) {
  AnalysisSession& s = WavefrontContour();
  ASSERT_FALSE(s.wavefronts().displayed().empty());
  s.presentation().SetClientSize(800, 600);
  const raster::ArgbImage page = s.pages().RenderCurrentPage(800, 600);
  int rainbow = 0;
  for (int k = 0; k < 12; ++k) {
    const double a = k * std::numbers::pi / 6;
    rainbow += IsRainbow(page.at(PageX(200 + 120 * std::cos(a)), PageY(200 + 120 * std::sin(a))));
  }
  EXPECT_GE(rainbow, 10);
  EXPECT_GT(Count(page, 0, 0, 400, 12, IsDark), 30);
  // No chart without a section.
  EXPECT_EQ(Count(page, 600, 40, 800, 580, IsWhite), 200 * 540);

  // Clicks: the map side is (400 + 100) * 8 / 11.
  const double side = s.pages().ContourPageMapSide();
  EXPECT_NEAR(side, 500.0 * 8 / 11, 1e-9);
  EXPECT_EQ(s.pages().ContourLeftClick(700, 300), Click::kIgnored);
  EXPECT_EQ(s.pages().ContourLeftClick(100, 10), Click::kIgnored);
  EXPECT_EQ(s.pages().ContourLeftClick(60, 200), Click::kFirst);
  const int redraws = view.redraws;
  EXPECT_EQ(s.pages().ContourLeftClick(300, 200), Click::kSecond);
  EXPECT_EQ(view.redraws, redraws + 1);
  ASSERT_EQ(s.pages().sectionPoints().points().size(), 2u);
  EXPECT_EQ(s.pages().sectionPoints().points()[1], (image::IntPoint{300, 180}));
  // The chart right of the map.
  const raster::ArgbImage withSection = s.pages().RenderCurrentPage(800, 600);
  EXPECT_GT(Count(withSection, 600, 40, 800, 580, IsDark), 200);
  // A third click starts a new line at the clicked point.
  EXPECT_EQ(s.pages().ContourLeftClick(150, 170), Click::kFirst);
  ASSERT_EQ(s.pages().sectionPoints().points().size(), 1u);
  EXPECT_EQ(s.pages().sectionPoints().points()[0], (image::IntPoint{150, 150}));

  // Hover over the map: the displayed grid's value under the mouse.
  EXPECT_TRUE(s.pages().ContourMouseMove(180, 220));
  const wavefront::WavefrontGrid& g = s.wavefronts().displayed();
  const double v =
      g.at(static_cast<int>(g.width * 180 / side), static_cast<int>(g.height * 200 / side));
  EXPECT_EQ(s.presentation().statusBar().panes[1],
            CFormat("Point %d,%d  Error in Waves: %6.3lf", 180, 200, v));
  s.presentation().SetStatusText(1, "kept");
  EXPECT_TRUE(s.pages().ContourMouseMove(600, 300));
  EXPECT_EQ(s.presentation().statusBar().panes[1], "kept");

  // The summary of the measured wavefront has no obstruction block.
  EditMirror(s, [](optics::MirrorConfig& m) { m.obstruction = 40; });
  EXPECT_EQ(s.pages().ReportSummaryText().find("Excluding"), std::string::npos);

  // The Zernike source neither takes section points nor shows the readout.
  s.presentation().SetSource(ResultSource::ZernikeSets);
  EXPECT_EQ(s.pages().ContourLeftClick(60, 200), Click::kIgnored);
  EXPECT_FALSE(s.pages().ContourMouseMove(180, 220));
}

TEST_F(SessionPagesTest, WhileAJobRunsTheLastPageIsRepainted) {
  AnalysisSession& s = ZernikeContour();
  const raster::ArgbImage before = s.pages().RenderCurrentPage(800, 600);
  std::atomic<bool> release = false;
  ASSERT_TRUE(
      s.jobs().StartJob({"wait", [&](ProgressSink&, const std::function<void(Notification)>&) {
                           while (!release)
                             std::this_thread::sleep_for(std::chrono::milliseconds(1));
                         }}));
  s.pages().ToggleContourLinesOnly();  // a display option: taken now, drawn after the job
  EXPECT_EQ(s.pages().RenderCurrentPage(800, 600), before);
  const raster::ArgbImage small = s.pages().RenderCurrentPage(400, 300);
  EXPECT_EQ(small.width, 400);
  EXPECT_EQ(small.height, 300);
  EXPECT_EQ(s.pages().lastViewImage(), before);
  release = true;
  s.jobs().WaitForJob();
  EXPECT_GT(Differences(s.pages().RenderCurrentPage(800, 600), before), 10000);
  EXPECT_NE(s.pages().lastViewImage(), before);
}

TEST_F(SessionPagesTest, TextsUseTheCLocaleNumbers) {
  AnalysisSession& s = ZernikeContour();
  EditMirror(s, [](optics::MirrorConfig& m) { m.obstruction = 40; });
  const std::string saved = setlocale(LC_ALL, nullptr);
  if (!setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 locale not installed";
  const std::string summary = s.pages().ReportSummaryText();
  const std::string table = s.pages().ReportTermTableText();
  setlocale(LC_ALL, saved.c_str());
  EXPECT_NE(summary.find("Diameter =  200.00 mm"), std::string::npos) << summary;
  EXPECT_NE(summary.find("Obstruction  40.00 mm"), std::string::npos) << summary;
  EXPECT_EQ(table.find(','), std::string::npos);
}

TEST_F(SessionPagesTest, PageSizesWithoutAreaGiveNoPage) {
  AnalysisSession& s = ZernikeContour();
  EXPECT_FALSE(s.pages().RenderCurrentPage(800, 600).empty());
  for (const auto& [w, h] : {std::pair{0, 600}, {800, 0}, {-5, 600}, {20000, 600}}) {
    EXPECT_TRUE(s.pages().RenderCurrentPage(w, h).empty()) << w << "x" << h;
    EXPECT_TRUE(s.pages().lastViewImage().empty());
  }
}

TEST_F(SessionPagesTest, ReportTextsAndLayout) {
  AnalysisSession& s = ZernikeContour();
  EditMirror(s, [](optics::MirrorConfig& m) { m.obstruction = 40; });
  EditSurfaceTerms(s, [](optics::ZernikeTermFlags& terms) { terms[10] = false; });
  s.presentation().ShowReport();
  EXPECT_EQ(s.presentation().mode(), DisplayMode::Report);

  const std::string table = s.pages().ReportTermTableText();
  EXPECT_EQ(table.rfind("Zernike Terms\t\t WaveFront\n\t(Wyant)\t\tRMS\n", 0), 0u);
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 26);
  EXPECT_NE(table.find("\nPiston    \t"), std::string::npos);
  EXPECT_NE(table.find("\n3rd Spherical"), std::string::npos);
  // Rows after the two header lines; term 10 was disabled, terms 4 and 8 hold the
  // set's 0.3 and 0.1 (RMS 0.1 / sqrt(5) x 650 / 550).
  std::vector<std::string> rows;
  for (std::size_t at = 0, end; at != std::string::npos;
       at = end == std::string::npos ? end : end + 1) {
    end = table.find('\n', at);
    rows.push_back(table.substr(at, end == std::string::npos ? end : end - at));
  }
  ASSERT_EQ(rows.size(), 27u);
  EXPECT_TRUE(rows[2 + 10].ends_with("\tDisabled")) << rows[2 + 10];
  EXPECT_NE(rows[2 + 4].find(" 0.300 \t"), std::string::npos) << rows[2 + 4];
  EXPECT_TRUE(rows[2 + 8].ends_with(" 0.100 \t 0.053 \t")) << rows[2 + 8];

  const std::string summary = s.pages().ReportSummaryText();
  EXPECT_EQ(summary.rfind("Mirror Default  Igram Wavelength:  650.0nm\nDiameter =  200.00 mm\n"
                          "ROC = 2000.00 mm\n",
                          0),
            0u);
  EXPECT_NE(summary.find("Artifical Null: Off\n"), std::string::npos);
  EXPECT_NE(
      summary.find("\nExcluding Obstruction Wavefront (Waves)\nObstruction  40.00 mm\n   PV\t1/"),
      std::string::npos);
  EditMirror(s, [&](optics::MirrorConfig& m) {
    m.obstruction = 0;
    m.artificialNull = true;
  });
  const std::string plain = s.pages().ReportSummaryText();
  EXPECT_EQ(plain.find("Excluding"), std::string::npos);
  EXPECT_NE(plain.find("Artifical Null: " + CFormat("%6.3lf", s.mirror().ArtificialNullZ8())),
            std::string::npos);
  EditMirror(s, [](optics::MirrorConfig& m) { m.obstruction = 40; });

  const raster::ArgbImage page = s.pages().RenderCurrentPage(1200, 800);
  ASSERT_EQ(page.width, 1200);
  const PageRenderer::ReportLayout& L = s.pages().reportLayout();
  // The summary box right of the quarter-width map cell (b = 300).
  EXPECT_EQ(L.summary.x, 410);
  EXPECT_EQ(L.summary.y, 20);
  EXPECT_GT(L.termTable.height, 26 * 8);
  EXPECT_GE(L.termTable.x, L.summary.x + L.summary.width + 10);
  EXPECT_GT(Count(page, int(L.termTable.x), 10, int(L.termTable.x + L.termTable.width), 40, IsDark),
            50);
  EXPECT_GT(Count(page, 410, 20, int(410 + L.summary.width), int(20 + L.summary.height), IsDark),
            100);

  // The places of the profile graph and the Foucault image: framed and empty.
  for (const raster::CanvasRect& r : {L.profile, L.foucault}) {
    ASSERT_GT(r.width, 20);
    const int left = static_cast<int>(std::lround(r.x)), top = static_cast<int>(std::lround(r.y));
    const int right = static_cast<int>(std::lround(r.x + r.width));
    const int bottom = static_cast<int>(std::lround(r.y + r.height));
    EXPECT_TRUE(IsDark(page.at(left, (top + bottom) / 2)));
    EXPECT_TRUE(IsDark(page.at((left + right) / 2, top)));
    if (bottom < page.height) {
      EXPECT_TRUE(IsDark(page.at((left + right) / 2, bottom)));
    }
    const int w = std::min(right, page.width) - left - 6,
              h = std::min(bottom, page.height) - top - 6;
    EXPECT_EQ(Count(page, left + 3, top + 3, left + 3 + w, top + 3 + h, IsWhite), w * h);
  }
  EXPECT_DOUBLE_EQ(L.profile.width, 300 + 250);
  EXPECT_DOUBLE_EQ(L.profile.height, 300 + 90);
  EXPECT_DOUBLE_EQ(L.foucault.x, L.summary.x);

  // The captured 3-D view in the square below the map, as wide as the box is from the left.
  ASSERT_TRUE(L.surfaceCaptured);
  EXPECT_DOUBLE_EQ(L.surface3d.x, 0);
  EXPECT_DOUBLE_EQ(L.surface3d.width, 410);
  EXPECT_DOUBLE_EQ(L.surface3d.y, L.termTable.y + L.termTable.height - 50);
  const int top3d = static_cast<int>(L.surface3d.y);
  EXPECT_LT(Count(page, 20, top3d + 150, 390, std::min(800, top3d + 400), IsWhite), 370 * 200);
}

TEST_F(SessionPagesTest, AllMapsTileFiveWavefrontsThreeByTwo) {
  AnalysisSession& s = Session();
  for (int i = 0; i < 5; ++i)
    AddEntry(s, Entry("night " + std::to_string(i), 0.1 * (i + 1)));
  ASSERT_EQ(s.wavefronts().list().Size(), 5u);
  s.presentation().ShowContour();
  s.pages().ToggleAllMaps();
  ASSERT_TRUE(s.pages().showAllMaps());
  const raster::ArgbImage page = s.pages().RenderCurrentPage(900, 600);
  // Cells of side min(900 / 3, 600 / 2) = 300; the sixth cell stays empty.
  for (int i = 0; i < 5; ++i) {
    const int cx = 300 * (i % 3) + 150, cy = 300 * (i / 3) + 150;
    EXPECT_GT(Count(page, cx - 50, cy - 50, cx + 50, cy + 50, IsRainbow), 5000) << "cell " << i;
  }
  EXPECT_EQ(Count(page, 610, 310, 890, 590, IsWhite), 280 * 280);
  // Captions on each tile.
  EXPECT_GT(Count(page, 310, 0, 500, 12, IsDark), 20);

  // A repaint draws the same page; a change of an entry that is not the current one, or
  // of the colour scale, shows on the next paint.
  EXPECT_EQ(s.pages().RenderCurrentPage(900, 600), page);
  ScaleEntry(s, 0, -3);
  const raster::ArgbImage changed = s.pages().RenderCurrentPage(900, 600);
  EXPECT_GT(Differences(page, changed), 10000);
  // Only the first cell changed.
  EXPECT_EQ(Differences(page, changed), [&] {
    int n = 0;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 300; ++x)
        n += page.at(x, y) != changed.at(x, y);
    return n;
  }());
  s.surface().SpinColourScale(1);
  s.RunDeferred(DeferredAction::kColourScale);
  EXPECT_GT(Differences(changed, s.pages().RenderCurrentPage(900, 600)), 10000);

  s.pages().ToggleAllMaps();
  EXPECT_FALSE(s.pages().showAllMaps());
  // One map again: the second cell's place holds the colour bar and its labels.
  EXPECT_LT(Count(s.pages().RenderCurrentPage(900, 600), 400, 100, 500, 200, IsRainbow), 5000);
}

// Painting draws the tiles the refresh cycle prepared and computes nothing itself: a burst
// of "Ignore Edge" spins shows on every tile at the one deferred refresh, not at the paints
// before it.
TEST_F(SessionPagesTest, AllMapsTilesFollowTheRefreshNotThePaint) {
  AnalysisSession& s = Session();
  for (int i = 0; i < 5; ++i)
    AddEntry(s, Entry("night " + std::to_string(i), 0.1 * (i + 1)));
  s.presentation().ShowContour();
  s.pages().ToggleAllMaps();
  ASSERT_TRUE(s.pages().showAllMaps());
  const raster::ArgbImage page = s.pages().RenderCurrentPage(900, 600);
  for (int i = 0; i < 10; ++i)
    s.wavefronts().SpinEdgeIgnoreOutside(1);
  ASSERT_GT(s.wavefronts().edgeIgnoreOutside(), 0);
  EXPECT_EQ(s.pages().RenderCurrentPage(900, 600), page);
  s.RunDeferred(DeferredAction::kEdgeMargins);
  const raster::ArgbImage refreshed = s.pages().RenderCurrentPage(900, 600);
  // Each of the five cells of 300 (three by two) lost its outer ring.
  for (int i = 0; i < 5; ++i) {
    const int x0 = 300 * (i % 3), y0 = 300 * (i / 3);
    int changed = 0;
    for (int y = y0; y < y0 + 300; ++y)
      for (int x = x0; x < x0 + 300; ++x)
        changed += page.at(x, y) != refreshed.at(x, y);
    EXPECT_GT(changed, 2000) << "cell " << i;
  }
}

TEST_F(SessionPagesTest, AllMapsNeedTwoSets) {
  AnalysisSession& s = ZernikeContour();
  while (s.zernikes().sets().Size() > 1)
    s.zernikes().RemoveCurrentZernikeSet();
  s.pages().ToggleAllMaps();
  EXPECT_FALSE(s.pages().showAllMaps());
  optics::ZernikeSet other;
  other.name = "coma";
  other.coefficients[6] = 0.2;
  s.zernikes().AddZernikeSet(other);
  s.presentation().ShowContour();
  s.pages().ToggleAllMaps();
  EXPECT_TRUE(s.pages().showAllMaps());
  const raster::ArgbImage page = s.pages().RenderCurrentPage(800, 400);
  // Two cells of 400: both maps in colour.
  EXPECT_GT(Count(page, 150, 150, 250, 250, IsRainbow), 5000);
  EXPECT_GT(Count(page, 550, 150, 650, 250, IsRainbow), 5000);
}

}  // namespace
}  // namespace qm::app
