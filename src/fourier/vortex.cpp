#include "fourier/vortex.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <iterator>

#include "base/fftw.h"
#include "fourier/tilt_report.h"
#include "image/ellipse_span.h"
#include "wavefront/grid_fit.h"

namespace qm::fourier {

namespace {

using Complex = std::complex<double>;

constexpr double kPi = 3.141592653589;
constexpr double kTwoPi = 6.283185307178;

//! Frequency index of position i of n: 0, −1, …, −(n/2 − 1), then n/2, n/2 − 1, …, 1 for
//! even n; for odd n, −i for i = 0 … n div 2 and 1, 2, … counting down from the end.
std::vector<double> FrequencyIndex(int n) {
  std::vector<double> k(n);
  if (n % 2 == 0) {
    for (int i = 0; i < n / 2; ++i)
      k[i] = -i;
    for (int i = n / 2; i < n; ++i)
      k[i] = n - i;
  } else {
    for (int i = 0; i <= n / 2; ++i)
      k[i] = -i;
    for (int i = n - 1, v = 1; i >= n - n / 2; --i, ++v)
      k[i] = v;
  }
  return k;
}

//! exp(−k² / w²) per index: one factor of a separable 2-D Gaussian in frequency.
std::vector<double> GaussFactor(const std::vector<double>& k, double w) {
  std::vector<double> g(k.size());
  for (std::size_t i = 0; i < k.size(); ++i)
    g[i] = std::exp(-k[i] * k[i] / (w * w));
  return g;
}

std::vector<double> PowMagnitude(const FftwComplexBuffer& b) {
  std::vector<double> out(b.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double m2 = b[i].real() * b[i].real() + b[i].imag() * b[i].imag();
    out[i] = std::pow(m2, 0.1);
  }
  return out;
}

//! PowMagnitude of the whole spectrum whose half `half` holds (the debug stages show all).
std::vector<double> PowMagnitudeOfHalf(const FftwComplexBuffer& half, int n) {
  auto full = FftwComplexBuffer::Uninitialised(n, n);
  ExpandHalfSpectrum(half, full);
  return PowMagnitude(full);
}

std::vector<double> Magnitude(const FftwComplexBuffer& b) {
  std::vector<double> out(b.size());
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = std::sqrt(b[i].real() * b[i].real() + b[i].imag() * b[i].imag());
  return out;
}

VortexOutput Values(std::vector<double> v) {
  VortexOutput out;
  out.values = std::move(v);
  return out;
}

VortexOutput Failure(std::string message) {
  VortexOutput out;
  out.message = std::move(message);
  return out;
}

bool KnownStage(std::string_view s) {
  namespace vs = vortex_stage;
  for (std::string_view k :
       {vs::kRho, vs::kTheta, vs::kIm, vs::kFdom, vs::kIm2, vs::kFdom2, vs::kD1, vs::kD2,
        vs::kOrient, vs::kQmap, vs::kPath, vs::kDir, vs::kQuad, vs::kFdom3}) {
    if (s == k) return true;
  }
  return s.empty();
}

}  // namespace

VortexOutput VortexDemodulate(int width, int height, std::span<const double> image,
                              std::span<const uint8_t> mask, double spike, int smoothing,
                              std::string_view stage) {
  namespace vs = vortex_stage;
  if (width <= 0 || width != height) return Failure("The vortex transform needs a square image.");
  const int n = width;
  const std::size_t cells = static_cast<std::size_t>(n) * n;
  if (image.size() < cells || mask.size() < cells)
    return Failure("The vortex transform needs an image and a mask of N x N pixels.");
  if (!KnownStage(stage)) return Failure("Unknown vortex stage \"" + std::string(stage) + "\".");

  const std::vector<double> kx = FrequencyIndex(n);
  const std::vector<double>& ky = kx;
  // 1. Frequency radius and angle.
  if (stage == vs::kRho || stage == vs::kTheta) {
    std::vector<double> out(cells);
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        out[static_cast<std::size_t>(y) * n + x] =
            stage == vs::kRho ? std::sqrt(kx[x] * kx[x] + ky[y] * ky[y]) : std::atan2(ky[y], kx[x]);
      }
    }
    return Values(std::move(out));
  }
  // 2. The image as the real part.
  if (stage == vs::kIm) return Values(std::vector<double>(image.begin(), image.begin() + cells));

  // The image and the mean-free image S are real: their transforms run as real-to-complex
  // and complex-to-real transforms on half spectra (F(−k) = conj F(k)), a third of the work
  // of a complex transform.
  FftwRealBuffer re(n, n);
  auto half = FftwComplexBuffer::Uninitialised(n, n / 2 + 1);
  const int halfCols = n / 2 + 1;
  FftwRealPlan2d forwardReal(re, half, FftDirection::kForward);
  FftwRealPlan2d backwardReal(re, half, FftDirection::kBackward);
  std::copy(image.begin(), image.begin() + cells, re.data());
  const double inv = 1.0 / static_cast<double>(cells);

  // 3. Spectrum, high-passed to remove the central spike.
  forwardReal.Execute(re, half);
  const double r = spike * n * 0.5;
  if (r > 0) {
    const std::vector<double> gx = GaussFactor(kx, r);
    for (int y = 0; y < n; ++y) {
      Complex* row = half.data() + static_cast<std::size_t>(y) * halfCols;
      for (int x = 0; x < halfCols; ++x)
        row[x] *= 1.0 - gx[x] * gx[y];
    }
  }
  if (stage == vs::kFdom) return Values(PowMagnitudeOfHalf(half, n));

  // 4. Back to the image; masked and mean-free: S, kept in `im2`.
  backwardReal.Execute(re, half);
  const double* const rd = re.data();
  double sum = 0;
  std::size_t count = 0;
  for (std::size_t i = 0; i < cells; ++i) {
    if (mask[i]) {
      sum += rd[i] * inv;
      ++count;
    }
  }
  if (count == 0) return Failure(kEmptyVortexMaskMessage);
  const double mean = sum / static_cast<double>(count);
  std::vector<double> im2(cells);
  for (std::size_t i = 0; i < cells; ++i) {
    const double value = mask[i] ? rd[i] * inv - mean : 0.0;
    im2[i] = value;
    re.data()[i] = value;
  }
  if (stage == vs::kIm2) return Values(std::move(im2));

  // 5. Its spectrum.
  forwardReal.Execute(re, half);
  if (stage == vs::kFdom2) return Values(PowMagnitudeOfHalf(half, n));
  re = FftwRealBuffer();

  // 6, 7. The two spiral-phase transforms: exp(iθ) = (kx + i ky) / ρ and its square (1 at
  // the zero frequency, where θ = atan2(0, 0) = 0), on the full spectrum of S. The 1 / N²
  // of the backward transforms is applied here.
  // The products are written out: they are the operations std::complex does for finite
  // values, without its checks for infinities.
  // W first holds the whole spectrum U of S, and is overwritten element by element.
  auto v = FftwComplexBuffer::Uninitialised(n, n);
  auto w = FftwComplexBuffer::Uninitialised(n, n);
  // One in-place complex plan per direction, executed on whichever buffer holds the data;
  // made before the data is written.
  FftwPlan2d forward(v, FftDirection::kForward);
  FftwPlan2d backward(v, FftDirection::kBackward);
  ExpandHalfSpectrum(half, w);
  half = FftwComplexBuffer();
  double* const vd = reinterpret_cast<double*>(v.data());
  double* const wd = reinterpret_cast<double*>(w.data());
  for (int y = 0; y < n; ++y) {
    const std::size_t base = static_cast<std::size_t>(y) * n;
    const double kyy = ky[y] * ky[y];
    for (int x = 0; x < n; ++x) {
      const double rho2 = kx[x] * kx[x] + kyy;
      double er = 1.0, ei = 0.0;
      if (rho2 > 0) {
        const double rho = std::sqrt(rho2);
        er = kx[x] / rho;
        ei = ky[y] / rho;
      }
      const std::size_t k = 2 * (base + x);
      const double ur = wd[k], ui = wd[k + 1];
      const double ver = (ur * er - ui * ei) * inv;
      const double vei = (ur * ei + ui * er) * inv;
      vd[k] = ver;
      vd[k + 1] = vei;
      wd[k] = ver * er - vei * ei;
      wd[k + 1] = ver * ei + vei * er;
    }
  }
  backward.Execute(v, v);
  if (stage == vs::kD1) return Values(Magnitude(v));
  backward.Execute(w, w);
  if (stage == vs::kD2) return Values(Magnitude(w));

  // 8. Orientation field Y = V² − W S (S real), kept in w.
  for (std::size_t i = 0; i < cells; ++i) {
    const double vr = v[i].real(), vi = v[i].imag(), sr = im2[i];
    w[i] = {vr * vr - vi * vi - w[i].real() * sr, 2 * vr * vi - w[i].imag() * sr};
  }
  // 9. Gaussian smoothing of the orientation field.
  if (smoothing > 0) {
    forward.Execute(w, w);
    const std::vector<double> gx = GaussFactor(kx, smoothing);
    for (int y = 0; y < n; ++y) {
      Complex* row = w.data() + static_cast<std::size_t>(y) * n;
      const double gy = gx[y] * inv;
      for (int x = 0; x < n; ++x)
        row[x] *= gx[x] * gy;
    }
    backward.Execute(w, w);
  }
  // 10, 11. Twice the orientation (in cycles after the division) and its quality.
  // The orientation takes the first N² doubles of W's own memory: element i is written
  // after elements 2i and 2i + 1 have been read, so nothing is overwritten before use.
  std::vector<double> quality(cells);
  double* const orient = reinterpret_cast<double*>(w.data());
  {
    // The quality is |Y| as std::abs gives it (hypot); the orientation leaves in cycles
    // unless the stage asks for the angle itself.
    const double cycle = stage == vs::kOrient ? 1.0 : 2 * M_PI;
    for (std::size_t i = 0; i < cells; ++i) {
      const double re = orient[2 * i], im = orient[2 * i + 1];
      orient[i] = std::atan2(im, re) / cycle;
      quality[i] = std::hypot(re, im);
    }
  }
  if (stage == vs::kOrient) return Values(std::vector<double>(orient, orient + cells));
  if (stage == vs::kQmap) return Values(std::move(quality));

  // 12. Unwrap the orientation into a continuous direction.
  std::vector<int32_t> order;
  std::vector<double> unwrapped = FloodFillUnwrap(std::span<const double>(orient, cells), quality,
                                                  n, stage == vs::kPath ? &order : nullptr);
  if (stage == vs::kPath) {
    std::vector<double> rank(cells, 0.0);
    for (std::size_t k = 0; k < order.size(); ++k)
      rank[static_cast<std::size_t>(order[k])] = static_cast<double>(k + 1);
    return Values(std::move(rank));
  }
  w = FftwComplexBuffer();
  quality = std::vector<double>();

  // 13, 14, 15. Direction β, the quadrature signal Re(exp(−iβ) V) and the phase of the
  // analytic signal S + i quad, which takes the place of the unwrapped direction it came from.
  const bool wantDir = stage == vs::kDir;
  const bool wantQuad = stage == vs::kQuad || stage == vs::kFdom3;
  std::vector<double> out(wantDir || wantQuad ? cells : 0);
  for (std::size_t i = 0; i < cells; ++i) {
    double beta = unwrapped[i] * kPi;
    if (beta > kPi) {
      beta -= kTwoPi;
    } else if (!(beta > -kPi)) {
      beta += kTwoPi;
    }
    if (wantDir) {
      out[i] = beta;
      continue;
    }
    const double quad = std::cos(beta) * v[i].real() + std::sin(beta) * v[i].imag();
    if (wantQuad) {
      out[i] = quad;
    } else {
      unwrapped[i] = std::atan2(quad, im2[i]);
    }
  }
  if (wantDir || stage == vs::kQuad) return Values(std::move(out));
  // The spectrum of the analytic signal, centred by (−1)^(x + y).
  if (stage == vs::kFdom3) {
    v = FftwComplexBuffer();
    FftwComplexBuffer a(n, n);
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * n + x;
        const Complex value(im2[i], out[i]);
        a[i] = ((x + y) & 1) ? -value : value;
      }
    }
    forward.Execute(a, a);
    return Values(PowMagnitude(a));
  }
  return Values(std::move(unwrapped));
}

