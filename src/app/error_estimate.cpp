/*
 * Estimates how far the Fourier road's result can be off for one photograph. EstimateRoadError
 * measures the photograph against the recovered fit, renders that fit as a picture with the
 * measured look, and runs the spectrum and then the vortex or sidelobe surface on it. The outcome
 * is compared twice, fit against fit and map against fit, each time with both signs of the
 * surface. Spectrum state and results are local to the call, so the caller's own spectrum is not
 * touched. A stage that reports a message ends the estimate with ok still false.
 */
#include "app/error_estimate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <new>
#include <numbers>
#include <vector>

#include "base/progress.h"
#include "base/text_format.h"
#include "fourier/road_warnings.h"
#include "fourier/vortex.h"
#include "fringes/simulated_igram.h"

namespace qm::app {
namespace {

// Samples across the unit disc for the difference of two fitted surfaces: fine enough that
// the PV of terms up to r^16 is found within a fraction of a percent.
constexpr int kDifferenceSamples = 161;

// Solves the N x N system m x = r by elimination with partial pivoting; false when it is
// singular.
template <int N>
bool Solve(std::array<std::array<double, N>, N>& m, std::array<double, N>& r,
           std::array<double, N>& x) {
  // Works in place: m and r are destroyed, so a caller that solves again must build them again.
  for (int c = 0; c < N; ++c) {
    int pivot = c;
    for (int row = c + 1; row < N; ++row)
      if (std::abs(m[row][c]) > std::abs(m[pivot][c])) pivot = row;
    // The limit is absolute, not scaled to the matrix. x has not been written at this point, so on
    // false it keeps what the caller put there.
    if (std::abs(m[pivot][c]) < 1e-12) return false;
    // The right-hand side has to move with its row, or the equations would no longer belong to
    // their values.
    std::swap(m[c], m[pivot]);
    std::swap(r[c], r[pivot]);
    for (int row = c + 1; row < N; ++row) {
      const double f = m[row][c] / m[c][c];
      // Starts at c because the columns to the left were already eliminated and back substitution
      // does not read them.
      for (int k = c; k < N; ++k)
        m[row][k] -= f * m[c][k];
      r[row] -= f * r[c];
    }
  }
  // Runs from the last row upwards, since row c needs every x[k] with k > c to be known already.
  for (int c = N - 1; c >= 0; --c) {
    double s = r[c];
    for (int k = c + 1; k < N; ++k)
      s -= m[c][k] * x[k];
    x[c] = s / m[c][c];
  }
  return true;
}

// Sums over the whole term range, so a caller that wants piston and tilts left out must zero those
// coefficients first, as both difference functions do.
double Waves(const optics::ZernikeCoefficients& c, const optics::ZernikeCoefficients& terms) {
  double w = 0;
  for (int j = 0; j < optics::kZernikeTermCount; ++j)
    w += c[j] * terms[j];
  return w;
}

}  // namespace

// Goes over the mirror pixels twice, once to build the normal equations and once for the residual,
// instead of storing nine basis values for each pixel. When the input or the fit is unusable, the
// look comes back with its zero defaults.
PhotographLook MeasurePhotographLook(const raster::ArgbImage& photograph, image::Channel channel,
                                     const image::EllipseOutline& outline,
                                     const image::EllipseOutline& obstruction,
                                     const optics::ZernikeCoefficients& fit, double fringeSpacing,
                                     double fringesAcross) {
  PhotographLook look;
  // The negated comparisons also turn away a NaN radius, and a zero spacing would divide by zero
  // in the phase.
  if (photograph.empty() || !(outline.radiusX > 0) || !(outline.radiusY > 0) || fringeSpacing == 0)
    return look;
  const bool obstructed = obstruction.radiusX != 0;
  // Normal equations of g = a + b cos phi + c sin phi with a, b and c each a plane in the
  // pupil (a background and a fringe swing that vary slowly across the mirror, as uneven
  // light makes them), then the residual in a second pass.
  constexpr int kTerms = 9;
  using Vector = std::array<double, kTerms>;
  std::array<Vector, kTerms> m{};
  Vector r{}, x{};
  double count = 0;
  optics::ZernikeCoefficients terms{};
  const auto eachMirrorPixel = [&](auto&& visit) {
    for (int row = 0; row < photograph.height; ++row) {
      // Rows count downwards and the pupil's y upwards, hence the minus sign; the half takes the
      // pixel's centre. With centreY 100 and radiusY 50, row 50 gives -(50.5 - 100) / 50 = 0.99,
      // near the top edge.
      const double y = -(row + 0.5 - outline.centreY) / outline.radiusY;
      for (int c = 0; c < photograph.width; ++c) {
        if (!outline.IsInside(c, row, 0)) continue;
        if (obstructed && obstruction.IsInside(c, row, 0)) continue;
        const double u = (c + 0.5 - outline.centreX) / outline.radiusX;
        optics::EvaluateZernikeTerms(u, y, terms);
        // One fringe spacing of wavefront is one full turn: at a spacing of 0.5, a quarter wave
        // gives a phase of pi.
        const double phase = 2 * std::numbers::pi * Waves(fit, terms) / fringeSpacing;
        const double cs = std::cos(phase), sn = std::sin(phase);
        // The order matters further down: entries 0 to 2 are the background plane, 3 to 5 the
        // cosine plane and 6 to 8 the sine plane, so x[0], x[3] and x[6] are their values at the
        // pupil centre.
        const Vector basis = {1, u, y, cs, u * cs, y * cs, sn, u * sn, y * sn};
        visit(image::Intensity(photograph.at(c, row), channel), basis);
      }
    }
  };
  eachMirrorPixel([&](double g, const Vector& basis) {
    for (int i = 0; i < kTerms; ++i) {
      for (int k = 0; k < kTerms; ++k)
        m[i][k] += basis[i] * basis[k];
      r[i] += basis[i] * g;
    }
    count += 1;
  });
  // More pixels than unknowns are required, which also keeps the divisor count - kTerms of the
  // noise above zero.
  if (count <= kTerms || !Solve<kTerms>(m, r, x)) return look;
  double residual2 = 0;
  eachMirrorPixel([&](double g, const Vector& basis) {
    double model = 0;
    for (int i = 0; i < kTerms; ++i)
      model += x[i] * basis[i];
    residual2 += (g - model) * (g - model);
  });
  look.meanLevel = x[0];  // the background at the centre of the pupil
  look.noiseSigma = std::sqrt(residual2 / (count - kTerms));
  look.visibility =
      fourier::FringeVisibility(photograph, channel, outline, obstruction, fringesAcross);
  if (look.visibility > 0) {
    // sqrt(2) sigma_tile / mean with sigma_tile^2 = modulation^2 / 2 + noise^2.
    const double swing = look.visibility * look.meanLevel;
    // With a mean of 100, visibility 0.5 and noise 10, the swing is 50 and the result sqrt(2 *
    // (1250 - 100)), about 48. When the noise outweighs the swing, the maximum gives 0 instead of
    // the root of a negative number.
    look.modulation =
        std::sqrt(2 * std::max(0.0, swing * swing / 2 - look.noiseSigma * look.noiseSigma));
  } else {
    // Without a usable local visibility the fitted amplitude at the pupil centre stands in:
    // coefficients 3 and 4 give 5.
    look.modulation = std::hypot(x[3], x[6]);
  }
  return look;
}

SurfaceDifference FittedSurfaceDifference(const optics::ZernikeCoefficients& recovered,
                                          const optics::ZernikeCoefficients& simulated,
                                          double obstructionRatio) {
  // Piston and the tilts are not part of the figure.
  constexpr int kFirstFigureTerm = 3;
  SurfaceDifference best{std::numeric_limits<double>::infinity(), 0};
  for (double sign : {1.0, -1.0}) {
    optics::ZernikeCoefficients d{};
    // Terms below kFirstFigureTerm stay at the zero they were initialised with, which is what
    // keeps piston and tilts out.
    for (int j = kFirstFigureTerm; j < optics::kZernikeTermCount; ++j)
      d[j] = sign * simulated[j] - recovered[j];
    double sum = 0, sum2 = 0, lo = std::numeric_limits<double>::infinity(), hi = -lo;
    int n = 0;
    optics::ZernikeCoefficients terms{};
    for (int i = 0; i < kDifferenceSamples; ++i) {
      // Both ends are included: 161 samples give a step of 2 / 160 = 0.0125, and sample 80 falls
      // exactly on the centre.
      const double y = -1 + 2.0 * i / (kDifferenceSamples - 1);
      for (int k = 0; k < kDifferenceSamples; ++k) {
        const double x = -1 + 2.0 * k / (kDifferenceSamples - 1);
        const double rho = std::hypot(x, y);
        if (rho > 1 || rho < obstructionRatio) continue;
        optics::EvaluateZernikeTerms(x, y, terms);
        const double w = Waves(d, terms);
        sum += w;
        sum2 += w * w;
        lo = std::min(lo, w);
        hi = std::max(hi, w);
        ++n;
      }
    }
    if (n == 0) return {};
    const double mean = sum / n;
    // For a nearly constant difference, rounding can push the variance slightly below zero, hence
    // the maximum.
    const double rms = std::sqrt(std::max(0.0, sum2 / n - mean * mean));
    // The RMS picks the sign and the PV goes with it, so the two figures describe the same
    // difference.
    if (rms < best.rms) best = {rms, hi - lo};
  }
  return best;
}

SurfaceDifference MapDifference(const wavefront::LoadedWavefront& simulated,
                                const optics::ZernikeCoefficients& recovered) {
  const wavefront::WavefrontGrid& g = simulated.grid;
  const image::EllipseOutline& o = simulated.outline;
  if (g.empty() || !(o.radiusX > 0) || !(o.radiusY > 0)) return {};
  // The road's grid has piston and tilts off: so has the surface it is compared with.
  optics::ZernikeCoefficients figure = recovered;
  figure[0] = figure[1] = figure[2] = 0;
  // The surface is evaluated once per cell and kept, because both signs and both passes below need
  // the same values.
  struct Cell {
    double u, w, value, surface;
  };
  std::vector<Cell> cells;
  optics::ZernikeCoefficients terms{};
  for (int y = 0; y < g.height; ++y) {
    const double w = -(y - o.centreY + 0.5) / o.radiusY;
    for (int x = 0; x < g.width; ++x) {
      const double v = g.at(x, y);
      // A cell holding exactly 0.0 counts as no data, so it enters neither the plane fit nor the
      // RMS.
      if (v == 0.0 || !std::isfinite(v)) continue;
      const double u = (x - o.centreX + 0.5) / o.radiusX;
      optics::EvaluateZernikeTerms(u, w, terms);
      cells.push_back({u, w, v, Waves(figure, terms)});
    }
  }
  if (cells.size() < 4) return {};
  SurfaceDifference best{std::numeric_limits<double>::infinity(), 0};
  for (double sign : {1.0, -1.0}) {
    // What is left of piston and tilt after the road's own removal comes off by least squares.
    std::array<std::array<double, 3>, 3> m{};
    // Declared inside the sign loop because Solve overwrites them.
    std::array<double, 3> r{}, plane{};
    for (const Cell& c : cells) {
      const double basis[3] = {1, c.u, c.w};
      const double d = c.value - sign * c.surface;
      for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 3; ++k)
          m[i][k] += basis[i] * basis[k];
        r[i] += basis[i] * d;
      }
    }
    // Cells that all lie on one line do not fix a plane. If neither sign can be solved, best.rms
    // stays infinite and the return below turns it into zeros.
    if (!Solve<3>(m, r, plane)) continue;
    double sum2 = 0, lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (const Cell& c : cells) {
      // The fitted plane contains a constant, so the remainder has zero mean and the RMS needs no
      // mean taken off.
      const double d = c.value - sign * c.surface - (plane[0] + plane[1] * c.u + plane[2] * c.w);
      sum2 += d * d;
      lo = std::min(lo, d);
      hi = std::max(hi, d);
    }
    const double rms = std::sqrt(sum2 / cells.size());
    if (rms < best.rms) best = {rms, hi - lo};
  }
  return std::isfinite(best.rms) ? best : SurfaceDifference{};
}

