/*
 * Checks how a session's 3-D surface display decides when to rebuild its mesh, what the mesh
 * holds, and how drags, spins, lighting and height settings reach it. The tests drive the surface
 * and presentation parts directly and count rebuilds by comparing surfaceRevision() with a value
 * taken earlier. A change either rebuilds at once or leaves the mesh stale until
 * UpdateSurfaceMesh() or the next 3-D display. Dialog answers are placed on the fixture's prompter
 * before the call that asks for them, stored settings are read back through its store, and redraws
 * are counted by its view.
 */
#include <gtest/gtest.h>
#include <locale.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/command_catalogue.h"
#include "display/height_dialog_model.h"
#include "display/lighting_dialog_model.h"
#include "display/surface_mesh.h"
#include "image/ellipse_outline.h"
#include "session_fixture.h"
#include "wavefront/wavefront_file.h"

namespace qm::app {
namespace {

using display::SurfaceMouseButton;

using SessionSurfaceTest = SessionTest;

// A 64 x 64 map of focus and spherical inside the inscribed circle, as a ".wft" text.
std::string WavefrontText() {
  // Cells outside the outline are skipped below and keep whatever value the grid was constructed
  // with.
  wavefront::WavefrontGrid g(64, 64);
  const image::EllipseOutline outline(32, 32, 32, 32);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      if (!outline.IsInside(x, y, 0)) continue;
      // Pixel centres are mapped to the unit disc: column 0 gives u = (0.5 - 32) / 32 = -0.984 and
      // column 63 gives +0.984. The row is negated so that w grows upwards while y grows
      // downwards.
      const double u = (x + 0.5 - 32) / 32, w = -(y + 0.5 - 32) / 32, r2 = u * u + w * w;
      // Near the centre r2 is about 0 and the height is 0.3 - 0.25 + 0.2 = 0.25; at the rim r2 is
      // 1 and it is 0.75. The map is therefore not flat, and the test of the colour limits needs
      // an rms above zero.
      g.at(x, y) = 0.3 + 0.25 * (2 * r2 - 1) + 0.2 * (6 * r2 * r2 - 6 * r2 + 1);
    }
  }
  ProgressSink quiet;
  return wavefront::FormatWavefrontFile(g, outline, image::EllipseOutline(), 200, 2000, 650, quiet);
}

// Follows the revision through viewing changes that must not raise it, an option that rebuilds at
// once, options that only mark the mesh, and a mark set while the contour is shown.
// UpdateSurfaceMesh() returns true when it has rebuilt, so a second call straight after it shows
// that the mark was cleared.
TEST_F(SessionSurfaceTest, MeshIsRebuiltOnceAfterAChangeAndNotOnARedraw) {
  AnalysisSession& s = Session();
  s.presentation().ShowSurface3D();
  EXPECT_FALSE(s.surface().meshStale());
  EXPECT_TRUE(s.surface().surfaceIsZernikeMesh());
  // Wire frame at start: 50 rings of 50 quads, no obstruction configured.
  EXPECT_EQ(s.surface().surfaceScene().surfaceQuads.quads.size(), 50u * 50u);
  EXPECT_DOUBLE_EQ(s.surface().viewState().translateZ, s.surface().surfaceRanges().translateZ);
  EXPECT_LT(s.surface().viewState().translateZ, 0);
  // Later expectations are offsets from this count, so the number of builds during start-up does
  // not matter.
  const int built = s.surface().surfaceRevision();

  // Redraws, drags and a refresh with nothing changed rebuild nothing.
  s.surface().SurfaceButtonDown(SurfaceMouseButton::kLeft, 10, 10);
  s.surface().SurfaceMouseMove(30, 20, false);
  s.surface().SurfaceButtonUp(SurfaceMouseButton::kLeft);
  s.surface().ToggleProjection();
  // With the Zernike source a refresh leaves a current mesh alone. With a wavefront shown, a
  // refresh builds the grid mesh again, as the wavefront test below expects.
  s.RefreshCurrent();
  EXPECT_FALSE(s.surface().UpdateSurfaceMesh());
  EXPECT_EQ(s.surface().surfaceRevision(), built);

  // An option that belongs to the mesh rebuilds it at once, once.
  s.surface().ToggleGridOverlay();
  EXPECT_EQ(s.surface().surfaceRevision(), built + 1);
  EXPECT_FALSE(s.surface().surfaceScene().gridQuads.empty());
  EXPECT_FALSE(s.surface().UpdateSurfaceMesh());

  // A colour option marks the mesh; the view's next frame rebuilds it, the one after not.
  s.surface().TogglePolygonMode();
  EXPECT_TRUE(s.surface().UpdateSurfaceMesh());
  // The solid display has a finer polar mesh than the wire frame, 200 rings of 200 quads against
  // 50 of 50, so switching the polygon mode cannot be done by a redraw alone.
  EXPECT_EQ(s.surface().surfaceScene().surfaceQuads.quads.size(), 200u * 200u);
  EXPECT_FALSE(s.surface().UpdateSurfaceMesh());
  EXPECT_EQ(s.surface().surfaceRevision(), built + 2);

  // Not shown, not built: the contour display leaves the flag for the next 3-D display.
  s.presentation().ShowContour();
  s.surface().ToggleGreyShading();
  // False does not mean that the mesh is current here: the stale mark checked next is still set.
  EXPECT_FALSE(s.surface().UpdateSurfaceMesh());
  EXPECT_TRUE(s.surface().meshStale());
  s.presentation().ShowSurface3D();
  EXPECT_EQ(s.surface().surfaceRevision(), built + 3);
  EXPECT_FALSE(s.surface().meshStale());
}

