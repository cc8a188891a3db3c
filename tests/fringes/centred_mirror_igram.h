// The program's own simulated interferograms of a mirror centred in a square picture, for the
// tests that take a picture the whole road (session, window) and know the answer.
#pragma once

#include "fringes/simulated_igram.h"
#include "image/ellipse_outline.h"
#include "optics/mirror_config.h"
#include "optics/zernike_basis.h"

namespace qm::fringes::testing_support {

//! The configuration of a plain sphere: conic 0, so no null enters the picture.
inline optics::MirrorConfig SphereConfig() {
  optics::MirrorConfig m;
  m.conic = 0;
  return m;
}

//! The simulated interferogram of `terms` (waves of the test wavelength; terms 1 and 2 make
//! the carrier fringes), every term taking part, on a circular mirror of `radius` pixels
//! centred in a size × size picture, under the configuration `mirror`.
inline SimulatedIgram SimulateCentredMirror(const optics::ZernikeCoefficients& terms, int size,
                                            double radius,
                                            const optics::MirrorConfig& mirror = SphereConfig()) {
  SimulatedIgramInputs in;
  in.live = terms;
  in.surfaceTermEnabled.fill(true);
  in.mirror = mirror;
  image::EllipseOutline circle(size / 2.0, size / 2.0, radius, radius);
  circle.BuildDensePolyline();
  return BuildSimulatedIgram(in, size, false, circle, image::EllipseOutline());
}

//! A typical mirror under test: about 14 tilt fringes across and a few tenths of a wave of
//! defocus, astigmatism, coma, spherical (term 8, `spherical` waves) and trefoil.
inline optics::ZernikeCoefficients TypicalMirrorTerms(double spherical = 0.3) {
  optics::ZernikeCoefficients z{};
  z[1] = 6.0;
  z[2] = 3.0;
  z[3] = 0.3;
  z[4] = 0.2;
  z[5] = -0.1;
  z[6] = 0.15;
  z[8] = spherical;
  z[9] = 0.1;
  return z;
}

}  // namespace qm::fringes::testing_support
