// The interferogram, outline and excluded-area commands. Each forwards to its model, moves
// what must follow the picture (outlines, excluded regions) and redraws.
#include "app/interferogram_desk.h"

#include <filesystem>
#include <system_error>

#include "app/analysis_session.h"

namespace qm::app {
namespace {

// Shared by the open, average and obstruction mask dialogs, so all three offer the same picture
// types.
constexpr const char* kImageFilter = "Image Files (*.bmp *.jpg *.jpeg *.png *.gif)";

}  // namespace

// ---- Interferogram -------------------------------------------------------------------

void InterferogramDesk::RotateInterferogram90() {
  if (!igram_.RotateClockwise90()) return;
  session_.Redraw();
}

// The model resizes the picture and returns the factor it used, or nothing when it did not resize.
// That one factor then goes to both outlines, their clicked edge points and the excluded regions;
// leaving one out would keep it at the old scale, off the feature it marks.
void InterferogramDesk::ResizeToOutline() {
  image::EditedOutline& m = outlines_.mirror;
  const std::optional<double> f =
      igram_.ResizeToOutline(m.outline, session_.options().resizeValue());
  if (!f) return;
  image::ScaleOutlineWithImage(m.outline, m.edgePoints, *f);
  image::ScaleOutlineWithImage(outlines_.obstruction.outline, outlines_.obstruction.edgePoints, *f);
  outlines_.regions.Scale(*f);
  // Fitted after the scaling, because the mirror outline passed here must already be in the
  // resized picture's pixels.
  igram_.ZoomFit(session_.presentation().clientWidth(), session_.presentation().clientHeight(),
                 m.outline);
  session_.Redraw();
}

// The crop origin is the new picture's corner in old pixel coordinates, so everything drawn on the
// picture moves by its negative. With originX = 120, a point at x = 300 shifts by -120 and lands
// at x = 180, still on the same feature.
void InterferogramDesk::CropToOutline() {
  image::EditedOutline& m = outlines_.mirror;
  const std::optional<image::CropResult> r = igram_.CropToOutline(m.outline, m.edgePoints);
  if (!r) return;
  image::ShiftOutlineWithImage(m.outline, m.edgePoints, -r->originX, -r->originY);
  image::ShiftOutlineWithImage(outlines_.obstruction.outline, outlines_.obstruction.edgePoints,
                               -r->originX, -r->originY);
  outlines_.regions.Translate(-r->originX, -r->originY);
  session_.Redraw();
}

// Unlike CropToOutline, the mirror outline and its edge points are not shifted but replaced by
// those the model returns with the repeated crop. The obstruction outline and the regions have no
// such replacement and still shift by the crop's origin.
void InterferogramDesk::CropSameAsLast() {
  const std::optional<image::CropAgainResult> r = igram_.CropSameAsLast();
  if (!r) return;
  outlines_.mirror.outline = r->mirror;
  outlines_.mirror.edgePoints = r->mirrorEdgePoints;
  image::ShiftOutlineWithImage(outlines_.obstruction.outline, outlines_.obstruction.edgePoints,
                               -r->crop.originX, -r->crop.originY);
  outlines_.regions.Translate(-r->crop.originX, -r->crop.originY);
  session_.Redraw();
}

void InterferogramDesk::AverageInterferograms() {
  FileRequest request;
  request.title = "Average interferograms";
  request.filter = kImageFilter;
  const std::vector<std::string> files = session_.prompter().AskOpenFiles(request);
  if (files.empty()) return;
  const image::CommandOutcome o = igram_.AverageImages(files, session_.jobs().progress());
  // Hidden whatever the outcome, and before the messages, so the progress dialog does not stay up
  // beside them.
  session_.jobs().progressDialog().Hide();
  // Messages and the changed flag are independent: a command may report something and still have
  // altered the picture, so both are looked at.
  for (const std::string& m : o.messages)
    session_.prompter().Message(m);
  if (o.changed) session_.Redraw();
}

void InterferogramDesk::SubtractBackground() {
  const image::CommandOutcome o = igram_.SubtractBackground();
  for (const std::string& m : o.messages)
    session_.prompter().Message(m);
  if (o.changed) session_.Redraw();
}

void InterferogramDesk::SetBrightness(int position) {
  if (!igram_.SetBrightness(position)) return;
  session_.Redraw();
}

void InterferogramDesk::AcceptBrightness() {
  if (!igram_.AcceptBrightness()) return;
  session_.Redraw();
}

void InterferogramDesk::LoadObstructionMask() {
  FileRequest request;
  request.title = "Load obstruction image to be used in star test";
  request.filter = kImageFilter;
  request.defaultExtension = "bmp";
  const std::optional<std::string> path = session_.prompter().AskOpenFile(request);
  if (!path) return;
  // Loading does not redraw; ToggleObstructionMask does.
  const image::CommandOutcome o = igram_.LoadObstructionMask(*path);
  for (const std::string& m : o.messages)
    session_.prompter().Message(m);
}

void InterferogramDesk::ToggleObstructionMask() {
  igram_.ToggleObstructionMask();
  session_.Redraw();
}

void InterferogramDesk::ZoomIn() {
  igram_.ZoomIn();
  session_.Redraw();
}

void InterferogramDesk::ZoomOut() {
  igram_.ZoomOut();
  session_.Redraw();
}

void InterferogramDesk::ZoomFit() {
  igram_.ZoomFit(session_.presentation().clientWidth(), session_.presentation().clientHeight(),
                 outlines_.mirror.outline);
  session_.Redraw();
}

// The magnifier text shares status pane 2 with the pixel readout, so the next MouseMove over a
// shown interferogram replaces it.
void InterferogramDesk::ToggleMagnifier() {
  igram_.ToggleMagnifier();
  session_.presentation().SetStatusText(2, igram_.MagnifierText());
  session_.Redraw();
}

void InterferogramDesk::NextMagnification() {
  igram_.NextMagnification();
  session_.presentation().SetStatusText(2, igram_.MagnifierText());
  session_.Redraw();
}

// The channel matters beyond the display: ApplyFilter and ProposedThreshold both work on the
// current one.
void InterferogramDesk::SetChannel(image::Channel channel) {
  igram_.SetChannel(channel);
  session_.Redraw();
}

// When the model refuses the index, the item name and title stay as they were. Otherwise the name
// is set before UpdateTitle, so that the title can take up the selected entry's label.
void InterferogramDesk::SelectHistory(int index) {
  if (!igram_.SelectHistory(index)) return;
  session_.presentation().SetCurrentItemName(igram_.Label());
  session_.presentation().UpdateTitle();
  session_.Redraw();
}

// ---- Outlines ------------------------------------------------------------------------

void InterferogramDesk::SetEllipsePoints() {
  outlines_.SetEllipsePoints();
}

void InterferogramDesk::ChooseOutline(image::OutlineChoice choice) {
  outlines_.ChooseOutline(choice);
  session_.Redraw();
}

void InterferogramDesk::EraseEllipse() {
  outlines_.EraseEllipse();
  session_.Redraw();
}

void InterferogramDesk::CenterAndEdge() {
  if (!outlines_.CenterAndEdge()) return;
  session_.Redraw();
}

void InterferogramDesk::EdgeAndEdge() {
  if (!outlines_.EdgeAndEdge()) return;
  session_.Redraw();
}

void InterferogramDesk::ToggleRulers() {
  outlines_.ToggleRulers();
  session_.Redraw();
}

// The editor decides which outline its tools act on: inside a SidelobeTarget scope that is the
// sidelobe selector, otherwise the outline chosen on the interferogram.
void InterferogramDesk::GrowOutline() {
  if (!outlines_.Grow()) return;
  session_.Redraw();
}

void InterferogramDesk::ShrinkOutline() {
  if (!outlines_.Shrink()) return;
  session_.Redraw();
}

void InterferogramDesk::ArrowKey(image::ArrowKey key) {
  if (!outlines_.MoveKey(key)) return;
  session_.Redraw();
}

// Presses count only while an interferogram is both loaded and shown. The position is in view
// coordinates, so the zoom goes along for the conversion to image pixels.
void InterferogramDesk::LeftButtonDown(double sx, double sy) {
  if (!HasInterferogram() || !session_.presentation().interferogramShown()) return;
  const raster::ArgbImage& w = igram_.WorkingImage();
  if (outlines_.LeftButtonDown(sx, sy, igram_.Zoom(), w.width, w.height) !=
      image::PressResult::None) {
    session_.Redraw();
  }
}

void InterferogramDesk::RightButtonDown(double sx, double sy) {
  if (!HasInterferogram() || !session_.presentation().interferogramShown()) return;
  if (outlines_.RightButtonDown(sx, sy, igram_.Zoom())) session_.Redraw();
}

// Without a shown interferogram this returns the plain arrow and leaves status pane 2 alone.
image::EditorCursor InterferogramDesk::MouseMove(double sx, double sy) {
  if (!HasInterferogram() || !session_.presentation().interferogramShown())
    return image::EditorCursor::Arrow;
  const raster::ArgbImage& w = igram_.WorkingImage();
  const image::HoverResult hover = outlines_.MouseMove(sx, sy, igram_.Zoom(), w.width, w.height);
  // Read after the editor has handled the move, so the text reflects any drag just applied. It is
  // refreshed on every move, even when nothing needs a redraw.
  session_.presentation().SetStatusText(
      2, outlines_.HoverReadout(sx, sy, igram_.Zoom(), w, session_.mirror().diameter));
  if (hover.redraw) session_.Redraw();
  return hover.cursor;
}

// Forwarded without the view test that guards a press, so a drag begun on the interferogram can
// still end after the view has changed.
void InterferogramDesk::LeftButtonUp() {
  outlines_.LeftButtonUp();
}

// ---- Excluded areas ------------------------------------------------------------------

void InterferogramDesk::EndCurrentArea() {
  if (!outlines_.regions.EndCurrentArea()) return;
  session_.Redraw();
}

void InterferogramDesk::CancelArea() {
  outlines_.regions.CancelArea();
  session_.Redraw();
}

void InterferogramDesk::PreviousRegion() {
  outlines_.regions.Previous();
  session_.Redraw();
}

void InterferogramDesk::NextRegion() {
  outlines_.regions.Next();
  session_.Redraw();
}

void InterferogramDesk::RemoveRegion() {
  outlines_.regions.RemoveCurrent();
  session_.Redraw();
}

void InterferogramDesk::SaveRegions() {
  FileRequest request;
  request.title = "Save File";
  request.filter = "*.rgn *.ini (*.rgn *.ini)";
  request.defaultExtension = "rgn";
  request.proposedName = session_.ProposedName();
  request.confirmOverwrite = true;
  const std::optional<std::string> path = session_.prompter().AskSaveFile(request);
  if (!path) return;
  std::string error;
  if (!outlines_.regions.Save(*path, &error)) {
    session_.prompter().Message("Could not write " + *path + "\n" + error);
  }
}

void InterferogramDesk::LoadRegions() {
  FileRequest request;
  request.title = "Load";
  request.filter = "Ignore region file (*.rgn)";
  request.defaultExtension = "rgn";
  const std::optional<std::string> path = session_.prompter().AskOpenFile(request);
  if (!path) return;
  const image::RegionFileResult r = outlines_.regions.Load(*path);
  // A failed read is reported and ends here without a redraw.
  if (!r.ok) {
    session_.prompter().Message("Could not read " + *path + "\n" + r.error);
    return;
  }
  session_.Redraw();
}

bool InterferogramDesk::OpenInterferogram() {
  // Cleared before the dialog, so that cancelling does not leave the previous opening's outcome
  // for the window to read.
  lastOpen_ = OpenOutcome::kNothing;
  FileRequest request;
  request.title = "Open Interferogram";
  request.filter = kImageFilter;
  const std::optional<std::string> path = session_.prompter().AskOpenFile(request);
  return path && OpenInterferogramFile(*path);
}

bool InterferogramDesk::OpenInterferogramFile(const std::string& path) {
  lastOpen_ = OpenOutcome::kNothing;
  const image::CommandOutcome outcome = igram_.LoadFromFile(path, session_.mirror());
  for (const std::string& m : outcome.messages)
    session_.prompter().Message(m);
  // The changed flag alone decides success. On failure the session is not reset and lastOpen_
  // stays kNothing, while any messages have already been shown.
  if (!outcome.changed) return false;
  session_.ResetForNewImage(path);
  lastOpen_ = OpenOutcome::kOpened;
  return true;
}

// Sets kMissing only when the file is not found. A file that exists but does not decode ends as
// kNothing through OpenInterferogramFile, so the window can tell a vanished entry from an
// unreadable one.
void InterferogramDesk::OpenRecentInterferogram(const std::string& path) {
  // With an error_code the lookup reports a file system error through it instead of throwing.
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    lastOpen_ = OpenOutcome::kMissing;
    return;
  }
  OpenInterferogramFile(path);
}