ErrorEstimate EstimateRoadError(const RoadReplay& replay) {
  ErrorEstimate estimate;
  const double spacing = replay.mirror.fringeSpacing;
  estimate.look =
      MeasurePhotographLook(replay.photograph, replay.channel, replay.outline, replay.obstruction,
                            replay.fit, spacing, replay.fringesAcross);
  fringes::MeasuredIgramLook look;
  look.width = replay.photograph.width;
  look.height = replay.photograph.height;
  look.outline = replay.outline;
  look.obstruction = replay.obstruction;
  look.meanLevel = estimate.look.meanLevel;
  look.modulation = estimate.look.modulation;
  look.noiseSigma = estimate.look.noiseSigma;
  look.seed = replay.seed;
  const raster::ArgbImage picture = fringes::RenderMeasuredIgram(replay.fit, spacing, look);

  // A fresh state receives just the settings of the replay; its spectrum comes from the drawn
  // picture.
  fourier::FftAnalysisState state;
  state.spikeMaskRadius = replay.spikeMaskRadius;
  state.filterMode = replay.filterMode;
  state.invertAlways = replay.invertAlways;
  ProgressSink quiet;
  optics::ZernikeCoefficients simulated{};
  wavefront::LoadedWavefront simulatedMap;
  try {
    estimate.message = fourier::ComputeSpectrum(state, picture, replay.channel, replay.outline,
                                                replay.obstruction, replay.conditioning);
    if (!estimate.message.empty()) return estimate;
    if (replay.sidelobeRoad) {
      state.sidelobeSelector = replay.sidelobeSelector;
      fourier::SidelobeSurfaceRequest request;
      request.outline = replay.outline;
      request.obstruction = replay.obstruction;
      request.mirror = replay.mirror;
      request.nullTermEnabled = replay.nullTermEnabled;
      request.rejoinSeams = replay.conditioning.any();
      const fourier::FftSurfaceResult result =
          fourier::ComputeSidelobeSurface(state, request, quiet);
      estimate.message = result.message;
      simulated = result.fit;
      simulatedMap = result.entry;
    } else {
      fourier::VortexSurfaceRequest request;
      request.outline = replay.outline;
      request.obstruction = replay.obstruction;
      request.ignoreRegions = replay.ignoreRegions;
      request.mirror = replay.mirror;
      request.nullTermEnabled = replay.nullTermEnabled;
      request.smoothingSlider = replay.smoothingSlider;
      request.rejoinSeams = replay.conditioning.any();
      // The sign is compared both ways below: nothing is asked.
      request.askInvert = [](const std::string&) { return false; };
      const fourier::VortexSurfaceResult result =
          fourier::ComputeVortexSurface(state, request, quiet);
      estimate.message =
          result.nothingToDo ? "The simulated picture gave no surface." : result.surface.message;
      simulated = result.surface.fit;
      simulatedMap = result.surface.entry;
    }
  } catch (const std::bad_alloc&) {
    // Running out of memory is reported like the road's own failures; other exceptions pass
    // through to the caller.
    estimate.message = "There is not enough memory for the error estimate.";
  }
  if (!estimate.message.empty()) return estimate;
  // Takes the horizontal radii, for example 30 / 120 = 0.25, and gives 0 when there is no
  // obstruction.
  const double hole = replay.obstruction.radiusX > 0 && replay.outline.radiusX > 0
                          ? replay.obstruction.radiusX / replay.outline.radiusX
                          : 0.0;
  const double scale = replay.mirror.LambdaScale();
  const SurfaceDifference map = MapDifference(simulatedMap, replay.fit);
  // The RMS comes from the two fits, whereas PV and map RMS come from the grid. All three are
  // scaled here, after the comparisons were made in the units of the coefficients.
  estimate.rms = FittedSurfaceDifference(replay.fit, simulated, hole).rms * scale;
  estimate.pv = map.pv * scale;
  estimate.mapRms = map.rms * scale;
  estimate.ok = true;
  return estimate;
}

std::string ErrorEstimateText(const ErrorEstimate& estimate) {
  if (!estimate.ok) return "No error estimate: " + estimate.message;
  return CFormat(
      "Error floor of the road on this picture: RMS %.4f, PV %.4f (map RMS %.4f) waves at 550 "
      "nm.\nThe "
      "recovered surface was drawn again as a picture with the same outline, carrier, "
      "visibility (%.2f) and noise (%.1f grey levels), and the same road run on it; this is "
      "how far its result differs from what went in.",
      estimate.rms, estimate.pv, estimate.mapRms, estimate.look.visibility,
      estimate.look.noiseSigma);
}

}  // namespace qm::app
