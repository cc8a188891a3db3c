// Quality-guided phase unwrapping of the wrapped phase of both Fourier roads, and the count
// and pictures of the places where the unwrapped map still jumps by more than half a fringe.
//
// All maps are n x n doubles, row-major: pixel (x, y) is at index y * n + x, x to the right,
// y down (image rows), pixel centres at (x + 0.5, y + 0.5) when compared with an ellipse.
// Phase differences are in fringes (cycles) and are wrapped once by WrapFringes.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/progress.h"
#include "image/ellipse_outline.h"
#include "raster/argb_image.h"

namespace qm::fourier {

//! Progress text while the flood fill runs.
inline constexpr char kUnwrappingPhaseText[] = "Unwrapping phase";
//! Failure text of UnwrapPhase when every value of the wrapped phase is the same, so that
//! it cannot be rescaled to fringes. The caller shows it and stops the analysis.
inline constexpr char kFlatPhaseMessage[] =
    "The wrapped phase has the same value everywhere and cannot be unwrapped.\n"
    "Analysis aborted";
//! Failure text of UnwrapPhase when the phase array is not n x n (or n is not positive).
inline constexpr char kPhaseSizeMessage[] =
    "The wrapped phase does not fill the square analysis grid.\nAnalysis aborted";

//! One correction of a difference in fringes: d - 1 above 0.5, d + 1 at or below -0.5,
//! else d. The result lies in (-0.5, 0.5] for |d| < 1.5.
inline double WrapFringes(double d) {
  if (d > 0.5) return d - 1;
  if (d <= -0.5) return d + 1;
  return d;
}

//! The phase-derivative-variance quality of every pixel of `phase` (fringes), negated so that
//! larger is better; 0 where no pixel of the window has both derivatives non-zero.
//! dx(x, y) = WrapFringes(phase(x + 1, y) - phase(x, y)) for x < n - 1, else 0, and dy alike
//! along the rows. The window of (x, y) is columns max(x - 2, 0) … min(x + 3, n - 1) - 1 and
//! rows max(y - 2, 0) … min(y + 3, n - 1) - 1; of its pixels those with dx != 0 and dy != 0
//! count, and quality = -(sqrt(sum (dy - mean dy)^2) + sqrt(sum (dx - mean dx)^2)) / 25.
//! `phase` holds n x n values; the result too.
std::vector<double> UnwrapQualityMap(std::span<const double> phase, int n);

//! The max-heap of the flood fill: pixel indices keyed by quality, stored beside each other
//! in one array. Push sifts up while the parent's quality is smaller than the new one (equal
//! keys stay below their parent); Pop moves the last entry to the root and sifts it down
//! towards the larger child (the left one when both are equal), stopping as soon as the
//! entry is not smaller than that child. The pop order among equal keys is what these rules
//! give; it is not the insertion order.
class QualityHeap {
 public:
  struct Entry {
    double quality;
    int32_t index;
  };

  //! Room for `capacity` entries, allocated once and not initialised.
  explicit QualityHeap(size_t capacity);

  bool Empty() const { return size_ == 0; }
  size_t Size() const { return size_; }
  //! Adds an entry; the caller never pushes more than the capacity.
  void Push(double quality, int32_t index);
  //! Removes and returns the entry of the highest quality; the heap must not be empty.
  Entry Pop();
  //! The entry Pop would return next; the heap must not be empty.
  const Entry& Top() const { return entries_[0]; }

