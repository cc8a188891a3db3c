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
      {32929, "ruler", &Colours::ruler, 0xFF000000},
      {32930, "Outside Ellipse", &Colours::outsideEllipse, 0xFFFFFFFF},
      {32931, "Inside Ellipse", &Colours::insideEllipse, 0xFF0000FF},
      {32933, "Selected Fringe", &Colours::selectedFringe, 0xFF0000FF},
      {32934, "Unselected Fringe", &Colours::unselectedFringe, 0xFFFFFFFF},
      {32935, "Outlier Points", &Colours::outlierPoints, 0xFFFF0000},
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

TEST_F(ConfigCommandTest, ResizeValueIsAskedInRangeStoredAndShownOnTheButton) {
  AnalysisSession& s = Session();
  ASSERT_TRUE(catalogue.IsEnabled(32978, s));
  prompter.integers.push_back(512);
  ASSERT_TRUE(catalogue.Run(32978, s));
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
  ASSERT_TRUE(catalogue.IsEnabled(32923, s));
  const DisplayMode mode = s.presentation().mode();

  // Cancel: the edits made in the dialog are dropped.
  prompter.calibrationPattern = [](fringes::CalibrationPattern& p) {
    p.pvWaves = 3;
    return false;
  };
  ASSERT_TRUE(catalogue.Run(32923, s));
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
  ASSERT_TRUE(catalogue.Run(32923, s));
  EXPECT_EQ(shown, fringes::CalibrationPattern{});
  EXPECT_DOUBLE_EQ(s.fourier().calibrationPattern().pvWaves, 0.5);
  EXPECT_EQ(s.fourier().calibrationPattern().kind, fringes::CalibrationPatternKind::kCircles);
  EXPECT_EQ(s.presentation().mode(), DisplayMode::CalibrationInterferogram);
  EXPECT_EQ(s.presentation().activeTab(), kInterferogramTab);
  EXPECT_TRUE(s.interferogram().HasInterferogram());

  // The next opening starts with the stored pattern.
  ASSERT_TRUE(catalogue.Run(32923, s));
  EXPECT_DOUBLE_EQ(shown.pvWaves, 0.5);
  EXPECT_EQ(shown.kind, fringes::CalibrationPatternKind::kCircles);
}

TEST_F(ConfigCommandTest, SurfaceCommandsAreEnabledAndRunTheirOperation) {
  AnalysisSession& s = Session();
  for (int id : {32777, 32778, 32775, 32783, 32906, 32908, 32909, 32904, 32975, 32977, 32784, 32948,
                 32914, 32838, 32964, 32966, 32946, 32945})
    EXPECT_TRUE(catalogue.IsEnabled(id, s)) << id;

  // "3D Background Color" asks the chooser; "3D Light Properties" shows the dialog.
  prompter.colours.push_back(0x00405060);
  ASSERT_TRUE(catalogue.Run(32778, s));
  EXPECT_EQ(prompter.colourInitials.size(), 1u);
  ASSERT_TRUE(catalogue.Run(32777, s));
  EXPECT_EQ(prompter.lightingDialogShown, 1);

  // The rulers are one choice at most.
  ASSERT_TRUE(catalogue.Run(32946, s));
  ASSERT_TRUE(catalogue.Run(32945, s));
  EXPECT_TRUE(catalogue.IsChecked(32945, s));
  EXPECT_FALSE(catalogue.IsChecked(32946, s));
}

TEST_F(ConfigCommandTest, SimulationPanelAndSmoothingControlsFollowTheirRules) {
  AnalysisSession& s = Session();
  // "Simulated Igram" is checked while its picture is shown; "Null Spherical" flips the
  // switch and shows the picture with it.
  EXPECT_FALSE(catalogue.IsChecked(1332, s));
  ASSERT_TRUE(catalogue.Run(1332, s));
  EXPECT_EQ(s.presentation().mode(), DisplayMode::ArtificialInterferogram);
  EXPECT_TRUE(s.interferogram().HasInterferogram());
  EXPECT_TRUE(catalogue.IsChecked(1332, s));
  EXPECT_FALSE(catalogue.IsChecked(1333, s));
  s.presentation().SetMode(DisplayMode::Surface3D);
  ASSERT_TRUE(catalogue.Run(1333, s));
  EXPECT_TRUE(s.fourier().simulationNullSpherical());
  EXPECT_TRUE(catalogue.IsChecked(1333, s));
  EXPECT_TRUE(catalogue.IsChecked(1332, s));
  ASSERT_TRUE(catalogue.Run(1333, s));
  EXPECT_FALSE(catalogue.IsChecked(1333, s));

  // "Zernike Smoothing" needs a wavefront; with one it asks for the order.
  EXPECT_FALSE(catalogue.IsEnabled(1431, s));
  wavefront::LoadedWavefront entry;
  entry.name = "w";
  entry.grid.width = entry.grid.height = 8;
  entry.grid.values.assign(64, 0.1);
  entry.outline = image::EllipseOutline(4, 4, 4, 4);
  s.wavefronts().AddWavefront(std::move(entry));
  ASSERT_TRUE(catalogue.IsEnabled(1431, s));
  int asked = 0;
  prompter.zernikeSmoothing = [&](wavefront::ZernikeSmoothingDialogModel&) {
    ++asked;
    return false;
  };
  ASSERT_TRUE(catalogue.Run(1431, s));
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
      {32966, "contour lines", "Display contour without lines"},
      {32945, "Inch Ruler", "Show ruler on contour, foucault, and ronchi graphs"},
      {32946, "Metric Ruler", "Show ruler on contour, foucault, and ronchi graphs"},
      {32906, "Perspective/Ortho", "Perspective/Orthographics Projection"},
      {32908, "Flip View Top to Bottom", "flip view top to bottom"},
      {32909, "Flip vew left to right", "Flip view left to right"},
      {32775, "Wire Frame\\Solid 3d", "Solid 3d or Wire Frame"},
      {32964, "Contour lines only", "Contour lines only"},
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
