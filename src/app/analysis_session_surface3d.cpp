// The 3-D view of the session: the mesh of the current result and when it is rebuilt, the
// mouse and the spin, the view options, and the "Height" and "Graph Properties" dialogs.
#include "app/analysis_session.h"
#include "optics/metrics_text.h"
#include "optics/null_rules.h"

namespace qm::app {
namespace {

// Packs the colour as opaque ARGB, so r = 255, g = 128, b = 0 becomes 0xFFFF8000. The components
// are not masked, so each must lie in 0 to 255 or its bits would spill into a neighbour.
uint32_t ToArgb(display::Rgb8 c) {
  return 0xFF000000u | static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 |
         static_cast<uint32_t>(c.b);
}

// The inverse of ToArgb with the alpha byte dropped: 0xFFFF8000 gives 255, 128, 0.
display::Rgb8 FromArgb(uint32_t argb) {
  return {static_cast<int>(argb >> 16 & 0xFF), static_cast<int>(argb >> 8 & 0xFF),
          static_cast<int>(argb & 0xFF)};
}

}  // namespace

// ---- Mesh ----------------------------------------------------------------------------

bool AnalysisSession::Surface3DShown() const {
  // The statistics page takes precedence over the mode, so no mesh is built behind it.
  if (presentation_.statisticsShown()) return false;
  switch (presentation_.mode()) {
    case DisplayMode::Surface3D:
    case DisplayMode::Wavefront3D:
    case DisplayMode::InterferogramView:
    case DisplayMode::InterferogramTab:
      // These share one drawer: the interferogram and the thumbnails take precedence.
      return !presentation_.interferogramShown() && !allSurfacesShown;
    case DisplayMode::Report:
      return true;  // the report page shows the captured 3-D frame
    default:
      return false;
  }
}

// Chooses which of the two builders RebuildSurfaceMesh uses. Surface3D mode gets the Zernike
// surface even when the wavefront list is the source; the grid mesh needs that source and another
// mode.
bool AnalysisSession::WavefrontMeshWanted() const {
  return presentation_.source() == ResultSource::WavefrontList &&
         presentation_.mode() != DisplayMode::Surface3D;
}

// Rebuilds lazily and returns true only when a new mesh was really built. When a job is running or
// the 3-D view is hidden, the stale flags are left set, so a later call does the postponed work.
bool AnalysisSession::UpdateSurfaceMesh() {
  if (!meshStale && !surfaceView.rebuildNeeded) return false;
  // A running job may be changing the lists the mesh is built from.
  if (jobs_.Busy()) return false;
  if (!Surface3DShown()) return false;
  // RebuildSurfaceMesh returns nothing and may give up early, so comparing the revision is how
  // success is recognised.
  const int before = surfaceRevision_;
  RebuildSurfaceMesh();
  return surfaceRevision_ != before;
}

void AnalysisSession::RebuildSurfaceMesh() {
  const bool grid = WavefrontMeshWanted();
  if (grid) {
    const wavefront::LoadedWavefront* entry = wavefronts.Current();
    // Leaving here also keeps meshStale set and the revision unchanged, so UpdateSurfaceMesh
    // reports false and the next call tries again.
    if (!entry) return;  // nothing to build from: the previous mesh stays
    display::GridSurfaceInputs in;
    in.grid = &displayedWavefront;
    in.outline = entry->outline;
    in.obstruction = entry->obstruction;
    in.polygonMode = colourScale.polygonMode();
    in.wallProfiles = surfaceView.wallProfiles;
    surfaceScene_ = display::BuildGridSurface(in, jobs_.progress());
  } else {
    display::ZernikeSurfaceInputs in;
    in.surface = optics::ZernikeSurface(zernikes.live, zernikes.surfaceTermEnabled,
                                        optics::NullRules::From(mirror, bath));
    in.polygonMode = colourScale.polygonMode();
    // The ratio is a fraction of the diameter: an obstruction of 50 on a mirror of 200 gives 0.25.
    // A diameter that is not positive yields 0 instead of a division by zero.
    in.obstructionRatio = mirror.diameter > 0 ? mirror.obstruction / mirror.diameter : 0;
    // Without a current set, the outline and obstruction inputs keep their defaults and the
    // surface is still built from the live terms.
    if (const optics::ZernikeSet* current = zernikes.sets.Current()) {
      in.setOutline = current->outline;
      in.setObstruction = current->obstruction;
    }
    in.gridOverlay = surfaceView.gridOverlay;
    in.wallProfiles = surfaceView.wallProfiles;
    in.lambdaScale = lambdaScale;
    surfaceScene_ = display::BuildZernikeSurface(in);
  }
  display::SurfaceRangeInputs ranges;
  ranges.colourRange = colourScale.colourRange();
  ranges.fftSource = grid;
  ranges.rms = metrics.rms;
  ranges.surfaceScale = options_.height().surfaceScale;
  // The ranges come from the quads of the scene just built, so this must follow the build, and
  // MeshRebuilt must follow this.
  surfaceRanges_ = display::ComputeSurfaceRanges(surfaceScene_.surfaceQuads, ranges);
  surfaceView.MeshRebuilt(surfaceRanges_);
  // Remembers which kind of mesh is in surfaceScene_. CurrentSurfaceRenderState needs the kind
  // that was built, which can differ from what WavefrontMeshWanted answers after a change of
  // source or mode.
  surfaceZernikeMesh_ = !grid;
  meshStale = false;
  // Advanced only once the scene, ranges and flags all belong to the new mesh. The flip toggles
  // advance it too, without a rebuild.
  ++surfaceRevision_;
}

// The flag has to be set first, since UpdateSurfaceMesh returns at once when nothing is stale. The
// redraw follows even if the rebuild was postponed.
void AnalysisSession::SurfaceMeshChanged() {
  meshStale = true;
  UpdateSurfaceMesh();
  Redraw();
}

display::SurfaceRenderState AnalysisSession::CurrentSurfaceRenderState() const {
  // The colour limits come from surfaceRanges_, computed at the last rebuild, while the height
  // options are read afresh at each call.
  const display::SurfaceColourScale colours = colourScale.MakeSurfaceColourScale(
      surfaceRanges_.colourFloor, surfaceRanges_.colourTop, options_.height().waveLimit,
      options_.height().surfaceScale);
  return display::MakeSurfaceRenderState(surfaceView, colours, surfaceRanges_, surfaceZernikeMesh_,
                                         options_.height().backWallScale);
}

std::string AnalysisSession::SurfaceHeadline() const {
  // No defocus offset is applied to the 3-D display, so the headline has no defocus part.
  return optics::SurfaceCaption(metrics, 0.0, zernikes.live[3]);
}

std::optional<raster::ArgbImage> AnalysisSession::CaptureSurfaceFrame(int width, int height,
                                                                      std::string* error) {
  // Unlike UpdateSurfaceMesh, this does not ask whether the 3-D view is shown, so a frame can be
  // captured from another mode. While a job runs the last mesh is rendered as it is, because the
  // job may be changing the lists a rebuild would read.
  const bool busy = jobs_.Busy();
  if (!busy && (meshStale || surfaceView.rebuildNeeded || surfaceRevision_ == 0)) {
    RebuildSurfaceMesh();
  }
  return display::RenderSurfaceOffscreen(surfaceScene_, CurrentSurfaceRenderState(), width, height,
                                         SurfaceHeadline(), error);
}

// ---- Mouse and spin --------------------------------------------------------------------

void AnalysisSession::SurfaceButtonDown(display::SurfaceMouseButton button, int x, int y) {
  Redraw();
  surfaceView.ButtonDown(button, x, y);
}

void AnalysisSession::SurfaceMouseMove(int x, int y, bool ctrl) {
  // A move that the view does not act on leaves both the status text and the picture alone.
  if (!surfaceView.MouseMove(x, y, ctrl)) return;
  if (surfaceView.lastMoveRotated())
    presentation_.SetStatusText(2, surfaceView.RotationStatusText());
  // The report page shows a captured frame, so turning the live view does not call for a redraw
  // there.
  if (presentation_.mode() != DisplayMode::Report) Redraw();
}

bool AnalysisSession::SurfaceButtonUp(display::SurfaceMouseButton button) {
  return surfaceView.ButtonUp(button);
}

// Advances the spin by one step and returns whether it did, so a caller can stop stepping once it
// gets false.
bool AnalysisSession::SurfaceSpinStep() {
  if (!surfaceView.spinning()) return false;
  surfaceView.SpinStep();
  Redraw();
  return true;
}

// ---- View options ----------------------------------------------------------------------

void AnalysisSession::ToggleProjection() {
  surfaceView.ToggleProjection();
  Redraw();
}

void AnalysisSession::ToggleLockXRotation() {
  surfaceView.ToggleLockXRotation();
  Redraw();
}

void AnalysisSession::ToggleFlipLeftRight() {
  surfaceView.ToggleFlipLeftRight();
  ++surfaceRevision_;  // the flips are compiled into the display list
  Redraw();
}

void AnalysisSession::ToggleFlipTopBottom() {
  surfaceView.ToggleFlipTopBottom();
  ++surfaceRevision_;
  Redraw();
}

void AnalysisSession::ToggleGridOverlay() {
  if (RefuseIfBusy()) return;
  // The overlay is an input of the Zernike mesh, so a plain redraw would still show the old one;
  // the projection and rotation-lock toggles need no rebuild.
  surfaceView.ToggleGridOverlay();
  SurfaceMeshChanged();
}

void AnalysisSession::ToggleWallProfiles() {
  if (RefuseIfBusy()) return;
  surfaceView.ToggleWallProfiles(surfaceSettings_);
  SurfaceMeshChanged();
}

void AnalysisSession::ChooseBackgroundColour() {
  const std::optional<uint32_t> chosen = prompter_.AskColour(ToArgb(surfaceView.backgroundColour));
  // No value means no colour was chosen, and the present background stays.
  if (!chosen) return;
  surfaceView.SetBackgroundColour(FromArgb(*chosen));
  Redraw();
}

// ---- Dialogs ---------------------------------------------------------------------------

void AnalysisSession::EditHeight() {
  if (RefuseIfBusy()) return;
  display::HeightDialogModel model({options_.height().waveLimit, options_.height().surfaceScale,
                                    options_.height().backWallScale});
  // The dialog edits only the local model, so leaving here changes no option.
  if (!prompter_.RunHeightDialog(model, surfaceSettings_)) return;
  const display::HeightDialogModel::Parsed parsed = model.Parse();
  // The three heights are applied together or not at all: when the text does not parse, the error
  // is shown and the options keep their values.
  if (!parsed.values) {
    prompter_.Message(parsed.error);
    return;
  }
  const display::HeightValues& v = *parsed.values;
  ApplyHeight({v.waveLimit, v.surfaceScale, v.backWallScale});
}

void AnalysisSession::ShowLightingDialog() {
  // The model is made on the first call and reused until CloseLightingDialog drops it. Its
  // callback holds this session's pointer, so the model must not outlive the session.
  if (!lightingDialog_) {
    lightingDialog_ = std::make_unique<display::LightingDialogModel>(
        surfaceView.lightParams, surfaceSettings_, [this] { Redraw(); });
  }
  prompter_.RunLightingDialog(*lightingDialog_);
}

void AnalysisSession::CloseLightingDialog() {
  lightingDialog_.reset();
}

}  // namespace qm::app

