#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "base/text_format.h"
#include "fourier/fft_outline_file.h"
#include "image/outline_record.h"
#include "session_fixture.h"
#include "wavefront/wavefront_controls.h"
#include "wavefront/wavefront_display.h"
#include "wavefront/wavefront_file.h"
#include "wavefront/zernike_smoothing_dialog_model.h"

namespace qm::app {
namespace {

// A 64 x 64 map of tilt, focus and spherical inside the inscribed circle.
wavefront::WavefrontGrid Surface() {
  wavefront::WavefrontGrid g(64, 64);
  const image::EllipseOutline outline(32, 32, 32, 32);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      if (!outline.IsInside(x, y, 0)) continue;
      const double u = (x + 0.5 - 32) / 32, w = -(y + 0.5 - 32) / 32, r2 = u * u + w * w;
      g.at(x, y) = 0.3 + 0.5 * u + 0.25 * (2 * r2 - 1) + 0.2 * (6 * r2 * r2 - 6 * r2 + 1);
    }
  }
  return g;
}

std::string WftText(double diameter, double roc, double lambda, bool withOutline = true) {
  ProgressSink quiet;
  std::string text =
      wavefront::FormatWavefrontFile(Surface(), image::EllipseOutline(32, 32, 32, 32),
                                     image::EllipseOutline(), diameter, roc, lambda, quiet);
  if (!withOutline) {
    const size_t at = text.find("outside ellipse");
    text.erase(at, text.find("\r\n", at) + 2 - at);
  }
  return text;
}

using SessionWavefrontTest = SessionTest;

TEST_F(SessionWavefrontTest, ReadingFitsRemovesTheSetUpTermsAndShowsTheMap) {
  AnalysisSession& s = Session();
  std::ofstream(Path("a.wft"), std::ios::binary) << WftText(200.005, 2000, 650);
  ASSERT_TRUE(s.wavefronts().ReadWavefrontFiles({Path("a.wft")}));
  s.jobs().WaitForJob();
  EXPECT_TRUE(prompter.questions.empty());  // 200.005 is within 0.01 of 200
  ASSERT_EQ(s.wavefronts().list().Size(), 1u);
  EXPECT_EQ(s.wavefronts().list().At(0).name, Path("a.wft"));
  EXPECT_EQ(s.presentation().source(), ResultSource::WavefrontList);
  EXPECT_EQ(s.presentation().mode(), DisplayMode::Wavefront3D);
  EXPECT_EQ(s.presentation().title(), Path("a.wft") + " ");
  // Piston, tilt and focus were taken off the stored map (their null flags are on); the
  // spherical term stays.
  const optics::ZernikeSet* set = s.zernikes().sets().Current();
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->name, Path("a.wft"));
  EXPECT_NEAR(set->coefficients[0], 0.0, 1e-9);
  EXPECT_NEAR(set->coefficients[1], 0.0, 1e-9);
  EXPECT_NEAR(set->coefficients[3], 0.0, 1e-9);
  EXPECT_NEAR(set->coefficients[8], 0.2, 2e-6);
  s.RefreshCurrent();
  EXPECT_EQ(s.presentation().statusBar().panes[2], "64X64");
  // The displayed residual: the spherical less the artificial null of the default mirror.
  ASSERT_EQ(s.wavefronts().displayed().width, 64);
  const double u = (40 + 0.5 - 32) / 32, w = -(20 + 0.5 - 32) / 32, r2 = u * u + w * w;
  EXPECT_NEAR(s.wavefronts().displayed().at(40, 20),
              (0.2 - s.mirror().ArtificialNullZ8()) * (6 * r2 * r2 - 6 * r2 + 1), 2e-5);
  // The reported RMS is the residual's, in waves at 550 nm (Z8 has RMS 1/sqrt(5)).
  const double expected = (0.2 - s.mirror().ArtificialNullZ8()) / std::sqrt(5.0) * 650 / 550;
  EXPECT_NEAR(s.metrics().rms, expected, 0.03 * expected);
}

