// The interferogram the analysis starts from: the loaded and working pictures, the
// auxiliary pictures, the short history with thumbnails, the channel rule and the picture
// commands (rotate, resize, crop, average, background, brightness), plus the zoom and
// edge-magnifier state of its display.
//
// Plain C++: decoding, encoding and scaling go through the plain headers of raster/. The
// outlines, edge points and excluded regions belong to the session; commands that depend
// on them take them as arguments and return how the pixel grid moved, so that the caller
// moves its shapes with the picture. Messages are returned for the caller to show.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/progress.h"
#include "image/channel.h"
#include "image/ellipse_outline.h"
#include "image/int_point.h"
#include "optics/mirror_config.h"
#include "raster/argb_image.h"

namespace qm::image {

//! One picture of the history: an independent copy with its label and its thumbnail.
struct HistoryEntry {
  raster::ArgbImage image;
  std::string label;
  raster::ArgbImage thumbnail;  // kThumbnailWidth × kThumbnailHeight
  std::string caption;          // the label with a blank after every "\", so it can wrap
};

//! A binary mask of the obstruction for the star test: width × height bytes, rows top-down,
//! 1 = obstructed, 0 = clear.
struct ObstructionMask {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> obstructed;

  bool empty() const { return width <= 0 || height <= 0; }
  friend bool operator==(const ObstructionMask&, const ObstructionMask&) = default;
};

//! What a crop did: the kept rectangle of the old picture. Every outline, edge point and
//! excluded region moves by (−originX, −originY).
struct CropResult {
  int originX = 0;  // old-picture pixels
  int originY = 0;
  int width = 0;  // size of the new picture
  int height = 0;
  int border = 0;  // pixels kept around the outline (0 … 21)
  friend bool operator==(const CropResult&, const CropResult&) = default;
};

//! What "Crop Same as last crop" did: the crop, and the mirror outline to install (the last
//! crop outline moved into the new picture, with its edge points).
struct CropAgainResult {
  CropResult crop;
  EllipseOutline mirror;
  std::vector<IntPoint> mirrorEdgePoints;
};

//! The outcome of a command that reads files: whether the state changed, and the messages
//! to show (in order) through the prompt port.
struct CommandOutcome {
  bool changed = false;
  std::vector<std::string> messages;
};

//! Scroll position of the interferogram view, in screen pixels (as computed; the view
//! clamps it to its scroll range).
struct ScrollPosition {
  int x = 0;
  int y = 0;
  friend bool operator==(const ScrollPosition&, const ScrollPosition&) = default;
};

//! The interferogram picture model (one per session). Image coordinates are pixels, x to
//! the right, y down, origin at the top-left corner.
class Interferogram {
 public:
  static constexpr int kMaxHistory = 5;
  static constexpr int kThumbnailWidth = 100;
  static constexpr int kThumbnailHeight = 75;
  static constexpr raster::Argb kThumbnailBackground = 0xFF009696;
  static constexpr raster::Argb kCropFill = 0xFFFF0000;  // opaque red
  static constexpr int kMaxCropBorder = 21;              // pixels
  static constexpr int kDefaultMagnification = 2;

  // ---- Pictures ----------------------------------------------------------------------
  //! The picture as loaded (after the load-time flips), or what replaced it through the
  //! history or an accepted brightness change. Empty before the first load.
  const raster::ArgbImage& LoadedImage() const { return loaded_; }
  //! The picture every analysis and display reads. Empty before the first load.
  const raster::ArgbImage& WorkingImage() const { return working_; }
  //! The auxiliary picture the brightness adjustment renders into (and other views fill).
  const raster::ArgbImage& SecondaryImage() const { return secondary_; }
  //! The average of "Average igrams"; empty until that command has run.
  const raster::ArgbImage& BackgroundImage() const { return background_; }
  bool HasImage() const { return !working_.empty(); }
  bool HasSecondaryImage() const { return !secondary_.empty(); }
  bool HasBackgroundImage() const { return !background_.empty(); }

  //! Replaces the working picture (filters, simulations). No history entry; a caller whose
  //! command keeps one calls AddHistory(WorkingImage(), text) afterwards.
  void SetWorkingImage(raster::ArgbImage image) { working_ = std::move(image); }
  void SetSecondaryImage(raster::ArgbImage image) { secondary_ = std::move(image); }
  //! Text naming the working picture: the path loaded or a history entry's label.
  const std::string& Label() const { return label_; }
  void SetLabel(std::string label) { label_ = std::move(label); }
  //! "%d x %d": width and height of the working picture, for the status bar.
  std::string SizeText() const;

