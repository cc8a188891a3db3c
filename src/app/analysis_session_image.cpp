// The interferogram, outline and excluded-area commands of the session. Each forwards to
// its model, moves what must follow the picture (outlines, excluded regions) and redraws.
#include "app/analysis_session.h"

namespace qm::app {
namespace {

constexpr const char* kImageFilter = "Image Files (*.bmp *.jpg *.jpeg *.png *.gif)";

}  // namespace

// ---- Interferogram -------------------------------------------------------------------

void AnalysisSession::RotateInterferogram90() {
  // The busy test stands first, so the model is not touched while a job runs. This order returns
  // in the commands below, where a false from the model also saves the redraw.
  if (RefuseIfBusy() || !igram.RotateClockwise90()) return;
  Redraw();
}

void AnalysisSession::ResizeToOutline() {
  if (RefuseIfBusy()) return;
  image::EditedOutline& m = outlines.mirror;
  // The scale factor of the resize, empty if there was none. The model reads the mirror outline in
  // the old picture's pixels, so the outlines may be scaled only after this call. With a factor of
  // 0.5 the mirror, the obstruction and the regions must all shrink by the same 0.5 to stay on the
  // same fringes.
  const std::optional<double> f = igram.ResizeToOutline(m.outline, resizeValue);
  if (!f) return;
  image::ScaleOutlineWithImage(m.outline, m.edgePoints, *f);
  image::ScaleOutlineWithImage(outlines.obstruction.outline, outlines.obstruction.edgePoints, *f);
  outlines.regions.Scale(*f);
  // Comes last because the fit needs the outline in the pixels of the resized picture.
  igram.ZoomFit(presentation_.clientWidth(), presentation_.clientHeight(), m.outline);
  Redraw();
}

void AnalysisSession::CropToOutline() {
  if (RefuseIfBusy()) return;
  image::EditedOutline& m = outlines.mirror;
  // The result holds the corner of the cut-out in the old picture. Everything drawn on the picture
  // moves by its negative: with an origin of (100, 40), a point at (150, 90) lands on (50, 50).
  const std::optional<image::CropResult> r = igram.CropToOutline(m.outline, m.edgePoints);
  if (!r) return;
  image::ShiftOutlineWithImage(m.outline, m.edgePoints, -r->originX, -r->originY);
  image::ShiftOutlineWithImage(outlines.obstruction.outline, outlines.obstruction.edgePoints,
                               -r->originX, -r->originY);
  outlines.regions.Translate(-r->originX, -r->originY);
  Redraw();
}

void AnalysisSession::CropSameAsLast() {
  if (RefuseIfBusy()) return;
  const std::optional<image::CropAgainResult> r = igram.CropSameAsLast();
  if (!r) return;
  // The mirror outline comes with the crop result and is replaced, not shifted. The obstruction
  // and the regions still hold positions in the old picture, so they move by the crop origin as in
  // CropToOutline.
  outlines.mirror.outline = r->mirror;
  outlines.mirror.edgePoints = r->mirrorEdgePoints;
  image::ShiftOutlineWithImage(outlines.obstruction.outline, outlines.obstruction.edgePoints,
                               -r->crop.originX, -r->crop.originY);
  outlines.regions.Translate(-r->crop.originX, -r->crop.originY);
  Redraw();
}

void AnalysisSession::AverageInterferograms() {
  if (RefuseIfBusy()) return;
  FileRequest request;
  request.title = "Average interferograms";
  request.filter = kImageFilter;
  const std::vector<std::string> files = prompter_.AskOpenFiles(request);
  if (files.empty()) return;
  const image::CommandOutcome o = igram.AverageImages(files, jobs_.progress());
  // Hidden before the messages, so the progress dialog does not stand beside them.
  jobs_.progressDialog().Hide();
  for (const std::string& m : o.messages)
    prompter_.Message(m);
  // Messages and change are independent: an outcome may carry both, so neither can be inferred
  // from the other.
  if (o.changed) Redraw();
}

void AnalysisSession::SubtractBackground() {
  if (RefuseIfBusy()) return;
  const image::CommandOutcome o = igram.SubtractBackground();
  for (const std::string& m : o.messages)
    prompter_.Message(m);
  if (o.changed) Redraw();
}

void AnalysisSession::SetBrightness(int position) {
  if (RefuseIfBusy() || !igram.SetBrightness(position)) return;
  Redraw();
}

void AnalysisSession::AcceptBrightness() {
  if (RefuseIfBusy() || !igram.AcceptBrightness()) return;
  Redraw();
}

void AnalysisSession::LoadObstructionMask() {
  if (RefuseIfBusy()) return;
  FileRequest request;
  request.title = "Load obstruction image to be used in star test";
  request.filter = kImageFilter;
  request.defaultExtension = "bmp";
  const std::optional<std::string> path = prompter_.AskOpenFile(request);
  if (!path) return;
  // There is no redraw after loading; ToggleObstructionMask does one when the mask is switched.
  const image::CommandOutcome o = igram.LoadObstructionMask(*path);
  for (const std::string& m : o.messages)
    prompter_.Message(m);
}

void AnalysisSession::ToggleObstructionMask() {
  if (RefuseIfBusy()) return;
  igram.ToggleObstructionMask();
  Redraw();
}

// The zoom and magnifier commands skip the busy test, since they concern the view of the picture
// and not its data.
void AnalysisSession::ZoomIn() {
  igram.ZoomIn();
  Redraw();
}

void AnalysisSession::ZoomOut() {
  igram.ZoomOut();
  Redraw();
}

void AnalysisSession::ZoomFit() {
  igram.ZoomFit(presentation_.clientWidth(), presentation_.clientHeight(), outlines.mirror.outline);
  Redraw();
}

void AnalysisSession::ToggleMagnifier() {
  igram.ToggleMagnifier();
  // MouseMove writes its readout into the same status field, so this text lasts until the mouse
  // next moves over the picture.
  presentation_.SetStatusText(2, igram.MagnifierText());
  Redraw();
}

void AnalysisSession::NextMagnification() {
  igram.NextMagnification();
  presentation_.SetStatusText(2, igram.MagnifierText());
  Redraw();
}

void AnalysisSession::SetChannel(image::Channel channel) {
  if (RefuseIfBusy()) return;
  igram.SetChannel(channel);
  Redraw();
}

void AnalysisSession::SelectHistory(int index) {
  if (RefuseIfBusy() || !igram.SelectHistory(index)) return;
  // Read only after the selection has succeeded, so that the name and the title describe the
  // chosen entry.
  presentation_.SetCurrentItemName(igram.Label());
  presentation_.UpdateTitle();
  Redraw();
}

// ---- Outlines ------------------------------------------------------------------------

void AnalysisSession::SetEllipsePoints() {
  outlines.SetEllipsePoints();
}

void AnalysisSession::ChooseOutline(image::OutlineChoice choice) {
  outlines.ChooseOutline(choice);
  Redraw();
}

void AnalysisSession::EraseEllipse() {
  if (RefuseIfBusy()) return;
  outlines.EraseEllipse();
  Redraw();
}

void AnalysisSession::CenterAndEdge() {
  if (RefuseIfBusy() || !outlines.CenterAndEdge()) return;
  Redraw();
}

void AnalysisSession::EdgeAndEdge() {
  if (RefuseIfBusy() || !outlines.EdgeAndEdge()) return;
  Redraw();
}

void AnalysisSession::ToggleRulers() {
  outlines.ToggleRulers();
  Redraw();
}

void AnalysisSession::GrowOutline() {
  if (RefuseIfBusy() || !outlines.Grow()) return;
  Redraw();
}

void AnalysisSession::ShrinkOutline() {
  if (RefuseIfBusy() || !outlines.Shrink()) return;
  Redraw();
}

void AnalysisSession::ArrowKey(image::ArrowKey key) {
  if (RefuseIfBusy() || !outlines.MoveKey(key)) return;
  Redraw();
}

// A press counts only while a picture exists and its view is showing; otherwise a click on a
// contour page would place outline points on a picture nobody sees. The editor gets the zoom and
// the picture size along with the position.
void AnalysisSession::LeftButtonDown(double sx, double sy) {
  if (RefuseIfBusy() || !HasInterferogram() || !presentation_.interferogramShown()) return;
  const raster::ArgbImage& w = igram.WorkingImage();
  if (outlines.LeftButtonDown(sx, sy, igram.Zoom(), w.width, w.height) !=
      image::PressResult::None) {
    Redraw();
  }
}

void AnalysisSession::RightButtonDown(double sx, double sy) {
  if (RefuseIfBusy() || !HasInterferogram() || !presentation_.interferogramShown()) return;
  if (outlines.RightButtonDown(sx, sy, igram.Zoom())) Redraw();
}

// There is no busy test here, so the cursor and the readout go on following the mouse during a
// job. Without a visible interferogram the plain arrow is returned and the status field is left
// alone.
image::EditorCursor AnalysisSession::MouseMove(double sx, double sy) {
  if (!HasInterferogram() || !presentation_.interferogramShown()) return image::EditorCursor::Arrow;
  const raster::ArgbImage& w = igram.WorkingImage();
  const image::HoverResult hover = outlines.MouseMove(sx, sy, igram.Zoom(), w.width, w.height);
  // Written on each move, whether or not the outline needs a redraw.
  presentation_.SetStatusText(2, outlines.HoverReadout(sx, sy, igram.Zoom(), w, mirror.diameter));
  if (hover.redraw) Redraw();
  return hover.cursor;
}

void AnalysisSession::LeftButtonUp() {
  // Passed on unconditionally, so a press made before a job started still gets its release and the
  // editor is not left in a drag.
  outlines.LeftButtonUp();
}

// ---- Excluded areas ------------------------------------------------------------------

void AnalysisSession::EndCurrentArea() {
  if (RefuseIfBusy() || !outlines.regions.EndCurrentArea()) return;
  Redraw();
}

void AnalysisSession::CancelArea() {
  outlines.regions.CancelArea();
  Redraw();
}

void AnalysisSession::PreviousRegion() {
  outlines.regions.Previous();
  Redraw();
}

void AnalysisSession::NextRegion() {
  outlines.regions.Next();
  Redraw();
}

void AnalysisSession::RemoveRegion() {
  if (RefuseIfBusy()) return;
  outlines.regions.RemoveCurrent();
  Redraw();
}

// Saving reads the regions without changing them, so it is allowed during a job, unlike
// LoadRegions.
void AnalysisSession::SaveRegions() {
  FileRequest request;
  request.title = "Save File";
  request.filter = "*.rgn *.ini (*.rgn *.ini)";
  request.defaultExtension = "rgn";
  request.proposedName = ProposedName();
  request.confirmOverwrite = true;
  const std::optional<std::string> path = prompter_.AskSaveFile(request);
  if (!path) return;
  std::string error;
  if (!outlines.regions.Save(*path, &error)) {
    prompter_.Message("Could not write " + *path + "\n" + error);
  }
}

void AnalysisSession::LoadRegions() {
  if (RefuseIfBusy()) return;
  FileRequest request;
  request.title = "Load";
  request.filter = "Ignore region file (*.rgn)";
  request.defaultExtension = "rgn";
  const std::optional<std::string> path = prompter_.AskOpenFile(request);
  if (!path) return;
  const image::RegionFileResult r = outlines.regions.Load(*path);
  // On failure the reason is shown and the redraw is skipped.
  if (!r.ok) {
    prompter_.Message("Could not read " + *path + "\n" + r.error);
    return;
  }
  Redraw();
}

}  // namespace qm::app