TEST_F(SessionWavefrontTest, ConfigurationQuestionsAndDefaults) {
  AnalysisSession& s = Session();
  EditMirror(s, [](optics::MirrorConfig& m) { m.obstruction = 50; });  // a quarter of the diameter
  EditMirror(s, [](optics::MirrorConfig& m) {
    m.wavelengthNm = 632.80001;
  });  // the file says 632.8: any difference asks
  std::ofstream(Path("b.wft"), std::ios::binary) << WftText(254, 2286, 632.8, false);
  prompter.yesNo = {true, false, true};
  ASSERT_TRUE(s.wavefronts().ReadWavefrontFiles({Path("b.wft")}));
  s.jobs().WaitForJob();
  ASSERT_EQ(prompter.questions.size(), 3u);
  EXPECT_EQ(prompter.questions[0],
            "WaveMap Diameter 254.000 is not the same as the config diameter 200.000.Do you want "
            "to change the config diameter");
  EXPECT_EQ(prompter.questions[1],
            "Wavemap ROC 2286.000 is not the same as the config diametr 2000.000.  Do you want to "
            "change the config ROC to match?");
  EXPECT_EQ(prompter.questions[2],
            "Wavemap wavelength 632.800 is not the same as the config wavelength 632.800. Do you "
            "want the config to match?");
  EXPECT_EQ(s.mirror().diameter, 254);
  EXPECT_EQ(s.mirror().roc, 2000);
  EXPECT_EQ(s.mirror().wavelengthNm, 632.8);
  EXPECT_DOUBLE_EQ(s.mirror().LambdaScale(), 632.8 / 550);
  ASSERT_EQ(s.wavefronts().list().Size(), 1u);
  const wavefront::LoadedWavefront& e = s.wavefronts().list().At(0);
  // No outline line: the inscribed ellipse about the grid's centre.
  EXPECT_EQ(e.outline.centreX, 32);
  EXPECT_EQ(e.outline.radiusX, 31.5);
  // No obstruction line: the configuration's obstruction scaled by the map's own outline.
  EXPECT_NEAR(e.obstruction.radiusX, 31.5 * 50 / 254, 1e-12);
  EXPECT_EQ(e.obstruction.centreX, 32);
}

TEST_F(SessionWavefrontTest, InvalidFileIsReportedAndTheListStaysUnchanged) {
  AnalysisSession& s = Session();
  std::ofstream(Path("bad.wft")) << "64 64\n1 2 3\n";
  ASSERT_TRUE(s.wavefronts().ReadWavefrontFiles({Path("bad.wft")}));
  s.jobs().WaitForJob();
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0], Path("bad.wft") + " is not a valid wavefront file.");
  EXPECT_TRUE(s.wavefronts().list().Empty());
  EXPECT_TRUE(s.zernikes().sets().Empty());
}

TEST_F(SessionWavefrontTest, CancelAfterTheSecondOfFiveFilesKeepsTwo) {
  AnalysisSession& s = Session();
  std::vector<std::string> paths;
  for (int i = 0; i < 5; ++i) {
    paths.push_back(Path("m" + std::to_string(i) + ".wft"));
    // The third file asks about its diameter; "Cancel" is pressed while it waits.
    std::ofstream(paths.back(), std::ios::binary) << WftText(i == 2 ? 150 : 200, 2000, 650);
  }
  prompter.onQuestion = [&](const std::string&) { s.jobs().progressDialog().Cancel(); };
  ASSERT_TRUE(s.wavefronts().ReadWavefrontFiles(paths));
  s.jobs().WaitForJob();
  EXPECT_EQ(s.wavefronts().list().Size(), 2u);
  EXPECT_EQ(s.zernikes().sets().Size(), 2u);
  EXPECT_FALSE(s.jobs().progressDialog().visible());
  EXPECT_FALSE(s.jobs().JobRunning());
}

