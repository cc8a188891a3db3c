// Conditioning of the prepared fringe image before demodulation: the slowly varying
// background and the local fringe modulation are taken out (so uneven light and low
// visibility do not leak into the phase), and the fringes are continued past the mirror's
// outline and into its obstruction (so the outermost pixels are demodulated like inner
// ones instead of against the dark surround).
//
// Arrays are N × N, row-major; the mask is 1 on the measured mirror pixels.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace qm::fourier {

//! Which conditioning steps run; both off leaves the prepared image exactly as it is.
struct FringeConditioning {
  bool normaliseContrast = false;
  bool extendFringes = false;
  bool any() const { return normaliseContrast || extendFringes; }
};

//! The strongest fringe frequency of `image` (N × N), in frequency steps (cycles per N
//! pixels), signed as (kx, ky) with kx ≥ 0; (0, 0) when the image has no fringe signal.
struct FringeCarrier {
  double kx = 0;
  double ky = 0;
  double Radius() const;
};
FringeCarrier EstimateFringeCarrier(std::span<const double> image, int n);

//! Takes the background and the modulation out of the mirror pixels of `image`: the
//! background is the local mean of the measured pixels over about one fringe period
//! (`periodPx`), the modulation √2 × the local RMS of what is left; each pixel becomes
//! (value − background) / modulation × the mirror's mean modulation (so the grey scale stays
//! that of the picture). Pixels outside the mask are set to 0. Both estimates use the mask's
//! pixels only (normalised convolution with a twice-applied box of one period).
void NormaliseFringeContrast(std::vector<double>& image, int n, std::span<const uint8_t> mask,
                             double periodPx);

//! Fringe continuation by band-limited extrapolation: the image is transformed, everything
//! but the two discs of radius bandFraction × |carrier| about ±carrier is cleared, the
//! result transformed back, and the measured pixels put back inside the mask; this is
//! repeated `iterations` times or until the change of the extrapolated pixels falls below
//! `tolerance` (relative RMS). The continued fringes are then brought towards the measured
//! amplitude and tapered off past reachPeriods / 2 periods. The pixels outside the mask carry
//! the continued fringes, those inside it are untouched.
struct FringeExtensionOptions {
  int iterations = 8;
  double bandFraction = 1.0;
  double tolerance = 0.005;
  //! The continued fringes are kept over this many fringe periods past the mask (full
  //! strength over the first half, tapered over the second).
  double reachPeriods = 2;
  //! The continued fringes are lifted towards the measured fringes' local amplitude by at
  //! most this factor (1: left as the extrapolation gives them). Measured on the simulated
  //! pictures: 2 takes the demo's PV from 1.17 to 1.11 times the truth and changes no other
  //! case by more than 0.006; 10 makes uneven light worse (its noisy dark edge is blown up).
  double maxAmplitudeGain = 2;
};
struct FringeExtensionResult {
  int iterations = 0;  //!< iterations run
  bool extended = false;
  //! 1 on the measured pixels and where continued fringes were left.
  std::vector<uint8_t> support;
};
FringeExtensionResult ExtendFringes(std::vector<double>& image, int n,
                                    std::span<const uint8_t> mask, FringeCarrier carrier,
                                    const FringeExtensionOptions& options = {});

//! Fewer fringes than this across the mirror: the sidelobes reach into the centre of the
//! spectrum, no band about the carrier holds the edge's local fringe frequencies, and the
//! continuation would put phase errors (and unwrap errors) at the edge instead of removing
//! them; the fringes are then not extended.
inline constexpr double kMinFringesToExtend = 14;
//! The contrast window of ConditionFringeImage in carrier periods: one period leaves the
//! fringes of the aberrated edge (whose local period differs) in the background estimate.
inline constexpr double kContrastWindowPeriods = 3;

//! Both steps as `conditioning` asks, on a prepared image whose mirror pixels are `mask`:
//! the carrier is estimated once, the contrast normalised, then the fringes extended when
//! the mirror holds at least kMinFringesToExtend fringes across. Returns
//! the support of the extended image (FringeExtensionResult::support), empty when the
//! fringes were not extended.
std::vector<uint8_t> ConditionFringeImage(std::vector<double>& image, int n,
                                          std::span<const uint8_t> mask,
                                          const FringeConditioning& conditioning);

}  // namespace qm::fourier