// Holds a job open and checks that neither the view's frame update nor a command rebuilds the mesh
// meanwhile, and that the mark set during the job is acted on once it has ended.
TEST_F(SessionSurfaceTest, NoRebuildWhileAJobMayChangeTheLists) {
  AnalysisSession& s = Session();
  s.presentation().ShowSurface3D();
  const int built = s.surface().surfaceRevision();
  std::atomic<bool> release{false};
  ASSERT_TRUE(
      s.jobs().StartJob({"wait", [&](ProgressSink&, const std::function<void(Notification)>&) {
                           // The job runs until the test sets release, which keeps the busy state
                           // for as long as the checks need it. Those checks are EXPECTs because
                           // an ASSERT would return before release is set and leave this loop
                           // running on a local that is gone.
                           while (!release)
                             std::this_thread::sleep_for(std::chrono::milliseconds(1));
                         }}));
  s.surface().TogglePolygonMode();  // marks the mesh
  EXPECT_FALSE(s.surface().UpdateSurfaceMesh());
  EXPECT_FALSE(CommandCatalogue::Shared().Run(cmd::ShadedGridOverlay, s));  // refused
  EXPECT_EQ(s.presentation().statusBar().panes[0], AnalysisSession::kBusyMessage);
  // The option itself must be unchanged too, not just the mesh, or the overlay would appear with
  // the next rebuild.
  EXPECT_FALSE(s.surface().viewState().gridOverlay);
  EXPECT_EQ(s.surface().surfaceRevision(), built);
  release = true;
  s.jobs().WaitForJob();
  // The declined update kept the mark, so the first update after the job rebuilds, and it does so
  // once.
  EXPECT_TRUE(s.surface().UpdateSurfaceMesh());
  EXPECT_EQ(s.surface().surfaceRevision(), built + 1);
}

// The obstruction is a quarter of the diameter, so a quarter of the 200 rings drops out and 150
// remain.
TEST_F(SessionSurfaceTest, ObstructionLeavesTheInnerRingsEmpty) {
  AnalysisSession& s = Session();
  EditMirror(s, [](optics::MirrorConfig& m) { m.obstruction = 0.25 * m.diameter; });
  s.surface().TogglePolygonMode();  // solid: 200 rings
  s.presentation().ShowSurface3D();
  // Rings 0 … 49 of 200 are inside the obstruction.
  EXPECT_EQ(s.surface().surfaceScene().surfaceQuads.quads.size(), 150u * 200u);
  // Starts above any radius in the mesh, so that the first vertex replaces it.
  double innermost = 1e9;
  for (const display::SurfaceVertex& v : s.surface().surfaceScene().surfaceQuads.vertices)
    innermost = std::min(innermost, std::hypot(v.x, v.y));
  // The mesh has a radius of 400, so the inner edge of ring 50 lies at 400 * 50 / 200 = 100.
  EXPECT_NEAR(innermost, 400 * 50.0 / 200, 1e-9);
}

