/*
 * Turns a fringe picture into a square, mean-free image masked to the mirror, takes its centred
 * forward transform, and renders or inverts that transform. ComputeSpectrum drives the chain
 * through PrepareFringeImage, FFTW and SpectrumImage, and fills the state only at the end, so a
 * refused picture leaves the previous results in place. InverseFftMagnitude later works from that
 * stored spectrum. CenterAndResize stands apart: it crops and scales the picture itself and
 * carries both outlines and the regions along with the same shift and factor.
 */
#include "fft/fft_spectrum.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "image/ellipse_span.h"
#include "optics/text_format.h"

namespace qm::fft {

namespace {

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
  // With in = [10, 90) and hole = [40, 60) the runs are [10, 40) and [60, 90). A hole that
  // overlaps one end, say [0, 20), gives the empty run [10, 10) and then [20, 90), so the mirror's
  // limits are never exceeded.
  runs.first = {in.begin, std::max(in.begin, hole.begin)};
  runs.second = {std::min(in.end, hole.end), in.end};
  return runs;
}

}  // namespace

bool IsLargeImageForFft(const image::EllipseOutline& outline) {
  return outline.radiusX > kLargeImageRadius;
}

bool CenterAndResize(image::Interferogram& igram, image::OutlineEditor& outlines, int resizeValue) {
  // Called before the crop, while the outlines still match the uncropped picture.
  outlines.RememberOutlines();
  image::EditedOutline& m = outlines.mirror;
  image::EditedOutline& o = outlines.obstruction;
  const std::optional<image::CropResult> crop = igram.CropToOutline(m.outline, m.edgePoints);
  if (!crop) return false;
  // The crop's origin becomes pixel (0, 0), so everything drawn on the picture moves by its
  // negative: with origin (120, 80) a centre at (500, 400) goes to (380, 320). This has to precede
  // the resize, which is given the mirror outline in cropped coordinates.
  image::ShiftOutlineWithImage(m.outline, m.edgePoints, -crop->originX, -crop->originY);
  image::ShiftOutlineWithImage(o.outline, o.edgePoints, -crop->originX, -crop->originY);
  outlines.regions.Translate(-crop->originX, -crop->originY);
  const std::optional<double> f = igram.ResizeToOutline(m.outline, resizeValue);
  // A false from here comes after the crop, so the picture and outlines are already cropped and
  // shifted at this point, though not scaled.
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
  // The halving is an integer division: for a resize value of 601 the limit is 300, and a radius
  // of 300.5 passes.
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
  // Cannot be zero, because an empty image has already returned.
  const uint64_t n = image.pixels.size();
  const bool redRich = r / n > 50, greenRich = g / n > 50, blueRich = b / n > 50;
  image::Channel chosen = current;
  // Both questions can be asked in one call. With means of 120, 90 and 20, red and green are rich
  // and blue is not, so each condition holds, and a yes to green replaces an earlier yes to red.
  // Means are whole numbers, so a channel counts as rich from 51 up.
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
  // Two passes over the same mirror runs: the first finds the mean grey, the second stores each
  // pixel's difference from it. Without that subtraction the mask's own bright shape would
  // dominate the low frequencies of the transform.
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
  // The division drops the fraction, so the stored values can keep a small offset of less than one
  // grey level.
  const int mean = static_cast<int>(sum / count);
  // A 640 × 480 picture gives a 640 × 640 square with the picture in its top left corner, so pixel
  // coordinates, and with them the outlines, stay valid without a shift.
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
        // Runs are clipped to n here, not to the picture, so they can reach into the padding,
        // where the grey counts as 0. With a mean of 100, a grey of 130 is stored as 30, a masked
        // padding cell as −100, and a cell outside the mask stays 0.0.
        const int grey = (x < w && y < h) ? image::Intensity(image.at(x, y), channel) : 0;
        row[x] = static_cast<double>(grey - mean);
      }
    }
  }
  return out;
}

