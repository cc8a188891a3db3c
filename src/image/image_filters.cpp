#include "image/image_filters.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "base/fftw.h"

namespace qm::image {
namespace {

using raster::Argb;
using raster::ArgbImage;

std::size_t PixelCount(const ArgbImage& image) {
  return static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
}

// The intensity of every pixel by the channel rule, one pass over the pixel buffer.
std::vector<uint8_t> IntensityPlane(const ArgbImage& image, Channel channel) {
  std::vector<uint8_t> plane(PixelCount(image));
  const Argb* px = image.pixels.data();
  for (std::size_t i = 0; i < plane.size(); ++i)
    plane[i] = static_cast<uint8_t>(Intensity(px[i], channel));
  return plane;
}

ArgbImage GreyImage(int width, int height, const std::vector<uint8_t>& values) {
  ArgbImage out(width, height);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const Argb v = values[i];
    out.pixels[i] = 0xFF000000u | (v << 16) | (v << 8) | v;
  }
  return out;
}

// trunc(sum / weightSum) for a weighted mean of integer intensities. The quotient carries
// rounding errors of about 1e-13; where the exact mean is a whole number (every uniform
// area) the plain quotient falls just below it about half the time and truncation would
// lose a grey level, so repeated smoothing would darken a flat image step by step. The
// slack lifts those values back; it is far above the rounding error and far below any
// genuine fraction of a grey level a 121-pixel window of 0 … 255 values makes.
int TruncatedMean(double sum, double weightSum) {
  constexpr double kSlack = 1e-9;
  return static_cast<int>(sum / weightSum + kSlack);
}

// The weighted window sum shared by every sampler. `Source` gives width(), height(),
// Value(x, y) (intensity of an image pixel) and Allowed(x, y) (the outline rule). The
// taps are summed in the kernel's tap order so that the fast paths, which add the same
// products in the same order, give the same bits.
template <class Source>
int SmoothCore(const Source& s, int x, int y, const GaussKernel& kernel) {
  const int w = s.width(), h = s.height();
  const bool own = x >= 0 && y >= 0 && x < w && y < h;
  if (x <= 0 || y <= 0 || x > w || y > h) return own ? s.Value(x, y) : 0;
  double sum = 0, weightSum = 0;
  for (const KernelTap& t : kernel.taps) {
    const int px = x + t.dx, py = y + t.dy;
    if (px < 0 || py < 0 || px >= w || py >= h) continue;
    if (!s.Allowed(px, py)) continue;
    sum += t.weight * s.Value(px, py);
    weightSum += t.weight;
  }
  if (weightSum > 0) return TruncatedMean(sum, weightSum);
  return own ? s.Value(x, y) : 0;
}

// Reads the image itself: nothing copied, the outline asked per pixel.
struct DirectSource {
  const ArgbImage& image;
  Channel channel;
  const OutlineShape* insideOnly;
  int width() const { return image.width; }
  int height() const { return image.height; }
  int Value(int x, int y) const { return Intensity(image.at(x, y), channel); }
  bool Allowed(int x, int y) const {
    return insideOnly == nullptr || insideOnly->IsInside(x, y, 0);
  }
};

// Reads a sampler's intensity plane and inside mask.
struct PlaneSource {
  int w, h;
  const double* plane;
  const uint8_t* inside;  // nullptr without an outline rule
  int width() const { return w; }
  int height() const { return h; }
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
  }
  int Value(int x, int y) const { return static_cast<int>(plane[Index(x, y)]); }
  bool Allowed(int x, int y) const { return inside == nullptr || inside[Index(x, y)] != 0; }
};

