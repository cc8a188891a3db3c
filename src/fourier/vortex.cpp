#include "fourier/vortex.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <iterator>
#include <numbers>

#include "base/fftw.h"
#include "fourier/seam_rejoin.h"
#include "fourier/tilt_report.h"
#include "image/ellipse_span.h"
#include "wavefront/grid_fit.h"

namespace qm::fourier {

namespace {

using Complex = std::complex<double>;

// π and 2π cut after the twelfth decimal, not std::numbers::pi: the direction β is scaled
// and wrapped with them, and the wrapped phase depends on them in its last digits.
constexpr double kBetaPi = 3.141592653589;
constexpr double kBetaTwoPi = 6.283185307178;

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

VortexOutput Failure(std::string message) {
  VortexOutput out;
  out.message = std::move(message);
  return out;
}

//! The message for inputs VortexDemodulate cannot work on; empty when they are fine.
std::string InputProblem(int width, int height, std::size_t imageSize, std::size_t maskSize) {
  if (width <= 0 || width != height) return "The vortex transform needs a square image.";
  const std::size_t cells = static_cast<std::size_t>(width) * width;
  if (imageSize < cells || maskSize < cells)
    return "The vortex transform needs an image and a mask of N x N pixels.";
  return {};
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

//! Hands `stage` to the sink when it wants it; `make` computes the array only then.
template <typename Make>
void Report(VortexStageSink& stages, std::string_view stage, Make&& make) {
  if (stages.Wants(stage)) stages.Take(stage, make());
}

//! Keeps the one stage a caller of the named-stage form asked for.
class OneStage final : public VortexStageSink {
 public:
  explicit OneStage(std::string_view stage) : stage_(stage) {}
  bool Wants(std::string_view stage) const override { return !stage_.empty() && stage == stage_; }
  void Take(std::string_view, std::span<const double> values) override {
    values_.assign(values.begin(), values.end());
    taken_ = true;
  }
  bool taken() const { return taken_; }
  std::vector<double>& values() { return values_; }

 private:
  std::string_view stage_;
  std::vector<double> values_;
  bool taken_ = false;
};

//! The stages of the checked debug boxes, handed out in the boxes' order.
class DebugBoxStages final : public VortexStageSink {
 public:
  explicit DebugBoxStages(const std::vector<VortexDebugBox>& checked) {
    for (int i = 0; i < kSlots; ++i) {
      slots_[i].wanted = std::find(checked.begin(), checked.end(), kStageBoxes[i]) != checked.end();
    }
  }

  bool Wants(std::string_view stage) const override {
    const int i = IndexOf(stage);
    return i >= 0 && slots_[i].wanted;
  }

  void Take(std::string_view stage, std::span<const double> values) override {
    const int i = IndexOf(stage);
    if (i < 0 || !slots_[i].wanted) return;
    slots_[i].values.assign(values.begin(), values.end());
    slots_[i].taken = true;
  }

  //! One output per stage taken, with its grey picture of n × n pixels.
  std::vector<VortexDebugOutput> Outputs(int n) {
    std::vector<VortexDebugOutput> outputs;
    for (int i = 0; i < kSlots; ++i) {
      if (!slots_[i].taken) continue;
      VortexDebugOutput d;
      d.title = VortexDebugStage(kStageBoxes[i]);
      d.image = GreyImage(slots_[i].values, n, n);
      d.values = std::move(slots_[i].values);
      outputs.push_back(std::move(d));
    }
    return outputs;
  }

 private:
  // The boxes of the group whose stage the demodulation makes, in the group's order; the
  // wrapped phase is its result.
  static constexpr VortexDebugBox kStageBoxes[] = {VortexDebugBox::kIm,     VortexDebugBox::kIm2,
                                                   VortexDebugBox::kFdom,   VortexDebugBox::kFdom2,
                                                   VortexDebugBox::kOrient, VortexDebugBox::kFdom3};
  static constexpr int kSlots = static_cast<int>(std::size(kStageBoxes));

  struct Slot {
    bool wanted = false;
    bool taken = false;
    std::vector<double> values;
  };

  static int IndexOf(std::string_view stage) {
    for (int i = 0; i < kSlots; ++i) {
      if (stage == VortexDebugStage(kStageBoxes[i])) return i;
    }
    return -1;
  }

  Slot slots_[kSlots];
};

}  // namespace

VortexOutput VortexDemodulate(int width, int height, std::span<const double> image,
                              std::span<const uint8_t> mask, double spike, int smoothing,
                              VortexStageSink& stages) {
  namespace vs = vortex_stage;
  if (std::string problem = InputProblem(width, height, image.size(), mask.size());
      !problem.empty())
    return Failure(std::move(problem));
  const int n = width;
  const std::size_t cells = static_cast<std::size_t>(n) * n;

  const std::vector<double> kx = FrequencyIndex(n);
  const std::vector<double>& ky = kx;
  // 1. Frequency radius and angle.
  auto overFrequencies = [&](auto f) {
    std::vector<double> out(cells);
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x)
        out[static_cast<std::size_t>(y) * n + x] = f(kx[x], ky[y]);
    }
    return out;
  };
  Report(stages, vs::kRho, [&] {
    return overFrequencies([](double u, double v) { return std::sqrt(u * u + v * v); });
  });
  Report(stages, vs::kTheta,
         [&] { return overFrequencies([](double u, double v) { return std::atan2(v, u); }); });
  // 2. The image as the real part.
  Report(stages, vs::kIm, [&] { return image.first(cells); });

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
  Report(stages, vs::kFdom, [&] { return PowMagnitudeOfHalf(half, n); });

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
  Report(stages, vs::kIm2, [&] { return std::span<const double>(im2); });