// Reads a wavefront from disk and checks the grid mesh, its progress range and its colour limits,
// then switches back to the Zernike source and expects the polar mesh.
TEST_F(SessionSurfaceTest, WavefrontSourceBuildsTheGridMeshWithItsProgressText) {
  AnalysisSession& s = Session();
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before it is read.
  std::ofstream(Path("a.wft"), std::ios::binary) << WavefrontText();
  ASSERT_TRUE(s.wavefronts().ReadWavefrontFiles({Path("a.wft")}));
  // The file is read by a job; the mode and the mesh must not be looked at before it has ended.
  s.jobs().WaitForJob();
  ASSERT_EQ(s.presentation().mode(), DisplayMode::Wavefront3D);
  const int before = s.surface().surfaceRevision();
  s.RefreshCurrent();
  EXPECT_EQ(s.surface().surfaceRevision(), before + 1);  // one grid mesh per refresh
  EXPECT_FALSE(s.surface().meshStale());
  EXPECT_FALSE(s.surface().surfaceIsZernikeMesh());
  EXPECT_EQ(s.jobs().progressDialog().text(), display::kGridSurfaceProgressText);
  // Wire frame: step trunc(0.02 × 64) = 1, range 0 … w − step.
  EXPECT_EQ(s.jobs().progressDialog().low(), 0);
  // The last start cell is w - step = 64 - 1 = 63.
  EXPECT_EQ(s.jobs().progressDialog().high(), 63);
  EXPECT_FALSE(s.jobs().progressDialog().visible());
  const display::SurfaceMesh& mesh = s.surface().surfaceScene().surfaceQuads;
  // With an empty mesh the loop below would check nothing and still pass.
  ASSERT_FALSE(mesh.empty());
  // Spacing 800 / 64 around cell 32: the mesh lies within ±400.
  for (const display::SurfaceVertex& v : mesh.vertices) {
    // Cell 0 lies at (0 - 32) * 12.5 = -400 and cell 63 at 31 * 12.5 = 387.5, so the lower limit
    // is reached exactly and the comparison has to allow equality.
    EXPECT_LE(std::abs(v.x), 400.0);
    EXPECT_LE(std::abs(v.y), 400.0);
  }
  // With "Auto" the colour limits of a wavefront are ±2.5 × rms.
  ASSERT_GT(s.metrics().rms, 0);
  // The high limit is in the units of the wavefront; the top checked next is the same limit
  // multiplied by the surface scale, the height at which it is drawn.
  EXPECT_DOUBLE_EQ(s.surface().surfaceRanges().colourHigh, 2.5 * s.metrics().rms);
  EXPECT_DOUBLE_EQ(s.surface().surfaceRanges().colourTop,
                   2.5 * s.metrics().rms * s.options().height().surfaceScale);

  // Back to the Zernike model: its polar mesh again.
  s.presentation().SetSource(ResultSource::ZernikeSets);
  EXPECT_EQ(s.presentation().mode(), DisplayMode::Surface3D);
  EXPECT_TRUE(s.surface().surfaceIsZernikeMesh());
  EXPECT_FALSE(s.surface().meshStale());
}

// With no wavefront to show, the mode still changes to the wavefront display, but even an explicit
// rebuild leaves the revision and the quads of the Zernike mesh as they were.
TEST_F(SessionSurfaceTest, EmptyWavefrontListKeepsThePreviousMesh) {
  AnalysisSession& s = Session();
  s.presentation().ShowSurface3D();
  const size_t quads = s.surface().surfaceScene().surfaceQuads.quads.size();
  const int built = s.surface().surfaceRevision();
  s.presentation().SelectTab(kWavefrontListTab);
  EXPECT_EQ(s.presentation().mode(), DisplayMode::Wavefront3D);
  s.surface().RebuildSurfaceMesh();
  EXPECT_EQ(s.surface().surfaceRevision(), built);
  EXPECT_EQ(s.surface().surfaceScene().surfaceQuads.quads.size(), quads);
}

// One drag from press to release with the view it should lead to. The rotation about y starts at
// -15 in each case, while the rotation about x is set by the case.
struct DragCase {
  const char* name;
  SurfaceMouseButton button;
  bool ctrl;
  double startRotationX;
  int dx, dy;  // pixels moved in one step
  // Expected angles after the move, as absolute values and not as changes.
  double rotationX, rotationY;
  double panX, panY, zoom;  // changes of translateX, translateY, translateZ
  // Whether the release leaves the model turning; also the expected result of the spin step that
  // follows.
  bool spins;
};