TEST_F(SessionWavefrontTest, SaveWritesTheCurrentEntryAndReportsAFailure) {
  AnalysisSession& s = Session();
  std::ofstream(Path("a.wft"), std::ios::binary) << WftText(200, 2000, 650);
  ASSERT_TRUE(s.wavefronts().ReadWavefrontFiles({Path("a.wft")}));
  s.jobs().WaitForJob();
  ASSERT_TRUE(s.wavefronts().SaveWavefrontFile(Path("copy.wft")));
  s.jobs().WaitForJob();
  wavefront::WavefrontFileContent c;
  ProgressSink quiet;
  ASSERT_EQ(wavefront::ReadWavefrontFile(Path("copy.wft"), c, quiet,
                                         wavefront::WavefrontProgress::kPercent),
            wavefront::WavefrontReadStatus::kOk);
  EXPECT_EQ(c.grid.width, 64);
  EXPECT_TRUE(prompter.messages.empty());
  ASSERT_TRUE(s.wavefronts().SaveWavefrontFile(Path("no/such/dir/copy.wft")));
  s.jobs().WaitForJob();
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0].rfind("Could not write " + Path("no/such/dir/copy.wft"), 0), 0u);
}

}  // namespace
}  // namespace qm::app

namespace qm::app {
namespace {

TEST_F(SessionWavefrontTest, TransformsAddFittedEntriesAndInvertChangesSign) {
  AnalysisSession& s = Session();
  std::ofstream(Path("a.wft"), std::ios::binary) << WftText(200, 2000, 650);
  ASSERT_TRUE(s.wavefronts().ReadWavefrontFiles({Path("a.wft")}));
  s.jobs().WaitForJob();
  s.wavefronts().TransformWavefront(wavefront::WavefrontTransform::kRotate, 90);
  ASSERT_EQ(s.wavefronts().list().Size(), 2u);
  EXPECT_EQ(s.wavefronts().list().CurrentIndex(), 1);
  EXPECT_EQ(s.wavefronts().list().At(1).name, Path("a.wft") + " rotated 90.000");
  EXPECT_EQ(s.zernikes().sets().Current()->name, Path("a.wft") + " rotated 90.000");
  // A rotationally symmetric map keeps its spherical term.
  EXPECT_NEAR(s.zernikes().sets().Current()->coefficients[8], 0.2, 1e-3);
  s.wavefronts().TransformWavefront(wavefront::WavefrontTransform::kFlipHorizontal, 0);
  EXPECT_EQ(s.wavefronts().list().Size(), 3u);
  s.wavefronts().TransformWavefront(wavefront::WavefrontTransform::kRotate, std::nan(""));
  EXPECT_EQ(s.wavefronts().list().Size(), 3u);
  ASSERT_EQ(prompter.messages.size(), 1u);

  const double before = s.zernikes().live()[8];
  s.wavefronts().InvertWavefront();
  EXPECT_EQ(s.presentation().mode(), DisplayMode::Contour);
  EXPECT_NEAR(s.zernikes().sets().Current()->coefficients[8], -before, 1e-9);
}

}  // namespace
}  // namespace qm::app