// Installs an already decoded picture and leaves lastOpen_ untouched, since that records openings
// from a file only.
void InterferogramDesk::OnInterferogramOpened(const raster::ArgbImage& image,
                                              const std::string& path) {
  igram_.InstallLoadedImage(image, path);
  session_.ResetForNewImage(path);
}

void InterferogramDesk::ThresholdFromDialog() {
  if (!HasInterferogram()) return;
  // The range test below is written as a negated "inside", so NaN, which fails both comparisons,
  // is rejected too; "t < 0 or t > 1" would let it through.
  const std::optional<double> t = session_.prompter().AskThreshold(ProposedThreshold());
  // The dialog refuses a value outside 0 .. 1; a port that lets one through is ignored.
  if (!t || !(*t >= 0.0 && *t <= 1.0)) return;
  ApplyThreshold(*t);
}

void InterferogramDesk::ShowBrightnessDialog() {
  if (!CanAdjustBrightness()) return;
  // The model is kept while the dialog is open, so asking again shows the same one with its state.
  if (!brightnessDialog_)
    brightnessDialog_ = std::make_unique<image::BrightnessDialogModel>(igram_);
  ModelessHooks hooks;
  // The hooks capture this desk and run later, because the dialog is modeless; the desk must
  // outlive it. The rendered picture is copied into picture_, which the picture view shows.
  hooks.changed = [this] {
    if (igram_.HasSecondaryImage()) picture_ = igram_.SecondaryImage();
    session_.Redraw();
  };
  // Destroys the model the dialog was given by reference, so the dialog must not use it after this
  // call. The next ShowBrightnessDialog builds a new one.
  hooks.closed = [this] { brightnessDialog_.reset(); };
  session_.prompter().ShowBrightnessDialog(*brightnessDialog_, hooks);
}

