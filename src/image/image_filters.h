// Image filters of the working interferogram: Gaussian smoothing, grey conversion,
// contrast stretch, Laplacian, frequency-domain blur and mean removal, thresholding; the
// smoothed-intensity sampler they share with the fringe tracer; the filter choice of the
// menus and of the panels' "Filter" button.
//
// Every filter is a function of plain data: it reads the working image and returns the
// image that replaces it, with the history text that names the operation. Pixels are
// 0xAARRGGBB, rows top-down; (x, y) is column x, row y with y down.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image/channel.h"
#include "image/ellipse_outline.h"
#include "image/gauss_kernel.h"
#include "image/outline_shape.h"
#include "raster/argb_image.h"

namespace qm::image {

// ---- Filter kinds and history texts ------------------------------------------------------

//! The filter the panels' "Filter" button applies.
enum class FilterKind {
  kGaussian,
  kContrastEnhance,
  kGrayShade,
  kLaplacian,
  kAverageRemoval,
  kBlur
};

//! History texts of the filters (the label of the image-history entry each one adds).
inline constexpr char kGaussianHistoryText[] = "GAUSSIAN";
inline constexpr char kGrayShadeHistoryText[] = "Monochrome";
inline constexpr char kContrastEnhanceHistoryText[] = "CONTRAST ENHANCE";
inline constexpr char kLaplacianHistoryText[] = "Laplacian";
inline constexpr char kLowPassHistoryText[] = "low pass";  // Average Removal and Blur
inline constexpr char kThresholdHistoryText[] = "Threshold";

//! History text of a filter kind ("low pass" for both frequency-domain kinds).
const char* FilterHistoryText(FilterKind kind);

//! What a filter produced. When `changed` is false the working image and the history are
//! to be left as they are (no working image, or a filter with nothing to do).
struct FilterResult {
  bool changed = false;
  raster::ArgbImage image;  // the new working image when changed
  std::string historyText;  // the history entry's text when changed
};

// ---- Smoothed intensity -------------------------------------------------------------------

//! The Gaussian-weighted intensity around a pixel, sampled from a copy of the image's
//! intensities made once (channel rule of `Intensity`). Building the sampler costs one
//! pass over the image; each sample then costs one pass over the kernel's weights and
//! allocates nothing. The sampler does not follow later changes of the image.
//!
//! `insideOnly`, when given, is the mirror outline while fringe editing is active: only
//! pixels inside it (IsInside with margin 0, pixel centres) contribute. Its inside test is
//! evaluated once per pixel when the sampler is built; the outline is not kept.
class SmoothingSampler {
 public:
  SmoothingSampler(const raster::ArgbImage& image, Channel channel,
                   const OutlineShape* insideOnly = nullptr);

  //! Smoothed intensity 0 … 255 at pixel (x, y) with kernel k:
  //! - on the top row or the left column (x = 0 or y = 0) the pixel's own intensity;
  //! - otherwise Σ w·I / Σ w, truncated, over the window's pixels that lie in the image
  //!   and, with an outline rule, inside the outline; the pixel's own intensity when no
  //!   window pixel qualifies. A quotient within 1e-9 below a whole number counts as that
  //!   number, so that rounding in the sums cannot cost a uniform area a grey level;
  //! - a position with no pixel of its own gives 0 where the rule above would read it
  //!   (x or y negative, x > width, y > height, or an empty window at x = width or
  //!   y = height).
  int SmoothedIntensity(int x, int y, const GaussKernel& kernel) const;
  //! The same with the kernel of the table (index 0 … 3).
  int SmoothedIntensity(int x, int y, int kernelIndex) const {
    return SmoothedIntensity(x, y, GaussKernelAt(kernelIndex));
  }

  int width() const { return width_; }
  int height() const { return height_; }
  bool hasOutlineRule() const { return !inside_.empty(); }
  //! Plain intensity of pixel (x, y); the caller keeps (x, y) inside the image.
  int IntensityAt(int x, int y) const { return static_cast<int>(plane_[Index(x, y)]); }