namespace qm::app {

// ---- Colour scale and deferred actions -----------------------------------------------

void AnalysisSession::Defer(DeferredAction action, int delayMs) {
  // The action's numeric value serves as the timer id, so actions with different values do not
  // share a timer.
  view_->StartTimer(static_cast<int>(action), delayMs);
}

void AnalysisSession::ApplyColourScale(display::ScaleRecompute r) {
  // An immediate change takes the same path as an expired timer, so both end in RunDeferred. A
  // result that is neither immediate nor debounced recomputes nothing.
  if (r == display::ScaleRecompute::kImmediate) {
    RunDeferred(DeferredAction::kColourScale);
  } else if (r == display::ScaleRecompute::kDebounced) {
    Defer(DeferredAction::kColourScale, display::ColourScale::kRecomputeDelayMs);
  }
}

void AnalysisSession::SpinColourScale(int delta) {
  ApplyColourScale(colourScale.Spin(delta));
}

void AnalysisSession::ClickAutoScale() {
  ApplyColourScale(colourScale.ClickAuto());
}

void AnalysisSession::RunDeferred(DeferredAction action) {
  // An action that arrives during a job is dropped, not queued again.
  if (RefuseIfBusy()) return;
  switch (action) {
    case DeferredAction::kColourScale:
      // In these two modes the colour change also has to reach the mesh, because the colour range
      // feeds the surface ranges computed in RebuildSurfaceMesh.
      if (presentation_.mode() == DisplayMode::Surface3D ||
          presentation_.mode() == DisplayMode::Wavefront3D) {
        meshStale = true;
      }
      RefreshCurrent();
      break;
    case DeferredAction::kEdgeMargins:
      // Without this flag FitCurrentWavefront would keep the existing coefficients. The defocus
      // action below refreshes without asking for a new fit.
      RefitNeeded = true;
      RefreshCurrent();
      break;
    case DeferredAction::kDefocus:
      RefreshCurrent();
      break;
  }
}

void AnalysisSession::SetUnitsWaves(bool waves) {
  colourScale.SetUnitsWaves(waves);
  Redraw();
}

void AnalysisSession::ToggleSurfaceMode() {
  colourScale.ToggleSurfaceMode();
  Redraw();
}

void AnalysisSession::ToggleGreyLimit() {
  colourScale.ToggleGreyLimit();
  meshStale = true;
  Redraw();
}

void AnalysisSession::ToggleGreyShading() {
  colourScale.ToggleGreyShading();
  meshStale = true;
  Redraw();
}

void AnalysisSession::TogglePolygonMode() {
  colourScale.TogglePolygonMode();
  // The polygon mode is read while the mesh is built, so the mesh has to be marked stale. This
  // only marks it; the rebuild is left to UpdateSurfaceMesh or a capture.
  meshStale = true;
  Redraw();
}

}  // namespace qm::app
