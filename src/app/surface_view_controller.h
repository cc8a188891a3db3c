// The 3-D view of the current result: the view state (rotation, pan, zoom, spin, flips,
// lights), the mesh of the last rebuild with its ranges and when it is rebuilt, and the
// colour scale of the surface panel; the mouse, the view options and their dialogs.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "app/session_options.h"
#include "app/settings_store.h"
#include "display/colour_scale.h"
#include "display/height_dialog_model.h"
#include "display/lighting_dialog_model.h"
#include "display/surface_mesh.h"
#include "display/surface_renderer.h"
#include "display/surface_view_state.h"
#include "raster/argb_image.h"

namespace qm::app {

class AnalysisSession;

//! 3-D lighting and material, "Light"/"p1".."p11", each 0..100.
using LightParameters = std::array<int, 11>;
inline constexpr LightParameters kDefaultLight = {60, 100, 50, 15, 70, 100, 100, 100, 100, 100, 0};

class SurfaceViewController {
 public:
  //! Reads the wall profiles and the lights from the session's settings.
  SurfaceViewController(AnalysisSession& session, SettingsStore& settings);
  SurfaceViewController(const SurfaceViewController&) = delete;
  SurfaceViewController& operator=(const SurfaceViewController&) = delete;

  //! Rotation, pan, zoom, spin, projection, flips, overlay, wall profiles, background and
  //! lights of the 3-D displays. The wall profiles and the lights come from the settings.
  const display::SurfaceViewState& viewState() const { return view_; }
  //! Puts the model at the given angles, degrees (a caller that restores a view).
  void SetRotation(double rotationX, double rotationY);
  //! "Draw"/"Profiles_on_3D" and "Light"/"p1".."p11".
  bool profilesOn3D() const { return view_.wallProfiles; }
  const LightParameters& light() const { return view_.lightParams; }
  //! The colour scale of the surface panel (limits, units, shading, polygon mode).
  const display::ColourScale& colourScale() const { return colourScale_; }
  //! Auto scale: the contour page's interval goes to the "Scale in Waves" box.
  void ShowContourInterval(double interval) { colourScale_.ShowContourInterval(interval); }