namespace qm::app {
namespace {

// A view that also records the one-shot timers the session starts.
class TimerView : public RecordingView {
 public:
  std::vector<std::pair<int, int>> timers;  // id, delay
  void StartTimer(int id, int delayMs) override { timers.emplace_back(id, delayMs); }
};

// Spread (max - min) of the pixels that hold data.
double Spread(const wavefront::WavefrontGrid& g) {
  double lo = 1e300, hi = -1e300;
  for (double v : g.values) {
    if (v == 0.0) continue;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  return hi - lo;
}

size_t DataCount(const wavefront::WavefrontGrid& g) {
  return static_cast<size_t>(
      std::count_if(g.values.begin(), g.values.end(), [](double v) { return v != 0.0; }));
}

// A wavefront-list session with the 64 x 64 map of a.wft current and shown in 3-D.
class SessionWavefrontDisplayTest : public SessionTest {
 protected:
  AnalysisSession& Loaded() {
    AnalysisSession& s = Session();
    s.SetView(&timerView);
    std::ofstream(Path("a.wft"), std::ios::binary) << WftText(200, 2000, 650);
    EXPECT_TRUE(s.wavefronts().ReadWavefrontFiles({Path("a.wft")}));
    s.jobs().WaitForJob();
    EXPECT_EQ(s.wavefronts().list().Size(), 1u);
    return s;
  }

  // Adds `entry` as the current wavefront and refreshes it.
  void AddEntry(AnalysisSession& s, wavefront::LoadedWavefront entry) {
    s.wavefronts().ShowWavefront(std::move(entry), DisplayMode::Wavefront3D);
  }

  // The RMS of the session's displayed grid as the metrics define it.
  double DisplayedRms(const AnalysisSession& s, int edgeIgnoreCenter) const {
    const wavefront::LoadedWavefront& e = *s.wavefronts().list().Current();
    const optics::OutlineRecord outline = image::ToRecord(e.outline);
    return optics::GridRms(
        {s.wavefronts().displayed().values, s.wavefronts().displayed().width,
         s.wavefronts().displayed().height},
        outline,
        optics::DisplayedGridObstruction(image::ToRecord(e.obstruction), outline, edgeIgnoreCenter,
                                         s.wavefronts().displayed().width, s.mirror().obstruction,
                                         s.mirror().diameter),
        s.mirror().LambdaScale(), s.wavefronts().edgeIgnoreOutside());
  }

  TimerView timerView;
};

TEST_F(SessionWavefrontDisplayTest, LowPassSpinWritesTheEditTexts) {
  AnalysisSession& s = Session();
  EXPECT_EQ(s.wavefronts().lowPassText(), "off");
  struct Step {
    int delta;
    const char* text;
  } steps[] = {{-95, "0.05"}, {-5, ".001"}, {-1, ".001"}, {50, "0.50"},
               {49, "0.99"},  {1, "off"},   {7, "off"},   {-1, "0.99"}};
  for (const Step& st : steps) {
    SCOPED_TRACE(st.delta);
    s.wavefronts().SpinLowPass(st.delta);
    EXPECT_EQ(s.wavefronts().lowPassText(), st.text);
  }
}

// "apply" refits and rebuilds the displayed grid through the low-pass filter the edit
// names; "off" shows the residual unfiltered.
TEST_F(SessionWavefrontDisplayTest, LowPassApplyFiltersTheDisplayedGrid) {
  AnalysisSession& s = Loaded();
  const wavefront::LoadedWavefront& e = *s.wavefronts().list().Current();
  const wavefront::WavefrontGrid unfiltered = wavefront::SubtractZernikesFromGrid(
      e.grid, e.outline, e.obstruction, s.wavefronts().gridFit(), 0, optics::kZernikeTermCount,
      s.wavefronts().CurrentTermRemoval());
  EXPECT_EQ(s.wavefronts().displayed(), unfiltered);
  const double spread = Spread(unfiltered);
  ASSERT_GT(spread, 0.1);

  struct Case {
    const char* text;
    bool removeAverage;
    bool filtered;
  } cases[] = {{"off", false, false},
               {"is off", false, false},
               {".001", false, true},
               {"0.30", false, true},
               {"0.30", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.removeAverage ? " average" : ""));
    s.interferogram().ChooseFilter(c.removeAverage ? image::FilterMenuItem::kRemoveAverage
                                                   : image::FilterMenuItem::k5x5);
    s.wavefronts().SetLowPassText(c.text);
    s.wavefronts().ApplyLowPassFilter();
    EXPECT_FALSE(s.wavefronts().refitNeeded());
    EXPECT_EQ(s.presentation().mode(), DisplayMode::Wavefront3D);
    const wavefront::LowPassSetting lowPass = wavefront::ParseLowPassText(c.text, c.removeAverage);
    EXPECT_EQ(lowPass.enabled, c.filtered);
    EXPECT_EQ(s.wavefronts().displayed(),
              wavefront::ComputeDisplayedWavefront(e, s.wavefronts().gridFit(),
                                                   s.wavefronts().CurrentTermRemoval(), lowPass));
    // The filter never spreads values into pixels without data.
    EXPECT_EQ(DataCount(s.wavefronts().displayed()), DataCount(unfiltered));
    // The metrics report the grid that is shown.
    EXPECT_DOUBLE_EQ(s.metrics().gridRms, DisplayedRms(s, 0));
    EXPECT_DOUBLE_EQ(s.metrics().rms, s.metrics().gridRms);
  }
  // ".001" keeps almost nothing but the mean.
  s.interferogram().ChooseFilter(image::FilterMenuItem::k5x5);
  s.wavefronts().SetLowPassText(".001");
  s.wavefronts().ApplyLowPassFilter();
  EXPECT_LT(Spread(s.wavefronts().displayed()), 0.05 * spread);
  EXPECT_NE(s.wavefronts().displayed(), unfiltered);
}

// The refresh of views other than 3-D keeps their mode and still rebuilds the grid.
TEST_F(SessionWavefrontDisplayTest, ContourRefreshRebuildsTheDisplayedGridInPlace) {
  AnalysisSession& s = Loaded();
  s.presentation().ShowContour();
  s.wavefronts().SetLowPassText(".05");
  s.surface().RebuildSurfaceMesh();  // a fresh mesh: not stale
  s.wavefronts().ApplyLowPassFilter();
  EXPECT_EQ(s.presentation().mode(), DisplayMode::Contour);
  EXPECT_TRUE(s.surface().meshStale());
  const wavefront::LoadedWavefront& e = *s.wavefronts().list().Current();
  EXPECT_EQ(s.wavefronts().displayed(),
            wavefront::ComputeDisplayedWavefront(e, s.wavefronts().gridFit(),
                                                 s.wavefronts().CurrentTermRemoval(),
                                                 s.wavefronts().CurrentLowPass()));
  EXPECT_DOUBLE_EQ(s.metrics().rms, DisplayedRms(s, 0));
}

// A burst of edge spins writes the texts at once and costs one deferred refresh.
TEST_F(SessionWavefrontDisplayTest, IgnoreEdgeSpinsDeferOneRefresh) {
  AnalysisSession& s = Loaded();
  s.RefreshCurrent();
  const wavefront::WavefrontGrid before = s.wavefronts().displayed();
  const int redraws = timerView.redraws;
  timerView.timers.clear();

  s.wavefronts().SpinEdgeIgnoreOutside(1);
  s.wavefronts().SpinEdgeIgnoreOutside(1);
  s.wavefronts().SpinEdgeIgnoreOutside(1);
  // rx = ry = 32 and D = 200 mm: 3 pixels are 3 * 200 / 64 mm.
  EXPECT_EQ(s.wavefronts().edgeIgnoreOutside(), 3);
  EXPECT_EQ(s.wavefronts().edgeIgnoreOutsideText(), "- 9.375mm");
  EXPECT_DOUBLE_EQ(s.wavefronts().edgeScale(), (32.0 - 3) / 32);
  s.wavefronts().SpinEdgeIgnoreCenter(-2);
  EXPECT_EQ(s.wavefronts().edgeIgnoreCenter(), 2);
  EXPECT_EQ(s.wavefronts().edgeIgnoreCenterText(), " 6.250 mm");
  EXPECT_TRUE(s.wavefronts().refitNeeded());
  // Nothing was recomputed yet: each spin only restarted the one-second timer.
  EXPECT_EQ(s.wavefronts().displayed(), before);
  EXPECT_EQ(timerView.redraws, redraws);
  ASSERT_EQ(timerView.timers.size(), 4u);
  for (const auto& t : timerView.timers) {
    EXPECT_EQ(t.first, static_cast<int>(DeferredAction::kEdgeMargins));
    EXPECT_EQ(t.second, 1000);
  }

  s.RunDeferred(DeferredAction::kEdgeMargins);
  EXPECT_FALSE(s.wavefronts().refitNeeded());
  EXPECT_NE(s.wavefronts().displayed(), before);
  // The outer 3 pixels are cut away.
  const wavefront::LoadedWavefront& e = *s.wavefronts().list().Current();
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      if (e.outline.IsInside(x, y, 0) && !e.outline.IsInside(x, y, 3)) {
        ASSERT_EQ(s.wavefronts().displayed().at(x, y), 0.0) << x << "," << y;
      }
    }
  }
  EXPECT_DOUBLE_EQ(s.metrics().gridRms, DisplayedRms(s, 0));