  // 5. Its spectrum.
  forwardReal.Execute(re, half);
  Report(stages, vs::kFdom2, [&] { return PowMagnitudeOfHalf(half, n); });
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
  Report(stages, vs::kD1, [&] { return Magnitude(v); });
  backward.Execute(w, w);
  Report(stages, vs::kD2, [&] { return Magnitude(w); });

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
  // 10, 11. Twice the orientation, in cycles, and its quality |Y| as std::abs gives it
  // (hypot). The orientation takes the first N² doubles of W's own memory: element i is
  // written after elements 2i and 2i + 1 have been read, so nothing is overwritten before use.
  std::vector<double> quality(cells);
  double* const orient = reinterpret_cast<double*>(w.data());
  {
    // The "orient" stage shows the angle itself, in radians.
    std::vector<double> angle(stages.Wants(vs::kOrient) ? cells : 0);
    const bool keepAngle = !angle.empty();
    for (std::size_t i = 0; i < cells; ++i) {
      const double re = orient[2 * i], im = orient[2 * i + 1];
      const double a = std::atan2(im, re);
      if (keepAngle) angle[i] = a;
      orient[i] = a / (2 * std::numbers::pi);
      quality[i] = std::hypot(re, im);
    }
    Report(stages, vs::kOrient, [&] { return std::span<const double>(angle); });
  }
  Report(stages, vs::kQmap, [&] { return std::span<const double>(quality); });

  // 12. Unwrap the orientation into a continuous direction.
  std::vector<int32_t> order;
  std::vector<double> unwrapped = FloodFillUnwrap(std::span<const double>(orient, cells), quality,
                                                  n, stages.Wants(vs::kPath) ? &order : nullptr);
  Report(stages, vs::kPath, [&] {
    std::vector<double> rank(cells, 0.0);
    for (std::size_t k = 0; k < order.size(); ++k)
      rank[static_cast<std::size_t>(order[k])] = static_cast<double>(k + 1);
    return rank;
  });
  order = std::vector<int32_t>();
  w = FftwComplexBuffer();
  quality = std::vector<double>();

