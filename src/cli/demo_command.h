// "demo": a simulated interferogram of a known surface analysed through the same road as
// "analyze", with the true and the recovered figures side by side.
#pragma once

#include <iosfwd>

#include "cli/analyze_command.h"
#include "cli/simulate_command.h"

namespace qm::cli {

//! The bundled demonstration: a 150 mm f/5 paraboloid tested at its centre of curvature
//! in red HeNe light, a few tenths of a wave of astigmatism, coma, trefoil and
//! undercorrection on top of the parabola's own spherical aberration, and the tilt and
//! focus of a real set-up, on a 640 × 640 picture.
struct DemoSetup {
  optics::MirrorConfig mirror;
  SimulateOptions simulate;  // the picture: size and Zernike terms
  EllipseArg outline;        // the mirror circle of the picture
};
DemoSetup BundledDemo();

//! The true figures of a surface: `coefficients` sampled on the grid geometry of
//! `recovered` (its size, outline and obstruction) and put through a fresh session exactly
//! as an analysed wavefront is, so that RMS, PV, Strehl and conic are computed alike.
AnalysisReport TrueFigures(const optics::ZernikeCoefficients& coefficients,
                           const optics::MirrorConfig& mirror,
                           const wavefront::LoadedWavefront& recovered);

//! Runs the demonstration and prints the table. Returns an ExitCode.
int RunDemo(std::ostream& out, std::ostream& err);

}  // namespace qm::cli