  // The margins never go below 0; "Center" moves against the spin.
  s.wavefronts().SpinEdgeIgnoreOutside(-10);
  EXPECT_EQ(s.wavefronts().edgeIgnoreOutside(), 0);
  EXPECT_EQ(s.wavefronts().edgeIgnoreOutsideText(), "- 0.000mm");
  EXPECT_DOUBLE_EQ(s.wavefronts().edgeScale(), 1.0);
  s.wavefronts().SpinEdgeIgnoreCenter(5);
  EXPECT_EQ(s.wavefronts().edgeIgnoreCenter(), 0);
  EXPECT_EQ(s.wavefronts().edgeIgnoreCenterText(), " 0.000 mm");
}

TEST_F(SessionWavefrontDisplayTest, IgnoreEdgeSpinsDoNothingWithoutWavefronts) {
  AnalysisSession& s = Session();
  s.SetView(&timerView);
  s.wavefronts().SpinEdgeIgnoreOutside(2);
  s.wavefronts().SpinEdgeIgnoreCenter(-2);
  EXPECT_EQ(s.wavefronts().edgeIgnoreOutside(), 0);
  EXPECT_EQ(s.wavefronts().edgeIgnoreCenter(), 0);
  EXPECT_FALSE(s.wavefronts().refitNeeded());
  EXPECT_TRUE(timerView.timers.empty());
}