  //! The Gaussian filter's result: the grey image of SmoothedIntensity at every pixel.
  raster::ArgbImage SmoothedImage(const GaussKernel& kernel) const;

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }
  uint32_t InsideCount(int x, int y, int k) const;

  int width_ = 0;
  int height_ = 0;
  std::vector<double> plane_;    // intensities, width × height, row-major
  std::vector<uint8_t> inside_;  // 1 = inside the outline; empty without an outline rule
  // Summed-area table of inside_, (width + 1) × (height + 1); empty without an outline.
  std::vector<uint32_t> insideSum_;
};

//! One sample read straight from the image (no copy, nothing allocated): the same value as
//! SmoothingSampler(image, channel, insideOnly).SmoothedIntensity(x, y, kernel). Meant for
//! a few samples; a caller sampling many points builds a SmoothingSampler once.
int SmoothedIntensity(const raster::ArgbImage& image, Channel channel, int x, int y,
                      const GaussKernel& kernel, const OutlineShape* insideOnly = nullptr);

// ---- The filters --------------------------------------------------------------------------

//! Opaque grey pixel of an intensity, clamped to 0 … 255.
raster::Argb GreyPixel(int value);

//! Every pixel becomes the grey pixel of its smoothed intensity with `kernel`, all read
//! from the image as it was (see SmoothingSampler for the border and outline rules).
raster::ArgbImage GaussianFilter(const raster::ArgbImage& image, Channel channel,
                                 const GaussKernel& kernel,
                                 const OutlineShape* insideOnly = nullptr);
//! The image's intensities as a grey image ("Monochrome").
raster::ArgbImage GrayShadeFilter(const raster::ArgbImage& image, Channel channel);
//! Intensities stretched so that the smallest m becomes 0 and the largest M 255:
//! trunc((I − m) × 255 / (M − m)), grey. An image of one intensity (M = m) has nothing to
//! stretch: the result is "no change" (changed = false, no history entry).
FilterResult ContrastEnhanceFilter(const raster::ArgbImage& image, Channel channel);
//! The 8-neighbour Laplacian of the raw 32-bit pixel words: for every pixel not on the
//! outermost rows and columns, (sum of its 8 neighbours − 8 × itself) with 32-bit
//! wrap-around, alpha then set to 255. The outermost rows and columns keep their pixels.
raster::ArgbImage LaplacianFilter(const raster::ArgbImage& image);
//! Frequency-domain filters on the image padded with opaque black to an n × n square
//! (n = max(width, height), image at the top-left). The spectrum is centred by negating
//! every element with odd row + column before the forward transform and after the
//! backward one; the result is real part / n², truncated, clamped to 0 … 255, grey, n × n
//! (the padding is kept).
//! Average Removal clears the one coefficient at row-major index (n² + n) / 2 (row n/2,
//! column n/2 for even n: the zero frequency).
//! Throws std::bad_alloc when the n × n transform does not fit in memory.
raster::ArgbImage AverageRemovalFilter(const raster::ArgbImage& image, Channel channel);
//! Blur multiplies the coefficient at row r, column c by exp(−3.1249999999999996 × ρ²),
//! ρ² = ((r − n/2) / (n/2))² + ((c − n/2) / (n/2))² (n/2 as a real number): a Gaussian
//! low pass of σ = 0.4 of the half-width of the spectrum. Other rules as above.
raster::ArgbImage BlurFilter(const raster::ArgbImage& image, Channel channel);

//! The constant of the Blur filter: 1 / (2 σ²) with σ = 0.4, as rounded in doubles.
inline constexpr double kBlurGaussFactor = 3.1249999999999996;

//! The filter of the panels' "Filter" button: applies `kind` (with the table kernel
//! `kernelIndex` for Gaussian) to the working image. `insideOnly` is the mirror outline
//! while fringe editing is active, else nullptr (only the Gaussian filter reads it). An
//! empty image gives no change. The frequency-domain kinds throw std::bad_alloc when the
//! padded square does not fit in memory (and std::runtime_error if FFTW cannot plan it);
//! the working image is then still the caller's to keep.
FilterResult ApplyFilter(const raster::ArgbImage& image, Channel channel, FilterKind kind,
                         int kernelIndex, const OutlineShape* insideOnly = nullptr);

