/*
 * Turns one sidelobe of a fringe picture's spectrum into a mirror surface. CenterSidelobe snaps
 * the selector to the strongest element inside it and SwitchSidelobes moves it to the opposite
 * sidelobe; both rewrite the selector held in FftAnalysisState. ComputeSidelobeSurface reads that
 * state without changing it: it filters a copy of the spectrum, shifts the sidelobe to the origin,
 * transforms back, unwraps the angle, then crops and fits the result. It reports failure through
 * the result's message.
 */
#include "fourier/sidelobe.h"

#include <algorithm>
#include <cmath>

#include "fourier/phase_unwrap.h"
#include "fourier/seam_rejoin.h"
#include "fourier/tilt_report.h"
#include "image/ellipse_span.h"
#include "wavefront/grid_fit.h"

namespace qm::fourier {

namespace {

// The cosine window's quarter cycle: π/2 cut after the thirteenth decimal, not
// std::numbers::pi / 2; the filtered spectrum depends on it in its last digits.
constexpr double kHalfPi = 1.5707963267945;

// Cuts towards zero, unlike floor: 3.7 gives 3 and -3.7 gives -3.
int Trunc(double v) {
  return static_cast<int>(v);
}

}  // namespace

bool CenterSidelobe(FftAnalysisState& state) {
  if (!state.HasSpectrum()) return false;
  image::EllipseOutline& sel = state.sidelobeSelector;
  // A zero radius means no selector has been drawn yet; a single chosen point then seeds a circle
  // of the starting radius.
  if (sel.radiusX == 0 && state.selectorPoints.size() == 1) {
    const image::IntPoint p = state.selectorPoints.front();
    sel = image::EllipseOutline(p.x, p.y, kSidelobeStartRadius, kSidelobeStartRadius);
  }
  const int n = state.fftSize;
  // Below any power, so even an all-zero area yields a centre; the search fails only when no
  // element lies inside the selector.
  double best = -1;
  int bx = -1, by = -1;
  for (int y = 0; y < n; ++y) {
    const image::PixelSpan run = image::InsideSpan(sel, y, 0, n);
    const std::complex<double>* row = state.spectrum.data() + static_cast<std::size_t>(y) * n;
    for (int x = run.begin; x < run.end; ++x) {
      const double m2 = row[x].real() * row[x].real() + row[x].imag() * row[x].imag();
      if (m2 > best) {
        best = m2;
        bx = x;
        by = y;
      }
    }
  }
  if (bx < 0) return false;
  state.selectorPoints.assign(1, image::IntPoint{bx, by});
  sel.centreX = bx;
  sel.centreY = by;
  // Comes after the new centre is set. CanComputeSidelobeSurface takes a filled polyline as the
  // sign that there is a selector.
  sel.BuildPolyline();
  return true;
}

void SwitchSidelobes(FftAnalysisState& state) {
  image::EllipseOutline& sel = state.sidelobeSelector;
  const double half = state.fftSize * 0.5;
  // Reflects the centre through the middle of the spectrum: with n = 512, 300 becomes 212. A real
  // picture's spectrum holds conjugate values there, so the phase, and with it the surface,
  // changes sign.
  sel.centreX = half - (sel.centreX - half);
  sel.centreY = half - (sel.centreY - half);
  state.selectorPoints.clear();
  sel.polyline.clear();
  // One turn in steps of 0.01 radian, about 630 points; at a radius of 100 they lie one pixel
  // apart.
  for (double a = 0; a <= 6.283185; a += 0.01) {
    sel.polyline.push_back({Trunc(sel.centreX + sel.radiusX * std::cos(a)),
                            Trunc(sel.centreY + sel.radiusY * std::sin(a))});
  }
}

void ApplyCircleFilter(FftwComplexBuffer& spectrum, const image::EllipseOutline& selector) {
  const int rows = spectrum.rows(), cols = spectrum.cols();
  const double sx = selector.centreX, sy = selector.centreY;
  const double rx = selector.radiusX, ry = selector.radiusY;
  for (int y = 0; y < rows; ++y) {
    std::complex<double>* row = spectrum.data() + static_cast<std::size_t>(y) * cols;
    const image::PixelSpan run = image::InsideSpan(selector, y, 0, cols);
    std::fill(row, row + std::max(0, run.begin), std::complex<double>(0, 0));
    // Starting at the larger of begin and end makes the two fills clear the whole row when the run
    // is empty.
    std::fill(row + std::max(run.begin, run.end), row + cols, std::complex<double>(0, 0));
    const double v = (y - sy) / ry;
    for (int x = run.begin; x < run.end; ++x) {
      const double u = (x - sx) / rx;
      // The weight w² falls smoothly from 1 at the centre through 0.5 at half the radius to 0 at
      // the rim; a hard edge would cause ringing in the transformed field.
      const double w = std::cos(std::sqrt(u * u + v * v) * kHalfPi);
      row[x] *= w * w;
    }
  }
}

// Keeps the half of the spectrum on the selector's side of a line through the centre, at right
// angles to the selector's offset.
void ApplyHalfPlaneFilter(FftwComplexBuffer& spectrum, const image::EllipseOutline& selector,
                          int spikeMaskRadius) {
  const int n = spectrum.rows();
  if (n <= 0 || spectrum.cols() != n) return;
  const double xc = n * 0.5, yc = n * 0.5;
  const double dy = selector.centreY - yc, dx = selector.centreX - xc;
  const int dyi = Trunc(dy), dxi = Trunc(dx);
  std::complex<double>* s = spectrum.data();
  const std::complex<double> zero(0, 0);
  // With less than one whole row of offset the slope would divide by zero, so the else branch
  // splits along the vertical instead.
  if (dyi != 0) {
    // The slope of the dividing line, a floating-point quotient of the truncated offsets.
    const double m = -static_cast<double>(dxi) / static_cast<double>(dyi);
    // The sign of k tells the selector's side. Offsets dx = 30, dy = 40 give m = -0.75 and k =
    // 62.5; the opposite sidelobe gives -62.5, a negative product, and is cleared. Elements on the
    // line stay.
    const double k = dy - m * dx;
    for (int y = 0; y < n; ++y) {
      std::complex<double>* row = s + static_cast<std::size_t>(y) * n;
      for (int x = 0; x < n; ++x) {
        if (((y - yc) - m * (x - xc)) * k < 0) row[x] = zero;
      }
    }
  } else {
    for (int y = 0; y < n; ++y) {
      std::complex<double>* row = s + static_cast<std::size_t>(y) * n;
      for (int x = 0; x < n; ++x) {
        if ((x - xc) * dx < 0) row[x] = zero;
      }
    }
  }
  // The centre lies on the dividing line and survives the tests above; it is cleared even when the
  // spike radius is 0.
  spectrum.at(n / 2, n / 2) = zero;
  const double r = spikeMaskRadius;
  // Clears a disc of the spike radius, limited to kSpikeDiscRows rows on either side of the
  // centre.
  for (int i = std::max(0, Trunc(yc - kSpikeDiscRows)); i < yc + kSpikeDiscRows && i < n; ++i) {
    for (int j = std::max(0, Trunc(xc - r)); j < xc + r && j < n; ++j) {
      if (std::sqrt((j - xc) * (j - xc) + (i - yc) * (i - yc)) < r) spectrum.at(i, j) = zero;
    }
  }
}

bool CanComputeSidelobeSurface(const FftAnalysisState& state) {
  return state.HasSpectrum() && !state.sidelobeSelector.polyline.empty();
}

FftSurfaceResult ComputeSidelobeSurface(const FftAnalysisState& state,
                                        const SidelobeSurfaceRequest& request,
                                        ProgressSink& progress) {
  FftSurfaceResult result;
  if (!state.HasSpectrum()) {
    result.message = "Compute the spectrum (\"2.    FFT\") first.";
    return result;
  }
  const int n = state.fftSize;
  const std::size_t cells = static_cast<std::size_t>(n) * n;
  // Works on a copy so that the same spectrum can be used again with another selector or filter.
  FftwComplexBuffer filtered(n, n);
  std::copy(state.spectrum.data(), state.spectrum.data() + cells, filtered.data());
  if (state.filterMode == SidelobeFilterMode::kHalfPlane) {
    ApplyHalfPlaneFilter(filtered, state.sidelobeSelector, state.spikeMaskRadius);
  } else {
    ApplyCircleFilter(filtered, state.sidelobeSelector);
  }
  // Move the sidelobe's centre to element (0, 0): the carrier is removed to the nearest
  // whole frequency step.
  auto wrapIndex = [n](int v) {
    // The remainder of a negative number is negative in C++: with n = 512, -3 stays -3 and becomes
    // 509.
    v %= n;
    return v < 0 ? v + n : v;
  };
  const int ox = Trunc(state.sidelobeSelector.centreX), oy = Trunc(state.sidelobeSelector.centreY);
  FftwComplexBuffer shifted(n, n);
  for (int r = 0; r < n; ++r) {
    const std::complex<double>* src =
        filtered.data() + static_cast<std::size_t>(wrapIndex(oy + r)) * n;
    std::complex<double>* dst = shifted.data() + static_cast<std::size_t>(r) * n;
    const int c0 = wrapIndex(ox);
    // Two copies rotate the row: with n = 8 and c0 = 5, elements 5 to 7 go to 0 to 2, and 0 to 4
    // go to 3 to 7.
    std::copy(src + c0, src + n, dst);
    std::copy(src, src + c0, dst + (n - c0));
  }
  {
    // The block ends the plan's life before the buffer it works on is replaced below.
    FftwPlan2d plan(shifted, FftDirection::kBackward);
    plan.Execute();
  }
  std::vector<double> phase(cells);
  for (std::size_t i = 0; i < cells; ++i)
    phase[i] = std::atan2(shifted[i].imag(), shifted[i].real());
  // Lets go of both complex buffers before the unwrap, which needs maps of its own.
  filtered = FftwComplexBuffer();
  shifted = FftwComplexBuffer();

  UnwrapResult unwrapped = UnwrapPhase(phase, n, request.outline, request.obstruction, progress);
  if (!unwrapped.ok) {
    result.message = unwrapped.message;
    return result;
  }
  // Has to come before the scaling by the fringe spacing, because the seam tests count in whole
  // fringes.
  if (request.rejoinSeams)
    result.seams =
        RejoinUnwrappedSeams(unwrapped.unwrapped, n, request.outline, request.obstruction);
  const double spacing = request.mirror.fringeSpacing;
  if (spacing != 1) {
    for (double& v : unwrapped.unwrapped)
      v *= spacing;
  }

  const image::EllipseOutline& o = request.outline;
  // The same truncated corner goes to the crop and to the obstruction, so both share one origin.
  const int x0 = Trunc(o.centreX - o.radiusX), y0 = Trunc(o.centreY - o.radiusY);
  const int x1 = Trunc(o.centreX + o.radiusX), y1 = Trunc(o.centreY + o.radiusY);
  wavefront::LoadedWavefront& entry = result.entry;
  entry.grid = CropField(unwrapped.unwrapped, n, x0, y0, x1, y1);
  entry.outline = image::FitToGrid(entry.grid.values, entry.grid.width, entry.grid.height);
  entry.obstruction = GridObstruction(request.obstruction, x0, y0, entry.outline, request.mirror);
  entry.name = request.documentPath + kSidelobeSuffix;
  // The fit is not run without an outline; either failure gives the same message.
  if (entry.outline.radiusX == 0 ||
      wavefront::FitZernikesToGrid(entry.grid, entry.outline, entry.obstruction, result.fit,
                                   progress) != wavefront::FitStatus::kOk) {
    // Starts afresh so that no half-filled surface or seam report goes out with the message.
    result = FftSurfaceResult();
    result.message = kSingularSurfaceFitMessage;
    return result;
  }
  // Written before the piston and tilts are removed, from the fit of the surface that still
  // contains them.
  result.tiltReportLine = TiltReportLine(entry.name, result.fit);
  RemovePistonAndTilts(entry, result.fit, request.nullTermEnabled);
  return result;
}

}  // namespace qm::fourier