int OrientationSmoothingWidth(int sliderPosition, int fftSize) {
  return static_cast<int>(sliderPosition * 0.01 * fftSize * 0.5);
}

bool MirrorVisibleInFft(const image::EllipseOutline& o, int n) {
  return o.centreY - o.radiusY >= 0 && o.centreX - o.radiusX >= 0 && o.centreX + o.radiusX <= n &&
         o.centreY + o.radiusY <= n;
}

std::vector<uint8_t> VortexMask(const image::EllipseOutline& outline,
                                const image::EllipseOutline& obstruction, int n) {
  std::vector<uint8_t> mask(static_cast<std::size_t>(n) * n, 0);
  for (int y = 0; y < n; ++y) {
    const image::PixelSpan in = image::InsideSpan(outline, y, 0, n);
    const image::PixelSpan hole = image::InsideSpan(obstruction, y, 0, n);
    uint8_t* row = mask.data() + static_cast<std::size_t>(y) * n;
    for (int x = in.begin; x < in.end; ++x)
      row[x] = hole.contains(x) ? 0 : 1;
  }
  return mask;
}

namespace {

// The check box caption and the stage name of each debug box; the last row (the wrapped
// phase) also stands for a value that is no box.
struct DebugBoxNames {
  VortexDebugBox box;
  const char* caption;
  const char* stage;
};
constexpr DebugBoxNames kDebugBoxNames[] = {
    {VortexDebugBox::kIm, "im", "im"},
    {VortexDebugBox::kIm2, "IM2", "im2"},
    {VortexDebugBox::kFdom, "log fdom", "fdom"},
    {VortexDebugBox::kFdom2, "log fdom2", "fdom2"},
    {VortexDebugBox::kOrient, "orient", "orient"},
    {VortexDebugBox::kFdom3, "fdom3", "fdom3"},
    {VortexDebugBox::kWrapped, "wrapped", "wrapped"},
};

const DebugBoxNames& NamesOf(VortexDebugBox box) {
  for (const DebugBoxNames& n : kDebugBoxNames)
    if (n.box == box) return n;
  return kDebugBoxNames[std::size(kDebugBoxNames) - 1];
}

}  // namespace

