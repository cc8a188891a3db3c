// The 3-D view: the mesh of the current result and when it is rebuilt, the mouse and the
// spin, the view options, the colour scale, and the "Height" and "Graph Properties" dialogs.
#include "app/surface_view_controller.h"

#include "app/analysis_session.h"
#include "app/command_catalogue.h"
#include "optics/metrics_text.h"
#include "optics/null_rules.h"
#include "optics/removal_ledger.h"

namespace qm::app {
namespace {

// Each component must lie in 0..255, since a larger one would spill into the next channel. Red 1,
// green 2, blue 3 gives 0xFF010203.
uint32_t ToArgb(display::Rgb8 c) {
  return 0xFF000000u | static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 |
         static_cast<uint32_t>(c.b);
}

// Drops the alpha byte: 0xFF336699 gives 51, 102, 153.
display::Rgb8 FromArgb(uint32_t argb) {
  return {static_cast<int>(argb >> 16 & 0xFF), static_cast<int>(argb >> 8 & 0xFF),
          static_cast<int>(argb & 0xFF)};
}

}  // namespace

// No mesh is built here. meshStale_ starts true and revision_ at 0, so the first 3-D frame or
// capture triggers the first build.
SurfaceViewController::SurfaceViewController(AnalysisSession& session, SettingsStore& settings)
    : session_(session), settings_(settings) {
  // With nothing stored the fallback of 1 turns the wall profiles on.
  view_.wallProfiles = settings.GetInt(display::SurfaceViewState::kDrawSection,
                                       display::SurfaceViewState::kWallProfilesReadName, 1) != 0;
  view_.lightParams = display::ReadLightParams(settings_);
}

// Only sets the angles. The mesh does not depend on them, so it is not marked stale, and the
// caller has to ask for the redraw.
void SurfaceViewController::SetRotation(double rotationX, double rotationY) {
  view_.rotationX = rotationX;
  view_.rotationY = rotationY;
}

// ---- Mesh ----------------------------------------------------------------------------

bool SurfaceViewController::Surface3DShown() const {
  // Tested first because the statistics display overrides the mode, the report included.
  if (session_.presentation().statisticsShown()) return false;
  switch (session_.presentation().mode()) {
    case DisplayMode::Surface3D:
    case DisplayMode::Wavefront3D:
    case DisplayMode::InterferogramView:
    case DisplayMode::InterferogramTab:
      // These share one drawer: the interferogram and the thumbnails take precedence.
      return !session_.presentation().interferogramShown() && !session_.pages().showAllMaps();
    case DisplayMode::Report:
      return true;  // the report page shows the captured 3-D frame
    default:
      return false;
  }
}

// The list being the source is not enough: in Surface3D mode the Zernike mesh is built even then.
// RebuildSurfaceMesh takes its choice of builder from here.
bool SurfaceViewController::WavefrontMeshWanted() const {
  return session_.presentation().source() == ResultSource::WavefrontList &&
         session_.presentation().mode() != DisplayMode::Surface3D;
}

// Each early return leaves meshStale_ as it was, so a rebuild refused now, because a job runs or
// no 3-D surface is shown, is made up for by a later call.
bool SurfaceViewController::UpdateSurfaceMesh() {
  if (!meshStale_ && !view_.rebuildNeeded) return false;
  // A running job may be changing the lists the mesh is built from.
  if (session_.jobs().Busy()) return false;
  if (!Surface3DShown()) return false;
  // RebuildSurfaceMesh can return without building when the wavefront list has no current entry.
  // Comparing the revision tells that case from a real rebuild.
  const int before = revision_;
  RebuildSurfaceMesh();
  return revision_ != before;
}

// Fills the inputs for one of two builders, derives the ranges from the new scene, hands them to
// the view state and only then marks the mesh as current. It does not check for a running job
// itself; UpdateSurfaceMesh and CaptureSurfaceFrame do so before calling it.
void SurfaceViewController::RebuildSurfaceMesh() {
  const bool grid = WavefrontMeshWanted();
  if (grid) {
    const wavefront::LoadedWavefront* entry = session_.wavefronts().list().Current();
    // Leaving here also keeps meshStale_ set and revision_ unchanged, so the build is tried again
    // once there is an entry.
    if (!entry) return;  // nothing to build from: the previous mesh stays
    display::GridSurfaceInputs in;
    // The builder gets a pointer to the session's own grid, not a copy, so that grid must not
    // change during the build.
    in.grid = &session_.wavefronts().displayed();
    in.outline = entry->outline;
    in.obstruction = entry->obstruction;
    in.polygonMode = colourScale_.polygonMode();
    in.wallProfiles = view_.wallProfiles;
    scene_ = display::BuildGridSurface(in, session_.jobs().progress());
  } else {
    display::ZernikeSurfaceInputs in;
    in.surface =
        optics::ZernikeSurface(session_.zernikes().live(), session_.zernikes().surfaceTermEnabled(),
                               optics::NullRules::From(session_.mirror(), session_.bath()));
    in.polygonMode = colourScale_.polygonMode();
    // A mirror without a positive diameter gets ratio 0 instead of a division by zero.
    in.obstructionRatio = session_.mirror().diameter > 0
                              ? session_.mirror().obstruction / session_.mirror().diameter
                              : 0;
    // With no current set, the outline and obstruction keep the defaults of the inputs struct; the
    // surface still comes from the live terms.
    if (const optics::ZernikeSet* current = session_.zernikes().sets().Current()) {
      in.setOutline = current->outline;
      in.setObstruction = current->obstruction;
    }
    in.gridOverlay = view_.gridOverlay;
    in.wallProfiles = view_.wallProfiles;
    in.lambdaScale = session_.mirror().LambdaScale();
    scene_ = display::BuildZernikeSurface(in);
  }
  // The ranges are measured on the quads just built, so this part must follow both branches.
  display::SurfaceRangeInputs ranges;
  ranges.colourRange = colourScale_.colourRange();
  ranges.fftSource = grid;
  ranges.rms = session_.metrics().rms;
  ranges.surfaceScale = session_.options().height().surfaceScale;
  ranges_ = display::ComputeSurfaceRanges(scene_.surfaceQuads, ranges);
  view_.MeshRebuilt(ranges_);
  zernikeMesh_ = !grid;
  meshStale_ = false;
  // The new number tells the view to compile its display list again; without it the old surface
  // would stay on screen.
  ++revision_;
}

// Redraws whether or not the rebuild went through. If it was refused, the flag stays set and the
// old mesh is drawn until a later update succeeds.
void SurfaceViewController::SurfaceMeshChanged() {
  meshStale_ = true;
  UpdateSurfaceMesh();
  session_.Redraw();
}

// Mixes two ages of data: the colour limits date from the last rebuild, while the wave limit and
// scales are the options as they are now. That is why ApplyHeight has to adjust the limits when
// the scale changes.
display::SurfaceRenderState SurfaceViewController::CurrentSurfaceRenderState() const {
  const display::SurfaceColourScale colours = colourScale_.MakeSurfaceColourScale(
      ranges_.colourFloor, ranges_.colourTop, session_.options().height().waveLimit,
      session_.options().height().surfaceScale);
  return display::MakeSurfaceRenderState(view_, colours, ranges_, zernikeMesh_,
                                         session_.options().height().backWallScale);
}

// The text follows the session's current metrics and ledger, not the mesh, so it can be newer than
// a mesh that is still stale.
std::string SurfaceViewController::SurfaceHeadline() const {
  // No defocus offset is applied to the 3-D display, so the headline has no defocus part.
  return optics::SurfaceCaption(session_.metrics(), 0.0, session_.zernikes().live()[3]) + ", " +
         optics::RemovedText(session_.currentLedger());
}

std::optional<raster::ArgbImage> SurfaceViewController::CaptureSurfaceFrame(int width, int height,
                                                                            std::string* error) {
  const bool busy = session_.jobs().Busy();
  // Surface3DShown is not asked, since a capture is wanted whatever the window displays. Revision
  // 0 means that no mesh was ever built. While a job runs the last scene is rendered as it stands,
  // even if stale.
  if (!busy && (meshStale_ || view_.rebuildNeeded || revision_ == 0)) {
    RebuildSurfaceMesh();
  }
  return display::RenderSurfaceOffscreen(scene_, CurrentSurfaceRenderState(), width, height,
                                         SurfaceHeadline(), error);
}

// ---- Mouse and spin --------------------------------------------------------------------

void SurfaceViewController::SurfaceButtonDown(display::SurfaceMouseButton button, int x, int y) {
  session_.Redraw();
  view_.ButtonDown(button, x, y);
}

void SurfaceViewController::SurfaceMouseMove(int x, int y, bool ctrl) {
  // A move the view state does not act on ends here, so it costs no redraw.
  if (!view_.MouseMove(x, y, ctrl)) return;
  if (view_.lastMoveRotated()) session_.presentation().SetStatusText(2, view_.RotationStatusText());
  if (session_.presentation().mode() != DisplayMode::Report) session_.Redraw();
}

bool SurfaceViewController::SurfaceButtonUp(display::SurfaceMouseButton button) {
  return view_.ButtonUp(button);
}

bool SurfaceViewController::SurfaceSpinStep() {
  // Checked before the step, so a timer tick that arrives after the spin was stopped no longer
  // turns the model.
  if (!view_.spinning()) return false;
  view_.SpinStep();
  session_.Redraw();
  return true;
}

// ---- View options ----------------------------------------------------------------------

void SurfaceViewController::ToggleProjection() {
  view_.ToggleProjection();
  session_.Redraw();
}

void SurfaceViewController::ToggleLockXRotation() {
  view_.ToggleLockXRotation();
  session_.Redraw();
}

void SurfaceViewController::ToggleFlipLeftRight() {
  view_.ToggleFlipLeftRight();
  ++revision_;  // the flips are compiled into the display list
  session_.Redraw();
}

void SurfaceViewController::ToggleFlipTopBottom() {
  view_.ToggleFlipTopBottom();
  // As with the other flip, the mesh itself stays valid and only the display list has to be
  // compiled again.
  ++revision_;
  session_.Redraw();
}

// The overlay is an input of the Zernike mesh builder, so a redraw alone would not show the
// change.
void SurfaceViewController::ToggleGridOverlay() {
  view_.ToggleGridOverlay();
  SurfaceMeshChanged();
}

// Passes the settings port along with the toggle, whereas SetProfilesOn3D writes the value itself.
void SurfaceViewController::ToggleWallProfiles() {
  view_.ToggleWallProfiles(settings_);
  SurfaceMeshChanged();
}

// The background is not an input of either mesh builder, so a redraw is enough. The chosen alpha
// is dropped by FromArgb.
void SurfaceViewController::ChooseBackgroundColour() {
  const std::optional<uint32_t> chosen =
      session_.prompter().AskColour(ToArgb(view_.backgroundColour));
  if (!chosen) return;
  view_.SetBackgroundColour(FromArgb(*chosen));
  session_.Redraw();
}

// ---- Dialogs ---------------------------------------------------------------------------

void SurfaceViewController::EditHeight() {
  // The dialog edits this local model, so the session's height stays untouched until ApplyHeight
  // runs at the end.
  display::HeightDialogModel model({session_.options().height().waveLimit,
                                    session_.options().height().surfaceScale,
                                    session_.options().height().backWallScale});
  if (!session_.prompter().RunHeightDialog(model, settings_)) return;
  const display::HeightDialogModel::Parsed parsed = model.Parse();
  // Bad input ends the command with the message; the dialog is not opened again.
  if (!parsed.values) {
    session_.prompter().Message(parsed.error);
    return;
  }
  const display::HeightValues& v = *parsed.values;
  ApplyHeight({v.waveLimit, v.surfaceScale, v.backWallScale});
}

void SurfaceViewController::ShowLightingDialog() {
  // The dialog does not block, so its model has to outlive this call and is kept as a member. A
  // second call passes the same model on, with any edits in progress. The callback captures this
  // controller, which owns the model and so outlives it.
  if (!lightingDialog_) {
    lightingDialog_ = std::make_unique<display::LightingDialogModel>(view_.lightParams, settings_,
                                                                     [this] { session_.Redraw(); });
  }
  session_.prompter().RunLightingDialog(*lightingDialog_);
}

// Destroys the model, so call it only when the dialog has finished with it. A pointer obtained
// earlier from lightingDialog() is invalid afterwards.
void SurfaceViewController::CloseLightingDialog() {
  lightingDialog_.reset();
}

// ---- Colour scale ----------------------------------------------------------------------

void SurfaceViewController::ApplyColourScale(display::ScaleRecompute r) {
  // Both routes lead to the kColourScale action: one runs it now as a timer command, the other
  // after kRecomputeDelayMs. Since a new start replaces a pending timer, five quick spins end in
  // one recompute. Any other result does nothing, not even a redraw.
  if (r == display::ScaleRecompute::kImmediate) {
    // At once, but as the view's timer would: through the catalogue's busy gate.
    CommandCatalogue::Shared().Run(
        cmd::input::Timer, session_,
        ControlInput::Value(static_cast<int>(DeferredAction::kColourScale)));
  } else if (r == display::ScaleRecompute::kDebounced) {
    session_.Defer(DeferredAction::kColourScale, display::ColourScale::kRecomputeDelayMs);
  }
}

void SurfaceViewController::SpinColourScale(int delta) {
  ApplyColourScale(colourScale_.Spin(delta));
}

void SurfaceViewController::ClickAutoScale() {
  ApplyColourScale(colourScale_.ClickAuto());
}

// Changes no input of the mesh, so unlike the grey and polygon toggles below it leaves meshStale_
// alone.
void SurfaceViewController::SetUnitsWaves(bool waves) {
  colourScale_.SetUnitsWaves(waves);
  session_.Redraw();
}

void SurfaceViewController::ToggleSurfaceMode() {
  colourScale_.ToggleSurfaceMode();
  session_.Redraw();
}

void SurfaceViewController::ToggleGreyLimit() {
  colourScale_.ToggleGreyLimit();
  // Only marks the mesh; the view rebuilds it through UpdateSurfaceMesh before its next 3-D frame.
  // In other displays the flag waits until a 3-D surface is shown.
  meshStale_ = true;
  session_.Redraw();
}

void SurfaceViewController::ToggleGreyShading() {
  colourScale_.ToggleGreyShading();
  meshStale_ = true;
  session_.Redraw();
}

void SurfaceViewController::TogglePolygonMode() {
  colourScale_.TogglePolygonMode();
  // Both mesh builders take the polygon mode as an input, so the old scene cannot simply be
  // redrawn.
  meshStale_ = true;
  session_.Redraw();
}

// ---- Options ---------------------------------------------------------------------------

void SurfaceViewController::ApplyHeight(const HeightSettings& h) {
  // Must run before SetHeight, while the options still hold the old scale. Going from 200 to 400
  // it receives 200 and 400; after SetHeight it would receive 400 twice and see no change. The
  // limits are adjusted in place so that they fit the new scale even if the rebuild has to wait.
  display::RescaleColourLimits(ranges_.colourFloor, ranges_.colourTop,
                               session_.options().height().surfaceScale, h.surfaceScale);
  session_.options().SetHeight(h);
  meshStale_ = true;
  SurfaceMeshChanged();
}

void SurfaceViewController::SetProfilesOn3D(bool on) {
  view_.wallProfiles = on;
  // Stored as 1 or 0, which the constructor turns back into a flag by testing for non-zero.
  settings_.SetInt(display::SurfaceViewState::kDrawSection,
                   display::SurfaceViewState::kWallProfilesWriteName, on ? 1 : 0);
  meshStale_ = true;
  SurfaceMeshChanged();
}

void SurfaceViewController::SetLight(const LightParameters& p) {
  view_.lightParams = p;
  // Stores all eleven values, changed or not, with i running from 0 to 10. The lights reach the
  // renderer through the view state, so the mesh stays valid and a redraw is enough.
  for (size_t i = 0; i < view_.lightParams.size(); ++i) {
    settings_.SetInt(display::kLightSection, display::LightValueName(static_cast<int>(i)),
                     view_.lightParams[i]);
  }
  session_.Redraw();
}

// The offset belongs to the profile plot alone, so the 3-D mesh is not marked stale.
void SurfaceViewController::SpinScaleOffset(int delta) {
  if (session_.presentation().mode() != DisplayMode::Profile) return;
  colourScale_.SpinProfileOffset(delta);
  session_.Redraw();
}

}  // namespace qm::app
