/*
 * Resizes ARGB pictures and composes them over one another. Bicubic scaling is separable: a table
 * of weights is built for each axis, then one pass along x and one along y apply them, with a
 * float buffer in between. Pixels are premultiplied when loaded from the source and converted back
 * only when stored in the result, so intermediate values may leave the 0..255 range.
 * Nearest-neighbour scaling copies pixels through integer index maps instead. Thumbnails combine
 * the bicubic scaler with the alpha-blending routine that places one picture on another.
 */
#include "raster/scaling.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "raster/image_file.h"

namespace qm::raster {
namespace {

// One pixel with premultiplied alpha, 0..255 per component.
struct Px {
  float a = 0, r = 0, g = 0, b = 0;
};

// Multiplies in 64 bits, since width × height can exceed an int before it is compared with the
// limit. The exact pixel count check keeps the scalers' reads inside the source; a refusal makes
// them return an empty image.
bool SizeAllowed(const ArgbImage& source, int width, int height) {
  return !source.empty() && width > 0 && height > 0 &&
         static_cast<long long>(width) * height <= kMaxImagePixels &&
         source.pixels.size() ==
             static_cast<size_t>(source.width) * static_cast<size_t>(source.height);
}

// Weighting colour by alpha keeps the hidden colour of transparent pixels from bleeding into their
// neighbours when averaged. Alpha 128 with red 200 gives a red of about 100.4.
Px Premultiplied(Argb c) {
  const float a = static_cast<float>(AlphaOf(c));
  const float k = a / 255.0f;
  return {a, RedOf(c) * k, GreenOf(c) * k, BlueOf(c) * k};
}

Argb Unpremultiplied(const Px& p) {
  const float a = std::clamp(p.a, 0.0f, 255.0f);
  // Alpha that would round to 0 yields a fully transparent pixel and avoids dividing by a value
  // near zero.
  if (a < 0.5f) return 0;
  const float k = 255.0f / a;
  // The kernel's negative lobes can push a component below 0 or above its alpha. Clamping to 0..a
  // first keeps the result within 0..255: with a = 128, a value of 64 gives 128, and 140 is cut to
  // 128 and gives 255.
  auto channel = [&](float v) { return static_cast<int>(std::clamp(v, 0.0f, a) * k + 0.5f); };
  return MakeArgb(static_cast<int>(a + 0.5f), channel(p.r), channel(p.g), channel(p.b));
}

// Keys' cubic convolution kernel with a = -0.5 (Catmull-Rom), support |x| < 2.
double Cubic(double x) {
  // The weight is 1 at distance 0 and 0 at distances 1 and 2, so an axis whose length does not
  // change reproduces its samples. Halfway between samples the four taps weigh -0.0625, 0.5625,
  // 0.5625 and -0.0625, which sum to 1.
  x = std::fabs(x);
  if (x < 1) return (1.5 * x - 2.5) * x * x + 1;
  if (x < 2) return ((-0.5 * x + 2.5) * x - 4) * x + 2;
  return 0;
}

// For every target index along one axis: the first source index and the normalised weights
// of the consecutive source indices it reads (taps beyond the border fold onto the edge).
struct Taps {
  // Slots reserved per target index: the weights of index i start at i * stride, and only the
  // first count[i] of them are used.
  int stride = 0;
  std::vector<int> first;
  std::vector<int> count;
  std::vector<float> weights;  // stride per target index
};

Taps MakeTaps(int sourceLength, int targetLength) {
  const double scale = static_cast<double>(targetLength) / sourceLength;
  // When shrinking, the kernel is stretched by the reduction factor so that the source pixels in
  // between contribute too, which limits aliasing. Enlarging keeps its natural width.
  const double widen = scale < 1 ? 1 / scale : 1;
  const double support = 2 * widen;
  Taps taps;
  // A window of length 2 * support holds at most floor(2 * support) + 1 integers, so this stride
  // always has room.
  taps.stride = static_cast<int>(std::ceil(2 * support)) + 2;
  taps.first.resize(targetLength);
  taps.count.resize(targetLength);
  taps.weights.assign(static_cast<size_t>(targetLength) * taps.stride, 0.0f);
  std::vector<double> w(taps.stride);
  for (int i = 0; i < targetLength; ++i) {
    // Aligns pixel centres rather than corners. Shrinking 4 to 2, index 0 has its centre at 0.5
    // and support 4, so lo = -3 and hi = 4; taps -3 … 0 add up on source index 0, and taps 3 and 4
    // on index 3.
    const double centre = (i + 0.5) / scale - 0.5;  // in source pixel indices
    const int lo = static_cast<int>(std::ceil(centre - support));
    const int hi = static_cast<int>(std::floor(centre + support));
    const int first = std::clamp(lo, 0, sourceLength - 1);
    const int last = std::clamp(hi, 0, sourceLength - 1);
    std::fill(w.begin(), w.end(), 0.0);
    double sum = 0;
    for (int j = lo; j <= hi; ++j) {
      const double weight = Cubic((j - centre) / widen);
      w[std::clamp(j, 0, sourceLength - 1) - first] += weight;
      sum += weight;
    }
    taps.first[i] = first;
    taps.count[i] = last - first + 1;
    float* out = taps.weights.data() + static_cast<size_t>(i) * taps.stride;
    for (int k = 0; k < taps.count[i]; ++k)
      out[k] = static_cast<float>(w[k] / sum);
  }
  return taps;
}

// Resamples along x: `load(x, y)` reads the input (inWidth × height), `store(x, y, p)`
// writes the output (outWidth × height).
template <class Load, class Store>
void Horizontal(int height, int outWidth, const Taps& taps, Load load, Store store) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < outWidth; ++x) {
      const float* w = taps.weights.data() + static_cast<size_t>(x) * taps.stride;
      const int first = taps.first[x];
      Px acc;
      for (int k = 0; k < taps.count[x]; ++k) {
        const Px p = load(first + k, y);
        acc.a += w[k] * p.a;
        acc.r += w[k] * p.r;
        acc.g += w[k] * p.g;
        acc.b += w[k] * p.b;
      }
      store(x, y, acc);
    }
  }
}