// Frequency-domain filtering shared by Average Removal and Blur.
ArgbImage FrequencyFilter(const ArgbImage& image, Channel channel, bool blur) {
  if (image.empty()) return {};
  const int n = std::max(image.width, image.height);
  FftwComplexBuffer data(n, n);
  const FftwPlan2d forward(data, FftDirection::kForward);
  const FftwPlan2d backward(data, FftDirection::kBackward);

  // The padding is opaque black, intensity 0 in every channel: the buffer's zeros.
  // Negating every element of odd row + column moves the zero frequency to the centre.
  std::complex<double>* d = data.data();
  for (int r = 0; r < image.height; ++r) {
    const Argb* row = image.pixels.data() + static_cast<std::size_t>(r) * image.width;
    std::complex<double>* out = d + static_cast<std::size_t>(r) * n;
    for (int c = 0; c < image.width; ++c) {
      const double v = Intensity(row[c], channel);
      out[c] = ((r + c) & 1) != 0 ? -v : v;
    }
  }
  forward.Execute();

  if (blur) {
    // ρ² is the same for rows r and n − r and for columns c and n − c (|r − n/2| is the
    // same whole or half number, exactly), so each factor is computed once and used for
    // up to four coefficients.
    const double half = n / 2.0;
    std::vector<double> across(static_cast<std::size_t>(n));
    for (int c = 0; c < n; ++c) {
      const double u = (c - half) / half;
      across[static_cast<std::size_t>(c)] = u * u;
    }
    std::vector<double> factor(static_cast<std::size_t>(n));
    auto apply = [&](int row) {
      std::complex<double>* line = d + static_cast<std::size_t>(row) * n;
      for (int c = 0; c < n; ++c)
        line[c] *= factor[static_cast<std::size_t>(c)];
    };
    for (int r = 0; 2 * r <= n; ++r) {
      const double v = (r - half) / half;
      const double v2 = v * v;
      for (int c = 0; 2 * c <= n; ++c) {
        const double rho = std::sqrt(v2 + across[static_cast<std::size_t>(c)]);
        const double f = std::exp(-kBlurGaussFactor * (rho * rho));
        factor[static_cast<std::size_t>(c)] = f;
        if (c > 0) factor[static_cast<std::size_t>(n - c)] = f;
      }
      apply(r);
      if (r > 0 && n - r != r) apply(n - r);
    }
  } else {
    // Row n/2, column n/2 for even n; (n² + n) / 2 is trunc(n²/2 + n/2) for every n.
    const std::size_t nn = static_cast<std::size_t>(n);
    d[(nn * nn + nn) / 2] = 0;
  }

  backward.Execute();
  const double scale = static_cast<double>(n) * static_cast<double>(n);
  ArgbImage out(n, n);
  for (int r = 0; r < n; ++r) {
    const std::complex<double>* row = d + static_cast<std::size_t>(r) * n;
    Argb* dst = out.pixels.data() + static_cast<std::size_t>(r) * n;
    for (int c = 0; c < n; ++c) {
      const double re = ((r + c) & 1) != 0 ? -row[c].real() : row[c].real();
      const double v = re / scale;
      // Clamp before the conversion so that no value is out of the int range.
      dst[c] = GreyPixel(v <= 0 ? 0 : v >= 255 ? 255 : static_cast<int>(v));
    }
  }
  return out;
}

}  // namespace

const char* FilterHistoryText(FilterKind kind) {
  switch (kind) {
    case FilterKind::kGaussian:
      return kGaussianHistoryText;
    case FilterKind::kContrastEnhance:
      return kContrastEnhanceHistoryText;
    case FilterKind::kGrayShade:
      return kGrayShadeHistoryText;
    case FilterKind::kLaplacian:
      return kLaplacianHistoryText;
    case FilterKind::kAverageRemoval:
    case FilterKind::kBlur:
      break;
  }
  return kLowPassHistoryText;
}

Argb GreyPixel(int value) {
  const Argb v = static_cast<Argb>(std::clamp(value, 0, 255));
  return 0xFF000000u | (v << 16) | (v << 8) | v;
}

// ---- SmoothingSampler ---------------------------------------------------------------------

