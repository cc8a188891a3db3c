/*
 * Produces the wavefront to display: the selected Zernike terms are subtracted first, then the
 * residual is optionally filtered in the frequency domain. Both steps take the same outline,
 * obstruction and margins, so they mask alike. A value of 0.0 marks a pixel without data
 * throughout, and the filter and the inversion both preserve that.
 */
#include "wavefront/wavefront_display.h"

#include <cmath>
#include <complex>
#include <vector>

#include "base/fftw.h"
#include "image/ellipse_span.h"

namespace qm::wavefront {
namespace {

// exp(-d^2 / (2 sigma^2)) along one axis, d = (i - n/2) / (n/2.0); the 2-D weight is the
// product of the two axes. A width of 0 keeps the centre element alone.
std::vector<double> GaussianAxis(int n, double sigma) {
  std::vector<double> g(n);
  const int centre = n / 2;
  const double half = n / 2.0;
  const double twoSigma2 = 2.0 * sigma * sigma;
  for (int i = 0; i < n; ++i) {
    const double d = (i - centre) / half;
    // For n = 4 and sigma = 0.5 the weights are exp(-2), exp(-0.5), 1 and exp(-0.5). The test also
    // avoids dividing by zero when sigma is 0.
    g[i] = twoSigma2 > 0 ? std::exp(-d * d / twoSigma2) : (i == centre ? 1.0 : 0.0);
  }
  return g;
}

}  // namespace

void ApplyLowPass(WavefrontGrid& residual, const image::EllipseOutline& outline,
                  const image::EllipseOutline& obstruction, int edgeIgnoreOutside,
                  int edgeIgnoreCenter, const LowPassSetting& lowPass) {
  if (!lowPass.enabled || residual.empty()) return;
  const int w = residual.width, h = residual.height;
  FftwComplexBuffer data(h, w);
  // Both plans are made before the data goes in, because FFTW planning may overwrite the array it
  // is given.
  const FftwPlan2d forward(data, FftDirection::kForward);
  const FftwPlan2d backward(data, FftDirection::kBackward);

  // The masked values with the centring sign; `hasData` remembers which pixels to refill.
  std::vector<char> hasData(static_cast<size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y) {
    const image::PixelSpan in = image::InsideSpan(outline, y, edgeIgnoreOutside, w);
    const image::PixelSpan hole = image::InsideSpan(obstruction, y, -edgeIgnoreCenter, w);
    const double* src = &residual.values[static_cast<size_t>(y) * w];
    std::complex<double>* dst = data.data() + static_cast<size_t>(y) * w;
    char* mark = &hasData[static_cast<size_t>(y) * w];
    for (int x = in.begin; x < in.end; ++x) {
      const double v = src[x];
      if (v == 0.0 || hole.contains(x)) continue;
      // Alternating signs move the zero frequency to element (h/2, w/2) for even sizes, where the
      // Gaussian has its peak and the average is removed.
      dst[x] = ((x + y) & 1) ? -v : v;
      mark[x] = 1;
    }
  }
  forward.Execute();
  if (lowPass.removeAverageOnly) {
    data.at(h / 2, w / 2) = 0.0;
  } else {
    const std::vector<double> gx = GaussianAxis(w, lowPass.sigma);
    const std::vector<double> gy = GaussianAxis(h, lowPass.sigma);
    for (int y = 0; y < h; ++y) {
      std::complex<double>* row = data.data() + static_cast<size_t>(y) * w;
      const double fy = gy[y];
      for (int x = 0; x < w; ++x)
        row[x] *= fy * gx[x];
    }
  }
  backward.Execute();
  // FFTW does not normalise: a forward and a backward transform together multiply the data by w *
  // h.
  const double scale = 1.0 / (static_cast<double>(w) * h);
  for (int y = 0; y < h; ++y) {
    const std::complex<double>* src = data.data() + static_cast<size_t>(y) * w;
    const char* mark = &hasData[static_cast<size_t>(y) * w];
    double* dst = &residual.values[static_cast<size_t>(y) * w];
    for (int x = 0; x < w; ++x) {
      const double v = src[x].real() * scale;
      // Applying the same sign again undoes the centring. Filtering spreads values beyond the
      // mask, so unmarked pixels are reset to 0.0.
      dst[x] = mark[x] ? (((x + y) & 1) ? -v : v) : 0.0;
    }
  }
}

WavefrontGrid ComputeDisplayedWavefront(const LoadedWavefront& entry,
                                        const optics::ZernikeCoefficients& gridFit,
                                        const TermRemoval& removal, const LowPassSetting& lowPass) {
  WavefrontGrid r = SubtractZernikesFromGrid(entry.grid, entry.outline, entry.obstruction, gridFit,
                                             0, optics::kZernikeTermCount, removal);
  ApplyLowPass(r, entry.outline, entry.obstruction, removal.edgeIgnoreOutside,
               removal.edgeIgnoreCenter, lowPass);
  return r;
}

void InvertWavefront(WavefrontGrid& grid) {
  // Zero is handled apart so that pixels without data stay 0.0 and do not turn into -0.0.
  for (double& v : grid.values)
    v = v == 0.0 ? 0.0 : -v;
}

}  // namespace qm::wavefront