std::string ComputeSpectrum(FftAnalysisState& state, const raster::ArgbImage& image,
                            image::Channel channel, const image::EllipseOutline& outline,
                            const image::EllipseOutline& obstruction) {
  PreparedImage prepared = PrepareFringeImage(image, channel, outline, obstruction);
  if (!prepared.ok()) return prepared.message;
  const int n = prepared.size;
  image::FftwComplexBuffer spectrum(n, n);
  std::complex<double>* s = spectrum.data();
  for (int r = 0; r < n; ++r) {
    const double* src = prepared.values.data() + static_cast<std::size_t>(r) * n;
    std::complex<double>* dst = s + static_cast<std::size_t>(r) * n;
    // (−1)^(r + c) moves the zero frequency to the centre (N/2, N/2).
    for (int c = 0; c < n; ++c)
      dst[c] = {((r + c) & 1) ? -src[c] : src[c], 0.0};
  }
  {
    // The transform runs in place: the buffer holds the signed image before Execute and the
    // spectrum after it.
    image::FftwPlan2d plan(spectrum, image::FftDirection::kForward);
    plan.Execute();
  }
  // The picture has to be made before the buffer is moved into the state on the lines below.
  state.spectrumImage = SpectrumImage(spectrum);
  state.fftSize = n;
  state.spectrum = std::move(spectrum);
  state.preparedImage = std::move(prepared.values);
  return {};
}

raster::ArgbImage SpectrumImage(const image::FftwComplexBuffer& spectrum) {
  const int rows = spectrum.rows(), cols = spectrum.cols();
  if (spectrum.empty()) return {};
  // |F|^0.2 = (re² + im²)^0.1.
  std::vector<double> v(spectrum.size());
  const std::complex<double>* s = spectrum.data();
  for (std::size_t i = 0; i < v.size(); ++i) {
    const double m2 = s[i].real() * s[i].real() + s[i].imag() * s[i].imag();
    // The small power compresses the range so that weak sidelobes stay visible beside the central
    // peak: magnitudes of 1 and 100000 become 1 and 10.
    v[i] = std::pow(m2, 0.1);
  }
  return GreyImage(v, cols, rows);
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
  // True both when all finite values are equal and when there are none, since lo and hi then keep
  // their opposite infinities. The picture stays black and the division below never sees a zero
  // range.
  if (!(hi > lo)) return out;
  const double scale = 255.0 / (hi - lo);
  for (std::size_t i = 0; i < cells; ++i) {
    const double v = values[i];
    // Values 2, 4 and 6 give a scale of 63.75 and greys 0, 127 and 255. Non-finite values are
    // drawn black, and the test comes first because converting them to int is undefined.
    const int g = std::isfinite(v) ? std::clamp(static_cast<int>((v - lo) * scale), 0, 255) : 0;
    out.pixels[i] = raster::MakeArgb(255, g, g, g);
  }
  return out;
}

std::vector<double> InverseFftMagnitude(const FftAnalysisState& state) {
  if (!state.HasSpectrum()) return {};
  const int n = state.fftSize;
  image::FftwComplexBuffer work(n, n);
  // The transform overwrites its buffer, so it works on a copy and the stored spectrum survives.
  std::copy(state.spectrum.data(), state.spectrum.data() + state.spectrum.size(), work.data());
  {
    image::FftwPlan2d plan(work, image::FftDirection::kBackward);
    plan.Execute();
  }
  std::vector<double> out(work.size());
  // FFTW leaves its transforms unnormalised: forward and backward together multiply by n · n.
  // Taking the magnitude also removes the (−1)^(r + c) sign put in before the forward transform,
  // but it loses the sign of the fringe values as well.
  const double scale = 1.0 / (static_cast<double>(n) * n);
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = std::abs(work[i]) * scale;
  return out;
}

void StepSpikeMaskRadius(FftAnalysisState& state, int spinDelta) {
  // A positive delta shrinks the radius: 10 with a delta of 3 becomes 7, and 2 with a delta of 5
  // stops at 0.
  state.spikeMaskRadius = std::max(0, state.spikeMaskRadius - spinDelta);
}

std::string SpikeMaskText(int spikeMaskRadius, double zoom, int fftSize) {
  // The mask's diameter as a fraction of the transform size, times the zoom: radius 10, zoom 1 and
  // size 500 give 0.0400. Before the first transform the size is 0 and the text shows zero.
  const double v = fftSize > 0 ? 2.0 * spikeMaskRadius * zoom / fftSize : 0.0;
  return CFormat("%4.4lf", v);
}

}  // namespace qm::fft