TEST_F(SessionSurfaceTest, DragsRotatePanAndZoomAndTheReleaseDecidesTheSpin) {
  // The ctrl row expects a spin although its drag leaves the angles alone, so the turning rates
  // are kept during a pan too. The last row moves 8 px, which is 8 * 0.025 = 0.2 degree, and that
  // is too slow to go on spinning.
  const DragCase cases[] = {
      // 0.025 degree per pixel: 40 px across is 1.0 about y, 20 px down 0.5 about x.
      {"upright rotation", SurfaceMouseButton::kLeft, false, 25, 40, 20, 25.5, -14, 0, 0, 0, true},
      {"upside down turns the other way", SurfaceMouseButton::kLeft, false, 180, 40, 0, 180, -16, 0,
       0, 0, true},
      {"ctrl pans", SurfaceMouseButton::kLeft, true, 25, 40, 20, 25, -15, 1.0, -0.5, 0, true},
      {"right button zooms", SurfaceMouseButton::kRight, false, 25, 4, 6, 25, -15, 0, 0, 5, false},
      {"slow drag stops", SurfaceMouseButton::kLeft, false, 25, 8, 0, 25, -14.8, 0, 0, 0, false},
  };
  AnalysisSession& s = Session();
  s.presentation().ShowSurface3D();
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    s.surface().SetRotation(c.startRotationX, -15);
    // Translations carry over from one case to the next, unlike the angles set above, so pan and
    // zoom are compared as differences from these values.
    const double x0 = s.surface().viewState().translateX, y0 = s.surface().viewState().translateY,
                 z0 = s.surface().viewState().translateZ;
    const int redraws = view.redraws;
    s.surface().SurfaceButtonDown(c.button, 100, 100);
    s.surface().SurfaceMouseMove(100 + c.dx, 100 + c.dy, c.ctrl);
    EXPECT_EQ(view.redraws, redraws + 2);  // the press and the move
    EXPECT_EQ(s.surface().SurfaceButtonUp(c.button), c.spins);
    EXPECT_NEAR(s.surface().viewState().rotationX, c.rotationX, 1e-12);
    EXPECT_NEAR(s.surface().viewState().rotationY, c.rotationY, 1e-12);
    EXPECT_NEAR(s.surface().viewState().translateX - x0, c.panX, 1e-12);
    EXPECT_NEAR(s.surface().viewState().translateY - y0, c.panY, 1e-12);
    EXPECT_NEAR(s.surface().viewState().translateZ - z0, c.zoom, 1e-12);
    // A spinning model turns by the last rates on every tick; a stopped one does not.
    const double before = s.surface().viewState().rotationY;
    EXPECT_EQ(s.surface().SurfaceSpinStep(), c.spins);
    // Compares two truth values: the angle must have moved exactly when the case spins.
    EXPECT_EQ(s.surface().viewState().rotationY != before, c.spins);
    // The next press stops it.
    s.surface().SurfaceButtonDown(SurfaceMouseButton::kLeft, 0, 0);
    // A press and release without a move between them has no speed, so this release must not start
    // a new spin.
    s.surface().SurfaceButtonUp(SurfaceMouseButton::kLeft);
    EXPECT_FALSE(s.surface().SurfaceSpinStep());
  }
}

// The pane shows the rotation about x and then about y with six decimals. From 25 and -15, a move
// of 40 px across and 20 px down gives 25.5 and -14.
TEST_F(SessionSurfaceTest, RotationShowsTheAnglesInTheThirdPaneAndTheReportIsNotRedrawn) {
  AnalysisSession& s = Session();
  s.presentation().ShowSurface3D();
  s.surface().SurfaceButtonDown(SurfaceMouseButton::kLeft, 0, 0);
  s.surface().SurfaceMouseMove(40, 20, false);
  EXPECT_EQ(s.presentation().statusBar().panes[2], "25.500000 -14.000000");
  // A pan does not change the angles' text.
  s.surface().SurfaceMouseMove(80, 20, true);
  EXPECT_EQ(s.presentation().statusBar().panes[2], "25.500000 -14.000000");
  s.surface().SurfaceButtonUp(SurfaceMouseButton::kLeft);

  s.presentation().ShowReport();
  // Taken after the switch to the report, so the redraw caused by the switch is not counted.
  const int redraws = view.redraws;
  s.surface().SurfaceButtonDown(SurfaceMouseButton::kLeft, 0, 0);
  s.surface().SurfaceMouseMove(40, 0, false);
  EXPECT_EQ(view.redraws, redraws + 1);  // the press only
}