void InterferogramDesk::SetAreaShape(image::ExcludedRegions::ShapeKind kind) {
  outlines_.regions.shapeKind = kind;
}

void InterferogramDesk::ClearHistory() {
  igram_.ClearHistory();
}

// ---- Image filters -------------------------------------------------------------------

namespace {

// While fringes are edited, the filters read only pixels inside the mirror.
const image::OutlineShape* FilterRegion(const image::OutlineEditor& outlines_) {
  // Null means no restriction to the mirror. The pointer refers to the live outline, so it is
  // meant for the one filter call and not for keeping.
  return outlines_.editMode == EditMode::Fringes ? &outlines_.mirror.outline : nullptr;
}

}  // namespace

void InterferogramDesk::ChooseFilter(image::FilterMenuItem item) {
  filter_.Choose(item);
}

void InterferogramDesk::ApplyFilter() {
  if (!HasInterferogram()) return;
  image::FilterResult r;
  // The result is built apart from the working image, so when the filter throws, for instance on a
  // failed allocation, picture and history are still as before.
  try {
    r = image::ApplyFilter(igram_.WorkingImage(), igram_.CurrentChannel(), filter_.kind(),
                           filter_.kernelIndex(), FilterRegion(outlines_));
  } catch (const std::exception&) {
    session_.prompter().Message("The picture_ is too large for this filter_.");
    return;
  }
  if (!r.changed) return;
  igram_.SetWorkingImage(r.image);
  igram_.AddHistory(r.image, r.historyText);
  session_.Redraw();
}