  // 13, 14, 15. Direction β, the quadrature signal Re(exp(−iβ) V) and the phase of the
  // analytic signal S + i quad, which takes the place of the unwrapped direction it came from.
  std::vector<double> dir(stages.Wants(vs::kDir) ? cells : 0);
  std::vector<double> quad(stages.Wants(vs::kQuad) || stages.Wants(vs::kFdom3) ? cells : 0);
  const bool keepDir = !dir.empty(), keepQuad = !quad.empty();
  for (std::size_t i = 0; i < cells; ++i) {
    double beta = unwrapped[i] * kBetaPi;
    if (beta > kBetaPi) {
      beta -= kBetaTwoPi;
    } else if (!(beta > -kBetaPi)) {
      beta += kBetaTwoPi;
    }
    if (keepDir) dir[i] = beta;
    const double q = std::cos(beta) * v[i].real() + std::sin(beta) * v[i].imag();
    if (keepQuad) quad[i] = q;
    unwrapped[i] = std::atan2(q, im2[i]);
  }
  v = FftwComplexBuffer();
  Report(stages, vs::kDir, [&] { return std::span<const double>(dir); });
  Report(stages, vs::kQuad, [&] { return std::span<const double>(quad); });
  // The spectrum of the analytic signal, centred by (−1)^(x + y).
  Report(stages, vs::kFdom3, [&] {
    FftwComplexBuffer a(n, n);
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * n + x;
        const Complex value(im2[i], quad[i]);
        a[i] = ((x + y) & 1) ? -value : value;
      }
    }
    forward.Execute(a, a);
    return PowMagnitude(a);
  });

  VortexOutput out;
  out.values = std::move(unwrapped);
  return out;
}

VortexOutput VortexDemodulate(int width, int height, std::span<const double> image,
                              std::span<const uint8_t> mask, double spike, int smoothing,
                              std::string_view stage) {
  if (std::string problem = InputProblem(width, height, image.size(), mask.size());
      !problem.empty())
    return Failure(std::move(problem));
  if (!KnownStage(stage)) return Failure("Unknown vortex stage \"" + std::string(stage) + "\".");
  OneStage one(stage);
  VortexOutput out = VortexDemodulate(width, height, image, mask, spike, smoothing, one);
  // A stage before a failure was made all the same.
  if (one.taken()) {
    out.message.clear();
    out.values = std::move(one.values());
  }
  return out;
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
  // Fringes continued past the outline are demodulated with the mirror (a mask without a
  // mirror pixel still fails below).
  if (state.preparedSupport.size() == cells &&
      std::find(mask.begin(), mask.end(), uint8_t{1}) != mask.end()) {
    for (std::size_t i = 0; i < cells; ++i)
      mask[i] |= state.preparedSupport[i];
  }
  const int smoothing = OrientationSmoothingWidth(request.smoothingSlider, n);
  const double spike = state.spikeMaskRadius * 2.0 / n;

  // The debug boxes only add pictures, collected on the way to the wrapped phase.
  DebugBoxStages debugStages(request.debugBoxes);
  VortexOutput wrapped =
      VortexDemodulate(n, n, state.preparedImage, mask, spike, smoothing, debugStages);
  result.debug = debugStages.Outputs(n);
  if (!wrapped.ok()) {
    result.surface.message = wrapped.message;
    return result;
  }
  mask = std::vector<uint8_t>();
  state.preparedImage = std::vector<double>();
  state.preparedSupport = std::vector<uint8_t>();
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
  if (request.rejoinSeams)
    result.surface.seams =
        RejoinUnwrappedSeams(unwrapped.unwrapped, n, outline, request.obstruction);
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
  const double conicZ8 = conic * request.mirror.nullPerConic;
  // Inverts the grid when asked to, then fits it again.
  const auto refit = [&](bool invert) {
    if (invert) {
      result.inverted = true;
      for (double& v : entry.grid.values)
        v = -v;
    }
    return wavefront::FitZernikesToGrid(entry.grid, entry.outline, entry.obstruction, fit,
                                        progress) == wavefront::FitStatus::kOk;
  };
  if (conic != 0 && std::fabs(fit[8]) < kSignDecisionRatio * std::fabs(conicZ8)) {
    // Too little spherical to tell: the latch keeps what the user chose before.
    result.signDecided = false;
    if (state.invertAlways && !refit(true)) return singular();
  } else if (conic != 0) {
    const int sZ = fit[8] > 0 ? 1 : (fit[8] < 0 ? -1 : 0);
    const int sC = conic < 0 ? -1 : 1;
    if (sZ != sC) {
      bool invert = state.invertAlways;
      if (!invert) {
        result.askedInversion = true;
        invert = request.askInvert && request.askInvert(kInvertQuestion);
      }
      if (invert) state.invertAlways = true;
      if (!refit(invert)) return singular();
    }
  }
  result.surface.tiltReportLine = TiltReportLine(entry.name, fit);
  RemovePistonAndTilts(entry, fit, request.nullTermEnabled);
  return result;
}

}  // namespace qm::fourier
