// The opened interferogram and everything drawn on it: the picture with its history, zoom
// and magnifier, the mirror and obstruction outlines with the rulers and the excluded
// areas, the image filters, the picture view's chart and the brightness dialog.
#pragma once

#include <memory>
#include <string>

#include "app/display_mode.h"
#include "image/brightness_dialog_model.h"
#include "image/image_filters.h"
#include "image/interferogram.h"
#include "image/outline_editor.h"
#include "raster/argb_image.h"

namespace qm::app {

class AnalysisSession;

class InterferogramDesk {
 public:
  explicit InterferogramDesk(AnalysisSession& session) : session_(session) {}
  InterferogramDesk(const InterferogramDesk&) = delete;
  InterferogramDesk& operator=(const InterferogramDesk&) = delete;

  // ---- State ------------------------------------------------------------------------
  const image::Interferogram& igram() const { return igram_; }
  //! The mirror and obstruction outlines, rulers and excluded areas with their editing.
  const image::OutlineEditor& outlines() const { return outlines_; }
  EditMode editMode() const { return outlines_.editMode; }
  //! The filter menu's choice and the panels' button caption.
  const image::FilterChoice& filter() const { return filter_; }
  //! The prepared chart or graph of the picture view.
  const raster::ArgbImage& picture() const { return picture_; }
  bool HasInterferogram() const { return igram_.HasImage(); }

  //! The Fourier road works on the models themselves: it centres and resizes the picture
  //! with its outlines, draws simulated interferograms into it, points the outline tools
  //! at its sidelobe selector and reads and writes the outlines of its files.
  image::Interferogram& EditableIgram() { return igram_; }
  image::OutlineEditor& EditableOutlines() { return outlines_; }

  //! Outlines placed by a caller that knows them (the CLI's "--outline", a test).
  void SetMirrorOutline(const image::EllipseOutline& outline) {
    outlines_.mirror.outline = outline;
  }
  void SetObstructionOutline(const image::EllipseOutline& outline) {
    outlines_.obstruction.outline = outline;
  }
  //! Both outlines as the user would have drawn them, with no clicked edge points.
  void PlaceOutlines(const image::EllipseOutline& mirror, const image::EllipseOutline& obstruction);
  //! An excluded region placed by a caller that knows it (a region file's entry, a test).
  void AddExcludedRegion(const image::ExcludedRegion& region) { outlines_.regions.Append(region); }
  //! The picture's zoom, view pixels per image pixel.
  void SetZoom(double zoom) { igram_.SetZoom(zoom); }
  //! Clicks on the interferogram enter excluded-area points while on.
  void SetAreaMode(bool on) { outlines_.areaMode = on; }
  //! The simulation tab's page: a white 200 x 200 picture when there is none yet.
  void EnsurePicture();
  //! The outlines' part of a new picture: outline editing, the outlines reset and the
  //! remembered ones restored.
  void ResetForNewImage();

  // ---- Opening a picture --------------------------------------------------------------
  //! "Open Interferogram": asks for the file and opens it. False when nothing was opened.
  bool OpenInterferogram();
  //! Decodes the picture, applies the configured flips (rows reversed first, then each row)
  //! and resets the session for it. A file that does not decode shows "%s is not a valid
  //! image." and changes nothing.
  bool OpenInterferogramFile(const std::string& path);
  //! The reset after a new interferogram was decoded (its flips already applied).
  void OnInterferogramOpened(const raster::ArgbImage& image, const std::string& path);
  //! A recent file: opens it when it still exists (the window drops a vanished one).
  void OpenRecentInterferogram(const std::string& path);
  //! How the last opening from a file (the dialog, a path, a recent file) ended, for the
  //! window's recent-file list.
  enum class OpenOutcome { kNothing, kOpened, kMissing };
  OpenOutcome lastOpen() const { return lastOpen_; }

  // ---- Interferogram commands -------------------------------------------------------
  void RotateInterferogram90();  // "Rotate Interferogram 90 CW"
  void ResizeToOutline();        // "Resize to 640 width"
  void CropToOutline();          // "Center and Crop to Mirror Outline"
  void CropSameAsLast();         // "Crop Same as last crop"
  void AverageInterferograms();  // asks for the files
  void SubtractBackground();
  void SetBrightness(int position);
  void AcceptBrightness();
  void LoadObstructionMask();  // "Use image Obstruction Mask"
  void ToggleObstructionMask();
  void ZoomIn();
  void ZoomOut();
  void ZoomFit();
  void ToggleMagnifier();
  void NextMagnification();
  void SetChannel(image::Channel channel);
  void SelectHistory(int index);
  //! The interferogram panel's "Clear": empties the picture history.
  void ClearHistory();
  //! The filter menu: chooses the filter the panels' button applies.
  void ChooseFilter(image::FilterMenuItem item);
  //! The panels' filter button: filters the working image and adds its history entry.
  void ApplyFilter();
  //! "Threshold Value .1 - 1": the value the dialog proposes, then applying it.
  double ProposedThreshold() const;
  void ApplyThreshold(double t);
  //! "Threshold": the "Threshold Value .1 - 1" dialog with the proposed value, then
  //! ApplyThreshold.
  void ThresholdFromDialog();
  //! "Brightness and Contrast": opens the modeless dialog (or shows the open one again).
  //! Each release renders the loaded interferogram into the secondary picture, which is the
  //! picture view's `picture`, and redraws. Enabled while that picture exists (the
  //! simulation tab makes it) and an interferogram is loaded to render.
  void ShowBrightnessDialog();
  bool CanAdjustBrightness() const { return HasInterferogram() && !picture_.empty(); }
  //! The open brightness dialog's model, or null.
  image::BrightnessDialogModel* brightnessDialog() { return brightnessDialog_.get(); }

  // ---- Outline panel, mouse and keys (view coordinates; the zoom is the picture's) ---
  void SetEllipsePoints();
  void ChooseOutline(image::OutlineChoice choice);
  void EraseEllipse();
  void CenterAndEdge();
  void EdgeAndEdge();
  void ToggleRulers();
  void GrowOutline();    // "+"
  void ShrinkOutline();  // "_"
  void ArrowKey(image::ArrowKey key);
  void LeftButtonDown(double sx, double sy);
  void RightButtonDown(double sx, double sy);
  //! Mouse move; the pixel readout goes to status pane 2. Returns the cursor to show.
  image::EditorCursor MouseMove(double sx, double sy);
  void LeftButtonUp();
  //! The outline panel's read-only text.
  std::string OutlinePanelText() const { return outlines_.PanelText(); }

  // ---- Excluded areas -----------------------------------------------------------------
  void EndCurrentArea();
  void CancelArea();
  void PreviousRegion();
  void NextRegion();
  void RemoveRegion();
  void SaveRegions();  // "Save File"
  void LoadRegions();  // "Load"
  //! "Apply to Wavefront": whether the next computed wavefront leaves the regions out.
  void SetApplyRegionsToWavefront(bool on) { outlines_.regions.applyToWavefront = on; }
  //! "Circle center then edge" / "Polygon": how "End Current Area" closes the entry.
  void SetAreaShape(image::ExcludedRegions::ShapeKind kind);

 private:
  AnalysisSession& session_;
  OpenOutcome lastOpen_ = OpenOutcome::kNothing;
  image::Interferogram igram_;
  image::OutlineEditor outlines_;
  image::FilterChoice filter_;
  raster::ArgbImage picture_;
  std::unique_ptr<image::BrightnessDialogModel> brightnessDialog_;
};

}  // namespace qm::app