SmoothingSampler::SmoothingSampler(const ArgbImage& image, Channel channel,
                                   const OutlineShape* insideOnly)
    : width_(image.empty() ? 0 : image.width), height_(image.empty() ? 0 : image.height) {
  const std::size_t count = PixelCount(image);
  if (image.empty()) return;
  plane_.resize(count);
  const Argb* px = image.pixels.data();
  for (std::size_t i = 0; i < count; ++i)
    plane_[i] = Intensity(px[i], channel);
  if (insideOnly == nullptr) return;

  inside_.resize(count);
  const std::size_t stride = static_cast<std::size_t>(width_) + 1;
  insideSum_.assign(stride * (static_cast<std::size_t>(height_) + 1), 0);
  for (int y = 0; y < height_; ++y) {
    uint32_t rowCount = 0;
    for (int x = 0; x < width_; ++x) {
      const bool in = insideOnly->IsInside(x, y, 0);
      inside_[Index(x, y)] = in ? 1 : 0;
      rowCount += in ? 1 : 0;
      insideSum_[(y + 1) * stride + (x + 1)] = insideSum_[y * stride + (x + 1)] + rowCount;
    }
  }
}

uint32_t SmoothingSampler::InsideCount(int x, int y, int k) const {
  // Pixels inside the outline in the (2k + 1)² square about (x, y), which holds the
  // kernel's disc; the caller keeps the square inside the image.
  const std::size_t stride = static_cast<std::size_t>(width_) + 1;
  const std::size_t x0 = x - k, x1 = x + k + 1, y0 = y - k, y1 = y + k + 1;
  return insideSum_[y1 * stride + x1] - insideSum_[y0 * stride + x1] -
         insideSum_[y1 * stride + x0] + insideSum_[y0 * stride + x0];
}

int SmoothingSampler::SmoothedIntensity(int x, int y, const GaussKernel& kernel) const {
  const int k = kernel.halfSize;
  // A window wholly inside the image needs no test per tap when it is wholly inside the
  // outline too (every tap counts) or wholly outside it (none does: the pixel's own value).
  if (x >= k && y >= k && x < width_ - k && y < height_ - k && x > 0 && y > 0) {
    const std::size_t centre = Index(x, y);
    bool allTaps = inside_.empty();
    if (!allTaps) {
      const uint32_t side = static_cast<uint32_t>(2 * k + 1);
      const uint32_t n = InsideCount(x, y, k);
      if (n == 0) return static_cast<int>(plane_[centre]);
      allTaps = n == side * side;
    }
    if (allTaps) {
      const double* c = plane_.data() + centre;
      double sum = 0;
      for (const KernelTap& t : kernel.taps)
        sum += t.weight * c[static_cast<std::ptrdiff_t>(t.dy) * width_ + t.dx];
      return TruncatedMean(sum, kernel.totalWeight);
    }
  }
  const PlaneSource source{width_, height_, plane_.data(),
                           inside_.empty() ? nullptr : inside_.data()};
  return SmoothCore(source, x, y, kernel);
}

