// The first stage of the Fourier road ("2.    FFT"): the interferogram inside the mirror
// outline made grey, mean-free and zero outside the mirror, padded to a square N × N and
// transformed, with the spectrum picture; the preparation "Center and Resize", the
// "Inverse FFT" check and the central-spike spin.
//
// Nothing here asks or shows anything: the questions of the command are returned or passed
// in as decisions, with their texts as constants, and failures come back as messages.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "fourier/fft_analysis_state.h"
#include "fourier/fringe_extension.h"
#include "image/channel.h"
#include "image/ellipse_outline.h"
#include "image/interferogram.h"
#include "image/outline_editor.h"
#include "raster/argb_image.h"

namespace qm::fourier {

//! Asked (Yes/No) before the spectrum when the outline's radius x exceeds
//! kLargeImageRadius; Yes runs CenterAndResize first.
inline constexpr const char* kLargeImageQuestion =
    "Large images can take a long time to process.\nWould you like to resize this to a better "
    "size?";
inline constexpr double kLargeImageRadius = 500;  // pixels
//! Channel advice, asked only while "Use All color channels" is on.
inline constexpr const char* kRedChannelQuestion =
    "The Red channel has much more data than the other channels.\nContrast will be improved and "
    "noise will be reduced if you only use the Red channel.\nDo you want to use only the red "
    "channel?\n";
inline constexpr const char* kGreenChannelQuestion =
    "The Green channel has much more data than the other channels.\nContrast will be improved "
    "and noise will be reduced if you only use the green channel.\nDo you want to use only the "
    "green channel?\n";
//! The obstruction (or an empty outline) leaves no mirror pixel to take the mean over.
inline constexpr const char* kNoMirrorPixelsMessage =
    "No part of the mirror lies inside the outline and outside the obstruction.\nAnalysis "
    "aborted";
inline constexpr const char* kNoImageMessage = "Open an interferogram first.";
//! Title of the "Inverse FFT" picture.
inline constexpr const char* kInverseFftTitle = "inverse fft";
//! Caption of the resize button; %d twice with the resize value.
inline constexpr const char* kCenterAndResizeCaptionFormat = "Center and Resize image to %dX%d";
inline constexpr int kDefaultResizeValue = 640;

//! A Yes/No question put to the user; returns true for Yes.
using YesNoDecision = std::function<bool(const std::string& question)>;

//! True when "2.    FFT" must first ask kLargeImageQuestion (outline radius x above 500).
bool IsLargeImageForFft(const image::EllipseOutline& outline);

//! "Center and Resize image to %dX%d": remembers the mirror and obstruction outlines (for
//! the batch), crops the working picture to the outline plus its border and scales it by
//! resizeValue / (2 × outline radius x), moving the outlines, their edge points and the
//! excluded regions with the picture. Returns false when the crop or the resize could not
//! be done (the picture is then as the steps before left it). The caller zooms to fit.
bool CenterAndResize(image::Interferogram& igram, image::OutlineEditor& outlines, int resizeValue);
//! The button caption with the resize value.
std::string CenterAndResizeCaption(int resizeValue);
//! True when the resize button is enabled: outline radius x > resizeValue / 2 (integer
//! halving).
bool CanCenterAndResize(const image::EllipseOutline& outline, int resizeValue);

//! Channel advice: with `current` = All, the integer means of red, green and blue over all
//! pixels are compared with 50; if red is above and green or blue not, kRedChannelQuestion is
//! put to `ask` (Yes: red), then if green is above and red or blue not, kGreenChannelQuestion
//! (Yes: green). Returns the channel to use from now on (`current` when nothing changed).
image::Channel AdviseChannel(const raster::ArgbImage& image, image::Channel current,
                             const YesNoDecision& ask);

//! The prepared image: N = max(width, height); grey by `channel` minus the integer mean of
//! the grey values over the image pixels inside `outline` and outside `obstruction`
//! (margin 0), 0 outside the outline (margin 0), inside the obstruction and, when the
//! outline reaches past the picture, grey 0 − mean there. Row-major N × N.
struct PreparedImage {
  int size = 0;
  std::vector<double> values;
  int mean = 0;
  std::string message;  // empty on success; kNoMirrorPixelsMessage / kNoImageMessage
  bool ok() const { return message.empty(); }
};
PreparedImage PrepareFringeImage(const raster::ArgbImage& image, image::Channel channel,
                                 const image::EllipseOutline& outline,
                                 const image::EllipseOutline& obstruction);

//! "2.    FFT" after its questions: prepares the image, conditions it as `conditioning`
//! asks (contrast normalisation, fringes continued past the outline; none by default),
//! multiplies it by (−1)^(r + c) and transforms it forward, then replaces fftSize, spectrum,
//! preparedImage, preparedExtended and spectrumImage of `state`. On failure returns the message and
//! leaves `state` unchanged. The caller clears the title's analysis suffix and shows the spectrum
//! (display mode 20).
std::string ComputeSpectrum(FftAnalysisState& state, const raster::ArgbImage& image,
                            image::Channel channel, const image::EllipseOutline& outline,
                            const image::EllipseOutline& obstruction,
                            const FringeConditioning& conditioning = {});

//! The spectrum picture: |F|^0.2 per element scaled linearly from its minimum (grey 0) to
//! its maximum (grey 255), opaque grey, N × N. All equal: black.
raster::ArgbImage SpectrumImage(const FftwComplexBuffer& spectrum);

//! A grey picture of `values` (width × height, row-major) scaled linearly from the minimum
//! (0) to the maximum (255); used for the debug stages and the inverse FFT.
raster::ArgbImage GreyImage(std::span<const double> values, int width, int height);

//! "Inverse FFT": |backward transform of the unfiltered spectrum| / N² per element, as a
//! row-major N × N array (grey levels of the prepared image, with the sign pattern undone by
//! the magnitude). Empty without a spectrum. Show it with GreyImage, titled kInverseFftTitle.
std::vector<double> InverseFftMagnitude(const FftAnalysisState& state);

//! "Central Spike Mask" spin: the radius changes by minus the spin delta, clamped at 0.
void StepSpikeMaskRadius(FftAnalysisState& state, int spinDelta);
//! The read-only edit beside the spin: 2 × radius × zoom / N with "%4.4lf" (N = 0: "0.0000").
std::string SpikeMaskText(int spikeMaskRadius, double zoom, int fftSize);

}  // namespace qm::fourier
