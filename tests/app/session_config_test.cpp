// The configuration commands that ask through the prompt port: the colours, the resize value
// and the calibration pattern, run through the command catalogue as the menus run them.
#include <gtest/gtest.h>

#include "app/command_catalogue.h"
#include "session_fixture.h"

namespace qm::app {
namespace {

class ConfigCommandTest : public SessionTest {
 protected:
  CommandCatalogue catalogue;
};

TEST_F(ConfigCommandTest, EachColourCommandStoresItsOpaqueColourUnderItsOwnKey) {
  struct Case {
    int id;
    const char* value;  // in section "Colors"
    uint32_t Colours::*field;
    uint32_t initial;
  };
  const Case cases[] = {
      {cmd::RulerColour, "ruler", &Colours::ruler, 0xFF000000},
      {cmd::OutsideEllipseColour, "Outside Ellipse", &Colours::outsideEllipse, 0xFFFFFFFF},
      {cmd::ObstructionColour, "Inside Ellipse", &Colours::insideEllipse, 0xFF0000FF},
      {cmd::SelectedFringeColour, "Selected Fringe", &Colours::selectedFringe, 0xFF0000FF},
      {cmd::UnselectedFringeColour, "Unselected Fringe", &Colours::unselectedFringe, 0xFFFFFFFF},
      {cmd::OutlierPointsColour, "Outlier Points", &Colours::outlierPoints, 0xFFFF0000},
  };
  uint32_t chosen = 0x00102030;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    AnalysisSession& s = Restart();
    prompter.colourInitials.clear();
    const Colours before = s.options().colours();
    const int redraws = view.redraws;
    prompter.colours.push_back(chosen);
    ASSERT_TRUE(catalogue.IsEnabled(c.id, s));
    ASSERT_TRUE(catalogue.Run(c.id, s));
    ASSERT_EQ(prompter.colourInitials.size(), 1u);
    EXPECT_EQ(prompter.colourInitials[0], c.initial);  // the chooser starts at the colour
    EXPECT_EQ(s.options().colours().*c.field, 0xFF000000u | chosen);
    EXPECT_GT(view.redraws, redraws);
    // Opaque ARGB reads as a negative integer.
    EXPECT_EQ(store->GetInt("Colors", c.value, 0), static_cast<int>(0xFF000000u | chosen));
    EXPECT_LT(store->GetInt("Colors", c.value, 0), 0);
    // Only this command's colour changed.
    Colours expected = before;
    expected.*c.field = 0xFF000000u | chosen;
    for (const Case& other : cases)
      EXPECT_EQ(s.options().colours().*other.field, expected.*other.field);
    EXPECT_EQ(Restart().options().colours().*c.field, 0xFF000000u | chosen);
    // Cancelling the chooser keeps it.
    store->SetInt("Colors", c.value, static_cast<int>(c.initial));
    AnalysisSession& again = Restart();
    ASSERT_TRUE(catalogue.Run(c.id, again));
    EXPECT_EQ(again.options().colours().*c.field, c.initial);
    chosen += 0x00010101;
  }
}

TEST_F(ConfigCommandTest, FringeConditioningTogglesAreCheckedFromTheirStoredSetting) {
  struct Case {
    int id;
    const char* name;  // in section "FFT"
    bool (SessionOptions::*on)() const;
    bool byDefault;
  };
  // The normalisation is on by default; the continuation past the edge is off until it
  // holds on every picture (a clean picture whose fringes are stationary near the edge
  // gets hundreds of unwrap errors with it).
  const Case cases[] = {
      {cmd::ExtendFringesPastEdge, "Extend fringes past the edge", &SessionOptions::extendFringes,
       false},
      {cmd::NormaliseFringeContrast, "Normalise fringe contrast",
       &SessionOptions::normaliseContrast, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnalysisSession& s = Restart();
    // The default, with a prompt for the status bar.
    EXPECT_EQ((s.options().*c.on)(), c.byDefault);
    EXPECT_EQ(catalogue.IsChecked(c.id, s), c.byDefault);
    EXPECT_FALSE(catalogue.Find(c.id)->prompt.empty());
    ASSERT_TRUE(catalogue.IsEnabled(c.id, s));
    ASSERT_TRUE(catalogue.Run(c.id, s));
    EXPECT_EQ((s.options().*c.on)(), !c.byDefault);
    EXPECT_EQ(catalogue.IsChecked(c.id, s), !c.byDefault);
    EXPECT_EQ(store->GetInt(SessionOptions::kFftSection, c.name, -1), c.byDefault ? 0 : 1);
    // The other setting is untouched.
    for (const Case& other : cases) {
      if (other.id != c.id) {
        EXPECT_EQ((s.options().*other.on)(), other.byDefault);
      }
    }
    // Stored for the next start, and back with a second run.
    AnalysisSession& again = Restart();
    EXPECT_EQ((again.options().*c.on)(), !c.byDefault);
    ASSERT_TRUE(catalogue.Run(c.id, again));
    EXPECT_EQ((again.options().*c.on)(), c.byDefault);
    EXPECT_EQ(store->GetInt(SessionOptions::kFftSection, c.name, -1), c.byDefault ? 1 : 0);
  }
}

TEST_F(ConfigCommandTest, ResizeValueIsAskedInRangeStoredAndShownOnTheButton) {
  AnalysisSession& s = Session();
  ASSERT_TRUE(catalogue.IsEnabled(cmd::DefaultResizeValue, s));
  prompter.integers.push_back(512);
  ASSERT_TRUE(catalogue.Run(cmd::DefaultResizeValue, s));
  ASSERT_EQ(prompter.integerRequests.size(), 1u);
  const IntegerRequest& r = prompter.integerRequests[0];
  EXPECT_EQ(r.title, "Change Resize Value");
  EXPECT_EQ(r.text, "Set the size the Mirror image in the interferogram  will be resized  to. ");
  EXPECT_EQ(r.value, 640);
  EXPECT_EQ(r.minimum, SessionOptions::kMinResizeValue);
  EXPECT_EQ(r.maximum, SessionOptions::kMaxResizeValue);
  EXPECT_EQ(s.options().resizeValue(), 512);
  EXPECT_EQ(s.options().ResizeButtonText(), "Center and Resize image to 512X512");
  EXPECT_EQ(store->GetInt("Resize", "Resize", 0), 512);

  // The next dialog starts at the value; cancel and answers outside the range keep it.
  struct Case {
    const char* name;
    std::optional<int> answer;
  };
  const Case kept[] = {
      {"cancel", std::nullopt},
      {"below the range", SessionOptions::kMinResizeValue - 1},
      {"above the range", SessionOptions::kMaxResizeValue + 1},
      {"zero", 0},
  };
  for (const Case& c : kept) {
    SCOPED_TRACE(c.name);
    prompter.integers.push_back(c.answer);
    s.EditResizeValue();
    EXPECT_EQ(prompter.integerRequests.back().value, 512);
    EXPECT_EQ(s.options().resizeValue(), 512);
    EXPECT_EQ(store->GetInt("Resize", "Resize", 0), 512);
  }
  EXPECT_EQ(Restart().options().resizeValue(), 512);
}

TEST_F(ConfigCommandTest, CalibrationPatternDialogPresetsOkDrawsAndCancelKeepsEverything) {
  AnalysisSession& s = Session();
  ASSERT_TRUE(catalogue.IsEnabled(cmd::CalibrationIgrams, s));
  const DisplayMode mode = s.presentation().mode();

  // Cancel: the edits made in the dialog are dropped.
  prompter.calibrationPattern = [](fringes::CalibrationPattern& p) {
    p.pvWaves = 3;
    return false;
  };
  ASSERT_TRUE(catalogue.Run(cmd::CalibrationIgrams, s));
  EXPECT_EQ(s.fourier().calibrationPattern(), fringes::CalibrationPattern{});
  EXPECT_EQ(s.presentation().mode(), mode);
  EXPECT_FALSE(s.interferogram().HasInterferogram());

  // OK: the pattern is kept, drawn, and the interferogram tab selected.
  fringes::CalibrationPattern shown;
  prompter.calibrationPattern = [&](fringes::CalibrationPattern& p) {
    shown = p;
    p.pvWaves = 0.5;
    p.kind = fringes::CalibrationPatternKind::kCircles;
    return true;
  };
  ASSERT_TRUE(catalogue.Run(cmd::CalibrationIgrams, s));
  EXPECT_EQ(shown, fringes::CalibrationPattern{});
  EXPECT_DOUBLE_EQ(s.fourier().calibrationPattern().pvWaves, 0.5);
  EXPECT_EQ(s.fourier().calibrationPattern().kind, fringes::CalibrationPatternKind::kCircles);
  EXPECT_EQ(s.presentation().mode(), DisplayMode::CalibrationInterferogram);
  EXPECT_EQ(s.presentation().activeTab(), kInterferogramTab);
  EXPECT_TRUE(s.interferogram().HasInterferogram());

  // The next opening starts with the stored pattern.
  ASSERT_TRUE(catalogue.Run(cmd::CalibrationIgrams, s));
  EXPECT_DOUBLE_EQ(shown.pvWaves, 0.5);
  EXPECT_EQ(shown.kind, fringes::CalibrationPatternKind::kCircles);
}

TEST_F(ConfigCommandTest, SurfaceCommandsAreEnabledAndRunTheirOperation) {
  AnalysisSession& s = Session();
  for (int id :
       {cmd::LightProperties3D, cmd::BackgroundColour3D, cmd::WireFrameSolid3D,
        cmd::GreyOrColourSurface, cmd::PerspectiveOrtho, cmd::FlipViewTopToBottom,
        cmd::FlipViewLeftToRight, cmd::LockXRotation, cmd::ShadedGridOverlay, cmd::DrawProfilesOn3D,
        cmd::Scale, cmd::ErrorMargins, cmd::CalculateBathAstig, cmd::MirrorTestParameters,
        cmd::ContourLinesOnly, cmd::ContourLines, cmd::MetricRuler, cmd::InchRuler})
    EXPECT_TRUE(catalogue.IsEnabled(id, s)) << id;

  // "3D Background Color" asks the chooser; "3D Light Properties" shows the dialog.
  prompter.colours.push_back(0x00405060);
  ASSERT_TRUE(catalogue.Run(cmd::BackgroundColour3D, s));
  EXPECT_EQ(prompter.colourInitials.size(), 1u);
  ASSERT_TRUE(catalogue.Run(cmd::LightProperties3D, s));
  EXPECT_EQ(prompter.lightingDialogShown, 1);

  // The rulers are one choice at most.
  ASSERT_TRUE(catalogue.Run(cmd::MetricRuler, s));
  ASSERT_TRUE(catalogue.Run(cmd::InchRuler, s));
  EXPECT_TRUE(catalogue.IsChecked(cmd::InchRuler, s));
  EXPECT_FALSE(catalogue.IsChecked(cmd::MetricRuler, s));
}

TEST_F(ConfigCommandTest, SimulationPanelAndSmoothingControlsFollowTheirRules) {
  AnalysisSession& s = Session();
  // "Simulated Igram" is checked while its picture is shown; "Null Spherical" flips the
  // switch and shows the picture with it.
  EXPECT_FALSE(catalogue.IsChecked(cmd::SimulatedIgram, s));
  ASSERT_TRUE(catalogue.Run(cmd::SimulatedIgram, s));
  EXPECT_EQ(s.presentation().mode(), DisplayMode::ArtificialInterferogram);
  EXPECT_TRUE(s.interferogram().HasInterferogram());
  EXPECT_TRUE(catalogue.IsChecked(cmd::SimulatedIgram, s));
  EXPECT_FALSE(catalogue.IsChecked(cmd::SimulationNullSpherical, s));
  s.presentation().SetMode(DisplayMode::Surface3D);
  ASSERT_TRUE(catalogue.Run(cmd::SimulationNullSpherical, s));
  EXPECT_TRUE(s.fourier().simulationNullSpherical());
  EXPECT_TRUE(catalogue.IsChecked(cmd::SimulationNullSpherical, s));
  EXPECT_TRUE(catalogue.IsChecked(cmd::SimulatedIgram, s));
  ASSERT_TRUE(catalogue.Run(cmd::SimulationNullSpherical, s));
  EXPECT_FALSE(catalogue.IsChecked(cmd::SimulationNullSpherical, s));

  // "Zernike Smoothing" needs a wavefront; with one it asks for the order.
  EXPECT_FALSE(catalogue.IsEnabled(cmd::ZernikeSmoothing, s));
  wavefront::LoadedWavefront entry;
  entry.name = "w";
  entry.grid.width = entry.grid.height = 8;
  entry.grid.values.assign(64, 0.1);
  entry.outline = image::EllipseOutline(4, 4, 4, 4);
  s.wavefronts().AddWavefront(std::move(entry));
  ASSERT_TRUE(catalogue.IsEnabled(cmd::ZernikeSmoothing, s));
  int asked = 0;
  prompter.zernikeSmoothing = [&](wavefront::ZernikeSmoothingDialogModel&) {
    ++asked;
    return false;
  };
  ASSERT_TRUE(catalogue.Run(cmd::ZernikeSmoothing, s));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(s.wavefronts().list().Size(), 1u);  // cancelled: nothing added
}

TEST_F(ConfigCommandTest, ViewTogglesShowTheirOwnPrompts) {
  struct Case {
    int id;
    const char* text;    // menu or toolbar
    const char* prompt;  // status bar
  };
  const Case cases[] = {
      {cmd::ContourLines, "contour lines", "Display contour without lines"},
      {cmd::InchRuler, "Inch Ruler", "Show ruler on contour, foucault, and ronchi graphs"},
      {cmd::MetricRuler, "Metric Ruler", "Show ruler on contour, foucault, and ronchi graphs"},
      {cmd::PerspectiveOrtho, "Perspective/Ortho", "Perspective/Orthographics Projection"},
      {cmd::FlipViewTopToBottom, "Flip View Top to Bottom", "flip view top to bottom"},
      {cmd::FlipViewLeftToRight, "Flip vew left to right", "Flip view left to right"},
      {cmd::WireFrameSolid3D, "Wire Frame\\Solid 3d", "Solid 3d or Wire Frame"},
      {cmd::ContourLinesOnly, "Contour lines only", "Contour lines only"},
  };
  for (const Case& c : cases) {
    const Command* cmd = catalogue.Find(c.id);
    ASSERT_NE(cmd, nullptr) << c.id;
    EXPECT_EQ(cmd->text, c.text) << c.id;
    EXPECT_EQ(cmd->prompt, c.prompt) << c.id;
  }
}

}  // namespace
}  // namespace qm::app