namespace {

// Two doubles as one value (GCC/Clang vector extensions): SSE2 on x86-64, NEON on ARM,
// lane by lane in IEEE arithmetic.
typedef double Double2 __attribute__((vector_size(16)));

Double2 LoadDouble2(const double* p) {
  Double2 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Window sums of the columns x0 … x1 − 1 of one row, every tap counted: acc[x] receives
// the taps' products in tap order, exactly as SmoothCore adds them, so the results are
// bit-identical; sixteen columns at a time keep eight additions independent.
void AccumulateRow(const GaussKernel& kernel, const double* const* tapRows, int x0, int x1,
                   double* acc) {
  const std::size_t taps = kernel.taps.size();
  int x = x0;
  for (; x + 16 <= x1; x += 16) {
    // Eight named accumulators stay in registers (an array of them would not).
    Double2 a0 = {}, a1 = {}, a2 = {}, a3 = {}, a4 = {}, a5 = {}, a6 = {}, a7 = {};
    for (std::size_t t = 0; t < taps; ++t) {
      const double w = kernel.taps[t].weight;
      const Double2 wv = {w, w};
      const double* src = tapRows[t] + x;
      a0 += wv * LoadDouble2(src);
      a1 += wv * LoadDouble2(src + 2);
      a2 += wv * LoadDouble2(src + 4);
      a3 += wv * LoadDouble2(src + 6);
      a4 += wv * LoadDouble2(src + 8);
      a5 += wv * LoadDouble2(src + 10);
      a6 += wv * LoadDouble2(src + 12);
      a7 += wv * LoadDouble2(src + 14);
    }
    const Double2 sums[8] = {a0, a1, a2, a3, a4, a5, a6, a7};
    std::memcpy(acc + x, sums, sizeof sums);
  }
  for (; x < x1; ++x) {
    double sum = 0;
    for (std::size_t t = 0; t < taps; ++t)
      sum += kernel.taps[t].weight * tapRows[t][x];
    acc[x] = sum;
  }
}

}  // namespace

ArgbImage SmoothingSampler::SmoothedImage(const GaussKernel& kernel) const {
  if (width_ <= 0 || height_ <= 0) return {};
  ArgbImage out(width_, height_);
  const int k = kernel.halfSize;
  const int x0 = std::max(k, 1), x1 = width_ - k;  // columns whose window is in the image
  const uint32_t side = static_cast<uint32_t>(2 * k + 1);
  std::vector<double> acc(static_cast<std::size_t>(width_));
  std::vector<const double*> tapRows(kernel.taps.size());
  for (int y = 0; y < height_; ++y) {
    const bool fastRow = y >= k && y > 0 && y < height_ - k && x0 < x1;
    if (fastRow) {
      for (std::size_t t = 0; t < tapRows.size(); ++t)
        tapRows[t] = plane_.data() + Index(0, y + kernel.taps[t].dy) + kernel.taps[t].dx;
      AccumulateRow(kernel, tapRows.data(), x0, x1, acc.data());
    }
    Argb* dst = out.pixels.data() + Index(0, y);
    for (int x = 0; x < width_; ++x) {
      int v;
      if (fastRow && x >= x0 && x < x1) {
        const uint32_t n = inside_.empty() ? side * side : InsideCount(x, y, k);
        if (n == side * side)
          v = TruncatedMean(acc[static_cast<std::size_t>(x)], kernel.totalWeight);
        else if (n == 0)
          v = static_cast<int>(plane_[Index(x, y)]);
        else
          v = SmoothedIntensity(x, y, kernel);
      } else {
        v = SmoothedIntensity(x, y, kernel);
      }
      dst[x] = GreyPixel(v);
    }
  }
  return out;
}

int SmoothedIntensity(const ArgbImage& image, Channel channel, int x, int y,
                      const GaussKernel& kernel, const OutlineShape* insideOnly) {
  if (image.empty()) return 0;
  return SmoothCore(DirectSource{image, channel, insideOnly}, x, y, kernel);
}

// ---- Filters ------------------------------------------------------------------------------

ArgbImage GaussianFilter(const ArgbImage& image, Channel channel, const GaussKernel& kernel,
                         const OutlineShape* insideOnly) {
  if (image.empty()) return {};
  return SmoothingSampler(image, channel, insideOnly).SmoothedImage(kernel);
}

ArgbImage GrayShadeFilter(const ArgbImage& image, Channel channel) {
  if (image.empty()) return {};
  return GreyImage(image.width, image.height, IntensityPlane(image, channel));
}

FilterResult ContrastEnhanceFilter(const ArgbImage& image, Channel channel) {
  FilterResult result;
  if (image.empty()) return result;
  std::vector<uint8_t> values = IntensityPlane(image, channel);
  const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
  const int m = *lo, range = *hi - *lo;
  if (range == 0) return result;  // one intensity: nothing to stretch
  uint8_t table[256] = {};
  for (int i = m; i <= m + range; ++i)
    table[i] = static_cast<uint8_t>((i - m) * 255 / range);
  for (uint8_t& v : values)
    v = table[v];
  result.changed = true;
  result.image = GreyImage(image.width, image.height, values);
  result.historyText = kContrastEnhanceHistoryText;
  return result;
}

ArgbImage LaplacianFilter(const ArgbImage& image) {
  if (image.empty()) return {};
  ArgbImage out = image;  // the outermost rows and columns keep their pixels
  const int w = image.width;
  for (int y = 1; y + 1 < image.height; ++y) {
    const Argb* up = image.pixels.data() + static_cast<std::size_t>(y - 1) * w;
    const Argb* mid = up + w;
    const Argb* down = mid + w;
    Argb* dst = out.pixels.data() + static_cast<std::size_t>(y) * w;
    for (int x = 1; x + 1 < w; ++x) {
      // Unsigned words wrap exactly like the signed 32-bit sum they stand for.
      const uint32_t s = up[x - 1] + up[x] + up[x + 1] + mid[x - 1] + mid[x + 1] + down[x - 1] +
                         down[x] + down[x + 1] - 8u * mid[x];
      dst[x] = s | 0xFF000000u;
    }
  }
  return out;
}

ArgbImage AverageRemovalFilter(const ArgbImage& image, Channel channel) {
  return FrequencyFilter(image, channel, false);
}

ArgbImage BlurFilter(const ArgbImage& image, Channel channel) {
  return FrequencyFilter(image, channel, true);
}

FilterResult ApplyFilter(const ArgbImage& image, Channel channel, FilterKind kind, int kernelIndex,
                         const OutlineShape* insideOnly) {
  if (image.empty()) return {};
  if (kind == FilterKind::kContrastEnhance) return ContrastEnhanceFilter(image, channel);
  FilterResult result;
  switch (kind) {
    case FilterKind::kGaussian:
      result.image = GaussianFilter(image, channel, GaussKernelAt(kernelIndex), insideOnly);
      break;
    case FilterKind::kGrayShade:
      result.image = GrayShadeFilter(image, channel);
      break;
    case FilterKind::kLaplacian:
      result.image = LaplacianFilter(image);
      break;
    case FilterKind::kAverageRemoval:
      result.image = AverageRemovalFilter(image, channel);
      break;
    case FilterKind::kBlur:
      result.image = BlurFilter(image, channel);
      break;
    case FilterKind::kContrastEnhance:
      break;
  }
  result.changed = true;
  result.historyText = FilterHistoryText(kind);
  return result;
}

// ---- Threshold ----------------------------------------------------------------------------

double ProposedThreshold(const ArgbImage& image, Channel channel, const EllipseOutline& mirror,
                         const GaussKernel& kernel, double lastValue,
                         const OutlineShape* insideOnly) {
  if (image.empty() || mirror.polyline.empty()) return lastValue;
  // trunc(centreY) must name a row of the image.
  if (!(mirror.centreY > -1.0 && mirror.centreY < image.height)) return lastValue;
  const int y = static_cast<int>(mirror.centreY);
  long long sum = 0;
  long long count = 0;
  for (int x = 0; x < image.width; ++x) {
    if (!mirror.IsInside(x, y, 0)) continue;
    sum += SmoothedIntensity(image, channel, x, y, kernel, insideOnly);
    ++count;
  }
  if (count == 0) return lastValue;
  return static_cast<double>(sum / count) / 255.0;
}

FilterResult ThresholdFilter(const ArgbImage& image, double t) {
  FilterResult result;
  if (image.empty() || t == 0) return result;
  Argb table[256];
  for (int c = 0; c < 256; ++c)
    table[c] = c / 255.0 > t ? 255u : 0u;
  result.image = image;
  for (Argb& p : result.image.pixels)
    p = (p & 0xFF000000u) | (table[(p >> 16) & 0xFF] << 16) | (table[(p >> 8) & 0xFF] << 8) |
        table[p & 0xFF];
  result.changed = true;
  result.historyText = kThresholdHistoryText;
  return result;
}

// ---- FilterChoice -------------------------------------------------------------------------

const char* FilterMenuText(FilterMenuItem item) {
  switch (item) {
    case FilterMenuItem::k3x3:
      return "3 X 3";
    case FilterMenuItem::k5x5:
      return "5 X 5 Gausian";
    case FilterMenuItem::k7x7:
      return "7 X 7 Gausian";
    case FilterMenuItem::k9x9:
      return "9 X 9 Gaussian";
    case FilterMenuItem::kContrastEnhance:
      return "Contrast Enhance";
    case FilterMenuItem::kMonochrome:
      return "Monochrome";
    case FilterMenuItem::kLaplacian:
      return "Laplacian";
    case FilterMenuItem::kBlur:
      return "Blur";
    case FilterMenuItem::kRemoveAverage:
      break;
  }
  return "Remove average from image";
}

void FilterChoice::Choose(FilterMenuItem item) {
  switch (item) {
    case FilterMenuItem::k3x3:
    case FilterMenuItem::k5x5:
    case FilterMenuItem::k7x7:
    case FilterMenuItem::k9x9:
      kernelIndex_ = static_cast<int>(item) - static_cast<int>(FilterMenuItem::k3x3);
      kind_ = FilterKind::kGaussian;
      break;
    case FilterMenuItem::kContrastEnhance:
      kind_ = FilterKind::kContrastEnhance;
      break;
    case FilterMenuItem::kMonochrome:
      kind_ = FilterKind::kGrayShade;
      break;
    case FilterMenuItem::kLaplacian:
      kind_ = FilterKind::kLaplacian;
      break;
    case FilterMenuItem::kBlur:
      kind_ = FilterKind::kBlur;
      break;
    case FilterMenuItem::kRemoveAverage:
      kind_ = FilterKind::kAverageRemoval;
      break;
  }
  caption_ = CaptionFor(kind_, kernelIndex_);
}

bool FilterChoice::IsChecked(FilterMenuItem item) const {
  switch (item) {
    case FilterMenuItem::k3x3:
      return kernelIndex_ == 0;
    case FilterMenuItem::k5x5:
      return kernelIndex_ == 1;
    case FilterMenuItem::k7x7:
      return kernelIndex_ == 2;
    case FilterMenuItem::kContrastEnhance:
      return kind_ == FilterKind::kContrastEnhance;
    case FilterMenuItem::kMonochrome:
      return kind_ == FilterKind::kGrayShade;
    case FilterMenuItem::kBlur:
      return kind_ == FilterKind::kBlur;
    case FilterMenuItem::k9x9:
    case FilterMenuItem::kLaplacian:
    case FilterMenuItem::kRemoveAverage:
      break;
  }
  return false;
}

std::string FilterChoice::CaptionFor(FilterKind kind, int kernelIndex) {
  switch (kind) {
    case FilterKind::kGaussian: {
      static constexpr const char* kNames[kGaussKernelCount] = {"3X3 Gaussian", "5X5 Gaussian",
                                                                "7X7 Gaussian", ""};
      return std::string(kNames[std::clamp(kernelIndex, 0, kGaussKernelCount - 1)]) + "\nFilter";
    }
    case FilterKind::kContrastEnhance:
      return "Contrast enhance\nFilter";
    case FilterKind::kGrayShade:
      return "Gray Shade\nFilter";
    case FilterKind::kLaplacian:
      return "Laplacian\nFilter";
    case FilterKind::kAverageRemoval:
      return "Average Removal\nFilter";
    case FilterKind::kBlur:
      break;
  }
  return "Blur\nFilter";
}

}  // namespace qm::image