// ---- Threshold ----------------------------------------------------------------------------

//! The threshold dialog's proposal: along the image row y = trunc(mirror.centreY), the
//! mean (truncated to an integer) of the smoothed intensity (kernel, and the fringe-editing
//! rule `insideOnly`) over the columns whose pixel is inside `mirror` (margin 0), divided
//! by 255. `lastValue` when the outline has no polyline, the row lies outside the image or
//! no pixel of it is inside the outline.
double ProposedThreshold(const raster::ArgbImage& image, Channel channel,
                         const EllipseOutline& mirror, const GaussKernel& kernel, double lastValue,
                         const OutlineShape* insideOnly = nullptr);

//! Threshold colour adjustment: every colour component c becomes 255 when c / 255 > t and
//! 0 otherwise; alpha is kept. t = 0 means "no thresholding" (the dialog says so): the
//! image is left unchanged. The dialog keeps t within 0 … 1.
FilterResult ThresholdFilter(const raster::ArgbImage& image, double t);

// ---- Filter choice (menus and the panels' "Filter" button) ----------------------------------

//! The menu items that choose a filter ("Fring Tracing Filter" and "Image Filters").
enum class FilterMenuItem {
  k3x3,              // "3 X 3"
  k5x5,              // "5 X 5 Gausian"
  k7x7,              // "7 X 7 Gausian"
  k9x9,              // "9 X 9 Gaussian"
  kContrastEnhance,  // "Contrast Enhance"
  kMonochrome,       // "Monochrome"
  kLaplacian,        // "Laplacian"
  kBlur,             // "Blur"
  kRemoveAverage,    // "Remove average from image"
};

//! The menu text of an item.
const char* FilterMenuText(FilterMenuItem item);

//! The program-wide filter choice (not saved): filter kind (initially Gaussian), kernel
//! index (initially 1), threshold value (initially 0.5) and the caption of the panels'
//! "Filter" button ("\n" is the line break). The caption starts as the button's resource
//! caption and is relabelled by every menu choice.
class FilterChoice {
 public:
  //! The button's caption before any menu choice relabels it.
  static constexpr char kInitialCaption[] = "5x5 Gaussian\nFilter";

  FilterKind kind() const { return kind_; }
  int kernelIndex() const { return kernelIndex_; }
  const GaussKernel& kernel() const { return GaussKernelAt(kernelIndex_); }
  const std::string& buttonCaption() const { return caption_; }
  double thresholdValue() const { return threshold_; }
  void SetThresholdValue(double t) { threshold_ = t; }

  //! Runs a menu item: the four kernel items set the kernel index (0 … 3) and the
  //! Gaussian kind; the others set their kind. Every item relabels the button.
  void Choose(FilterMenuItem item);
  //! Check mark of a menu item: "3 X 3", "5 X 5 Gausian", "7 X 7 Gausian" while the kernel
  //! index is 0, 1, 2; "Contrast Enhance", "Monochrome" and "Blur" while their kind is
  //! chosen; the other items carry no check mark.
  bool IsChecked(FilterMenuItem item) const;

  //! The caption for a kind and kernel: "%s\nFilter" with "3X3 Gaussian", "5X5 Gaussian",
  //! "7X7 Gaussian" or (kernel 3) an empty name; "Contrast enhance\nFilter",
  //! "Gray Shade\nFilter", "Laplacian\nFilter", "Average Removal\nFilter", "Blur\nFilter".
  static std::string CaptionFor(FilterKind kind, int kernelIndex);

 private:
  FilterKind kind_ = FilterKind::kGaussian;
  int kernelIndex_ = 1;
  double threshold_ = 0.5;
  std::string caption_ = kInitialCaption;
};

}  // namespace qm::image