namespace qm::app {

// ---- Colour scale and deferred actions -----------------------------------------------

void AnalysisSession::Defer(DeferredAction action, int delayMs) {
  // The action's number doubles as the timer id, so each kind of action has its own id and the
  // timer that fires tells which action is due.
  view_->StartTimer(static_cast<int>(action), delayMs);
}

// An immediate change runs within this call. A debounced one waits for the delay, so that a quick
// series of spin steps need not recompute the map at each step. Other values do nothing.
void AnalysisSession::ApplyColourScale(display::ScaleRecompute r) {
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

// Carries out an action, whether put off by Defer or called directly by ApplyColourScale. If a job
// is running at that moment the action is dropped, not queued again.
void AnalysisSession::RunDeferred(DeferredAction action) {
  if (RefuseIfBusy()) return;
  switch (action) {
    case DeferredAction::kColourScale:
      if (presentation_.mode() == DisplayMode::Surface3D ||
          presentation_.mode() == DisplayMode::Wavefront3D) {
        // In the 3-D modes the mesh has to be made anew for the changed scale. The flag is set
        // before RefreshCurrent so that the refresh finds it.
        meshStale = true;
      }
      RefreshCurrent();
      break;
    case DeferredAction::kEdgeMargins:
      // Only a change of the edge margins asks for a new fit; the colour scale and the defocus
      // refresh from the existing one.
      RefitNeeded = true;
      RefreshCurrent();
      break;
    case DeferredAction::kDefocus:
      RefreshCurrent();
      break;
  }
}

// Units and surface mode need just a redraw. The grey limit, the grey shading and the polygon mode
// further down also mark the mesh as stale, and a new toggle that affects the mesh must do the
// same.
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
  meshStale = true;
  Redraw();
}

}  // namespace qm::app