  // ---- Loading -----------------------------------------------------------------------
  //! Decodes the BMP, JPEG, PNG or GIF file at `path`, reverses the row order when
  //! `mirror.flipVertical` is set and then every row when `mirror.flipLeftRight` is set, and
  //! installs the result with InstallLoadedImage. A file that cannot be decoded gives
  //! changed = false and the message "%s is not a valid image." (with the path), and
  //! nothing changes. The session then resets its own per-image state.
  CommandOutcome LoadFromFile(const std::string& path, const optics::MirrorConfig& mirror);
  //! Installs a decoded (already flipped) picture: it becomes the loaded picture and a
  //! copy the working picture; the label becomes `path`; a history entry with the text
  //! `path` is added (label "path path"); "Crop Same as last crop" becomes available. The
  //! history, the background and the mask are kept.
  void InstallLoadedImage(raster::ArgbImage image, const std::string& path);
  //! "%s is not a valid image." with `path` in place of %s.
  static std::string NotValidImageMessage(const std::string& path);

  // ---- Channel and intensities ---------------------------------------------------------
  Channel CurrentChannel() const { return channel_; }
  //! "Use red", "Use Green", "Use Blue", "Use All color channels".
  void SetChannel(Channel channel) { channel_ = channel; }
  //! Intensity 0 … 255 of a pixel by the current channel.
  int Intensity(raster::Argb pixel) const { return image::Intensity(pixel, channel_); }
  //! Intensities of every pixel of `picture` by the current channel, row-major.
  std::vector<int> ToIntensities(const raster::ArgbImage& picture) const;
  //! An opaque grey picture of width × height from row-major values, each clamped to
  //! 0 … 255. Fewer than width × height values (or a bad size) give the empty picture.
  static raster::ArgbImage FromIntensities(const std::vector<int>& values, int width, int height);

  // ---- Picture commands ------------------------------------------------------------------
  //! "Rotate Interferogram 90 CW": the pixel of row y, column x goes to row x, column
  //! H − 1 − y. No history entry. False (nothing done) without a picture.
  bool RotateClockwise90();

  //! "Resize to 640 width": scales the working picture (bicubic) by f = targetDiameter /
  //! (2 × mirror.radiusX) to trunc(f × W) × trunc(H × f) and adds the history entry
  //! "resized". Returns f; nullopt (nothing done) without a picture, without an outline
  //! (radiusX 0), with a non-positive target or when the new size would be empty or above
  //! the raster pixel limit. The caller then scales its excluded regions by f about the
  //! origin, applies ScaleOutlineWithImage to the mirror and obstruction outlines and zooms
  //! to fit.
  std::optional<double> ResizeToOutline(const EllipseOutline& mirror, int targetDiameter);

  //! "Center and Crop to Mirror Outline": keeps the rectangle around the mirror outline
  //! with a border of the smallest margin (at most 21 pixels), fills the new picture with
  //! opaque red and copies the rectangle into it, adds the history entry "Cropped",
  //! remembers `mirror` and its edge points as the last crop outline and clears "crop
  //! again". Nothing happens (nullopt) without a picture or outline, or when the outline
  //! reaches beyond the picture. The caller moves its outlines (ShiftOutlineWithImage, the
  //! obstruction only when its centreX is non-zero) and excluded regions by the result.
  std::optional<CropResult> CropToOutline(const EllipseOutline& mirror,
                                          const std::vector<IntPoint>& mirrorEdgePoints);
  //! True when "Crop Same as last crop" is enabled: a picture was loaded since the last
  //! crop and a last crop outline exists.
  bool CanCropSameAsLast() const;
  //! "Crop Same as last crop": crops the working picture with the last crop outline. The
  //! result carries the outline to install as the mirror outline (already moved into the new
  //! picture, with its edge points); the obstruction and the excluded regions move by the
  //! crop as after CropToOutline. Nullopt when not enabled or when the crop does nothing.
  std::optional<CropAgainResult> CropSameAsLast();
  bool CropAgainAvailable() const { return cropAgainAvailable_; }
  const EllipseOutline& LastCropOutline() const { return lastCropOutline_; }
  const std::vector<IntPoint>& LastCropEdgePoints() const { return lastCropEdgePoints_; }

  //! "Average igrams": decodes every file in turn (progress range 0 … number of files, the
  //! file name as text), adds its intensities (current channel) and divides by the number
  //! of pictures used; the grey result becomes the working picture and a copy the
  //! background picture (no history entry). The first decoded picture fixes the size; a
  //! file that cannot be decoded or has another size is skipped with a message ("%s is not
  //! a valid image." / "%s has a different size and was skipped.") and the work goes on.
  //! Nothing changes when no file could be used or the sink asks to cancel.
  CommandOutcome AverageImages(const std::vector<std::string>& files, ProgressSink& progress);

  //! "Subtract backgound": every intensity I becomes trunc(I − (ΣI / ΣB) × B) (B the
  //! background intensity, clamped to 0 … 255 in the grey result), which replaces the
  //! working picture with the history entry "back removed". A black background (ΣB = 0)
  //! or one of another size changes nothing and gives a message.
  CommandOutcome SubtractBackground();

  // ---- History -------------------------------------------------------------------------
  //! Appends a copy of `picture` labelled Label() + " " + text, with its thumbnail; the
  //! oldest entry goes when there would be more than kMaxHistory.
  void AddHistory(const raster::ArgbImage& picture, const std::string& text);
  //! A thumbnail click: the working and the loaded pictures become copies of the entry and
  //! the label its label. False for an index outside the list.
  bool SelectHistory(int index);
  //! "Clear": empties the history.
  void ClearHistory() { history_.clear(); }
  const std::vector<HistoryEntry>& History() const { return history_; }