// The "Center" margin enlarges an obstruction; a map without one keeps every pixel, at the
// grid's origin (where the empty ellipse sits) and at its centre alike.
TEST_F(SessionWavefrontDisplayTest, CenterMarginMasksOnlyARealObstruction) {
  AnalysisSession& s = Session();
  wavefront::LoadedWavefront e;
  e.name = "full";
  e.outline = image::EllipseOutline(32, 32, 48, 48);  // covers the whole grid
  e.grid = wavefront::WavefrontGrid(64, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const double u = (x + 0.5 - 32) / 48, w = -(y + 0.5 - 32) / 48;
      e.grid.at(x, y) = 1 + 0.1 * u + 0.3 * u * u * u + 0.2 * w * w;
    }
  }
  AddEntry(s, e);
  s.wavefronts().SpinEdgeIgnoreCenter(-5);
  s.RunDeferred(DeferredAction::kEdgeMargins);
  ASSERT_EQ(s.wavefronts().edgeIgnoreCenter(), 5);
  EXPECT_EQ(s.wavefronts().CurrentTermRemoval().edgeIgnoreCenter, 0);
  EXPECT_EQ(DataCount(s.wavefronts().displayed()), 64u * 64u);
  EXPECT_NE(s.wavefronts().displayed().at(0, 0), 0.0);
  EXPECT_NE(s.wavefronts().displayed().at(32, 32), 0.0);
  EXPECT_DOUBLE_EQ(s.metrics().gridRms, DisplayedRms(s, 0));

  // With an obstruction of radius 4 the margin masks out to radius 9 about its centre.
  e.name = "obstructed";
  e.obstruction = image::EllipseOutline(32, 32, 4, 4);
  AddEntry(s, e);
  EXPECT_EQ(s.wavefronts().CurrentTermRemoval().edgeIgnoreCenter, 5);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const double r = std::hypot(x + 0.5 - 32, y + 0.5 - 32);
      if (r < 8.9) {
        ASSERT_EQ(s.wavefronts().displayed().at(x, y), 0.0) << x << "," << y;
      }
      if (r > 9.1) {
        ASSERT_NE(s.wavefronts().displayed().at(x, y), 0.0) << x << "," << y;
      }
    }
  }
  EXPECT_DOUBLE_EQ(s.metrics().gridRms, DisplayedRms(s, 5));
}