// Under this locale the C library prints and reads a decimal comma. The angle text, the dialog's
// field and the stored setting must use the full stop all the same.
TEST_F(SessionSurfaceTest, AnglesAndHeightDefaultsKeepTheFullStopUnderAGermanLocale) {
  // Copied into a string because a later setlocale call may overwrite the text that the returned
  // pointer refers to.
  const std::string saved = setlocale(LC_ALL, nullptr);
  if (!setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 locale not installed";
  AnalysisSession& s = Session();
  s.surface().SurfaceButtonDown(SurfaceMouseButton::kLeft, 0, 0);
  s.surface().SurfaceMouseMove(40, 20, false);
  const std::string pane = s.presentation().statusBar().panes[2];
  prompter.heightDialog = [](display::HeightDialogModel& m, display::SurfaceSettings& settings) {
    m.waveLimitText = "0.25";
    m.SaveAsDefault(settings);
    return true;
  };
  s.surface().EditHeight();
  const double waveLimit = s.options().height().waveLimit;
  const std::string stored = store->GetText("Scale", "wave_limit", "");
  // The results were collected under the German locale; it is put back before they are compared,
  // so the later tests run under the saved one.
  setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(pane, "25.500000 -14.000000");
  EXPECT_EQ(stored, "0.250000");
  EXPECT_DOUBLE_EQ(waveLimit, 0.25);
}

// The lock must hold against each thing that could turn the model: drag steps, spin ticks, a mesh
// rebuild and a refresh.
TEST_F(SessionSurfaceTest, LockXRotationHoldsNinetyThroughTheSession) {
  AnalysisSession& s = Session();
  s.presentation().ShowSurface3D();
  s.surface().ToggleLockXRotation();
  EXPECT_EQ(s.surface().viewState().rotationX, 90);
  s.surface().SurfaceButtonDown(SurfaceMouseButton::kLeft, 0, 0);
  // Ten steps of 40 px, each worth 40 * 0.025 = 1 degree about x if the lock were off.
  for (int y = 40; y <= 400; y += 40) {
    s.surface().SurfaceMouseMove(0, y, false);
    EXPECT_EQ(s.surface().viewState().rotationX, 90);
  }
  // Required, because without a running spin the ticks below would not put the lock to the test.
  ASSERT_TRUE(s.surface().SurfaceButtonUp(SurfaceMouseButton::kLeft));  // a fast vertical drag
  for (int tick = 0; tick < 5; ++tick)
    s.surface().SurfaceSpinStep();
  s.surface().ToggleGridOverlay();  // a rebuild
  s.RefreshCurrent();
  EXPECT_EQ(s.surface().viewState().rotationX, 90);
  // Unlocked, the same drag tilts the model again.
  s.surface().ToggleLockXRotation();
  s.surface().SurfaceButtonDown(SurfaceMouseButton::kLeft, 0, 0);
  s.surface().SurfaceMouseMove(0, 40, false);
  // Unlocking keeps the 90 degrees, and the 40 px drag adds 1 to them.
  EXPECT_EQ(s.surface().viewState().rotationX, 91);
}

// Each flip raises the revision by one at once, leaves nothing stale and sets its own flag in the
// render state.
TEST_F(SessionSurfaceTest, FlipsChangeTheDisplayListWithoutARebuild) {
  AnalysisSession& s = Session();
  s.presentation().ShowSurface3D();
  const int built = s.surface().surfaceRevision();
  s.surface().ToggleFlipLeftRight();
  EXPECT_EQ(s.surface().surfaceRevision(), built + 1);
  EXPECT_FALSE(s.surface().meshStale());
  EXPECT_TRUE(s.surface().CurrentSurfaceRenderState().viewFlipLeftRight);
  s.surface().ToggleFlipTopBottom();
  EXPECT_TRUE(s.surface().CurrentSurfaceRenderState().viewFlipTopBottom);
  EXPECT_EQ(s.surface().surfaceRevision(), built + 2);
}

// The render state gathers what a frame needs from three places: the ranges of the mesh, the
// height options and the view state.
TEST_F(SessionSurfaceTest, RenderStateCarriesTheRangesAndTheHeightValues) {
  AnalysisSession& s = Session();
  s.presentation().ShowSurface3D();
  const display::SurfaceRenderState st = s.surface().CurrentSurfaceRenderState();
  const display::SurfaceRanges& r = s.surface().surfaceRanges();
  EXPECT_TRUE(st.zernikeMesh);
  // For the Zernike mesh the colours span the lowest to the highest height, multiplied by the
  // surface scale, and not a multiple of the rms as for a wavefront.
  EXPECT_DOUBLE_EQ(st.colours.colourFloor, r.heightMin * s.options().height().surfaceScale);
  EXPECT_DOUBLE_EQ(st.colours.colourTop, r.heightMax * s.options().height().surfaceScale);
  EXPECT_DOUBLE_EQ(st.xSpan, r.xSpan);
  EXPECT_DOUBLE_EQ(st.translateZ, r.translateZ);
  EXPECT_DOUBLE_EQ(st.backWallScale, s.options().height().backWallScale);
  EXPECT_EQ(st.lightParams, s.surface().viewState().lightParams);
  EXPECT_EQ(s.surface().SurfaceHeadline().rfind("Strehl =", 0), 0u);
}

// The 3-D headline names what its source took out, and follows the term flags on refresh.
TEST_F(SessionSurfaceTest, HeadlineSaysWhichTermsAreRemoved) {
  AnalysisSession& s = Session();
  s.presentation().ShowSurface3D();
  struct Case {
    bool astigmatismOn;
    const char* tail;
  } cases[] = {{false, ", terms 0-7 and null removed"},
               {true, ", terms 0-3, 5-7 and null removed"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    // Term 4 is off at the start and so counts as removed, which gives the unbroken range 0-7.
    // Switching it on splits the range into 0-3 and 5-7.
    s.zernikes().SetSurfaceTermEnabled(4, c.astigmatismOn);
    s.RebuildDisplay();
    const std::string headline = s.surface().SurfaceHeadline();
    // Guards the subtraction below: the sizes are unsigned and would wrap round if the headline
    // were shorter than the tail.
    ASSERT_GE(headline.size(), std::string(c.tail).size());
    EXPECT_EQ(headline.substr(headline.size() - std::string(c.tail).size()), c.tail) << headline;
    // The ledger's text is the tail without its leading comma and space, hence substr(2).
    EXPECT_EQ(optics::RemovedText(s.currentLedger()), std::string(c.tail).substr(2));
  }
}

// Toggling the profiles empties both wall curves without a separate update call, writes the
// setting, and the choice holds after a restart.
TEST_F(SessionSurfaceTest, WallProfilesAreWrittenAndRebuilt) {
  AnalysisSession& s = Session();
  s.presentation().ShowSurface3D();
  ASSERT_TRUE(s.surface().viewState().wallProfiles);  // "Draw"/"Profiles_on_3D" defaults to on
  EXPECT_FALSE(s.surface().surfaceScene().wallProfileX.empty());
  s.surface().ToggleWallProfiles();
  EXPECT_TRUE(s.surface().surfaceScene().wallProfileX.empty());
  EXPECT_TRUE(s.surface().surfaceScene().wallProfileY.empty());
  // The fallback is 1, so a 0 can only come from a value that was written.
  EXPECT_EQ(store->GetInt("Draw", "profiles_on_3D", 1), 0);
  EXPECT_FALSE(Restart().surface().profilesOn3D());
  EXPECT_FALSE(session->surface().viewState().wallProfiles);
}

// The chooser's answer has a zero alpha byte; the render state holds the same colour with alpha
// FF, so 0x00102030 becomes 0xFF102030.
TEST_F(SessionSurfaceTest, BackgroundColourComesFromTheColourChooser) {
  AnalysisSession& s = Session();
  prompter.colours.push_back(0x00102030);
  s.surface().ChooseBackgroundColour();
  EXPECT_EQ(s.surface().viewState().backgroundColour, (display::Rgb8{0x10, 0x20, 0x30}));
  EXPECT_EQ(s.surface().CurrentSurfaceRenderState().backgroundColour, 0xFF102030u);
  // The chooser starts at the current colour; Cancel keeps it.
  prompter.colours.push_back(std::nullopt);
  s.surface().ChooseBackgroundColour();
  EXPECT_EQ(s.surface().viewState().backgroundColour, (display::Rgb8{0x10, 0x20, 0x30}));
  // The first call offered black, the starting background, and the second the colour chosen by the
  // first.
  EXPECT_EQ(prompter.colourInitials, (std::vector<uint32_t>{0xFF000000u, 0xFF102030u}));
}

// The preset takes the whole way from the dialog's model to the view state, the session's light
// and the store, and the values are read back after a restart.
TEST_F(SessionSurfaceTest, LightingPresetThroughTheSessionWritesTheElevenSettings) {
  AnalysisSession& s = Session();
  prompter.lightingDialog = [](display::LightingDialogModel& m) {
    m.ApplyPreset(display::LightPreset::kMetal);
  };
  const int redraws = view.redraws;
  s.surface().ShowLightingDialog();
  ASSERT_NE(s.surface().lightingDialog(), nullptr);
  EXPECT_GT(view.redraws, redraws);
  // Metal: light Z 100, material diffuse 40, specular 90, shininess 9; the rest as before.
  const display::LightParams expected{60, 100, 100, 15, 70, 100, 100, 40, 90, 9, 0};
  EXPECT_EQ(s.surface().viewState().lightParams, expected);
  EXPECT_EQ(s.surface().light(), expected);
  // The keys count from 1 and the array from 0, so p1 holds element 0 and p11 element 10. The
  // fallback of -1 is not among the expected values and exposes a missing key.
  for (int i = 0; i < display::kLightParamCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(store->GetInt("Light", "p" + std::to_string(i + 1), -1), expected[i]);
  }
  // A second use brings the same dialog forward; a slider step writes again.
  display::LightingDialogModel* open = s.surface().lightingDialog();
  prompter.lightingDialog = [](display::LightingDialogModel& m) {
    // One line down on this slider raises element 0 by one, from 60 to 61, which the test reads
    // back as p1.
    m.ScrollSlider(1012, display::SliderAction::kLineDown);
  };
  s.surface().ShowLightingDialog();
  EXPECT_EQ(s.surface().lightingDialog(), open);
  EXPECT_EQ(prompter.lightingDialogShown, 2);
  EXPECT_EQ(store->GetInt("Light", "p1", -1), 61);
  s.surface().CloseLightingDialog();
  EXPECT_EQ(s.surface().lightingDialog(), nullptr);
  EXPECT_EQ(Restart().surface().light()[0], 61);
  EXPECT_EQ(session->surface().viewState().lightParams[display::kShininess], 9);
}

// The values are stored before the restart because the light is read when a session starts. 3200
// becomes 100 and -5 becomes 0.
TEST_F(SessionSurfaceTest, StoredLightOutsideTheSliderRangeIsClamped) {
  store->SetInt("Light", "p10", 3200);
  store->SetInt("Light", "p1", -5);
  AnalysisSession& s = Restart();
  EXPECT_EQ(s.surface().light()[display::kShininess], 100);
  EXPECT_EQ(s.surface().light()[display::kLightX], 0);
}

// Save as Default and OK are separate: the defaults reach the store although the dialog is then
// cancelled, and the running session keeps its values until a restart.
TEST_F(SessionSurfaceTest, HeightSaveAsDefaultWritesTheThreeValues) {
  AnalysisSession& s = Session();
  prompter.heightDialog = [](display::HeightDialogModel& m, display::SurfaceSettings& settings) {
    EXPECT_EQ(m.waveLimitText, "0.125000");
    EXPECT_EQ(m.surfaceScaleText, "200");
    m.waveLimitText = "0.25";
    // The scale is stored as an integer, which cuts 412.9 to 412; the other two values are stored
    // as text with six decimals.
    m.surfaceScaleText = "412.9";
    m.backWallScaleText = ".5";
    EXPECT_EQ(m.SaveAsDefault(settings), "");
    return false;  // then "Cancel"
  };
  s.surface().EditHeight();
  EXPECT_EQ(store->GetText("Scale", "wave_limit", ""), "0.250000");
  EXPECT_EQ(store->GetInt("Scale", "Scale", 0), 412);
  EXPECT_EQ(store->GetText("BackWall", "scale", ""), "0.500000");
  EXPECT_DOUBLE_EQ(s.options().height().surfaceScale, 200);  // Cancel applied nothing
  AnalysisSession& again = Restart();
  EXPECT_DOUBLE_EQ(again.options().height().waveLimit, 0.25);
  EXPECT_DOUBLE_EQ(again.options().height().surfaceScale, 412);
  EXPECT_DOUBLE_EQ(again.options().height().backWallScale, 0.5);
}

// OK applies the three values together and rebuilds once. A field that is not a number gives one
// message and leaves both the values and the mesh alone.
TEST_F(SessionSurfaceTest, HeightOkAppliesAndRebuildsAndABadFieldChangesNothing) {
  AnalysisSession& s = Session();
  s.presentation().ShowSurface3D();
  const int built = s.surface().surfaceRevision();
  prompter.heightDialog = [](display::HeightDialogModel& m, display::SurfaceSettings&) {
    m.surfaceScaleText = "400";
    m.backWallScaleText = "0.25";
    return true;
  };
  s.surface().EditHeight();
  EXPECT_DOUBLE_EQ(s.options().height().surfaceScale, 400);
  EXPECT_DOUBLE_EQ(s.options().height().backWallScale, 0.25);
  EXPECT_EQ(s.surface().surfaceRevision(), built + 1);
  // The limits were worked out again with the new scale: the top is the highest height times 400.
  EXPECT_DOUBLE_EQ(s.surface().surfaceRanges().colourTop,
                   s.surface().surfaceRanges().heightMax * 400);
  EXPECT_DOUBLE_EQ(s.surface().CurrentSurfaceRenderState().backWallScale, 0.25);
  EXPECT_EQ(store->GetInt("Scale", "Scale", 0), 0);  // OK is not "Save as Default"

  prompter.heightDialog = [](display::HeightDialogModel& m, display::SurfaceSettings&) {
    m.waveLimitText = "abc";
    return true;
  };
  s.surface().EditHeight();
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_DOUBLE_EQ(s.options().height().waveLimit, 0.125);
  EXPECT_EQ(s.surface().surfaceRevision(), built + 1);
}

// The ranges follow the new scale at once although the mesh stays stale. The scale goes from 200
// to 600, so the top grows by a factor of 3.
TEST_F(SessionSurfaceTest, HeightChangedOutsideTheThreeDDisplayRescalesTheColourLimits) {
  AnalysisSession& s = Session();
  s.presentation().ShowSurface3D();
  const double top = s.surface().surfaceRanges().colourTop;
  s.presentation().ShowContour();
  s.surface().ApplyHeight({0.125, 600, 0.125});
  EXPECT_TRUE(s.surface().meshStale());
  EXPECT_DOUBLE_EQ(s.surface().surfaceRanges().colourTop, top * 3);
}

TEST_F(SessionSurfaceTest, CapturedFrameShowsTheReliefOverTheBackground) {
  // Without DISPLAY the frame has to be drawn offscreen and not through an X server named by the
  // environment.
  unsetenv("DISPLAY");
  AnalysisSession& s = Session();
  s.surface().TogglePolygonMode();  // solid
  std::string error;
  const std::optional<raster::ArgbImage> frame = s.surface().CaptureSurfaceFrame(160, 120, &error);
  if (!frame) GTEST_SKIP() << "*** NO OFFSCREEN OPENGL: " << error << " ***";
  // Switching to solid marked the mesh; the capture brought it up to date itself, without a call
  // to UpdateSurfaceMesh().
  EXPECT_FALSE(s.surface().meshStale());
  ASSERT_EQ(frame->width, 160);
  ASSERT_EQ(frame->height, 120);
  // The background is black; the lit relief covers a good part of the frame.
  int surface = 0;
  for (raster::Argb p : frame->pixels)
    surface += (p & 0xFFFFFF) != 0;
  // The threshold is 19200 / 20 = 960 pixels, a twentieth of the frame, so small differences
  // between OpenGL drivers do not matter.
  EXPECT_GT(surface, 160 * 120 / 20);
  // A size no framebuffer can have is refused with a reason.
  error.clear();
  EXPECT_FALSE(s.surface().CaptureSurfaceFrame(0, 120, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace qm::app
