#include "fourier/fringe_transform.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/text_format.h"
#include "fourier/vortex.h"
#include "image/ellipse_span.h"

namespace qm::fourier {

namespace {

// Bit patterns of doubles shifted by this keep the exponent and four mantissa bits.
constexpr int kBucketShift = 48;

std::size_t Cells(int n) {
  return static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
}

//! Columns [begin, end) of row y inside `outline` and not inside `obstruction` (margin 0),
//! as at most two runs, clipped to [0, width).
struct RowRuns {
  image::PixelSpan first, second;
};

RowRuns MirrorRuns(const image::EllipseOutline& outline, const image::EllipseOutline& obstruction,
                   int y, int width) {
  RowRuns runs;
  const image::PixelSpan in = image::InsideSpan(outline, y, 0, width);
  if (in.empty()) return runs;
  const image::PixelSpan hole = image::InsideSpan(obstruction, y, 0, width);
  if (hole.empty() || hole.end <= in.begin || hole.begin >= in.end) {
    runs.first = in;
    return runs;
  }
  runs.first = {in.begin, std::max(in.begin, hole.begin)};
  runs.second = {std::min(in.end, hole.end), in.end};
  return runs;
}

}  // namespace

bool IsLargeImageForFft(const image::EllipseOutline& outline) {
  return outline.radiusX > kLargeImageRadius;
}

bool CenterAndResize(image::Interferogram& igram, image::OutlineEditor& outlines, int resizeValue) {
  outlines.RememberOutlines();
  image::EditedOutline& m = outlines.mirror;
  image::EditedOutline& o = outlines.obstruction;
  const std::optional<image::CropResult> crop = igram.CropToOutline(m.outline, m.edgePoints);
  if (!crop) return false;
  image::ShiftOutlineWithImage(m.outline, m.edgePoints, -crop->originX, -crop->originY);
  image::ShiftOutlineWithImage(o.outline, o.edgePoints, -crop->originX, -crop->originY);
  outlines.regions.Translate(-crop->originX, -crop->originY);
  const std::optional<double> f = igram.ResizeToOutline(m.outline, resizeValue);
  if (!f) return false;
  image::ScaleOutlineWithImage(m.outline, m.edgePoints, *f);
  image::ScaleOutlineWithImage(o.outline, o.edgePoints, *f);
  outlines.regions.Scale(*f);
  return true;
}

std::string CenterAndResizeCaption(int resizeValue) {
  return CFormat(kCenterAndResizeCaptionFormat, resizeValue, resizeValue);
}

bool CanCenterAndResize(const image::EllipseOutline& outline, int resizeValue) {
  return outline.radiusX > resizeValue / 2;
}

image::Channel AdviseChannel(const raster::ArgbImage& image, image::Channel current,
                             const YesNoDecision& ask) {
  if (current != image::Channel::kAll || image.empty()) return current;
  uint64_t r = 0, g = 0, b = 0;
  for (raster::Argb p : image.pixels) {
    r += static_cast<uint64_t>(raster::RedOf(p));
    g += static_cast<uint64_t>(raster::GreenOf(p));
    b += static_cast<uint64_t>(raster::BlueOf(p));
  }
  const uint64_t n = image.pixels.size();
  const bool redRich = r / n > 50, greenRich = g / n > 50, blueRich = b / n > 50;
  image::Channel chosen = current;
  if (redRich && (!greenRich || !blueRich) && ask && ask(kRedChannelQuestion)) {
    chosen = image::Channel::kRed;
  }
  if (greenRich && (!redRich || !blueRich) && ask && ask(kGreenChannelQuestion)) {
    chosen = image::Channel::kGreen;
  }
  return chosen;
}

PreparedImage PrepareFringeImage(const raster::ArgbImage& image, image::Channel channel,
                                 const image::EllipseOutline& outline,
                                 const image::EllipseOutline& obstruction) {
  PreparedImage out;
  if (image.empty()) {
    out.message = kNoImageMessage;
    return out;
  }
  const int w = image.width, h = image.height;
  // Mean grey over the picture's mirror pixels, in integers as the grey values are.
  int64_t sum = 0, count = 0;
  for (int y = 0; y < h; ++y) {
    const RowRuns runs = MirrorRuns(outline, obstruction, y, w);
    for (const image::PixelSpan& run : {runs.first, runs.second}) {
      for (int x = run.begin; x < run.end; ++x)
        sum += image::Intensity(image.at(x, y), channel);
      count += std::max(0, run.end - run.begin);
    }
  }
  if (count == 0) {
    out.message = kNoMirrorPixelsMessage;
    return out;
  }
  const int mean = static_cast<int>(sum / count);
  const int n = std::max(w, h);
  out.size = n;
  out.mean = mean;
  out.values.assign(Cells(n), 0.0);
  // Every later step (the unwrap, the crop, the fit) takes the outline with margin 0, so
  // the image is masked with margin 0 too: a narrower mask would leave a ring of pixels at
  // the edge that the unwrap accepts but that hold no fringe signal.
  for (int y = 0; y < n; ++y) {
    const RowRuns runs = MirrorRuns(outline, obstruction, y, n);
    double* row = out.values.data() + static_cast<std::size_t>(y) * n;
    for (const image::PixelSpan& run : {runs.first, runs.second}) {
      for (int x = run.begin; x < run.end; ++x) {
        const int grey = (x < w && y < h) ? image::Intensity(image.at(x, y), channel) : 0;
        row[x] = static_cast<double>(grey - mean);
      }
    }
  }
  return out;
}

std::string ComputeSpectrum(FftAnalysisState& state, const raster::ArgbImage& image,
                            image::Channel channel, const image::EllipseOutline& outline,
                            const image::EllipseOutline& obstruction,
                            const FringeConditioning& conditioning) {
  PreparedImage prepared = PrepareFringeImage(image, channel, outline, obstruction);
  if (!prepared.ok()) return prepared.message;
  const int n = prepared.size;
  std::vector<uint8_t> support;
  if (conditioning.any()) {
    const std::vector<uint8_t> mask = VortexMask(outline, obstruction, n);
    support = ConditionFringeImage(prepared.values, n, mask, conditioning);
  }
  // The prepared image is real: a real-to-complex transform gives half of its spectrum (a
  // third of a complex transform's work), and the other half follows by symmetry.
  auto spectrum = FftwComplexBuffer::Uninitialised(n, n);
  {
    FftwRealBuffer real(n, n);
    auto half = FftwComplexBuffer::Uninitialised(n, n / 2 + 1);
    const FftwRealPlan2d plan(real, half, FftDirection::kForward);
    for (int r = 0; r < n; ++r) {
      const double* src = prepared.values.data() + static_cast<std::size_t>(r) * n;
      double* dst = real.data() + static_cast<std::size_t>(r) * n;
      // (−1)^(r + c) moves the zero frequency to the centre (N/2, N/2).
      for (int c = 0; c < n; ++c)
        dst[c] = ((r + c) & 1) ? -src[c] : src[c];
    }
    plan.Execute(real, half);
    ExpandHalfSpectrum(half, spectrum);
  }
  state.spectrumImage = SpectrumImage(spectrum);
  state.fftSize = n;
  state.spectrum = std::move(spectrum);
  state.preparedImage = std::move(prepared.values);
  state.preparedSupport = std::move(support);
  return {};
}

raster::ArgbImage SpectrumImage(const FftwComplexBuffer& spectrum) {
  const int rows = spectrum.rows(), cols = spectrum.cols();
  if (spectrum.empty()) return {};
  // The picture is GreyImage of |F|^0.2 = (re² + im²)^0.1, made without a power per pixel.
  // x ↦ pow(x, 0.1) is non-decreasing, so the extremes of the fifth roots are the roots of
  // the extremes of m = re² + im², and the grey level of an element is non-decreasing in m:
  // it is the number of thresholds at or below m, where threshold k is the smallest m whose
  // grey is k or more, found once by bisection over the ordered bit patterns of the doubles.
  // Every element gets exactly the grey the direct formula gives it.
  const std::size_t cells = spectrum.size();
  const double* s = reinterpret_cast<const double*>(spectrum.data());
  double mLo = std::numeric_limits<double>::infinity(), mHi = -mLo;
  for (std::size_t i = 0; i < cells; ++i) {
    const double m = s[2 * i] * s[2 * i] + s[2 * i + 1] * s[2 * i + 1];
    // m is never negative, so its root is finite exactly when m is.
    if (!std::isfinite(m)) continue;
    mLo = std::min(mLo, m);
    mHi = std::max(mHi, m);
  }
  raster::ArgbImage out(cols, rows, raster::MakeArgb(255, 0, 0, 0));
  const double lo = std::pow(mLo, 0.1), hi = std::pow(mHi, 0.1);
  if (!(hi > lo)) return out;
  const double scale = 255.0 / (hi - lo);
  auto grey = [lo, scale](double m) {
    return std::clamp(static_cast<int>((std::pow(m, 0.1) - lo) * scale), 0, 255);
  };
  // threshold[0] admits every finite m; a level no element reaches gets +infinity, and so
  // does the guard threshold[256].
  std::array<double, 257> threshold;
  threshold[0] = -std::numeric_limits<double>::infinity();
  threshold[256] = std::numeric_limits<double>::infinity();
  const uint64_t bitsLo = std::bit_cast<uint64_t>(mLo), bitsHi = std::bit_cast<uint64_t>(mHi);
  const int greyHi = grey(mHi);
  for (int k = 1; k < 256; ++k) {
    if (greyHi < k) {
      threshold[k] = std::numeric_limits<double>::infinity();
      continue;
    }
    // grey(bitsLo) = 0 < k ≤ grey(bitsHi): the smallest pattern reaching k is in (a, b].
    uint64_t a = bitsLo, b = bitsHi;
    while (b - a > 1) {
      const uint64_t mid = a + (b - a) / 2;
      if (grey(std::bit_cast<double>(mid)) >= k) {
        b = mid;
      } else {
        a = mid;
      }
    }
    threshold[k] = std::bit_cast<double>(b);
  }
  // A first guess from the exponent and four mantissa bits of m (a sixteenth of a binade):
  // the grey at the start of its bucket. The guess is then raised past the thresholds the
  // bucket holds, at most `span` of them, with no branch.
  const uint64_t keyLo = bitsLo >> kBucketShift, keyHi = bitsHi >> kBucketShift;
  std::vector<uint8_t> guess(static_cast<std::size_t>(keyHi - keyLo + 1));
  int span = 0;
  {
    int g = 0;
    for (uint64_t key = keyLo; key <= keyHi; ++key) {
      const double start = key == keyLo ? mLo : std::bit_cast<double>(key << kBucketShift);
      while (threshold[static_cast<std::size_t>(g + 1)] <= start)
        ++g;
      guess[static_cast<std::size_t>(key - keyLo)] = static_cast<uint8_t>(g);
      const double end = std::bit_cast<double>(((key + 1) << kBucketShift) - 1);
      int top = g;
      while (threshold[static_cast<std::size_t>(top + 1)] <= end)
        ++top;
      span = std::max(span, top - g);
    }
  }
  for (std::size_t i = 0; i < cells; ++i) {
    const double m = s[2 * i] * s[2 * i] + s[2 * i + 1] * s[2 * i + 1];
    int g = 0;
    if (std::isfinite(m) && span <= 8) {
      g = guess[static_cast<std::size_t>((std::bit_cast<uint64_t>(m) >> kBucketShift) - keyLo)];
      for (int k = 0; k < span; ++k)
        g += threshold[static_cast<std::size_t>(g + 1)] <= m ? 1 : 0;
    } else if (std::isfinite(m)) {
      // Levels packed closely (a nearly flat spectrum): a binary search of the thresholds.
      for (int step = 128; step > 0; step >>= 1)
        g += threshold[static_cast<std::size_t>(g + step)] <= m ? step : 0;
    }
    out.pixels[i] = raster::MakeArgb(255, g, g, g);
  }
  return out;
}

raster::ArgbImage GreyImage(std::span<const double> values, int width, int height) {
  if (width <= 0 || height <= 0 || values.size() < static_cast<std::size_t>(width) * height)
    return {};
  raster::ArgbImage out(width, height, raster::MakeArgb(255, 0, 0, 0));
  const std::size_t cells = static_cast<std::size_t>(width) * height;
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  for (std::size_t i = 0; i < cells; ++i) {
    if (!std::isfinite(values[i])) continue;
    lo = std::min(lo, values[i]);
    hi = std::max(hi, values[i]);
  }
  if (!(hi > lo)) return out;
  const double scale = 255.0 / (hi - lo);
  for (std::size_t i = 0; i < cells; ++i) {
    const double v = values[i];
    const int g = std::isfinite(v) ? std::clamp(static_cast<int>((v - lo) * scale), 0, 255) : 0;
    out.pixels[i] = raster::MakeArgb(255, g, g, g);
  }
  return out;
}

std::vector<double> InverseFftMagnitude(const FftAnalysisState& state) {
  if (!state.HasSpectrum()) return {};
  const int n = state.fftSize;
  FftwComplexBuffer work(n, n);
  std::copy(state.spectrum.data(), state.spectrum.data() + state.spectrum.size(), work.data());
  {
    FftwPlan2d plan(work, FftDirection::kBackward);
    plan.Execute();
  }
  std::vector<double> out(work.size());
  const double scale = 1.0 / (static_cast<double>(n) * n);
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = std::abs(work[i]) * scale;
  return out;
}

void StepSpikeMaskRadius(FftAnalysisState& state, int spinDelta) {
  state.spikeMaskRadius = std::max(0, state.spikeMaskRadius - spinDelta);
}

std::string SpikeMaskText(int spikeMaskRadius, double zoom, int fftSize) {
  const double v = fftSize > 0 ? 2.0 * spikeMaskRadius * zoom / fftSize : 0.0;
  return CFormat("%4.4lf", v);
}

}  // namespace qm::fourier