// Resamples along y: input width × inHeight, output width × outHeight.
template <class Load, class Store>
void Vertical(int width, int outHeight, const Taps& taps, Load load, Store store) {
  // Accumulates whole rows instead of walking down each column, so the input is read in memory
  // order.
  std::vector<Px> row(static_cast<size_t>(width));
  for (int y = 0; y < outHeight; ++y) {
    std::fill(row.begin(), row.end(), Px{});
    const float* w = taps.weights.data() + static_cast<size_t>(y) * taps.stride;
    for (int k = 0; k < taps.count[y]; ++k) {
      const int sy = taps.first[y] + k;
      for (int x = 0; x < width; ++x) {
        const Px p = load(x, sy);
        row[x].a += w[k] * p.a;
        row[x].r += w[k] * p.r;
        row[x].g += w[k] * p.g;
        row[x].b += w[k] * p.b;
      }
    }
    for (int x = 0; x < width; ++x)
      store(x, y, row[x]);
  }
}

}  // namespace

ArgbImage ScaleBicubic(const ArgbImage& source, int width, int height) {
  if (!SizeAllowed(source, width, height)) return {};
  const Taps alongX = MakeTaps(source.width, width);
  const Taps alongY = MakeTaps(source.height, height);
  ArgbImage out(width, height);
  auto loadSource = [&](int x, int y) { return Premultiplied(source.at(x, y)); };
  auto storeOut = [&](int x, int y, const Px& p) { out.at(x, y) = Unpremultiplied(p); };

  // The pass that shrinks more runs first, so the intermediate buffer stays small.
  const long long horizontalFirst = static_cast<long long>(width) * source.height;
  const long long verticalFirst = static_cast<long long>(source.width) * height;
  if (horizontalFirst <= verticalFirst) {
    std::vector<Px> mid(static_cast<size_t>(horizontalFirst));
    Horizontal(source.height, width, alongX, loadSource,
               [&](int x, int y, const Px& p) { mid[static_cast<size_t>(y) * width + x] = p; });
    Vertical(
        width, height, alongY,
        [&](int x, int y) { return mid[static_cast<size_t>(y) * width + x]; }, storeOut);
  } else {
    std::vector<Px> mid(static_cast<size_t>(verticalFirst));
    const int w = source.width;
    Vertical(w, height, alongY, loadSource,
             [&](int x, int y, const Px& p) { mid[static_cast<size_t>(y) * w + x] = p; });
    Horizontal(
        height, width, alongX, [&](int x, int y) { return mid[static_cast<size_t>(y) * w + x]; },
        storeOut);
  }
  return out;
}