namespace qm::app {

// ---- Image filters -------------------------------------------------------------------

namespace {

// While fringes are edited, the filters read only pixels inside the mirror.
const image::OutlineShape* FilterRegion(const image::OutlineEditor& outlines) {
  // A null pointer lifts the restriction. Otherwise the pointer leads into the editor itself, so
  // it is meant for immediate use and must not be stored.
  return outlines.editMode == EditMode::Fringes ? &outlines.mirror.outline : nullptr;
}

}  // namespace

void AnalysisSession::ChooseFilter(image::FilterMenuItem item) {
  filter.Choose(item);
}

void AnalysisSession::ApplyFilter() {
  if (RefuseIfBusy() || !HasInterferogram()) return;
  image::FilterResult r;
  // Any standard exception ends in this one message. The picture is still intact then, because the
  // result is stored only further down.
  try {
    r = image::ApplyFilter(igram.WorkingImage(), igram.CurrentChannel(), filter.kind(),
                           filter.kernelIndex(), FilterRegion(outlines));
  } catch (const std::exception&) {
    prompter_.Message("The picture is too large for this filter.");
    return;
  }
  // A filter that changes nothing leaves no entry in the history.
  if (!r.changed) return;
  igram.SetWorkingImage(r.image);
  // The working image is what the next command reads; the history entry is what lets SelectHistory
  // come back to this state.
  igram.AddHistory(r.image, r.historyText);
  Redraw();
}

// Only computes a proposal and stores nothing; the threshold is stored by ApplyThreshold.
double AnalysisSession::ProposedThreshold() const {
  return image::ProposedThreshold(igram.WorkingImage(), igram.CurrentChannel(),
                                  outlines.mirror.outline, filter.kernel(), filter.thresholdValue(),
                                  FilterRegion(outlines));
}

void AnalysisSession::ApplyThreshold(double t) {
  if (RefuseIfBusy() || !HasInterferogram()) return;
  // Stored before the filter runs, so ProposedThreshold is given this value next time even if the
  // picture did not change.
  filter.SetThresholdValue(t);
  const image::FilterResult r = image::ThresholdFilter(igram.WorkingImage(), t);
  if (!r.changed) return;
  igram.SetWorkingImage(r.image);
  igram.AddHistory(r.image, r.historyText);
  Redraw();
}

}  // namespace qm::app