 private:
  std::unique_ptr<Entry[]> entries_;
  size_t capacity_ = 0;
  size_t size_ = 0;
};

//! The flood fill on a phase already in fringes, with its quality map (larger = better):
//! - pixels whose phase is exactly 0.0 are never reached and stay 0 in the result;
//! - seed: the usable pixel of the highest quality not reached yet (the first in index
//!   order among equal ones); its result is its own phase;
//! - the pixel of the highest quality on the frontier is taken next, and its neighbours
//!   left, right, up, down (in that order) that are usable and not reached yet get
//!   value + WrapFringes(phase(neighbour) - phase(pixel)) and join the frontier;
//! - when the frontier is empty the next seed starts the next separate area, so every
//!   connected area has its own arbitrary offset.
//! `phase` and `quality` hold n x n values. `visitOrder`, when given, receives the indices of
//! the pixels in the order they were taken from the frontier (each area's seed first).
//! The vortex demodulation unwraps its orientation field with this directly.
std::vector<double> FloodFillUnwrap(std::span<const double> phase, std::span<const double> quality,
                                    int n, std::vector<int32_t>* visitOrder = nullptr);

//! What UnwrapPhase produced.
struct UnwrapResult {
  bool ok = false;
  std::string message;            //!< the text to show when !ok (kFlatPhaseMessage, …)
  std::vector<double> unwrapped;  //!< n x n, fringes; 0 where the fill did not arrive
};

//! Unwraps the n x n wrapped phase of a Fourier road (any unit):
//! 1. every value is multiplied by 1 / (max - min) over the whole array (radians from atan2
//!    become fringes); all values equal fails with kFlatPhaseMessage;
//! 2. pixels not inside `outline` (margin 0) or inside `obstruction` (margin 0) are set to 0;
//! 3. UnwrapQualityMap, then FloodFillUnwrap.
//! An input with no usable pixel gives an all-zero map. Reports kUnwrappingPhaseText.
UnwrapResult UnwrapPhase(std::span<const double> wrapped, int n,
                         const image::EllipseOutline& outline,
                         const image::EllipseOutline& obstruction, ProgressSink& progress);

//! Colours of the classification picture of CountUnwrapErrors (opaque grey levels).
inline constexpr raster::Argb kUnwrapOutsideColour = raster::MakeArgb(255, 0, 0, 0);
inline constexpr raster::Argb kUnwrapNegativeJumpColour = raster::MakeArgb(255, 50, 50, 50);
inline constexpr raster::Argb kUnwrapPositiveJumpColour = raster::MakeArgb(255, 200, 200, 200);
inline constexpr raster::Argb kUnwrapSmoothColour = raster::MakeArgb(255, 120, 120, 120);
//! Error value of a pixel that is not checked (outside the outline, in the obstruction).
inline constexpr double kUnwrapOutsideValue = -50;

//! The "Possible unwrap errors" count with the two pictures of the "Unwrap Errors" dialog.
struct UnwrapErrorReport {
  int count = 0;                    //!< pixels with a jump of more than half a fringe
  std::vector<double> errorMap;     //!< n x n error values
  raster::ArgbImage errorImage;     //!< n x n: errorMap scaled min … max to grey 0 … 255
  raster::ArgbImage boundaryImage;  //!< n x n: the four-colour classification
};

//! Checks the n x n unwrapped map `waves` (fringes already multiplied by `fringeSpacing`).
//! Pixel (x, y) is checked when it is inside `outline` with margin 2, not inside
//! `obstruction` grown by 1 pixel (margin -1; an obstruction of radius x 0 is none) and its
//! right and lower neighbours exist. With h = p(x, y) - p(x + 1, y) and
//! v = p(x, y) - p(x, y + 1) in waves, the pixel counts when |h| or |v| divided by
//! |fringeSpacing| is above 0.5 fringe (exactly 0.5 is not counted); its error value is
//! (h + v) x 10 (kUnwrapNegativeJumpColour when the value truncated toward zero is below 1,
//! else kUnwrapPositiveJumpColour); a checked pixel without a jump has value 0 and
//! kUnwrapSmoothColour; an unchecked one kUnwrapOutsideValue and kUnwrapOutsideColour.
//! Comparing in fringes makes a whole-fringe slip count in a double-pass test too, where it
//! is only 0.5 wave. A spacing of 0 or not finite is taken as 1. When every error value is
//! the same the grey picture is black.
UnwrapErrorReport CountUnwrapErrors(std::span<const double> waves, int n,
                                    const image::EllipseOutline& outline,
                                    const image::EllipseOutline& obstruction, double fringeSpacing);

}  // namespace qm::fourier