  // ---- Brightness and contrast -----------------------------------------------------------
  //! Renders the loaded picture into the secondary picture (same size) with red, green and
  //! blue multiplied by position × 0.02 (50 keeps it, 0 is black, 100 doubles, saturating
  //! at 255) and alpha kept. The position is clamped to 0 … 100. False without a picture.
  bool SetBrightness(int position);
  //! "Accept": adds the loaded picture to the history ("Remove Brigntness modification")
  //! and makes the loaded picture a copy of the secondary one. False (nothing done) when
  //! there is no secondary picture of the loaded picture's size.
  bool AcceptBrightness();

  // ---- Obstruction mask ------------------------------------------------------------------
  //! "Use image Obstruction Mask": decodes the file and makes the mask 1 where the
  //! luminance 0.299 R + 0.587 G + 0.114 B (truncated) is below 128; it replaces a previous
  //! mask; the picture itself is not kept. A file that cannot be decoded gives "%s is not a
  //! valid image." and keeps the previous mask.
  CommandOutcome LoadObstructionMask(const std::string& path);
  const ObstructionMask& Mask() const { return mask_; }
  bool HasObstructionMask() const { return !mask_.empty(); }
  //! "Use Obstruction File" / "Obs": whether the star test uses the mask.
  bool UseObstructionMask() const { return useMask_; }
  //! Flips the use flag (only when a mask is loaded); returns the new flag.
  bool ToggleObstructionMask();

  // ---- Display: zoom and edge magnifier --------------------------------------------------
  //! Screen pixels per image pixel.
  double Zoom() const { return zoom_; }
  void SetZoom(double zoom) { zoom_ = zoom; }
  void ZoomIn() { zoom_ *= 1.5; }
  void ZoomOut() { zoom_ *= 2.0 / 3.0; }
  //! Zoom so that the mirror (2 × radiusX + 10 pixels, or the picture width without an
  //! outline) fills the smaller side of the client area, and the scroll position that
  //! brings the outline centre into view: x = (W × zoom − clientWidth) × centreX / W,
  //! y = 0.2 × trunc(centreY / H × (H × zoom − clientHeight)), both truncated. Without a
  //! picture nothing changes and the remembered position is returned.
  ScrollPosition ZoomFit(int clientWidth, int clientHeight, const EllipseOutline& mirror);
  //! The scroll position remembered by the last ZoomFit.
  ScrollPosition Scroll() const { return scroll_; }

  bool MagnifierOn() const { return magnifier_; }
  int Magnification() const { return magnification_; }
  //! Key B / "Enlarge edge": flips the magnifier flag; returns the new flag.
  bool ToggleMagnifier() { return magnifier_ = !magnifier_; }
  //! Shift+B: the next factor of the cycle 2, 3, 4, 6, 8, 10, 1, 2, …; returns it.
  int NextMagnification();
  //! "Magnify %d" with the factor, for the status bar.
  std::string MagnifierText() const;

 private:
  std::optional<CropResult> Crop(const EllipseOutline& mirror);

  raster::ArgbImage loaded_;
  raster::ArgbImage working_;
  raster::ArgbImage secondary_;
  raster::ArgbImage background_;
  std::string label_;
  std::vector<HistoryEntry> history_;
  Channel channel_ = Channel::kAll;
  ObstructionMask mask_;
  bool useMask_ = false;
  double zoom_ = 1;
  ScrollPosition scroll_;
  bool magnifier_ = false;
  int magnification_ = kDefaultMagnification;
  int magnificationStep_ = 0;  // index into the factor table; the first step goes to 1
  bool cropAgainAvailable_ = false;
  EllipseOutline lastCropOutline_;
  std::vector<IntPoint> lastCropEdgePoints_;
};

//! The history thumbnail of a picture: kThumbnailWidth × kThumbnailHeight filled with
//! kThumbnailBackground, the picture drawn centred and scaled to fit inside 96 × 71 with
//! its aspect ratio kept.
raster::ArgbImage HistoryThumbnail(const raster::ArgbImage& picture);
//! The caption of a history thumbnail: `label` with a blank after every "\".
std::string ThumbnailCaption(const std::string& label);

//! Moves an outline with a picture scaled by `factor` about the origin: when its centreX is
//! non-zero, its centre and radii are multiplied by `factor` and the edge points are
//! projected onto the new ellipse as seen from the old centre (truncated).
void ScaleOutlineWithImage(EllipseOutline& outline, std::vector<IntPoint>& edgePoints,
                           double factor);
//! Moves an outline with a picture shifted by (dx, dy) pixels: when its centreX is
//! non-zero, the centre moves, the polyline is rebuilt and the edge points are projected
//! onto the moved ellipse as seen from the old centre (truncated).
void ShiftOutlineWithImage(EllipseOutline& outline, std::vector<IntPoint>& edgePoints, int dx,
                           int dy);

}  // namespace qm::image
