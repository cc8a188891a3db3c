/*
 * Measures how far a Fourier surface can be relied on and turns the measurements into warnings
 * with advice. The spectrum or the chosen sidelobe yields a fringe count, the picture a visibility
 * and the unwrap report a number of checked pixels; RoadWarnings takes such figures together in a
 * RoadEvidence and compares them with their limits. The functions keep no state and leave their
 * inputs unchanged. A fringe count of 0 still draws the few-fringes warning, whereas a negative
 * one counts as unknown and draws none.
 */
#include "fourier/road_warnings.h"

#include <algorithm>
#include <cmath>

#include "base/text_format.h"
#include "fourier/fringe_transform.h"

namespace qm::fourier {
namespace {

//! Fringes across the diameter for a distance of `steps` frequency steps from the centre.
double FringesForSteps(double steps, int n, const image::EllipseOutline& outline) {
  // A component k steps from the centre makes k cycles over n pixels, hence k * 2 * radiusX / n
  // over the diameter: 10 steps with n = 512 and a radius of 200 are 7.8 fringes.
  return n > 0 ? steps * 2 * outline.radiusX / n : 0;
}

}  // namespace

double FringesAcrossFromSpectrum(const FftAnalysisState& state,
                                 const image::EllipseOutline& outline) {
  if (!state.HasSpectrum() || outline.radiusX <= 0) return 0;
  const int n = state.fftSize;
  const double c = state.SpectrumCentre();
  // The aperture spreads every component over about one fringe-across of frequency and uneven
  // light sits below it: the background disc holds 1.5 fringes across.
  const double background = 1.5 * n / (2 * outline.radiusX);
  // Squared magnitude, which ranks elements as the magnitude does and also serves as the
  // centroid's weight.
  const auto power = [&](int x, int y) {
    return std::norm(state.spectrum[static_cast<std::size_t>(y) * n + x]);
  };
  // Starting below zero lets the first element outside the disc be taken whatever its power.
  double best = -1;
  int bx = 0, by = 0;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      if (std::hypot(x - c, y - c) <= background) continue;
      const double m2 = power(x, y);
      // Of equal powers the first in row order stays. The two mirrored peaks of a real picture lie
      // equally far from the centre, so either gives the same count.
      if (m2 > best) {
        best = m2;
        bx = x;
        by = y;
      }
    }
  }
  // Covers both a disc that fills the spectrum (best is still -1) and a spectrum that is zero
  // outside it. Past this point sum is positive, because it includes the peak itself.
  if (best <= 0) return 0;
  // The peak falls between frequency steps: its element alone is off by up to half a step
  // (measured 12 % low at 5 fringes).
  double sum = 0, sx = 0, sy = 0;
  // The window is clipped at the spectrum's edges. Powers 0, 3 and 1 at x = 9, 10 and 11 put the
  // centroid at 10.25.
  for (int y = std::max(0, by - 1); y <= std::min(n - 1, by + 1); ++y)
    for (int x = std::max(0, bx - 1); x <= std::min(n - 1, bx + 1); ++x) {
      const double m2 = power(x, y);
      sum += m2;
      sx += m2 * x;
      sy += m2 * y;
    }
  return FringesForSteps(std::hypot(sx / sum - c, sy / sum - c), n, outline);
}

double FringesAcrossFromSidelobe(const FftAnalysisState& state,
                                 const image::EllipseOutline& outline) {
  if (!state.HasSpectrum() || state.sidelobeSelector.radiusX == 0) return 0;
  const double c = state.SpectrumCentre();
  const double d =
      std::hypot(state.sidelobeSelector.centreX - c, state.sidelobeSelector.centreY - c);
  // No centroid is taken here, so the count is as fine as the selector's position; after
  // CenterSidelobe that is a whole element.
  return FringesForSteps(d, state.fftSize, outline);
}

double FringeVisibility(const raster::ArgbImage& image, image::Channel channel,
                        const image::EllipseOutline& outline,
                        const image::EllipseOutline& obstruction, double fringesAcross) {
  if (image.width <= 0 || image.height <= 0 || outline.radiusX <= 0) return -1;
  // A diameter of 400 pixels with 20 fringes gives a period of 20 pixels; without a known count 16
  // is assumed.
  const double period = fringesAcross > 0 ? 2 * outline.radiusX / fringesAcross : 16;
  // The upper bound keeps tiles small enough to fit inside the mirror and to follow uneven light
  // when there are few fringes.
  const int tile = std::clamp(static_cast<int>(std::lround(period)), 8, 64);
  const bool hasObstruction = obstruction.radiusX != 0;
  std::vector<double> visibilities;
  for (int y0 = 0; y0 + tile <= image.height; y0 += tile) {
    for (int x0 = 0; x0 + tile <= image.width; x0 += tile) {
      double sum = 0, sum2 = 0;
      bool whole = true;
      // The first pixel off the mirror or on the obstruction ends both loops; the partial sums are
      // then dropped with the tile.
      for (int y = y0; y < y0 + tile && whole; ++y) {
        for (int x = x0; x < x0 + tile; ++x) {
          if (!outline.IsInside(x, y, 0) || (hasObstruction && obstruction.IsInside(x, y, 0))) {
            whole = false;
            break;
          }
          const double g = image::Intensity(image.at(x, y), channel);
          sum += g;
          sum2 += g * g;
        }
      }
      if (!whole) continue;
      const double count = static_cast<double>(tile) * tile;
      const double mean = sum / count;
      if (mean <= 0) continue;
      // For a nearly uniform tile rounding can make the difference slightly negative, and its
      // square root would be NaN and upset the median.
      const double variance = std::max(0.0, sum2 / count - mean * mean);
      // A sine of amplitude A has variance A² / 2, so √(2 × variance) is A: mean 100 and amplitude
      // 50 give variance 1250 and visibility 0.5.
      visibilities.push_back(std::sqrt(2 * variance) / mean);
    }
  }
  if (visibilities.empty()) return -1;
  // With an even number of tiles this is the upper of the two middle values; nth_element is enough
  // because no other rank is used.
  const auto middle = visibilities.begin() + visibilities.size() / 2;
  std::nth_element(visibilities.begin(), middle, visibilities.end());
  return *middle;
}