  //! The mesh of the last rebuild: the Zernike model's polar mesh or the displayed
  //! wavefront's grid mesh, and its ranges (colour limits, light spans, camera distance).
  const display::SurfaceScene& surfaceScene() const { return scene_; }
  const display::SurfaceRanges& surfaceRanges() const { return ranges_; }
  bool surfaceIsZernikeMesh() const { return zernikeMesh_; }
  //! Counts the changes of what the view compiles into its display list (every mesh
  //! rebuild, the flips): a view compiles again when the number it compiled differs.
  int surfaceRevision() const { return revision_; }
  //! True when the view draws the 3-D surface of the current result.
  bool Surface3DShown() const;
  //! The mesh no longer matches the current result: the next 3-D frame rebuilds it.
  void MarkMeshStale() { meshStale_ = true; }
  bool meshStale() const { return meshStale_; }
  //! Rebuilds the mesh when stale and a 3-D surface is shown; the view calls it before
  //! drawing a 3-D frame, so a plain redraw costs no rebuild. True when it rebuilt.
  bool UpdateSurfaceMesh();
  //! Builds the mesh of the current source now: the Zernike mesh from the live model, or
  //! the grid mesh of the displayed wavefront with the progress dialog ("Computing 3D
  //! surface polygons."). With the wavefront source and an empty list the previous mesh
  //! stays. Clears meshStale.
  void RebuildSurfaceMesh();
  //! What the renderer reads: the scene settings, the colour scale with the limits of the
  //! last rebuild, the light spans and the back-wall scale.
  display::SurfaceRenderState CurrentSurfaceRenderState() const;
  //! The headline of the 3-D frame: Strehl, 1/rms and best conic of the current metrics, and
  //! what the source took out ("terms 0-3, 6, 7 and null removed").
  std::string SurfaceHeadline() const;
  //! The 3-D frame of the current result captured with no window (width × height pixels,
  //! the mesh brought up to date first). Nothing, with the reason in `*error`, when no
  //! offscreen context can be made.
  std::optional<raster::ArgbImage> CaptureSurfaceFrame(int width, int height,
                                                       std::string* error = nullptr);
  //! The mouse in the 3-D displays, view pixels. A press stops the spin; moving while a
  //! button is down rotates, pans (Ctrl) or zooms (right button), shows the angles in the
  //! third status pane after a rotation and redraws (not in the report display).
  void SurfaceButtonDown(display::SurfaceMouseButton button, int x, int y);
  void SurfaceMouseMove(int x, int y, bool ctrl);
  //! Ends the drag. True when the model spins on: the view then runs its 33 ms timer and
  //! calls SurfaceSpinStep on every tick.
  bool SurfaceButtonUp(display::SurfaceMouseButton button);
  //! One tick of the spin timer: turns the model by the last rates and redraws. False
  //! (nothing changed) once the spin was stopped: the view stops its timer.
  bool SurfaceSpinStep();
  void ToggleProjection();     // "Perspective/Orthographics Projection"
  void ToggleLockXRotation();  // "Lock X Rotation"
  void ToggleFlipLeftRight();  // "Flip view left to right"
  void ToggleFlipTopBottom();  // "flip view top to bottom"
  void ToggleGridOverlay();    // "Shaded Grid Overlay"
  void ToggleWallProfiles();   // "Draw Profiles On 3D "
  //! "3D Background Color": the colour chooser starts at the current colour.
  void ChooseBackgroundColour();
  //! "Scale": the "Height" dialog. After "OK" the values apply (ApplyHeight); a field that
  //! is not a positive number is reported and changes nothing.
  void EditHeight();
  //! "3D Light Properties": opens the "Graph Properties" dialog without blocking, or
  //! brings the open one to the front.
  void ShowLightingDialog();
  //! The lighting dialog was closed: the session forgets it.
  void CloseLightingDialog();
  //! The open lighting dialog's model, or null.
  display::LightingDialogModel* lightingDialog() { return lightingDialog_.get(); }

  // ---- Options ----------------------------------------------------------------------
  void ApplyHeight(const HeightSettings& h);  // "Height" OK
  void SetProfilesOn3D(bool on);              // "Draw Profiles On 3D "
  void SetLight(const LightParameters& p);    // "Graph Properties"

  // ---- Colour scale -----------------------------------------------------------------
  //! The scale spinner (cmd::ColourScaleSpin) and "Auto" (cmd::AutoScale); a burst of spins costs
  //! one rebuild.
  void SpinColourScale(int delta);
  void ClickAutoScale();
  void SetUnitsWaves(bool waves);  // "waves" / "nm"
  void ToggleSurfaceMode();        // "Surface"
  void ToggleGreyLimit();          // "3D Grey Limit"
  void ToggleGreyShading();        // "Grey or Color surface"
  void TogglePolygonMode();        // "Wire Frame\Solid 3d"
  //! "Scale Offset" spin (cmd::ScaleOffsetSpin): shifts the profile plot; ignored outside the
  //! profile display.
  void SpinScaleOffset(int delta);

 private:
  void ApplyColourScale(display::ScaleRecompute r);
  //! An option changed the mesh or its colours: rebuild when a 3-D surface is shown,
  //! then redraw.
  void SurfaceMeshChanged();
  //! The grid mesh of the displayed wavefront is what the 3-D view shows.
  bool WavefrontMeshWanted() const;

  AnalysisSession& session_;
  //! The settings port of the view's models.
  display::SurfaceSettingsOver<SettingsStore> settings_;
  display::SurfaceViewState view_;
  display::ColourScale colourScale_;
  display::SurfaceScene scene_;
  display::SurfaceRanges ranges_;
  bool zernikeMesh_ = true;
  int revision_ = 0;
  bool meshStale_ = true;
  std::unique_ptr<display::LightingDialogModel> lightingDialog_;
};

}  // namespace qm::app