// Does not test for a loaded interferogram itself; ThresholdFromDialog does so before calling.
double InterferogramDesk::ProposedThreshold() const {
  return image::ProposedThreshold(igram_.WorkingImage(), igram_.CurrentChannel(),
                                  outlines_.mirror.outline, filter_.kernel(),
                                  filter_.thresholdValue(), FilterRegion(outlines_));
}

void InterferogramDesk::ApplyThreshold(double t) {
  if (!HasInterferogram()) return;
  // Stored before filtering, so the value feeds the next proposal even if this threshold changes
  // nothing.
  filter_.SetThresholdValue(t);
  // No FilterRegion here: while fringes are edited the mirror limits the proposed value, but not
  // the pixels the threshold is applied to.
  const image::FilterResult r = image::ThresholdFilter(igram_.WorkingImage(), t);
  if (!r.changed) return;
  igram_.SetWorkingImage(r.image);
  igram_.AddHistory(r.image, r.historyText);
  session_.Redraw();
}

void InterferogramDesk::EnsurePicture() {
  // An existing picture, such as one rendered by the brightness dialog, is kept. The blank one
  // also satisfies the picture half of CanAdjustBrightness.
  if (picture_.pixels.empty()) picture_ = raster::ArgbImage(200, 200, 0xFFFFFFFF);
}

// Old edge points are dropped because they were clicked for the outlines being replaced.
// SetMirrorOutline and SetObstructionOutline leave them in place.
void InterferogramDesk::PlaceOutlines(const image::EllipseOutline& mirror,
                                      const image::EllipseOutline& obstruction) {
  outlines_.mirror.outline = mirror;
  outlines_.mirror.edgePoints.clear();
  outlines_.obstruction.outline = obstruction;
  outlines_.obstruction.edgePoints.clear();
}

void InterferogramDesk::ResetForNewImage() {
  // Only the None mode is replaced; a mode already chosen, such as Fringes, is not overridden
  // here.
  if (outlines_.editMode == EditMode::None) outlines_.editMode = EditMode::Outline;
  // The reset comes first; in the other order it would undo the remembered outlines just restored.
  outlines_.ResetForNewImage();
  outlines_.RestoreRememberedOutlines();
}

}  // namespace qm::app