// "Zernike Smoothing" adds a fitted entry named after the source and the order, with the
// result's own outline, and shows it in 3-D; the source entry stays as it was.
TEST_F(SessionWavefrontDisplayTest, SmoothingAddsTheNamedEntry) {
  struct Case {
    int button;
    int order;
    int side;
  } cases[] = {{0, 6, 64}, {1, 10, 320}, {2, 18, 320}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    session.reset();
    AnalysisSession& s = Loaded();
    const wavefront::LoadedWavefront source = *s.wavefronts().list().Current();
    int shownOrder = 0;
    prompter.zernikeSmoothing = [&](wavefront::ZernikeSmoothingDialogModel& m) {
      EXPECT_EQ(m.SelectedOrder(), 10);  // the dialog starts at order 10
      m.Select(c.button);
      shownOrder = m.SelectedOrder();
      return true;
    };
    s.presentation().ShowContour();
    s.wavefronts().ZernikeSmoothing();
    s.jobs().WaitForJob();
    EXPECT_EQ(shownOrder, c.order);
    ASSERT_EQ(s.wavefronts().list().Size(), 2u);
    EXPECT_EQ(s.wavefronts().list().At(0).name, source.name);
    EXPECT_EQ(s.wavefronts().list().At(0).grid, source.grid);
    const std::string name = Path("a.wft") + " " + std::to_string(c.order) + " Zern smoothed";
    const wavefront::LoadedWavefront& e = *s.wavefronts().list().Current();
    EXPECT_EQ(s.wavefronts().list().CurrentIndex(), 1);
    EXPECT_EQ(e.name, name);
    EXPECT_EQ(s.wavefronts().list().Lines().back(), name);
    EXPECT_EQ(e.grid.width, c.side);
    EXPECT_EQ(e.grid.height, c.side);
    EXPECT_EQ(e.outline.centreX, c.side / 2.0);
    EXPECT_EQ(e.outline.radiusY, c.side / 2.0);
    EXPECT_EQ(e.obstruction.radiusX, 0);
    ASSERT_NE(s.zernikes().sets().Current(), nullptr);
    EXPECT_EQ(s.zernikes().sets().Current()->name, name);
    EXPECT_EQ(s.presentation().title(), name + " ");
    EXPECT_EQ(s.presentation().mode(), DisplayMode::Wavefront3D);
    EXPECT_EQ(s.presentation().source(), ResultSource::WavefrontList);
    EXPECT_TRUE(s.presentation().panels().fftWavefrontChecked);
    EXPECT_FALSE(s.wavefronts().refitNeeded());
    EXPECT_FALSE(s.jobs().JobRunning());
    EXPECT_TRUE(prompter.messages.empty());
    // The smooth map keeps the figure: the spherical term and no tilt.
    EXPECT_NEAR(s.zernikes().sets().Current()->coefficients[8], 0.2, 0.01);
    EXPECT_NEAR(s.zernikes().sets().Current()->coefficients[1], 0.0, 1e-6);
    EXPECT_EQ(s.wavefronts().displayed().width, c.side);
  }
}

// Too few samples for the 961 terms of order 30 (but enough for the 42-term fit): the
// failure is reported and the list keeps only its source.
TEST_F(SessionWavefrontDisplayTest, SingularSmoothingIsReportedAndAddsNothing) {
  AnalysisSession& s = Session();
  wavefront::LoadedWavefront e;
  e.name = "sparse";
  e.outline = image::EllipseOutline(32, 32, 32, 32);
  e.grid = wavefront::WavefrontGrid(64, 64);
  for (int y = 0; y < 64; y += 3) {
    for (int x = 0; x < 64; x += 3) {
      const double u = (x + 0.5 - 32) / 32, w = -(y + 0.5 - 32) / 32;
      if (u * u + w * w < 1) e.grid.at(x, y) = 1 + 0.2 * u * w;
    }
  }
  AddEntry(s, e);
  ASSERT_TRUE(prompter.messages.empty());
  prompter.zernikeSmoothing = [](wavefront::ZernikeSmoothingDialogModel& m) {
    m.Select(5);
    return m.SelectedOrder() == 30;
  };
  s.wavefronts().ZernikeSmoothing();
  s.jobs().WaitForJob();
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0], "Cannot fit Zernike terms to sparse: there is too little data.");
  EXPECT_EQ(s.wavefronts().list().Size(), 1u);
  EXPECT_EQ(s.zernikes().sets().Current()->name, "sparse");
  EXPECT_FALSE(s.jobs().JobRunning());
  EXPECT_FALSE(s.jobs().progressDialog().visible());
}