const char* VortexDebugCaption(VortexDebugBox box) {
  return NamesOf(box).caption;
}

const char* VortexDebugStage(VortexDebugBox box) {
  return NamesOf(box).stage;
}

VortexSurfaceResult ComputeVortexSurface(FftAnalysisState& state,
                                         const VortexSurfaceRequest& request,
                                         ProgressSink& progress) {
  VortexSurfaceResult result;
  if (!state.HasPreparedImage()) {
    result.nothingToDo = true;
    result.surface.message = kNoPreparedImageMessage;
    return result;
  }
  const int n = state.fftSize;
  const std::size_t cells = static_cast<std::size_t>(n) * n;
  const image::EllipseOutline& outline = request.outline;
  if (!MirrorVisibleInFft(outline, n)) {
    result.surface.message = kMirrorNotVisibleMessage;
    return result;
  }
  std::vector<uint8_t> mask = VortexMask(outline, request.obstruction, n);
  const int smoothing = OrientationSmoothingWidth(request.smoothingSlider, n);
  const double spike = state.spikeMaskRadius * 2.0 / n;

  // The debug boxes only add pictures; each runs the transform up to its stage.
  for (VortexDebugBox box :
       {VortexDebugBox::kIm, VortexDebugBox::kIm2, VortexDebugBox::kFdom, VortexDebugBox::kFdom2,
        VortexDebugBox::kOrient, VortexDebugBox::kFdom3}) {
    if (std::find(request.debugBoxes.begin(), request.debugBoxes.end(), box) ==
        request.debugBoxes.end())
      continue;
    const bool imageStage = box == VortexDebugBox::kIm || box == VortexDebugBox::kIm2;
    VortexOutput out = VortexDemodulate(n, n, state.preparedImage, mask, spike,
                                        imageStage ? 20 : smoothing, VortexDebugStage(box));
    if (!out.ok()) continue;
    VortexDebugOutput d;
    d.title = VortexDebugStage(box);
    d.image = GreyImage(out.values, n, n);
    d.values = std::move(out.values);
    result.debug.push_back(std::move(d));
  }

  VortexOutput wrapped =
      VortexDemodulate(n, n, state.preparedImage, mask, spike, smoothing, std::string_view());
  if (!wrapped.ok()) {
    result.surface.message = wrapped.message;
    return result;
  }
  mask = std::vector<uint8_t>();
  state.preparedImage = std::vector<double>();
  std::vector<double>& p = wrapped.values;
  if (std::find(request.debugBoxes.begin(), request.debugBoxes.end(), VortexDebugBox::kWrapped) !=
      request.debugBoxes.end()) {
    VortexDebugOutput d;
    d.title = VortexDebugStage(VortexDebugBox::kWrapped);
    d.values = p;
    d.image = GreyImage(p, n, n);
    result.debug.push_back(std::move(d));
  }
  if (request.ignoreRegions && !request.ignoreRegions->empty()) {
    const std::vector<uint8_t> ignore = request.ignoreRegions->Mask(n, n);
    for (std::size_t i = 0; i < cells; ++i) {
      if (ignore[i]) p[i] = 0;
    }
  }

  UnwrapResult unwrapped = UnwrapPhase(p, n, outline, request.obstruction, progress);
  if (!unwrapped.ok) {
    result.surface.message = unwrapped.message;
    return result;
  }
  p = std::vector<double>();
  const double spacing = request.mirror.fringeSpacing;
  if (spacing != 1) {
    for (double& v : unwrapped.unwrapped)
      v *= spacing;
  }
  result.unwrapErrors =
      CountUnwrapErrors(unwrapped.unwrapped, n, outline, request.obstruction, spacing);

  // Crop to the outline's box, both ends included, as the sidelobe road does.
  const int x0 = static_cast<int>(std::floor(outline.centreX - outline.radiusX));
  const int y0 = static_cast<int>(std::floor(outline.centreY - outline.radiusY));
  const int x1 = static_cast<int>(std::floor(outline.centreX + outline.radiusX));
  const int y1 = static_cast<int>(std::floor(outline.centreY + outline.radiusY));
  wavefront::LoadedWavefront& entry = result.surface.entry;
  entry.grid = CropField(unwrapped.unwrapped, n, x0, y0, x1, y1);
  unwrapped.unwrapped = std::vector<double>();
  entry.outline = outline;
  entry.outline.centreX -= x0;
  entry.outline.centreY -= y0;
  entry.outline.BuildPolyline();
  entry.obstruction = GridObstruction(request.obstruction, x0, y0, entry.outline, request.mirror);
  entry.name = request.documentPath + kVortexSuffix;

  optics::ZernikeCoefficients& fit = result.surface.fit;
  auto singular = [&result]() {
    result.surface = FftSurfaceResult();
    result.surface.message = kSingularSurfaceFitMessage;
    return result;
  };
  if (wavefront::FitZernikesToGrid(entry.grid, entry.outline, entry.obstruction, fit, progress) !=
      wavefront::FitStatus::kOk)
    return singular();

  // The sign of an interferogram's phase is not fixed by the picture; the spherical term
  // the conic implies tells which it is.
  const double conic = request.mirror.conic;
  if (conic != 0) {
    const int sZ = fit[8] > 0 ? 1 : (fit[8] < 0 ? -1 : 0);
    const int sC = conic < 0 ? -1 : 1;
    if (sZ != sC) {
      bool invert = state.invertAlways;
      if (!invert) {
        result.askedInversion = true;
        invert = request.askInvert && request.askInvert(kInvertQuestion);
      }
      if (invert) {
        state.invertAlways = true;
        result.inverted = true;
        for (double& v : entry.grid.values)
          v = -v;
      }
      if (wavefront::FitZernikesToGrid(entry.grid, entry.outline, entry.obstruction, fit,
                                       progress) != wavefront::FitStatus::kOk)
        return singular();
    }
  }
  result.surface.tiltReportLine = TiltReportLine(entry.name, fit);
  RemovePistonAndTilts(entry, fit, request.nullTermEnabled);
  return result;
}

}  // namespace qm::fourier