ArgbImage ScaleNearest(const ArgbImage& source, int width, int height) {
  if (!SizeAllowed(source, width, height)) return {};
  std::vector<int> columns(static_cast<size_t>(width));
  for (int x = 0; x < width; ++x) {
    // Integer form of floor((x + 0.5) * source.width / width), the source column under the target
    // pixel's centre. Reducing 5 columns to 2 picks 5 / 4 = 1 and 15 / 4 = 3. The result stays
    // below source.width because 2x + 1 < 2 * width.
    columns[x] = static_cast<int>((2LL * x + 1) * source.width / (2LL * width));
  }
  ArgbImage out(width, height);
  for (int y = 0; y < height; ++y) {
    const int sy = static_cast<int>((2LL * y + 1) * source.height / (2LL * height));
    const Argb* in = source.pixels.data() + static_cast<size_t>(sy) * source.width;
    Argb* row = out.pixels.data() + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x)
      row[x] = in[columns[x]];
  }
  return out;
}

void DrawImageAt(ArgbImage& target, const ArgbImage& picture, int x, int y) {
  // Clips the picture to the target. With x = -3, drawing starts at target column 0 and reads
  // picture column 3; without overlap the loops do not run.
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(target.width, x + picture.width);
  const int y1 = std::min(target.height, y + picture.height);
  for (int ty = y0; ty < y1; ++ty) {
    for (int tx = x0; tx < x1; ++tx) {
      const Argb s = picture.at(tx - x, ty - y);
      const int sa = AlphaOf(s);
      if (sa == 255) {
        target.at(tx, ty) = s;
      } else if (sa > 0) {
        const Argb d = target.at(tx, ty);
        // The target's alpha counts only as far as the source lets it through. Source alpha 128
        // over an opaque pixel gives da = 127 and a = 255, so red 255 over red 0 becomes 128. Here
        // sa > 0, so the division by a is never by zero.
        const double da = AlphaOf(d) * (255 - sa) / 255.0;
        const double a = sa + da;
        auto mix = [&](int sc, int dc) { return static_cast<int>((sc * sa + dc * da) / a + 0.5); };
        target.at(tx, ty) = MakeArgb(static_cast<int>(a + 0.5), mix(RedOf(s), RedOf(d)),
                                     mix(GreenOf(s), GreenOf(d)), mix(BlueOf(s), BlueOf(d)));
      }
    }
  }
}

ArgbImage FitThumbnail(const ArgbImage& source, int boxWidth, int boxHeight, int innerWidth,
                       int innerHeight, Argb background) {
  ArgbImage box(boxWidth, boxHeight, background);
  if (source.empty() || box.empty() || innerWidth <= 0 || innerHeight <= 0) return box;
  // The smaller ratio fits both sides and keeps the proportions; it may exceed 1, so small
  // pictures are enlarged. A 400 × 200 source with a 100 × 100 inner area scales by 0.25 to 100 ×
  // 50 and lands at (10, 35) in a 120 × 120 box.
  const double scale = std::min(static_cast<double>(innerWidth) / source.width,
                                static_cast<double>(innerHeight) / source.height);
  // A very thin picture could round to 0, which the scaler refuses: 1000 × 2 fitted into 100 × 100
  // gives a height of 0.2, raised here to 1.
  const int w = std::clamp(static_cast<int>(std::lround(source.width * scale)), 1, innerWidth);
  const int h = std::clamp(static_cast<int>(std::lround(source.height * scale)), 1, innerHeight);
  DrawImageAt(box, ScaleBicubic(source, w, h), (boxWidth - w) / 2, (boxHeight - h) / 2);
  return box;
}

}  // namespace qm::raster
