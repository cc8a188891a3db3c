// The panel layout's switches and the small session operations behind the side panels'
// own controls.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "app/panel_layout.h"
#include "app/session_fixture.h"

namespace qm::app {
namespace {

// Joins the names of the shown panels with spaces, in the order of the Panel enum and not in the
// order they were switched on, so the expected strings in the tests have to follow the enum too.
// With no panel shown the result is an empty string.
std::string Shown(const PanelLayout& l) {
  // Indexed by the Panel value, so the names must keep the enum's order. A panel added to the enum
  // needs its name here, since a count above twelve would make the loop read past the end.
  static const char* names[] = {"surface",  "ellipse",     "fringe",        "fft",
                                "sidelobe", "simulation",  "startest",      "knife",
                                "igram",    "zernikelist", "wavefrontlist", "areas"};
  std::string out;
  for (int i = 0; i < static_cast<int>(Panel::kCount); ++i) {
    if (!l.IsShown(static_cast<Panel>(i))) continue;
    if (!out.empty()) out += " ";
    out += names[i];
  }
  return out;
}

TEST(PanelLayoutTest, PanelSetsShowExactlyTheirPanels) {
  struct Case {
    PanelSet set;
    const char* shown;
  } cases[] = {{PanelSet::kOutline, "ellipse igram"},
               {PanelSet::kFringes, "fringe"},
               {PanelSet::kFft, "ellipse fft"},
               {PanelSet::kSurface, "surface"},
               {PanelSet::kSimulation, "simulation"},
               {PanelSet::kZernikeList, "surface zernikelist"},
               {PanelSet::kWavefrontList, "surface wavefrontlist"},
               {PanelSet::kExcludedAreas, "areas"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.set));
    PanelLayout l;
    // Whatever was up before, the set alone remains.
    for (int i = 0; i < static_cast<int>(Panel::kCount); ++i)
      l.Show(static_cast<Panel>(i), true);
    // Both flags start true so that the checks below prove ShowPanelSet clears them.
    l.allEnabled = true;
    l.smoothingGroupShown = true;
    l.ShowPanelSet(c.set, DisplayMode::Surface3D, false);
    EXPECT_EQ(Shown(l), c.shown);
    EXPECT_FALSE(l.allEnabled);
    EXPECT_FALSE(l.smoothingGroupShown);
    EXPECT_TRUE(l.colourScaleGroupShown);
  }
}

// Changing the set normally hides the knife panel, but in the Foucault and Ronchi modes it stays
// up beside the set's own panel. The Contour case at the end begins with the same ShowKnife call
// and shows the contrast.
TEST(PanelLayoutTest, KnifePanelStaysThroughASetChangeInTheKnifeImages) {
  for (DisplayMode mode : {DisplayMode::FoucaultImage, DisplayMode::RonchiImage}) {
    PanelLayout l;
    l.ShowKnife();
    // Set to false because the set change is expected to leave this flag alone here; starting from
    // true, a call that switched the group on would go unnoticed.
    l.colourScaleGroupShown = false;
    l.ShowPanelSet(PanelSet::kSurface, mode, false);
    EXPECT_EQ(Shown(l), "surface knife");
    EXPECT_FALSE(l.colourScaleGroupShown);  // left as it was
  }
  PanelLayout l;
  l.ShowKnife();
  l.ShowPanelSet(PanelSet::kSurface, DisplayMode::Contour, false);
  EXPECT_EQ(Shown(l), "surface");
}

// In these rows the source alone decides four of the five flags: a wavefront source shows and
// checks the FFT wavefront choice, while the other source checks the Zernike-based one and shows
// the defocus group. Smoothing depends on the mode as well, as the Report row has a wavefront
// source and still hides it.
TEST(PanelLayoutTest, GroupRuleOfTheSurfaceSet) {
  struct Case {
    DisplayMode mode;
    bool wavefrontSource;
    bool smoothing, zernikeBased, fftWavefront;
  } cases[] = {{DisplayMode::Surface3D, true, true, false, true},
               {DisplayMode::Contour, true, true, false, true},
               {DisplayMode::Report, true, false, false, true},
               {DisplayMode::Surface3D, false, false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    PanelLayout l;
    // Both start false, so in each row ShowPanelSet has to turn one of them on itself:
    // fftWavefrontShown for a wavefront source, defocusGroupShown otherwise.
    l.defocusGroupShown = false;
    l.fftWavefrontShown = false;
    l.ShowPanelSet(PanelSet::kSurface, c.mode, c.wavefrontSource);
    EXPECT_EQ(l.smoothingGroupShown, c.smoothing);
    EXPECT_EQ(l.zernikeBasedChecked, c.zernikeBased);
    EXPECT_EQ(l.fftWavefrontChecked, c.fftWavefront);
    EXPECT_EQ(l.defocusGroupShown, !c.wavefrontSource);
    EXPECT_EQ(l.fftWavefrontShown, c.wavefrontSource);
  }
}

// One layout runs through the whole sequence, and each step starts from the panels the previous
// one left, so steps cannot be moved or removed without working out the later strings again.
TEST(PanelLayoutTest, PanelSwitches) {
  PanelLayout l;
  l.ShowPanelSet(PanelSet::kFft, DisplayMode::FftView, false);
  // The fringe and ellipse panels replace one another, while the fft panel stays up through both
  // calls.
  l.DoFringes();
  EXPECT_EQ(Shown(l), "fringe fft");
  l.EditEllipse();
  EXPECT_EQ(Shown(l), "ellipse fft");
  // The sidelobe panel stands alone, and leaving it brings the ellipse and fft panels back.
  l.ManualSidelobes();
  EXPECT_EQ(Shown(l), "sidelobe");
  l.LeaveManualSidelobes();
  EXPECT_EQ(Shown(l), "ellipse fft");
  l.ShowPanelSet(PanelSet::kSimulation, DisplayMode::PictureView, false);
  l.ShowStarTest();
  EXPECT_EQ(Shown(l), "startest");
  l.ShowKnife();
  EXPECT_EQ(Shown(l), "knife");
  l.ShowPanelSet(PanelSet::kSurface, DisplayMode::Surface3D, false);
  l.HideSurfaceForFringes();
  EXPECT_EQ(Shown(l), "");
  l.ShowSurfaceForZernikes();
  EXPECT_EQ(Shown(l), "surface");
}

// Adds nothing to SessionTest; it only gives these tests a suite name of their own.
class SessionPanelsTest : public SessionTest {};

// The View menu's "WaveFront Excluded Areas" shows its panel alone and lets clicks enter area
// points until the next tab switch.
TEST_F(SessionPanelsTest, ExcludedAreasPanelUntilTheNextTab) {
  AnalysisSession& s = Session();
  s.presentation().ShowExcludedAreas();
  EXPECT_EQ(Shown(s.presentation().panels()), "areas");
  EXPECT_TRUE(s.interferogram().outlines().areaMode);
  EXPECT_FALSE(s.presentation().magnifierPreviewRunning());
  // The tab switch must end area mode as well as change the panels, or later clicks would go on
  // entering area points.
  s.presentation().SelectTab(kSurfaceTab);
  EXPECT_FALSE(s.interferogram().outlines().areaMode);
  EXPECT_EQ(Shown(s.presentation().panels()), "surface");

  using Shape = image::ExcludedRegions::ShapeKind;
  s.interferogram().SetAreaShape(Shape::Circle);
  EXPECT_EQ(s.interferogram().outlines().regions.shapeKind, Shape::Circle);
  s.interferogram().SetAreaShape(Shape::Polygon);
  EXPECT_EQ(s.interferogram().outlines().regions.shapeKind, Shape::Polygon);
}

// The simulated interferogram comes with the simulation panel, whichever panels were up.
TEST_F(SessionPanelsTest, SimulatedInterferogramShowsTheSimulationPanel) {
  AnalysisSession& s = Session();
  // Two other panels are up first, so a call that merely added the simulation panel would fail the
  // last check.
  s.presentation().SelectTab(kZernikeListTab);
  ASSERT_EQ(Shown(s.presentation().panels()), "surface zernikelist");
  s.fourier().ShowSimulatedIgram();
  EXPECT_EQ(s.presentation().mode(), DisplayMode::ArtificialInterferogram);
  EXPECT_EQ(Shown(s.presentation().panels()), "simulation");
}

TEST_F(SessionPanelsTest, SmallControlsKeepTheirRanges) {
  AnalysisSession& s = Session();
  // Pairs of input and expected slider value. The range is 1 to 100, so 0 and -4 are raised to 1
  // and 250 is cut to 100.
  for (auto [in, out] : std::initializer_list<std::pair<int, int>>{
           {0, 1}, {1, 1}, {50, 50}, {100, 100}, {250, 100}, {-4, 1}}) {
    s.fourier().SetSmoothOrientation(in);
    EXPECT_EQ(s.fourier().smoothOrientationSlider(), out) << in;
  }
  // The window's start position of the low-pass spin leaves the edit's "off" alone; the
  // spin's steps go on from there.
  s.wavefronts().SetLowPassSpinPosition(5);
  EXPECT_EQ(s.wavefronts().lowPassSpinPosition(), 5);
  EXPECT_EQ(s.wavefronts().lowPassText(), "off");
  // One step up from 5 gives 6, shown as 0.06: the text is the spin position in hundredths.
  s.wavefronts().SpinLowPass(1);
  EXPECT_EQ(s.wavefronts().lowPassText(), "0.06");
  // Positions are clamped to 0 to 100, so 300 ends at 100 and -3 at 0.
  s.wavefronts().SetLowPassSpinPosition(300);
  EXPECT_EQ(s.wavefronts().lowPassSpinPosition(), 100);
  s.wavefronts().SetLowPassSpinPosition(-3);
  EXPECT_EQ(s.wavefronts().lowPassSpinPosition(), 0);
}

TEST_F(SessionPanelsTest, VortexDebugBoxesAreASet) {
  AnalysisSession& s = Session();
  using B = fourier::VortexDebugBox;
  s.fourier().SetVortexDebugBox(B::kOrient, true);
  // Checking the same box again must not add a second entry: three calls leave two boxes checked.
  s.fourier().SetVortexDebugBox(B::kOrient, true);
  s.fourier().SetVortexDebugBox(B::kWrapped, true);
  EXPECT_EQ(s.fourier().checkedVortexDebugBoxes().size(), 2u);
  EXPECT_TRUE(s.fourier().VortexDebugBoxChecked(B::kOrient));
  s.fourier().SetVortexDebugBox(B::kOrient, false);
  EXPECT_FALSE(s.fourier().VortexDebugBoxChecked(B::kOrient));
  EXPECT_TRUE(s.fourier().VortexDebugBoxChecked(B::kWrapped));
  EXPECT_FALSE(s.fourier().VortexDebugBoxChecked(B::kIm));
}

TEST_F(SessionPanelsTest, ScaleOffsetOnlyInTheProfile) {
  AnalysisSession& s = Session();
  s.presentation().SetMode(DisplayMode::Surface3D);
  // Ignored outside the profile, so the offset is still 0 when the same spin is repeated in
  // Profile mode. There a step of -1 raises the offset by 0.001, opposite in sign to the spin.
  s.surface().SpinScaleOffset(-1);
  EXPECT_EQ(s.surface().colourScale().profileOffset(), 0);
  s.presentation().SetMode(DisplayMode::Profile);
  s.surface().SpinScaleOffset(-1);
  EXPECT_DOUBLE_EQ(s.surface().colourScale().profileOffset(), 0.001);
}

TEST_F(SessionPanelsTest, WavefrontArrowsWrapAndTheListPicksTheCurrentEntry) {
  AnalysisSession& s = Session();
  s.wavefronts().NextWavefront();  // nothing loaded: nothing happens
  s.wavefronts().PreviousWavefront();
  EXPECT_TRUE(s.wavefronts().list().Empty());
  for (const char* name : {"a", "b", "c"}) {
    wavefront::LoadedWavefront e;
    e.name = name;
    e.outline = image::EllipseOutline(8, 8, 6, 6);
    e.grid = wavefront::WavefrontGrid(16, 16);
    s.wavefronts().AddWavefront(std::move(e));
  }
  // Each added entry becomes the current one, so after three the index is 2. From there the next
  // arrow wraps to 0, and the previous arrow wraps back to 2.
  ASSERT_EQ(s.wavefronts().list().CurrentIndex(), 2);
  s.wavefronts().NextWavefront();
  EXPECT_EQ(s.wavefronts().list().CurrentIndex(), 0);
  s.wavefronts().PreviousWavefront();
  EXPECT_EQ(s.wavefronts().list().CurrentIndex(), 2);
  s.wavefronts().SelectWavefront(1);
  EXPECT_EQ(s.wavefronts().list().CurrentIndex(), 1);
  // With three entries, 3 is the first index out of range; the call is ignored and not clamped to
  // the last entry.
  s.wavefronts().SelectWavefront(3);  // outside the list
  EXPECT_EQ(s.wavefronts().list().CurrentIndex(), 1);
}

TEST_F(SessionPanelsTest, ZernikeListLinesFollowTheListBox) {
  AnalysisSession& s = Session();
  for (const char* name : {"one", "two"}) {
    optics::ZernikeSet set;
    set.name = name;
    s.zernikes().AddZernikeSet(set);
  }
  // Clears any selection left from adding the sets, so the result depends only on the line calls
  // that follow.
  s.zernikes().SelectNoZernikeSets();
  s.zernikes().SetZernikeLineSelected(0, true);
  s.zernikes().SetZernikeLineSelected(5, true);  // outside the list
  EXPECT_EQ(s.zernikes().sets().Selection(), (std::set<int>{0}));
  s.zernikes().SetZernikeLineSelected(0, false);
  EXPECT_TRUE(s.zernikes().sets().Selection().empty());
}

}  // namespace
}  // namespace qm::app