TEST_F(SessionWavefrontDisplayTest, SmoothingDialogCancelledChangesNothing) {
  AnalysisSession& s = Loaded();
  s.presentation().ShowContour();
  s.wavefronts().ZernikeSmoothing();  // the scripted dialog is cancelled by default
  EXPECT_FALSE(s.jobs().JobRunning());
  EXPECT_EQ(s.wavefronts().list().Size(), 1u);
  EXPECT_EQ(s.presentation().mode(), DisplayMode::Contour);
}

// ".oln": the three outlines go out and come back with their polylines as written; a
// file of two sections leaves the obstruction alone; a bad file changes nothing.
TEST_F(SessionWavefrontDisplayTest, FftOutlineFileRoundTrip) {
  AnalysisSession& s = Session();
  const image::EllipseOutline mirror(300, 250, 200, 190), selector(400, 300, 40, 40),
      obstruction(310, 255, 50, 48);
  s.interferogram().SetMirrorOutline(mirror);
  s.fourier().SetSidelobeSelector(selector);
  s.interferogram().SetObstructionOutline(obstruction);
  prompter.saveFiles = {Path("a.oln")};
  s.fourier().SaveFftOutlines();
  ASSERT_EQ(prompter.fileRequests.size(), 1u);
  EXPECT_EQ(prompter.fileRequests[0].filter, "*.oln *.ini");
  EXPECT_EQ(prompter.fileRequests[0].defaultExtension, "oln");

  s.interferogram().SetMirrorOutline(image::EllipseOutline(10, 10, 5, 5));
  s.fourier().SetSidelobeSelector(image::EllipseOutline());
  s.interferogram().SetObstructionOutline(image::EllipseOutline());
  prompter.openFiles = {Path("a.oln")};
  s.fourier().ReadFftOutlines();
  EXPECT_EQ(s.interferogram().outlines().mirror.outline, mirror);
  EXPECT_EQ(s.interferogram().outlines().mirror.outline.polyline, mirror.polyline);
  EXPECT_EQ(s.fourier().fft().sidelobeSelector, selector);
  EXPECT_EQ(s.interferogram().outlines().obstruction.outline, obstruction);

  // Two sections only: the mirror and the selector.
  fourier::FftOutlines two;
  two.mirror = image::EllipseOutline(100, 100, 90, 90);
  two.sidelobe = image::EllipseOutline(50, 60, 10, 10);
  std::string bytes = fourier::FormatFftOutlines(two);
  const std::string threeSections = bytes;
  fourier::FftOutlines check;
  bytes.resize(bytes.size() - (4 * 8 + 4 + 8 * two.obstruction.polyline.size()));
  ASSERT_TRUE(fourier::ParseFftOutlines(bytes, check, nullptr));
  ASSERT_FALSE(check.hasObstruction);
  std::ofstream(Path("two.oln"), std::ios::binary) << bytes;
  ASSERT_TRUE(s.fourier().ReadFftOutlines(Path("two.oln")));
  EXPECT_EQ(s.interferogram().outlines().mirror.outline, two.mirror);
  EXPECT_EQ(s.fourier().fft().sidelobeSelector, two.sidelobe);
  EXPECT_EQ(s.interferogram().outlines().obstruction.outline, obstruction);
  EXPECT_TRUE(prompter.messages.empty());

  // Cut inside the second section.
  std::ofstream(Path("bad.oln"), std::ios::binary) << threeSections.substr(0, 100);
  EXPECT_FALSE(s.fourier().ReadFftOutlines(Path("bad.oln")));
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0], Path("bad.oln") + " is not a valid FFT outline file.");
  EXPECT_EQ(s.interferogram().outlines().mirror.outline, two.mirror);
  EXPECT_EQ(s.fourier().fft().sidelobeSelector, two.sidelobe);

  // A write that cannot happen is reported, not taken for success.
  EXPECT_FALSE(s.fourier().SaveFftOutlines(Path("no/such/dir/a.oln")));
  ASSERT_EQ(prompter.messages.size(), 2u);
  EXPECT_EQ(prompter.messages[1].rfind("Could not write " + Path("no/such/dir/a.oln"), 0), 0u);
}

}  // namespace
}  // namespace qm::app
