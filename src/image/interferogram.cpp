/*
 * Keeps an interferogram as several full pictures and runs the commands that replace them. Loading
 * fills both loaded_ and working_; rotating, resizing, cropping, averaging and background
 * subtraction change working_, while the brightness commands start from loaded_ and leave their
 * preview in secondary_. Results are built aside and assigned after the checks, so a refused
 * command leaves the pictures as they were. AddHistory stores copies of pictures, and
 * SelectHistory brings one back as both loaded_ and working_. The outline functions at the end
 * carry an outline and its edge points along with a resized or shifted picture.
 */
#include "image/interferogram.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "base/text_format.h"
#include "raster/image_file.h"
#include "raster/scaling.h"

namespace qm::image {
namespace {

using raster::Argb;
using raster::ArgbImage;

// The factors Shift+B steps through; the first press lands on the second one.
constexpr int kMagnifications[] = {1, 2, 3, 4, 6, 8, 10};
constexpr int kMagnificationCount = sizeof(kMagnifications) / sizeof(kMagnifications[0]);

// The thumbnail leaves a 2-pixel frame of background around the picture.
constexpr int kThumbnailInnerWidth = 96;
constexpr int kThumbnailInnerHeight = 71;

constexpr int kMaskThreshold = 128;  // luminance below this is obstructed

// Cuts after the last separator of either kind, so "a\b/c.png" gives "c.png"; a path without a
// separator comes back whole.
std::string FileNameOf(const std::string& path) {
  const size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

// ---- Pictures ------------------------------------------------------------------------------

std::string Interferogram::SizeText() const {
  return CFormat("%d x %d", working_.width, working_.height);
}

// ---- Loading -------------------------------------------------------------------------------

std::string Interferogram::NotValidImageMessage(const std::string& path) {
  return path + " is not a valid image.";
}

CommandOutcome Interferogram::LoadFromFile(const std::string& path,
                                           const optics::MirrorConfig& mirror) {
  ArgbImage image;
  if (!raster::DecodeImageFile(path, image)) return {false, {NotValidImageMessage(path)}};
  // The flips run before the picture is installed, so loaded_, working_ and the first history
  // entry all share the mirror's orientation.
  if (mirror.flipVertical) raster::FlipRows(image);
  if (mirror.flipLeftRight) raster::MirrorRows(image);
  InstallLoadedImage(std::move(image), path);
  return {true, {}};
}

void Interferogram::InstallLoadedImage(ArgbImage image, const std::string& path) {
  loaded_ = std::move(image);
  working_ = loaded_;
  // Must precede AddHistory, which puts label_ in front of the entry's text.
  label_ = path;
  AddHistory(loaded_, path);
  // A fresh picture may again be cropped with the remembered outline; the outline itself survives
  // loading.
  cropAgainAvailable_ = true;
}

// ---- Channel and intensities -----------------------------------------------------------------

std::vector<int> Interferogram::ToIntensities(const ArgbImage& picture) const {
  std::vector<int> values(picture.pixels.size());
  std::transform(picture.pixels.begin(), picture.pixels.end(), values.begin(),
                 [this](Argb p) { return Intensity(p); });
  return values;
}

// Returns an empty picture when a side is not positive or there are fewer values than pixels;
// surplus values are ignored. Out-of-range values are clamped here, so callers may pass negative
// differences.
ArgbImage Interferogram::FromIntensities(const std::vector<int>& values, int width, int height) {
  if (width <= 0 || height <= 0 ||
      values.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) {
    return {};
  }
  ArgbImage out(width, height);
  for (size_t i = 0; i < out.pixels.size(); ++i) {
    const int v = std::clamp(values[i], 0, 255);
    out.pixels[i] = raster::MakeArgb(255, v, v, v);
  }
  return out;
}

// ---- Picture commands ----------------------------------------------------------------------

bool Interferogram::RotateClockwise90() {
  if (!HasImage()) return false;
  const int w = working_.width, h = working_.height;
  ArgbImage out(h, w);
  for (int y = 0; y < h; ++y) {
    const Argb* row = working_.pixels.data() + static_cast<size_t>(y) * w;
    // Pixel (x, y) moves to column h − 1 − y, row x. In a 3 x 2 picture (0, 0) goes to column 1,
    // row 0, and (0, 1) below it goes to column 0, row 0.
    for (int x = 0; x < w; ++x)
      out.pixels[static_cast<size_t>(x) * h + (h - 1 - y)] = row[x];
  }
  working_ = std::move(out);
  return true;
}

std::optional<double> Interferogram::ResizeToOutline(const EllipseOutline& mirror,
                                                     int targetDiameter) {
  if (!HasImage() || mirror.radiusX == 0 || targetDiameter <= 0) return std::nullopt;
  // Scales so that the horizontal diameter becomes targetDiameter: radiusX 150 and target 600 give
  // f = 2, and 800 x 600 becomes 1600 x 1200. The outline is not touched; the returned factor is
  // what ScaleOutlineWithImage needs.
  const double f = targetDiameter / (2 * mirror.radiusX);
  const double w = std::trunc(f * working_.width);
  const double h = std::trunc(working_.height * f);
  // Checked in doubles before the casts, so an enormous size cannot overflow an int. The negated
  // form also rejects NaN and the negative sizes that a negative radius gives.
  if (!(w >= 1 && h >= 1) || w * h > static_cast<double>(raster::kMaxImagePixels)) {
    return std::nullopt;
  }
  ArgbImage scaled = raster::ScaleBicubic(working_, static_cast<int>(w), static_cast<int>(h));
  if (scaled.empty()) return std::nullopt;
  working_ = std::move(scaled);
  AddHistory(working_, "resized");
  return f;
}

std::optional<CropResult> Interferogram::Crop(const EllipseOutline& mirror) {
  if (!HasImage() || mirror.radiusX == 0) return std::nullopt;
  const double xc = mirror.centreX, yc = mirror.centreY;
  const double xr = mirror.radiusX, yr = mirror.radiusY;
  const int W = working_.width, H = working_.height;
  // Free space left, right, above and below the outline. The smallest, capped at kMaxCropBorder,
  // becomes the border on all four sides: centre (400, 300) with radii 200 in an 800 x 600 picture
  // leaves 200, 200, 100 and 100, so at most 100.
  const double margins[] = {xc - xr, W - (xc + xr), yc - yr, H - (yc + yr)};
  int border = kMaxCropBorder;
  for (double m : margins) {
    if (!(m >= 0)) return std::nullopt;  // the outline reaches beyond the picture
    border = std::min(border, static_cast<int>(m));
  }
  CropResult result;
  result.border = border;
  // Both edges are truncated first and the size is their difference, which keeps the result on
  // whole pixels: centre 100.5, radius 50 and border 10 give edges 40 and 160, hence a width of
  // 120.
  result.originX = static_cast<int>(xc - xr - border);
  result.originY = static_cast<int>(yc - yr - border);
  result.width = static_cast<int>(xc + xr + border) - result.originX;
  result.height = static_cast<int>(yc + yr + border) - result.originY;
  // A degenerate (negative or zero) radius leaves nothing to keep.
  if (result.width <= 0 || result.height <= 0 || result.originX < 0 || result.originY < 0 ||
      result.originX + result.width > W || result.originY + result.height > H) {
    return std::nullopt;
  }

  ArgbImage out(result.width, result.height, kCropFill);
  for (int y = 0; y < result.height; ++y) {
    // Each row is copied in one block; the bounds check above guarantees that it lies wholly
    // inside the working picture.
    const Argb* src =
        working_.pixels.data() + static_cast<size_t>(result.originY + y) * W + result.originX;
    std::memcpy(out.pixels.data() + static_cast<size_t>(y) * result.width, src,
                static_cast<size_t>(result.width) * sizeof(Argb));
  }
  working_ = std::move(out);
  AddHistory(working_, "Cropped");
  // Any successful crop uses up the "same as last" offer, until InstallLoadedImage renews it.
  cropAgainAvailable_ = false;
  return result;
}

std::optional<CropResult> Interferogram::CropToOutline(
    const EllipseOutline& mirror, const std::vector<IntPoint>& mirrorEdgePoints) {
  if (!HasImage() || mirror.radiusX == 0) return std::nullopt;
  // Stored before the crop is tried, so the outline and points are remembered even when Crop
  // refuses them.
  lastCropOutline_ = mirror;
  lastCropEdgePoints_ = mirrorEdgePoints;
  return Crop(mirror);
}

bool Interferogram::CanCropSameAsLast() const {
  return HasImage() && cropAgainAvailable_ && lastCropOutline_.radiusX != 0;
}

std::optional<CropAgainResult> Interferogram::CropSameAsLast() {
  if (!CanCropSameAsLast()) return std::nullopt;
  const EllipseOutline outline = lastCropOutline_;
  std::optional<CropResult> crop = Crop(outline);
  if (!crop) return std::nullopt;
  // The shift is applied to copies. The remembered outline stays in uncropped coordinates, ready
  // for the next loaded picture.
  CropAgainResult result{*crop, outline, lastCropEdgePoints_};
  ShiftOutlineWithImage(result.mirror, result.mirrorEdgePoints, -crop->originX, -crop->originY);
  return result;
}

CommandOutcome Interferogram::AverageImages(const std::vector<std::string>& files,
                                            ProgressSink& progress) {
  CommandOutcome outcome;
  if (files.empty()) return outcome;
  progress.Range(0, static_cast<int>(files.size()));
  // 32-bit sums of 0 … 255 hold 16 million pictures; more are not averaged.
  if (files.size() > 16'000'000) return outcome;
  int width = 0, height = 0, used = 0;
  // At the limit, 16,000,000 × 255 = 4,080,000,000 still fits below 2^32 = 4,294,967,296.
  std::vector<uint32_t> sum;
  for (size_t i = 0; i < files.size(); ++i) {
    // Cancelling returns before working_ or background_ is assigned, so both stay as they were;
    // messages gathered so far are dropped.
    if (progress.Cancelled()) {
      progress.Hide();
      return {false, {}};
    }
    const std::string& path = files[i];
    progress.Text(FileNameOf(path));
    progress.Position(static_cast<int>(i) + 1);
    ArgbImage picture;
    if (!raster::DecodeImageFile(path, picture)) {
      outcome.messages.push_back(NotValidImageMessage(path));
      continue;
    }
    // The first file that decodes fixes the size the others must match; unreadable files before it
    // do not count.
    if (used == 0) {
      width = picture.width;
      height = picture.height;
      sum.assign(picture.pixels.size(), 0);
    } else if (picture.width != width || picture.height != height) {
      outcome.messages.push_back(path + " has a different size and was skipped.");
      continue;
    }
    for (size_t k = 0; k < sum.size(); ++k)
      sum[k] += Intensity(picture.pixels[k]);
    ++used;
  }
  progress.Hide();
  if (used == 0) return outcome;

  std::vector<int> mean(sum.size());
  // Only pictures actually added are counted, and the division truncates: 100, 101 and 101 sum to
  // 302 and give 100.
  for (size_t k = 0; k < sum.size(); ++k)
    mean[k] = static_cast<int>(sum[k] / static_cast<uint32_t>(used));
  working_ = FromIntensities(mean, width, height);
  // The mean serves as both the working picture and the background for SubtractBackground; no
  // history entry is added.
  background_ = working_;
  outcome.changed = true;
  return outcome;
}

CommandOutcome Interferogram::SubtractBackground() {
  if (!HasImage() || !HasBackgroundImage()) return {};
  if (background_.width != working_.width || background_.height != working_.height) {
    return {false,
            {"The background image has a different size than the interferogram; nothing was "
             "subtracted."}};
  }
  const std::vector<int> B = ToIntensities(background_);
  const std::vector<int> I = ToIntensities(working_);
  // 64-bit sums are needed: bright pictures above about 8.4 million pixels exceed a 32-bit int.
  long long sumB = 0, sumI = 0;
  for (int b : B)
    sumB += b;
  for (int v : I)
    sumI += v;
  // Guards the division below.
  if (sumB == 0) return {false, {"The background image is black; nothing was subtracted."}};

  // Scales the background to the interferogram's total brightness before subtracting. With totals
  // in the ratio 2, a pixel of 150 over a background of 70 gives 10, while 130 gives −10, which
  // FromIntensities turns into 0.
  const double ratio = static_cast<double>(sumI) / static_cast<double>(sumB);
  std::vector<int> out(I.size());
  for (size_t k = 0; k < I.size(); ++k)
    out[k] = static_cast<int>(I[k] - ratio * B[k]);
  working_ = FromIntensities(out, working_.width, working_.height);
  AddHistory(working_, "back removed");
  return {true, {}};
}

// ---- History -------------------------------------------------------------------------------

void Interferogram::AddHistory(const ArgbImage& picture, const std::string& text) {
  HistoryEntry entry;
  entry.image = picture;
  // label_ itself is not changed here, so successive commands share one prefix; it grows only
  // after SelectHistory adopts an entry's label.
  entry.label = label_ + " " + text;
  entry.thumbnail = HistoryThumbnail(picture);
  entry.caption = ThumbnailCaption(entry.label);
  history_.push_back(std::move(entry));
  // The oldest entries go first, which moves the remaining ones to lower indices.
  while (history_.size() > static_cast<size_t>(kMaxHistory))
    history_.erase(history_.begin());
}

bool Interferogram::SelectHistory(int index) {
  if (index < 0 || index >= static_cast<int>(history_.size())) return false;
  const HistoryEntry& entry = history_[static_cast<size_t>(index)];
  working_ = entry.image;
  // Resetting loaded_ too makes later brightness changes start from the selected picture.
  loaded_ = entry.image;
  label_ = entry.label;
  return true;
}

// ---- Brightness and contrast -----------------------------------------------------------------

bool Interferogram::SetBrightness(int position) {
  if (loaded_.empty()) return false;
  // Position 50 gives gain 1 and leaves the picture unchanged, 0 makes it black, and 100 doubles
  // it. At 75 the gain is 1.5: 100 becomes 150 and 200 saturates at 255.
  const double gain = std::clamp(position, 0, 100) * 0.02;
  // The colour matrix as a table: every byte value maps the same way in every channel.
  int table[256];
  for (int v = 0; v < 256; ++v)
    table[v] = std::min(255, static_cast<int>(v * gain + 0.5));
  ArgbImage out(loaded_.width, loaded_.height);
  for (size_t k = 0; k < out.pixels.size(); ++k) {
    const Argb p = loaded_.pixels[k];
    out.pixels[k] = raster::MakeArgb(raster::AlphaOf(p), table[raster::RedOf(p)],
                                     table[raster::GreenOf(p)], table[raster::BlueOf(p)]);
  }
  // Since loaded_ is only read, repeated slider moves do not accumulate.
  secondary_ = std::move(out);
  return true;
}

bool Interferogram::AcceptBrightness() {
  if (loaded_.empty() || secondary_.width != loaded_.width || secondary_.height != loaded_.height) {
    return false;
  }
  // Recorded before loaded_ is overwritten, so the entry holds the picture without the adjustment
  // and selecting it undoes the change.
  AddHistory(loaded_, "Remove Brigntness modification");
  loaded_ = secondary_;
  return true;
}

// ---- Obstruction mask ----------------------------------------------------------------------

CommandOutcome Interferogram::LoadObstructionMask(const std::string& path) {
  ArgbImage picture;
  if (!raster::DecodeImageFile(path, picture)) return {false, {NotValidImageMessage(path)}};
  ObstructionMask mask;
  mask.width = picture.width;
  mask.height = picture.height;
  mask.obstructed.resize(picture.pixels.size());
  for (size_t k = 0; k < picture.pixels.size(); ++k) {
    // The qualified call with kAll makes the mask independent of the channel chosen for the
    // interferogram. A luminance of 127 is obstructed, 128 is not.
    mask.obstructed[k] = image::Intensity(picture.pixels[k], Channel::kAll) < kMaskThreshold;
  }
  mask_ = std::move(mask);
  return {true, {}};
}

bool Interferogram::ToggleObstructionMask() {
  // Without a mask the switch stays put and its present state is returned.
  if (HasObstructionMask()) useMask_ = !useMask_;
  return useMask_;
}

// ---- Display -------------------------------------------------------------------------------

ScrollPosition Interferogram::ZoomFit(int clientWidth, int clientHeight,
                                      const EllipseOutline& mirror) {
  if (!HasImage()) return scroll_;
  const double W = working_.width, H = working_.height;
  // With an outline the mirror's diameter plus 10 pixels must fit the smaller client side,
  // otherwise the picture's width: radiusX 145 in an 800 x 600 client gives 600 / 300 = zoom 2.
  const double span = mirror.radiusX != 0 ? 2 * mirror.radiusX + 10 : W;
  zoom_ = std::min(clientWidth, clientHeight) / span;
  // The horizontal overflow is shared out by the mirror's relative position: at zoom 2 an
  // 800-pixel picture overflows an 800-pixel client by 800, and a centre at 400 scrolls by 400.
  const double x = (W * zoom_ - clientWidth) * mirror.centreX / W;
  const double y = 0.2 * std::trunc(mirror.centreY / H * (H * zoom_ - clientHeight));
  scroll_ = {static_cast<int>(x), static_cast<int>(y)};
  return scroll_;
}

int Interferogram::NextMagnification() {
  // The modulo wraps from the last factor, 10, back to 1.
  magnificationStep_ = (magnificationStep_ + 1) % kMagnificationCount;
  magnification_ = kMagnifications[magnificationStep_];
  return magnification_;
}

std::string Interferogram::MagnifierText() const {
  return CFormat("Magnify %d", magnification_);
}

// ---- Free helpers --------------------------------------------------------------------------

ArgbImage HistoryThumbnail(const ArgbImage& picture) {
  return raster::FitThumbnail(picture, Interferogram::kThumbnailWidth,
                              Interferogram::kThumbnailHeight, kThumbnailInnerWidth,
                              kThumbnailInnerHeight, Interferogram::kThumbnailBackground);
}

std::string ThumbnailCaption(const std::string& label) {
  std::string caption;
  caption.reserve(label.size() + 8);
  for (char c : label) {
    caption += c;
    // The extra space after each backslash gives word wrapping a place to break a long path.
    if (c == '\\') caption += ' ';
  }
  return caption;
}

void ScaleOutlineWithImage(EllipseOutline& outline, std::vector<IntPoint>& edgePoints,
                           double factor) {
  // A centreX of exactly 0 is taken as "no outline", and the points then stay put as well.
  if (outline.centreX == 0) return;
  // The old centre, truncated to whole pixels, must be saved before Scale, because ProjectPoints
  // needs it afterwards.
  const int oldX = static_cast<int>(outline.centreX);
  const int oldY = static_cast<int>(outline.centreY);
  outline.Scale(factor);
  outline.ProjectPoints(edgePoints, oldX, oldY);
}

void ShiftOutlineWithImage(EllipseOutline& outline, std::vector<IntPoint>& edgePoints, int dx,
                           int dy) {
  if (outline.centreX == 0) return;
  const int oldX = static_cast<int>(outline.centreX);
  const int oldY = static_cast<int>(outline.centreY);
  // CropSameAsLast passes the negated crop origin: a centre at 400 with origin 190 moves to 210.
  // The polyline is rebuilt because the centre is changed directly here.
  outline.centreX += dx;
  outline.centreY += dy;
  outline.BuildPolyline();
  outline.ProjectPoints(edgePoints, oldX, oldY);
}

}  // namespace qm::image
