/*
 * Drives the view state of the 3D surface directly, with no window: the tests feed it button, move
 * and toggle calls and read its public fields back. A drag is ButtonDown, MouseMove and ButtonUp,
 * and the release reports whether the view goes on turning by itself; SpinStep then adds the rates
 * left by the last move. Option toggles raise rebuildNeeded and MeshRebuilt lowers it. Settings
 * come from FakeSettings or from a plain store wrapped by SurfaceSettingsOver.
 */
#include "display/surface_view_state.h"

#include <gtest/gtest.h>

#include "fake_surface_settings.h"

#include <cctype>
#include <map>
#include <string>
#include <utility>

namespace qm::display {
namespace {

using testing_support::FakeSettings;

// Drags the left button from (100, 100) by (dx, dy) in one move.
void Drag(SurfaceViewState& view, int dx, int dy, bool ctrl = false,
          SurfaceMouseButton button = SurfaceMouseButton::kLeft) {
  // The button is still down on return, so a test that wants a spin or a clean end must call
  // ButtonUp itself.
  view.ButtonDown(button, 100, 100);
  view.MouseMove(100 + dx, 100 + dy, ctrl);
}

TEST(SurfaceViewState, StartsWithTheSessionDefaults) {
  const SurfaceViewState view;
  EXPECT_EQ(view.rotationX, 25);
  EXPECT_EQ(view.rotationY, -15);
  EXPECT_EQ(view.fieldOfView, 45);
  EXPECT_FALSE(view.orthographic);
  EXPECT_TRUE(view.PerspectiveChecked());
  EXPECT_EQ(view.backgroundColour, (Rgb8{0, 0, 0}));
  EXPECT_EQ(view.lightParams, kDefaultLightParams);
  // A new view has no mesh yet, so the flag starts raised.
  EXPECT_TRUE(view.rebuildNeeded);
  EXPECT_FALSE(view.spinning());
}

TEST(SurfaceViewState, ReadsWallProfilesAndLightsFromTheSettings) {
  FakeSettings settings;
  EXPECT_TRUE(SurfaceViewState(settings).wallProfiles);  // default 1
  settings.SetInt("Draw", "profiles_on_3D", 0);
  settings.SetInt("Light", "p10", 40);
  settings.SetInt("Light", "p11", 250);  // out of range: clamped
  const SurfaceViewState view(settings);
  EXPECT_FALSE(view.wallProfiles);
  EXPECT_EQ(view.lightParams[kShininess], 40);
  EXPECT_EQ(view.lightParams[kEmission], 100);
  // Nothing was stored for this entry, so it keeps its default while its neighbours are
  // overridden.
  EXPECT_EQ(view.lightParams[kLightX], 60);
}

TEST(SurfaceSettingsOver, ForwardsToAPlainStore) {
  // Derives from nothing and only has the four calls by shape, which is all the adapter asks for.
  // The adapter must work on this very object, not a copy, because the checks read the maps
  // directly.
  struct PlainStore {
    std::map<std::string, int> ints;
    std::map<std::string, std::string> texts;
    int GetInt(const std::string& s, const std::string& v, int f) const {
      auto it = ints.find(s + "/" + v);
      return it == ints.end() ? f : it->second;
    }
    std::string GetText(const std::string& s, const std::string& v, const std::string& f) const {
      auto it = texts.find(s + "/" + v);
      return it == texts.end() ? f : it->second;
    }
    void SetInt(const std::string& s, const std::string& v, int x) { ints[s + "/" + v] = x; }
    void SetText(const std::string& s, const std::string& v, const std::string& t) {
      texts[s + "/" + v] = t;
    }
  } store;
  SurfaceSettingsOver<PlainStore> settings(store);
  WriteLightParams(settings, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  // A missing key would be inserted by operator[] as 0, so a misspelt name fails here instead of
  // passing unnoticed.
  EXPECT_EQ(store.ints["Light/p1"], 1);
  EXPECT_EQ(store.ints["Light/p11"], 11);
  // The setting names count from 1 and the array from 0: p10 is element 9, which holds 10.
  EXPECT_EQ(ReadLightParams(settings)[kShininess], 10);
  settings.SetText("Scale", "wave_limit", "0.2");
  EXPECT_EQ(settings.GetText("Scale", "wave_limit", ""), "0.2");
}

TEST(SurfaceViewState, LockXRotationHoldsNinetyThroughDragsAndSpin) {
  SurfaceViewState view;
  view.ToggleLockXRotation();
  EXPECT_EQ(view.rotationX, 90);
  // Without the lock, 400 pixels would tip the view by 400 × 0.025 = 10 degrees. Each pass presses
  // again without a release in between.
  for (int dy : {-400, -37, 0, 12, 400}) {
    Drag(view, 20, dy);
    EXPECT_EQ(view.rotationX, 90) << dy;
  }
  // The horizontal rate of 40 × 0.025 = 1 is enough to start a spin, while the large vertical part
  // must not reach rotationX.
  Drag(view, 40, 200);
  EXPECT_TRUE(view.ButtonUp(SurfaceMouseButton::kLeft));
  const double y = view.rotationY;
  view.SpinStep();
  EXPECT_EQ(view.rotationX, 90);
  EXPECT_DOUBLE_EQ(view.rotationY, y + 1);
}

TEST(SurfaceViewState, ReleaseSpinsOnlyAfterAFastDrag) {
  // A spin needs either rate above 0.25 degree per step in magnitude. At 0.025 per pixel, 10
  // pixels give exactly 0.25 and stop, 11 give 0.275 and spin, and −30 gives −0.75, which spins
  // too.
  struct Case {
    const char* name;
    int dx, dy;
    bool spins;
  } cases[] = {
      {"still", 0, 0, false},           {"10 pixels is 0.25, not above it", 10, 0, false},
      {"slow vertical", 0, -10, false}, {"11 pixels across", 11, 0, true},
      {"11 pixels down", 0, 11, true},  {"fast upward", 0, -30, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SurfaceViewState view;
    Drag(view, c.dx, c.dy);
    EXPECT_TRUE(view.dragging());
    EXPECT_EQ(view.ButtonUp(SurfaceMouseButton::kLeft), c.spins);
    EXPECT_EQ(view.spinning(), c.spins);
    EXPECT_FALSE(view.dragging());
    // The rates stay as the last move left them even when the release starts no spin.
    EXPECT_DOUBLE_EQ(view.spinRateX, 0.025 * c.dy);
    EXPECT_DOUBLE_EQ(view.spinRateY, 0.025 * c.dx);
  }
}

TEST(SurfaceViewState, SpinKeepsTheLastRatesUntilTheNextPress) {
  SurfaceViewState view;
  Drag(view, 40, 20);  // rates 0.5 and 1 degree per step
  ASSERT_TRUE(view.ButtonUp(SurfaceMouseButton::kLeft));
  const double x = view.rotationX, y = view.rotationY;
  view.SpinStep();
  view.SpinStep();
  EXPECT_DOUBLE_EQ(view.rotationX, x + 2 * 0.5);
  EXPECT_DOUBLE_EQ(view.rotationY, y + 2 * 1.0);
  // The press both stops the spin and clears the rates, so releasing without a move cannot resume
  // the old spin.
  view.ButtonDown(SurfaceMouseButton::kLeft, 5, 5);
  EXPECT_FALSE(view.spinning());
  EXPECT_EQ(view.spinRateX, 0);
  EXPECT_EQ(view.spinRateY, 0);
}

TEST(SurfaceViewState, UpsideDownReversesTheHorizontalDrag) {
  // The view counts as upside down strictly between 90 and 270 degrees, so both limits still turn
  // the normal way. −180 is the same attitude as 180 and reverses as well.
  struct Case {
    double rotationX;
    double turn;  // change of rotationY for a drag of 40 pixels to the right
  } cases[] = {{25, 1}, {90, 1}, {91, -1}, {180, -1}, {-180, -1}, {269, -1}, {270, 1}, {300, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rotationX);
    SurfaceViewState view;
    view.rotationX = c.rotationX;
    const double before = view.rotationY;
    Drag(view, 40, 0);
    EXPECT_DOUBLE_EQ(view.rotationY - before, c.turn);
    EXPECT_DOUBLE_EQ(view.spinRateY, c.turn);
    EXPECT_TRUE(view.lastMoveRotated());
  }
}

TEST(SurfaceViewState, AnglesAreBroughtWithinAFullTurn) {
  // Whole turns are removed but the sign is kept, and an exact multiple ends at a full turn, not
  // at 0: 720 gives 360 and −725 gives −5. For 1e9 + 10, taking off 2777777 turns (999999720)
  // leaves 290.
  struct Case {
    double in, out;
  } cases[] = {{360, 360}, {365, 5}, {720, 360}, {-360, -360}, {-725, -5}, {1e9 + 10, 290}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    SurfaceViewState view;
    view.rotationX = c.in;
    view.rotationY = c.in;
    view.NormaliseAngles();
    EXPECT_NEAR(view.rotationX, c.out, 1e-6);
    EXPECT_NEAR(view.rotationY, c.out, 1e-6);
  }
}

TEST(SurfaceViewState, CtrlPansAndTheRightButtonZooms) {
  SurfaceViewState view;
  Drag(view, 40, 80, /*ctrl=*/true);  // dX = 2, dY = 1
  // dX is the turn about X and so comes from the vertical motion, which makes the pan use the two
  // crosswise: translateX gains dY = 40 × 0.025, translateY loses dX = 80 × 0.025.
  EXPECT_DOUBLE_EQ(view.translateX, 1);
  EXPECT_DOUBLE_EQ(view.translateY, -2);
  EXPECT_EQ(view.rotationX, 25);
  EXPECT_FALSE(view.lastMoveRotated());
  view.ButtonUp(SurfaceMouseButton::kLeft);

  view.translateZ = -900;
  // Both directions count towards the zoom: (40 + 80) / 2 = 60, so −900 becomes −840.
  Drag(view, 40, 80, false, SurfaceMouseButton::kRight);
  EXPECT_TRUE(view.zooming());
  EXPECT_DOUBLE_EQ(view.translateZ, -900 + 20 * 3);  // half a unit per pixel
  EXPECT_EQ(view.rotationY, -15);
  view.ButtonUp(SurfaceMouseButton::kRight);
  EXPECT_FALSE(view.zooming());
  EXPECT_FALSE(view.dragging());
  EXPECT_FALSE(view.spinning());  // the right button never starts a spin
}

TEST(SurfaceViewState, MovesAccumulateFromTheLastPointAndNeedAPress) {
  SurfaceViewState view;
  // With no button down a move is refused and leaves the angles alone.
  EXPECT_FALSE(view.MouseMove(300, 300, false));
  EXPECT_EQ(view.rotationX, 25);
  view.ButtonDown(SurfaceMouseButton::kLeft, 0, 0);
  EXPECT_TRUE(view.MouseMove(0, 40, false));
  // Measured from the previous point this adds another 40 pixels, or 1 degree, giving 25 + 1 + 1 =
  // 27. Measured from the press it would add 2 and end at 28.
  EXPECT_TRUE(view.MouseMove(0, 80, false));
  EXPECT_DOUBLE_EQ(view.rotationX, 27);
  EXPECT_EQ(view.RotationStatusText(), "27.000000 -15.000000");
}

TEST(SurfaceViewState, OptionsMarkTheMeshAndWriteTheWallSetting) {
  FakeSettings settings;
  SurfaceViewState view;
  ColourScale scale;
  using Toggle = void (*)(SurfaceViewState&, ColourScale&, FakeSettings&);
  // Lambdas without captures convert to the one function pointer type, so toggles that need
  // different arguments can share a table; each ignores what it does not use.
  const std::pair<const char*, Toggle> toggles[] = {
      {"grid overlay",
       [](SurfaceViewState& v, ColourScale&, FakeSettings&) { v.ToggleGridOverlay(); }},
      {"wall profiles",
       [](SurfaceViewState& v, ColourScale&, FakeSettings& s) { v.ToggleWallProfiles(s); }},
      {"polygon mode",
       [](SurfaceViewState& v, ColourScale& c, FakeSettings&) { v.TogglePolygonMode(c); }},
      {"grey shading",
       [](SurfaceViewState& v, ColourScale& c, FakeSettings&) { v.ToggleGreyShading(c); }},
      {"grey limit",
       [](SurfaceViewState& v, ColourScale& c, FakeSettings&) { v.ToggleGreyLimit(c); }},
  };
  for (const auto& [name, toggle] : toggles) {
    SCOPED_TRACE(name);
    // Lowered by hand before each toggle, or the flag raised by the previous one would hide a
    // toggle that forgets it.
    view.rebuildNeeded = false;
    toggle(view, scale, settings);
    EXPECT_TRUE(view.rebuildNeeded);
  }
  EXPECT_TRUE(view.gridOverlay);
  EXPECT_FALSE(view.wallProfiles);
  // The fallback of −1 tells a stored 0 from a missing entry.
  EXPECT_EQ(settings.GetInt("Draw", "Profiles_on_3D", -1), 0);
  // The fake store folds names to lower case, so differently capitalised spellings of a setting
  // meet in one entry.
  EXPECT_EQ(settings.ints.count({"draw", "profiles_on_3d"}), 1u);
  EXPECT_EQ(scale.polygonMode(), PolygonMode::kSolid);
  EXPECT_TRUE(scale.greyShading());
  EXPECT_TRUE(scale.greyLimit());

  SurfaceRanges ranges;
  ranges.translateZ = -1234;
  // The rebuild also takes its viewing distance from the ranges, replacing the current translateZ.
  view.MeshRebuilt(ranges);
  EXPECT_FALSE(view.rebuildNeeded);
  EXPECT_EQ(view.translateZ, -1234);
}

TEST(SurfaceViewState, FlipsProjectionAndBackground) {
  SurfaceViewState view;
  view.ToggleFlipLeftRight();
  view.ToggleFlipTopBottom();
  view.ToggleFlipTopBottom();
  EXPECT_TRUE(view.viewFlipLeftRight);
  EXPECT_FALSE(view.viewFlipTopBottom);
  // Each channel is clamped to 0 … 255 on its own: 300 becomes 255 and −4 becomes 0.
  view.SetBackgroundColour({300, -4, 128});
  EXPECT_EQ(view.backgroundColour, (Rgb8{255, 0, 128}));

  SurfaceProjection p = view.Projection(800, 600);
  EXPECT_FALSE(p.orthographic);
  EXPECT_DOUBLE_EQ(p.aspect, 800.0 / 600);
  EXPECT_EQ(p.zNear, 10);
  EXPECT_EQ(p.zFar, 10000);
  EXPECT_EQ(p.fieldOfView, 45);
  view.ToggleProjection();
  EXPECT_FALSE(view.PerspectiveChecked());
  p = view.Projection(600, 800);  // the aspect is never below 1
  EXPECT_TRUE(p.orthographic);
  EXPECT_DOUBLE_EQ(p.aspect, 800.0 / 600);
  // The shorter side spans −500 … 500 and the longer one is widened by the aspect, here to about
  // ±666.7.
  EXPECT_DOUBLE_EQ(p.left, -500 * 800.0 / 600);
  EXPECT_DOUBLE_EQ(p.right, 500 * 800.0 / 600);
  EXPECT_EQ(p.bottom, -500);
  EXPECT_EQ(p.top, 500);
  EXPECT_EQ(p.zNear, 1);
  // An empty window must give a usable aspect instead of dividing 0 by 0.
  EXPECT_DOUBLE_EQ(view.Projection(0, 0).aspect, 1);
}

}  // namespace
}  // namespace qm::display