int UnwrapCheckedPixels(const UnwrapErrorReport& report) {
  return static_cast<int>(std::count_if(report.boundaryImage.pixels.begin(),
                                        report.boundaryImage.pixels.end(),
                                        [](raster::Argb p) { return p != kUnwrapOutsideColour; }));
}

int UnwrapErrorLimit(const image::EllipseOutline& outline) {
  // The sum of the two radii is the mean of the ellipse's two diameters.
  const double diameter = outline.radiusX + outline.radiusY;
  // A mean diameter of 1120 pixels allows 40 errors and 560 allows 20; 140 would allow 5 and is
  // raised to the minimum of 10.
  return std::max(
      kMinUnwrapErrorLimit,
      static_cast<int>(std::lround(kUnwrapErrorsPerDiameter * diameter / kUnwrapErrorDiameter)));
}

// The checks are independent, so one picture can collect several warnings. They stand in the order
// of RoadWarningKind, which a new check has to keep.
std::vector<RoadWarning> RoadWarnings(const RoadEvidence& e) {
  std::vector<RoadWarning> warnings;
  if (e.fringesAcross >= 0 && e.fringesAcross < kMinFringesAcross) {
    warnings.push_back(
        {RoadWarningKind::kFewFringes,
         CFormat("Only about %.1f fringes across the mirror: the Fourier analysis needs at least "
                 "%.0f, and the surface may be wrong (even its sign). Add tilt until there are 10 "
                 "or more straight fringes and take the picture again.",
                 e.fringesAcross, kMinFringesAcross)});
  }
  if (e.unwrapErrors >= 0 && e.checkedPixels > 0) {
    // The share is for the text alone; the decision compares the count with a limit that grows
    // with the diameter, as a seam's length does.
    const double share = static_cast<double>(e.unwrapErrors) / e.checkedPixels;
    if (e.unwrapErrors > UnwrapErrorLimit(e.outline)) {
      warnings.push_back(
          {RoadWarningKind::kUnwrapErrors,
           CFormat("%d possible unwrap errors (%.1f %% of the mirror): parts of the surface may "
                   "be off by whole fringes. Look at them with \"View\" beside the count; improve "
                   "the focus and exposure, exclude the damaged area or take the picture again.",
                   e.unwrapErrors, 100 * share)});
    }
  }
  if (e.visibility >= 0 && e.visibility < kMinFringeVisibility) {
    warnings.push_back(
        {RoadWarningKind::kLowVisibility,
         CFormat("The fringes are faint (visibility %.2f, below %.2f): noise and uneven light "
                 "leak into the surface. Improve the exposure and the fringe contrast (light "
                 "source, focus, beam balance) and take the picture again.",
                 e.visibility, kMinFringeVisibility)});
  }
  const image::EllipseOutline& o = e.outline;
  // A zero radius or picture size means there is nothing to compare. In a picture 640 wide, a
  // centre at 320 with radius 319 reaches 1 and 639 and so touches both sides.
  if (o.radiusX > 0 && e.imageWidth > 0 && e.imageHeight > 0 &&
      (o.centreX - o.radiusX <= kBorderMarginPixels ||
       o.centreY - o.radiusY <= kBorderMarginPixels ||
       o.centreX + o.radiusX >= e.imageWidth - kBorderMarginPixels ||
       o.centreY + o.radiusY >= e.imageHeight - kBorderMarginPixels)) {
    warnings.push_back(
        {RoadWarningKind::kOutlineAtBorder,
         "The mirror outline touches the edge of the picture: the edge of the mirror may be "
         "missing from the surface. Take the picture with the whole mirror inside the frame, or "
         "draw the outline inside the mirror's visible edge."});
  }
  if (e.seamsRemaining > 0) {
    warnings.push_back(
        {RoadWarningKind::kSeamsRemaining,
         CFormat("%d whole-fringe seam%s could not be closed: the surface steps by whole fringes "
                 "across %s and the figures include the step. Look at the unwrap errors with "
                 "\"View\", exclude the damaged area or take the picture again with more tilt "
                 "and better focus.",
                 e.seamsRemaining, e.seamsRemaining == 1 ? "" : "s",
                 e.seamsRemaining == 1 ? "it" : "them")});
  }
  return warnings;
}

}  // namespace qm::fourier
